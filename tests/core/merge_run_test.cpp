// The Merge Files run: sets cut by coreutils split come back byte for byte;
// prompts, options, progress and every way a run can end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/text.h"
#include "support/fault_file_system.h"
#include "support/form_fixture.h"
#include "support/merge_sets.h"
#include "support/temp_dir.h"

namespace tornavel::testing {
namespace {

class MergeRunTest : public FormTest {
protected:
    void SetUp() override {
        NewForm();
        ASSERT_EQ(::mkdir(out.c_str(), 0755), 0);
        form->DestinationEdit2.SetText(out);
        // Records the bar's position each time a box appears, so a test can see the progress shown
        // at every prompt.
        os.ui.onBox = [this](const headless::ShownBox&) {
            barAtBox.push_back(form->ProgressBar2.Position());
        };
    }

    // Reads the information file as choosing it on the Merge tab does.
    void Load(const std::string& infoPath) {
        os.ui.fileAnswers.push_back(infoPath);
        form->UserClick(form->SpeedButton3);
    }
    void Merge() { form->UserClick(form->BitBtnMergeFiles); }
    void Tick(CheckBox& box, bool checked) { box.SetChecked(checked); }

    // Returns a placeholder for a box that never appeared, so a failing expectation can print it
    // without indexing past the end.
    std::string Box(std::size_t i) const {
        return i < os.ui.boxes.size() ? os.ui.boxes[i].text : "<no box " + std::to_string(i) + ">";
    }

    // The trailing slashes on src and out let piece and output names be appended directly.
    const std::string src = dir / "set/";
    const std::string out = dir / "out/";
    std::vector<int> barAtBox;
};

// ---------------------------------------------------------------- whole sets

struct SizeCase {
    std::size_t total;
    std::int64_t pieceSize;
};

class MergeSizes : public MergeRunTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(MergeSizes, RebuildsTheFileByteForByte) {
    ASSERT_EQ(::mkdir(src.c_str(), 0755), 0);
    const SizeCase c = GetParam();
    // For example, 2049 bytes in pieces of 2048 gives a 2048-byte piece and a 1-byte piece, and
    // 999 in pieces of 1 gives 999 one-byte pieces.
    const MergeSet set = MakeSet(src, "data.bin", "data", PatternBytes(c.total, 7), c.pieceSize);
    // With the disk prompt off and the begin/end option unset, a good run shows no box at all.
    Tick(form->CBPromptDisk2, false);
    Load(set.infoPath);
    Merge();
    EXPECT_TRUE(os.ui.boxes.empty()) << Box(0);
    EXPECT_EQ(ReadFile(out + "data.bin"), set.original);
    EXPECT_EQ(form->ProgressBar2.Position(), 100);
    EXPECT_TRUE(form->BitBtnMergeFiles.Enabled());
}

// The sizes cover a single byte, exact multiples, a one-byte tail past a multiple, and 724817
// bytes as two pieces of 362400 plus a 17-byte third.
INSTANTIATE_TEST_SUITE_P(Sets, MergeSizes,
                         ::testing::Values(SizeCase{1, 1}, SizeCase{10, 3}, SizeCase{2048, 2048},
                                           SizeCase{2049, 2048}, SizeCase{5000, 1000},
                                           SizeCase{100000, 99999},
                                           SizeCase{362400 * 2 + 17, 362400}, SizeCase{999, 1}));

// The worked example: 3,000,000 bytes in pieces of 1,457,500.
TEST_F(MergeRunTest, WorkedExamplePromptsAndProgress) {
    ASSERT_EQ(::mkdir(src.c_str(), 0755), 0);
    // 3,000,000 minus two pieces of 1,457,500 leaves 85,000 bytes for the third piece.
    const MergeSet set = MakeSet(src, "movie.avi", "movie", PatternBytes(3000000, 3), 1457500);
    ASSERT_EQ(set.pieces, 3);
    Load(set.infoPath);
    // The destination is given without a slash; the run adds one, as checked below.
    form->DestinationEdit2.SetText(dir / "out");
    Tick(form->CBBeginEnd2, true);
    Merge();

    EXPECT_EQ(form->DestinationEdit2.Text(), out);
    const std::string o = out + "movie.avi";
    ASSERT_EQ(os.ui.boxes.size(), 4u);
    EXPECT_EQ(Box(0), "Creating file: " + o + " from 3 pieces.\r Press OK when done.");
    EXPECT_EQ(os.ui.boxes[0].kind, BoxKind::Information);
    EXPECT_EQ(os.ui.boxes[0].buttons, BoxButtons::Ok);
    EXPECT_EQ(Box(1), "Insert disk number 2.\rPress OK when done.");
    EXPECT_EQ(Box(2), "Insert disk number 3.\rPress OK when done.");
    EXPECT_EQ(Box(3), "Merging performed successfully!");
    EXPECT_EQ(os.ui.boxes[3].kind, BoxKind::Information);
    // The bar when each box came up.
    EXPECT_EQ(barAtBox, (std::vector<int>{0, 48, 97, 100}));
    EXPECT_EQ(ReadFile(o), set.original);
    EXPECT_EQ(form->ProgressBar2.Position(), 100);
    EXPECT_TRUE(form->BitBtnMergeFiles.Enabled());
    // The pieces stay unless asked otherwise.
    EXPECT_TRUE(Exists(src + "movie.avi.003"));
}

TEST_F(MergeRunTest, OldFormatSetMerges) {
    ASSERT_EQ(::mkdir(src.c_str(), 0755), 0);
    // std::nullopt as the last argument writes no version field, giving the older format.
    const MergeSet set = MakeSet(src, "old.tar", "old", PatternBytes(9000, 5), 4000, std::nullopt);
    Load(set.infoPath);
    EXPECT_EQ(form->EditVersion.Text(), "1.2 or older");
    Merge();
    EXPECT_EQ(ReadFile(out + "old.tar"), set.original);
}

TEST_F(MergeRunTest, PiecesAreFoundUnderTheInformationFilesOwnName) {
    // README.TVL recording README: pieces README.001...; a.b.TVL recording
    // a.b.c: pieces a.b.c.001...
    ASSERT_EQ(::mkdir(src.c_str(), 0755), 0);
    const MergeSet readme = MakeSet(src, "README", "README", PatternBytes(5000, 1), 2000);
    Load(readme.infoPath);
    Merge();
    EXPECT_EQ(ReadFile(out + "README"), readme.original);

    // a.b.TVL loses only its last extension, so the pieces are a.b plus the recorded extension .c,
    // numbered from a.b.c.001.
    const MergeSet dotted = MakeSet(src, "a.b.c", "a.b", PatternBytes(3000, 2), 1000);
    Load(dotted.infoPath);
    Merge();
    EXPECT_EQ(ReadFile(out + "a.b.c"), dotted.original);
}

TEST_F(MergeRunTest, AnEmptyPieceIsOnePassAndTheNextFollows) {
    ASSERT_EQ(::mkdir(src.c_str(), 0755), 0);
    WriteFile(src + "z.bin.001", "abc");
    // The empty second piece adds nothing but does not end the run; the recorded count of 3 still
    // leads to z.bin.003.
    WriteFile(src + "z.bin.002", "");
    WriteFile(src + "z.bin.003", "de");
    WriteFile(src + "z.TVL", InfoBytes("z.bin", "5", "3"));
    Load(src + "z.TVL");
    Tick(form->CBPromptDisk2, false);
    Merge();
    EXPECT_EQ(ReadFile(out + "z.bin"), "abcde");
    EXPECT_TRUE(os.ui.boxes.empty()) << Box(0);
}

TEST_F(MergeRunTest, PieceNumbersGoOnPast999Uncut) {
    ASSERT_EQ(::mkdir(src.c_str(), 0755), 0);
    std::string original;
    // 1001 one-byte pieces; numbers 1000 and 1001 keep all four digits in their names.
    for (int n = 1; n <= 1001; ++n) {
        const std::string bytes(1, static_cast<char>('a' + n % 26));
        WriteFile(src + "many.bin." + PadNumber(3, n), bytes);
        original += bytes;
    }
    // Each piece is one byte, so the recorded size equals the piece count.
    WriteFile(src + "many.TVL", InfoBytes("many.bin", "1001", "1001"));
    Load(src + "many.TVL");
    Tick(form->CBPromptDisk2, false);
    Merge();
    EXPECT_TRUE(os.ui.boxes.empty()) << Box(0);
    EXPECT_EQ(ReadFile(out + "many.bin"), original);
}

// ---------------------------------------------------------------- ends of a run

class MergeWorkedSet : public MergeRunTest {
protected:
    void SetUp() override {
        MergeRunTest::SetUp();
        ASSERT_EQ(::mkdir(src.c_str(), 0755), 0);
        // 300000 bytes in pieces of 145750 make 145750 + 145750 + 8500.
        set = MakeSet(src, "movie.avi", "movie", PatternBytes(300000, 9), 145750);
        ASSERT_EQ(set.pieces, 3);
        Load(set.infoPath);
        Tick(form->CBPromptDisk2, false);
    }
    // Builds names for pieces 1 to 9 only, which is enough for the three here.
    std::string Piece(int n) const { return src + "movie.avi.00" + std::to_string(n); }
    MergeSet set;
};

TEST_F(MergeWorkedSet, MissingLastPieceEndsWithItsMessage) {
    const std::string third = ReadFile(Piece(3));
    ::unlink(Piece(3).c_str());
    Merge();
    ASSERT_EQ(os.ui.boxes.size(), 1u);
    EXPECT_EQ(Box(0), "Couldn't find file " + Piece(3) + ". Aborting.");
    EXPECT_EQ(os.ui.boxes[0].kind, BoxKind::Error);
    // The output keeps the two pieces copied before the missing one, 2 * 145750 = 291500 bytes,
    // and the bar resets to 0.
    EXPECT_EQ(ReadFile(out + "movie.avi"), set.original.substr(0, 2 * 145750));
    EXPECT_EQ(form->ProgressBar2.Position(), 0);
    EXPECT_TRUE(form->BitBtnMergeFiles.Enabled());
    EXPECT_TRUE(Exists(Piece(1)));
    EXPECT_TRUE(Exists(Piece(2)));
}

TEST_F(MergeWorkedSet, MissingLastPieceWithDeleteErasesOnlyTheCopiedPieces) {
    ::unlink(Piece(3).c_str());
    Tick(form->CBDeleteSplitFiles, true);
    Merge();
    EXPECT_EQ(Box(0), "Couldn't find file " + Piece(3) + ". Aborting.");
    EXPECT_EQ(ReadFile(out + "movie.avi"), set.original.substr(0, 2 * 145750));
    // Each piece is erased after it is copied, so the abort leaves pieces 1 and 2 gone and the
    // information file in place.
    EXPECT_FALSE(Exists(Piece(1)));
    EXPECT_FALSE(Exists(Piece(2)));
    EXPECT_TRUE(Exists(set.infoPath));
    EXPECT_EQ(form->ProgressBar2.Position(), 0);
}

TEST_F(MergeWorkedSet, DeleteErasesEveryPieceOfAWholeMerge) {
    Tick(form->CBDeleteSplitFiles, true);
    Merge();
    EXPECT_EQ(ReadFile(out + "movie.avi"), set.original);
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(Exists(Piece(n))) << n;
    EXPECT_TRUE(Exists(set.infoPath));
}

TEST_F(MergeWorkedSet, ARetryAfterErasedPiecesLeavesTheOutputThatHoldsThem) {
    // A run with "Delete pieces when done" ended at piece 3: pieces 1 and 2
    // live on only in the output. Running again, with or without the
    // overwrite question, must not empty it.
    ::unlink(Piece(3).c_str());
    Tick(form->CBDeleteSplitFiles, true);
    Merge();
    const std::string partial = ReadFile(out + "movie.avi");
    ASSERT_EQ(partial, set.original.substr(0, 2 * 145750));
    // The run happens twice, with the overwrite question on and off; no overwrite question is
    // shown, because the run stops at the missing piece 1 first, so the queued Yes goes unused and
    // is cleared.
    for (const bool ask : {true, false}) {
        os.ui.boxes.clear();
        Tick(form->CBOverwrite2, ask);
        os.ui.boxAnswers.push_back(kIdYes);
        Merge();
        EXPECT_EQ(ReadFile(out + "movie.avi"), partial);
        EXPECT_EQ(os.ui.BoxTexts(),
                  std::vector<std::string>{"Couldn't find file " + Piece(1) + ". Aborting."});
        EXPECT_FALSE(form->LastRunCompleted);
        EXPECT_TRUE(form->BitBtnMergeFiles.Enabled());
        os.ui.boxAnswers.clear();
    }
}

TEST_F(MergeWorkedSet, InformationFileMovedWithoutItsPieces) {
    const std::string elsewhere = dir / "elsewhere/";
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0755), 0);
    ASSERT_EQ(::rename(set.infoPath.c_str(), (elsewhere + "x.TVL").c_str()), 0);
    // Only the text changes; the state read from movie.TVL remains, so the run still merges
    // movie.avi.
    form->FilnamnEdit2.SetText(elsewhere + "x.TVL");
    Merge();
    // Pieces are sought beside the information file under its own base name, so x.TVL with the
    // recorded movie.avi gives x.avi.001.
    EXPECT_EQ(Box(0), "Couldn't find file " + elsewhere + "x.avi.001. Aborting.");
    // The output is left behind as an empty file.
    EXPECT_EQ(ReadFile(out + "movie.avi"), "");
    EXPECT_EQ(form->ProgressBar2.Position(), 0);
}

TEST_F(MergeWorkedSet, MissingInformationFileNamesOnlyItsNamePart) {
    form->DestinationEdit2.SetText(dir / "out");
    form->FilnamnEdit2.SetText(src + "gone.TVL");
    form->ProgressBar2.SetPosition(33);
    Merge();
    ASSERT_EQ(os.ui.boxes.size(), 1u);
    // The message names only gone.TVL; nothing is created and the bar keeps 33, yet the
    // destination has already been given its slash.
    EXPECT_EQ(Box(0), "File gone.TVL doesn't exist!");
    EXPECT_EQ(os.ui.boxes[0].kind, BoxKind::Error);
    EXPECT_FALSE(Exists(out + "movie.avi"));
    EXPECT_EQ(form->DestinationEdit2.Text(), out);
    EXPECT_EQ(form->ProgressBar2.Position(), 33);
    EXPECT_TRUE(form->BitBtnMergeFiles.Enabled());
}

TEST_F(MergeWorkedSet, SuppressAllPromptsAsksAndTellsNothing) {
    Tick(form->CBSuppress2, true);
    Tick(form->CBBeginEnd2, true);
    Tick(form->CBOverwrite2, true);
    Tick(form->CBPromptDisk2, true);
    const std::string newDir = dir / "new";
    form->DestinationEdit2.SetText(newDir);
    Merge();
    // The missing directory is made without asking.
    EXPECT_EQ(ReadFile(newDir + "/movie.avi"), set.original);
    // Again over the existing output: emptied without a question.
    WriteFile(newDir + "/movie.avi", std::string(400000, 'x'));
    Merge();
    EXPECT_EQ(ReadFile(newDir + "/movie.avi"), set.original);
    // A missing piece still ends the run, silently.
    ::unlink(Piece(2).c_str());
    Merge();
    EXPECT_TRUE(os.ui.boxes.empty()) << Box(0);
    // Piece 1 reached the emptied output before the missing piece 2 ended the run: 145750 bytes.
    EXPECT_EQ(ReadFile(newDir + "/movie.avi"), set.original.substr(0, 145750));
}

TEST_F(MergeWorkedSet, OverwriteDeclinedLeavesTheOutputAlone) {
    WriteFile(out + "movie.avi", "keep me");
    form->ProgressBar2.SetPosition(64);
    Tick(form->CBOverwrite2, true);
    Tick(form->CBBeginEnd2, true);
    Merge();
    // The overwrite question comes before the begin prompt, and declining ends the run there.
    ASSERT_EQ(os.ui.boxes.size(), 1u);
    EXPECT_EQ(Box(0), "Output file " + out + "movie.avi already exists! Overwrite?");
    EXPECT_EQ(os.ui.boxes[0].kind, BoxKind::Confirm);
    EXPECT_EQ(os.ui.boxes[0].buttons, BoxButtons::YesNo);
    EXPECT_EQ(ReadFile(out + "movie.avi"), "keep me");
    // The bar is reset to 0 even though the run ended at the declined question.
    EXPECT_EQ(form->ProgressBar2.Position(), 0);
    EXPECT_TRUE(form->BitBtnMergeFiles.Enabled());
}

TEST_F(MergeWorkedSet, OverwriteAcceptedOrNotAskedReplacesTheOutput) {
    WriteFile(out + "movie.avi", std::string(500000, 'x'));
    Tick(form->CBOverwrite2, true);
    os.ui.boxAnswers = {kIdYes};
    Merge();
    EXPECT_EQ(ReadFile(out + "movie.avi"), set.original);

    WriteFile(out + "movie.avi", "short");
    Tick(form->CBOverwrite2, false);
    os.ui.boxes.clear();
    Merge();
    EXPECT_TRUE(os.ui.boxes.empty()) << Box(0);
    EXPECT_EQ(ReadFile(out + "movie.avi"), set.original);
}

TEST_F(MergeWorkedSet, MissingDirectoryDeclinedEndsBeforeAnything) {
    const std::string missing = dir / "missing";
    form->DestinationEdit2.SetText(missing);
    std::vector<bool> enabledSeen;
    form->BitBtnMergeFiles.OnViewUpdate = [&] {
        enabledSeen.push_back(form->BitBtnMergeFiles.Enabled());
    };
    Merge();
    ASSERT_EQ(os.ui.boxes.size(), 1u);
    EXPECT_EQ(Box(0), "Directory " + missing + " doesn't exist! Create it?");
    EXPECT_EQ(os.ui.boxes[0].kind, BoxKind::Confirm);
    EXPECT_EQ(os.ui.boxes[0].buttons, BoxButtons::YesNo);
    EXPECT_FALSE(Exists(missing));
    EXPECT_EQ(form->DestinationEdit2.Text(), missing);
    // The button is never disabled, so its view never updates.
    EXPECT_TRUE(enabledSeen.empty());  // never disabled
}

TEST_F(MergeWorkedSet, MissingDirectoryAcceptedIsMade) {
    const std::string missing = dir / "missing";
    form->DestinationEdit2.SetText(missing);
    os.ui.boxAnswers = {kIdYes};
    Merge();
    // The made directory is stored back with a slash added.
    EXPECT_EQ(form->DestinationEdit2.Text(), missing + "/");
    EXPECT_EQ(ReadFile(missing + "/movie.avi"), set.original);
}

// Every input is read where it is used: changes made while the run pumps
// messages take effect at the next read.
TEST_F(MergeWorkedSet, OptionsChangedDuringTheRunCountFromTheirNextRead) {
    Tick(form->CBBeginEnd2, true);
    bool changed = false;
    os.ui.onPump = [&](int) {
        // Once piece 2 is being copied: erase from now on, prompt for
        // disks, and say nothing at the end.
        if (!changed && form->ProgressBar2.Position() > 50) {
            changed = true;
            // Each click toggles a box: erasing and the disk prompt, both off until now, turn on,
            // and so does suppression.
            form->UserClick(form->CBDeleteSplitFiles);
            form->UserClick(form->CBPromptDisk2);
            form->UserClick(form->CBSuppress2);
        }
    };
    Merge();
    EXPECT_TRUE(changed);
    EXPECT_EQ(ReadFile(out + "movie.avi"), set.original);
    // Piece 1 was finished before the change and stays; pieces 2 and 3 finish after it and are
    // erased.
    EXPECT_TRUE(Exists(Piece(1)));
    EXPECT_FALSE(Exists(Piece(2)));
    EXPECT_FALSE(Exists(Piece(3)));
    // Only the begin prompt: the disk prompts and the end came when suppressed.
    ASSERT_EQ(os.ui.boxes.size(), 1u) << Box(1);
    EXPECT_EQ(Box(0).rfind("Creating file: ", 0), 0u);
}

TEST_F(MergeWorkedSet, ThePathOfEachPieceIsFormedAnew) {
    // The user points FilnamnEdit2 at a copy of the set during piece 1.
    const std::string copy = dir / "copy/";
    ASSERT_EQ(::mkdir(copy.c_str(), 0755), 0);
    for (int n = 1; n <= 3; ++n) {
        WriteFile(copy + "movie.avi.00" + std::to_string(n), ReadFile(Piece(n)));
    }
    WriteFile(copy + "movie.TVL", ReadFile(set.infoPath));
    ::unlink(Piece(2).c_str());
    ::unlink(Piece(3).c_str());
    os.ui.onPump = [&](int pump) {
        // The first pump falls while piece 1 is being copied from the set; pieces 2 and 3 now
        // exist only in the copy, so success shows the path of each piece is taken from the edit
        // box when that piece is opened.
        if (pump == 1) form->UserType(form->FilnamnEdit2, copy + "movie.TVL");
    };
    Merge();
    EXPECT_TRUE(os.ui.boxes.empty()) << Box(0);
    EXPECT_EQ(ReadFile(out + "movie.avi"), set.original);
}

// ---------------------------------------------------------------- mended faults

// A short or missing tail never reads as a success, prompts or no prompts.
TEST_F(MergeWorkedSet, ATruncatedLastPieceEndsWithTheSizeError) {
    const std::string third = ReadFile(Piece(3));
    // Cutting 10 bytes off the third piece leaves 299990 bytes in all.
    WriteFile(Piece(3), third.substr(0, third.size() - 10));
    for (const bool suppress : {false, true}) {
        os.ui.boxes.clear();
        Tick(form->CBBeginEnd2, true);
        Tick(form->CBSuppress2, suppress);
        Merge();
        const std::string error =
            "Output file " + out + "movie.avi has 299990 bytes instead of " + "300000!";
        ASSERT_FALSE(os.ui.boxes.empty());
        EXPECT_EQ(os.ui.boxes.back().text, error);
        EXPECT_EQ(os.ui.boxes.back().kind, BoxKind::Error);
        for (const headless::ShownBox& b : os.ui.boxes)
            EXPECT_NE(b.text, "Merging performed successfully!");
        // Without suppression the begin prompt and the error appear; with it only the error, which
        // suppression does not hide.
        EXPECT_EQ(os.ui.boxes.size(), suppress ? 1u : 2u);
        EXPECT_TRUE(form->BitBtnMergeFiles.Enabled());
        EXPECT_NE(form->ProgressBar2.Position(), 100);
    }
}

TEST_F(MergeWorkedSet, ALongerSetAlsoEndsWithTheSizeError) {
    // Five extra bytes make 300005 in all.
    WriteFile(Piece(3), ReadFile(Piece(3)) + "extra");
    Merge();
    ASSERT_EQ(os.ui.boxes.size(), 1u);
    EXPECT_EQ(Box(0), "Output file " + out + "movie.avi has 300005 bytes instead of 300000!");
}

struct StateCase {
    const char* title;
    std::string infoBytes;  // empty: nothing read at all
    std::string error;
    std::string wouldBeOutput;
};

class MergeUnmergeableState : public MergeRunTest,
                              public ::testing::WithParamInterface<StateCase> {};

// Nothing is created for a state that cannot be merged, and the error report
// says why even with every prompt suppressed.
TEST_P(MergeUnmergeableState, IsRefusedBeforeAnyFileIsMade) {
    const StateCase& c = GetParam();
    ASSERT_EQ(::mkdir(src.c_str(), 0755), 0);
    // In the nothing_read row the file is never read, so "unused" only has to exist.
    WriteFile(src + "x.TVL", c.infoBytes.empty() ? "unused" : c.infoBytes);
    WriteFile(src + "x.001", "piece");
    if (c.infoBytes.empty()) {
        // Setting the text without reading keeps the form's start state, whose piece count is 0.
        form->FilnamnEdit2.SetText(src + "x.TVL");
    } else {
        Load(src + "x.TVL");
    }
    Tick(form->CBSuppress2, true);
    Merge();
    ASSERT_EQ(os.ui.boxes.size(), 1u);
    EXPECT_EQ(Box(0), c.error);
    EXPECT_EQ(os.ui.boxes[0].kind, BoxKind::Error);
    EXPECT_TRUE(form->BitBtnMergeFiles.Enabled());
    if (!c.wouldBeOutput.empty()) {
        EXPECT_FALSE(Exists(out + c.wouldBeOutput));
    }
    // The piece stays untouched in every case.
    EXPECT_EQ(ReadFile(src + "x.001"), "piece");
}

// TVX fails the magic and gives the ERROR state; a count of 0 or below is refused with the count
// in the message; a name that is empty, . or .., or whose last part is empty or .., is refused.
// wouldBeOutput names a file that must not appear.
INSTANTIATE_TEST_SUITE_P(
    States, MergeUnmergeableState,
    ::testing::Values(
        StateCase{"not_an_information_file", "TVX", "No valid information file has been read!",
                  "ERROR"},
        StateCase{"nothing_read", "", "Nothing to merge: the piece count is 0!", ""},
        StateCase{"piece_count_0", InfoBytes("x", "5", "0"),
                  "Nothing to merge: the piece count is 0!", "x"},
        StateCase{"piece_count_negative", InfoBytes("x", "5", "-2"),
                  "Nothing to merge: the piece count is -2!", "x"},
        StateCase{"empty_name", InfoBytes("", "5", "1"), "'' is not a valid file name.", ""},
        StateCase{"dot", InfoBytes(".", "5", "1"), "'.' is not a valid file name.", ""},
        StateCase{"dot_dot", InfoBytes("..", "5", "1"), "'..' is not a valid file name.", ""},
        StateCase{"empty_name_part", InfoBytes("sub/", "5", "1"),
                  "'sub/' is not a valid file name.", "sub"},
        StateCase{"dot_dot_name_part", InfoBytes("a/..", "5", "1"),
                  "'a/..' is not a valid file name.", ""}),
    [](const ::testing::TestParamInfo<StateCase>& param) {
        return std::string(param.param.title);
    });

// A recorded name with directories lands in the output directory under its
// name part only.
TEST_F(MergeRunTest, ARecordedPathLandsInTheOutputDirectory) {
    ASSERT_EQ(::mkdir(src.c_str(), 0755), 0);
    WriteFile(src + "x.001", "abc");
    WriteFile(src + "x.TVL", InfoBytes("../../escape", "3", "1"));
    Load(src + "x.TVL");
    Merge();
    EXPECT_TRUE(os.ui.boxes.empty()) << Box(0);
    // Only the last part of ../../escape is used, so the file lands in out and nothing is written
    // two levels up.
    EXPECT_EQ(ReadFile(out + "escape"), "abc");
    EXPECT_FALSE(Exists(dir / "escape"));
}

TEST_F(MergeRunTest, TheOutputIsNeverTheInformationFile) {
    // A set whose recorded name is the information file's own name, merged
    // into the folder that holds it.
    ASSERT_EQ(::mkdir(src.c_str(), 0755), 0);
    const std::string info = InfoBytes("x.TVL", "3", "1");
    WriteFile(src + "x.TVL", info);
    // The only piece is x.TVL.001, so with src as the destination the output would be x.TVL
    // itself.
    WriteFile(src + "x.TVL.001", "abc");
    Load(src + "x.TVL");
    form->DestinationEdit2.SetText(src);
    Tick(form->CBSuppress2, true);
    Merge();
    ASSERT_EQ(os.ui.boxes.size(), 1u);
    EXPECT_EQ(Box(0), "Output file " + src + "x.TVL is one of the files to merge!");
    EXPECT_EQ(ReadFile(src + "x.TVL"), info);
    EXPECT_TRUE(form->BitBtnMergeFiles.Enabled());
}

TEST_F(MergeRunTest, TheOutputIsNeverAPieceEvenUnderAnotherName) {
    ASSERT_EQ(::mkdir(src.c_str(), 0755), 0);
    WriteFile(src + "m.bin.001", "first");
    WriteFile(src + "m.bin.002", "second");
    WriteFile(src + "m.TVL", InfoBytes("m.bin", "11", "2"));
    // The would-be output is a hard link to piece 2.
    ASSERT_EQ(::link((src + "m.bin.002").c_str(), (out + "m.bin").c_str()), 0);
    Load(src + "m.TVL");
    Merge();
    ASSERT_EQ(os.ui.boxes.size(), 1u);
    EXPECT_EQ(Box(0), "Output file " + out + "m.bin is one of the files to merge!");
    EXPECT_EQ(ReadFile(src + "m.bin.002"), "second");

    // A symbolic link to piece 1 likewise.
    ::unlink((out + "m.bin").c_str());
    // A symbolic link to a piece is caught the same way.
    ASSERT_EQ(::symlink((src + "m.bin.001").c_str(), (out + "m.bin").c_str()), 0);
    Merge();
    EXPECT_EQ(Box(1), "Output file " + out + "m.bin is one of the files to merge!");
    EXPECT_EQ(ReadFile(src + "m.bin.001"), "first");
}

TEST_F(MergeRunTest, APieceNamedLikeTheOutputIsRefused) {
    // x.TVL recording x.001.001 looks for its first piece at x.001.001.
    ASSERT_EQ(::mkdir(src.c_str(), 0755), 0);
    // The piece name is the base x plus the recorded extension .001, giving x.001.001, which is
    // also the output's path when the destination is src.
    WriteFile(src + "x.TVL", InfoBytes("x.001.001", "4", "1"));
    WriteFile(src + "x.001.001", "data");
    Load(src + "x.TVL");
    form->DestinationEdit2.SetText(src);
    Merge();
    EXPECT_EQ(Box(0), "Output file " + src + "x.001.001 is one of the files to merge!");
    EXPECT_EQ(ReadFile(src + "x.001.001"), "data");
}

TEST_F(MergeRunTest, AnEmptyOutputDirectoryIsRefused) {
    ASSERT_EQ(::mkdir(src.c_str(), 0755), 0);
    // "abc" in pieces of 2 gives two pieces.
    const MergeSet set = MakeSet(src, "a.bin", "a", "abc", 2);
    Load(set.infoPath);
    form->DestinationEdit2.SetText("");
    Tick(form->CBSuppress2, true);
    Merge();
    ASSERT_EQ(os.ui.boxes.size(), 1u);
    EXPECT_EQ(Box(0), "No output directory given!");
    // The empty destination is left empty; no slash is added.
    EXPECT_EQ(form->DestinationEdit2.Text(), "");
    EXPECT_TRUE(form->BitBtnMergeFiles.Enabled());
}

struct SizeFaultCase {
    const char* title;
    std::string recordedSize;
    std::string error;
};

class MergeRecordedSize : public MergeRunTest,
                          public ::testing::WithParamInterface<SizeFaultCase> {};

// A recorded size that does not fit the pieces gives no floating-point
// error, keeps the bar within 0..100 and ends with the size error.
TEST_P(MergeRecordedSize, NeverBreaksTheBar) {
    const SizeFaultCase& c = GetParam();
    ASSERT_EQ(::mkdir(src.c_str(), 0755), 0);
    const std::string content = PatternBytes(10000, 4);
    WriteFile(src + "original.bin", content);
    // 10000 bytes in pieces of 4000 make three: 4000, 4000 and 2000.
    ASSERT_EQ(CutWithCoreutils(src + "original.bin", src, "s.bin", 4000), 3);
    WriteFile(src + "s.TVL", InfoBytes("s.bin", c.recordedSize, "3"));
    Load(src + "s.TVL");
    Tick(form->CBPromptDisk2, false);
    // Both extremes start at 0, so any position below 0 or above 100 shows up in the checks.
    int lowest = 0;
    int highest = 0;
    form->ProgressBar2.OnViewUpdate = [&] {
        lowest = std::min(lowest, form->ProgressBar2.Position());
        highest = std::max(highest, form->ProgressBar2.Position());
    };
    Merge();
    ASSERT_EQ(os.ui.boxes.size(), 1u);
    EXPECT_EQ(Box(0), "Output file " + out + "s.bin has 10000 bytes instead of " + c.error);
    EXPECT_EQ(ReadFile(out + "s.bin"), content);
    EXPECT_GE(lowest, 0);
    EXPECT_LE(highest, 100);
}

// Zero, a negative size and one smaller than the 10000 bytes the pieces hold; the message repeats
// the recorded text.
INSTANTIATE_TEST_SUITE_P(Sizes, MergeRecordedSize,
                         ::testing::Values(SizeFaultCase{"zero", "0", "0!"},
                                           SizeFaultCase{"negative", "-5", "-5!"},
                                           SizeFaultCase{"smaller", "3000", "3000!"}),
                         [](const ::testing::TestParamInfo<SizeFaultCase>& param) {
                             return std::string(param.param.title);
                         });

TEST_F(MergeRunTest, ASmallerRecordedSizeFillsTheBarToItsEndOnly) {
    ASSERT_EQ(::mkdir(src.c_str(), 0755), 0);
    WriteFile(src + "s.bin.001", std::string(5000, 'a'));
    WriteFile(src + "s.TVL", InfoBytes("s.bin", "1000", "1"));
    Load(src + "s.TVL");
    std::vector<int> positions;
    form->ProgressBar2.OnViewUpdate = [&] { positions.push_back(form->ProgressBar2.Position()); };
    Merge();
    ASSERT_FALSE(positions.empty());
    // 5000 bytes against a recorded 1000 would pass 100 percent, yet the bar's last position is
    // 100.
    EXPECT_EQ(positions.back(), 100);
}

// ---------------------------------------------------------------- faults of the disk

class MergeFaultTest : public MergeWorkedSet {
protected:
    void SetUp() override {
        MergeWorkedSet::SetUp();
        // The same form state, on a file system that can fail.
        faultForm = std::make_unique<TForm1>(faultPlatform);
        faultForm->DestinationEdit2.SetText(out);
        faultForm->CBPromptDisk2.SetChecked(false);
        faultForm->FilnamnEdit2.SetText(set.infoPath);
        // The information file is read directly because faultForm has its own state, with nothing
        // read yet.
        faultForm->ReadInfoFile(set.infoPath);
    }
    void MergeWithFaults() { faultForm->UserClick(faultForm->BitBtnMergeFiles); }

    FaultFileSystem faultFiles{os.files};
    Platform faultPlatform{os.platform.paths,  faultFiles,           os.platform.ui,
                           os.platform.shell,  os.platform.registry, os.platform.settings,
                           os.platform.process};
    std::unique_ptr<TForm1> faultForm;
};

TEST_F(MergeFaultTest, AShortWriteIsDiskFullAndKeepsThePiece) {
    // The limit lets all 145750 bytes of piece 1 through and fails 1000 bytes into piece 2.
    faultFiles.createdBytesLimit = 145750 + 1000;  // inside piece 2
    faultForm->CBDeleteSplitFiles.SetChecked(true);
    faultForm->CBBeginEnd2.SetChecked(true);
    MergeWithFaults();
    // The begin prompt comes first, then the disk-full error.
    ASSERT_EQ(os.ui.boxes.size(), 2u);
    EXPECT_EQ(Box(1), "Disk full.");
    EXPECT_EQ(os.ui.boxes[1].kind, BoxKind::Error);
    // Piece 1 reached the output whole and went; piece 2 did not and stays.
    EXPECT_EQ(faultFiles.erased, std::vector<std::string>{Piece(1)});
    EXPECT_TRUE(Exists(Piece(2)));
    EXPECT_TRUE(Exists(Piece(3)));
    EXPECT_EQ(faultFiles.openFiles, 0);
    EXPECT_TRUE(faultForm->BitBtnMergeFiles.Enabled());
}

TEST_F(MergeFaultTest, ADeferredWriteErrorStopsTheErase) {
    // Writes are accepted, but the flush of the created output fails, as with /dev/full.
    faultFiles.failFlushOfCreated = true;
    faultForm->CBDeleteSplitFiles.SetChecked(true);
    MergeWithFaults();
    ASSERT_EQ(os.ui.boxes.size(), 1u);
    EXPECT_EQ(Box(0), "Disk full.");
    // No piece is erased when the flush fails, so piece 1 stays.
    EXPECT_TRUE(faultFiles.erased.empty());
    EXPECT_TRUE(Exists(Piece(1)));
    EXPECT_EQ(faultFiles.openFiles, 0);
    EXPECT_TRUE(faultForm->BitBtnMergeFiles.Enabled());
}

TEST_F(MergeFaultTest, ADeferredWriteErrorComesBeforeSuccessIsAnnounced) {
    faultFiles.failFlushOfCreated = true;
    faultForm->CBBeginEnd2.SetChecked(true);
    MergeWithFaults();
    // The error takes the place of the success box, after the begin prompt.
    ASSERT_EQ(os.ui.boxes.size(), 2u);
    EXPECT_EQ(Box(1), "Disk full.");
    EXPECT_EQ(faultFiles.openFiles, 0);
}

TEST_F(MergeFaultTest, EveryEndReleasesTheFilesAndTheButton) {
    struct End {
        const char* title;
        std::function<void()> arrange;
    };
    const std::string third = ReadFile(Piece(3));
    // The arrangements build on each other and are not undone: piece 3, rewritten one byte short,
    // is still short in the short-write case, where the 10-byte limit fails first.
    const std::vector<End> ends = {
        {"success", [] {}},
        {"unreadable piece", [&] { faultFiles.deniedPaths = {Piece(2)}; }},
        {"missing piece",
         [&] {
             faultFiles.deniedPaths.clear();
             ::unlink(Piece(3).c_str());
         }},
        {"size error", [&] { WriteFile(Piece(3), third.substr(1)); }},
        {"short write", [&] { faultFiles.createdBytesLimit = 10; }},
    };
    for (const End& end : ends) {
        end.arrange();
        os.ui.boxes.clear();
        MergeWithFaults();
        // Every end except success must show at least one box.
        EXPECT_FALSE(os.ui.boxes.empty() && std::string(end.title) != "success") << end.title;
        EXPECT_EQ(faultFiles.openFiles, 0) << end.title;
        EXPECT_TRUE(faultForm->BitBtnMergeFiles.Enabled()) << end.title;
    }
}

}  // namespace
}  // namespace tornavel::testing

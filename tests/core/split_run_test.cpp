// The Split File run: the set it writes, its prompts, its progress, and what
// a change made while it runs does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/text.h"
#include "split_fixture.h"

namespace tornavel::testing {
namespace {

using namespace std::string_literals;

// Box texts separate their lines with a carriage return.
const std::string kDisk2 = "Insert disk number 2.\rPress OK when done.";
const std::string kDisk3 = "Insert disk number 3.\rPress OK when done.";
const std::string kDone = "Splitting performed successfully!";

using SplitRunTest = SplitTest;

TEST_F(SplitRunTest, TheWorkedExampleByteForByte) {
    Prepare(3000000, "");
    // Picking item 4 of the size list must yield 1457500 before the run starts.
    form->UserPickItem(form->StorlekComboBox, 4);
    ASSERT_EQ(form->PieceSize, 1457500);
    Tick(form->CBCreateBatch, true);
    Tick(form->CBBeginEnd, true);
    Split();

    const std::vector<std::string> names = {"movie.BAT", "movie.TVL", "movie.avi.001",
                                            "movie.avi.002", "movie.avi.003"};
    EXPECT_EQ(Listing(out), names);
    EXPECT_EQ(ReadFile(out + "movie.TVL"),
              "TVLmovie.avi\0"s
              "3000000\0"s
              "3\0"s
              "1.35\0"s);
    EXPECT_EQ(ReadFile(out + "movie.TVL").size(), 28u);
    EXPECT_EQ(ReadFile(out + "movie.BAT"),
              R"(COPY /B "movie.avi.001"+"movie.avi.002"+"movie.avi.003" "movie.avi")");
    EXPECT_EQ(ReadFile(out + "movie.BAT").size(), 67u);
    // 3000000 = 2 × 1457500 + 85000: two full pieces, then an 85000-byte remainder starting at
    // 2915000.
    EXPECT_EQ(ReadFile(out + "movie.avi.001"), data.substr(0, 1457500));
    EXPECT_EQ(ReadFile(out + "movie.avi.002"), data.substr(1457500, 1457500));
    EXPECT_EQ(ReadFile(out + "movie.avi.003"), data.substr(2915000));

    // The begin box, a prompt before each of pieces 2 and 3, and the closing box.
    const std::vector<std::string> boxes = {"Now splitting " + source + " in 3 pieces", kDisk2,
                                            kDisk3, kDone};
    EXPECT_EQ(Boxes(), boxes);
    for (const auto& b : os.ui.boxes) {
        EXPECT_EQ(b.kind, BoxKind::Information);
        EXPECT_EQ(b.buttons, BoxButtons::Ok);
    }
    EXPECT_EQ(form->ProgressBar1.Position(), 100);
    // Free space is asked once per piece, of the output directory itself.
    EXPECT_EQ(faults.freeSpaceAsked, std::vector<std::string>(3, out));
    // The delete option is off, so the source stays.
    EXPECT_TRUE(Exists(source));
    ExpectButtonBack();
}

TEST_F(SplitRunTest, TheOutputDirectoryGetsItsTrailingSeparator) {
    Prepare(3000, "1000");
    SetOutput(dir / "out");
    Split();
    // out already ends with the separator; the run added it to the edit box.
    EXPECT_EQ(form->DestinationEdit1.Text(), out);
    EXPECT_EQ(Listing(out).size(), 4u);
}

TEST_F(SplitRunTest, ASourceSmallerThanThePieceSizeIsOnePieceWithoutSmallFiles) {
    Prepare(1000, "");
    // Autodetect with the count already 1 leaves a piece size above the file.
    form->FloppyMountA = MakeDir("floppy0");
    faults.mountPoints.push_back(form->FloppyMountA);
    faults.freeSpace = [](const std::string&) { return 5000; };
    // Item 6 asks for autodetection. With 5000 bytes free on the registered floppy, the piece size
    // becomes 5000, above the 1000-byte file.
    form->UserPickItem(form->StorlekComboBox, 6);
    ASSERT_EQ(form->PieceSize, 5000);
    Tick(form->CBCreateBatch, true);
    Tick(form->CBBeginEnd, true);
    Split();

    // A single piece gets neither the information file nor the batch file, though the batch option
    // is ticked.
    EXPECT_EQ(Listing(out), std::vector<std::string>{"movie.avi.001"});
    EXPECT_EQ(ReadFile(out + "movie.avi.001"), data);
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"Now splitting " + source + " in 1 pieces", kDone}));
    EXPECT_EQ(form->ProgressBar1.Position(), 100);
}

TEST_F(SplitRunTest, NoRemainderAndPiecesBelowOneBlock) {
    // 1000-byte pieces are smaller than one block (two blocks make a 4096-byte piece), and 3000
    // leaves no remainder.
    Prepare(3000, "1000");
    Tick(form->CBCreateBatch, true);
    const int pumps = os.ui.pumpCount;
    Split();

    EXPECT_EQ(Listing(out), (std::vector<std::string>{"movie.BAT", "movie.TVL", "movie.avi.001",
                                                      "movie.avi.002", "movie.avi.003"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ReadFile(out + "movie.avi.00" + std::to_string(i + 1)),
                  data.substr(static_cast<std::size_t>(i) * 1000, 1000));
    }
    EXPECT_EQ(ReadFile(out + "movie.TVL"),
              "TVLmovie.avi\0"s
              "3000\0"s
              "3\0"s
              "1.35\0"s);
    // No disk prompt after the last full piece, no whole block, no pumping,
    // and the bar is never set to 100.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{kDisk2, kDisk3}));
    EXPECT_EQ(os.ui.pumpCount, pumps);
    EXPECT_EQ(form->ProgressBar1.Position(), 0);
}

TEST_F(SplitRunTest, PiecesOfWholeBlocksEndWithAnEmptyTail) {
    // 10000 bytes in 4096-byte pieces: two full pieces of two blocks each and a 1808-byte
    // remainder.
    Prepare(10000, "4096");
    Tick(form->CBPromptDisk, false);
    const int pumps = os.ui.pumpCount;
    Split();

    EXPECT_EQ(ReadFile(out + "movie.avi.001"), data.substr(0, 4096));
    EXPECT_EQ(ReadFile(out + "movie.avi.002"), data.substr(4096, 4096));
    EXPECT_EQ(ReadFile(out + "movie.avi.003"), data.substr(8192));
    // Two pumps per whole block, one per block of the remainder (1808 bytes,
    // then the read of 0 that ends it).
    EXPECT_EQ(os.ui.pumpCount - pumps, 2 * 4 + 2);
    // Per full piece two blocks and the tail of 0 bytes; then the remainder.
    EXPECT_EQ(faults.writeCalls, 3 + 3 + 2);
    EXPECT_EQ(form->ProgressBar1.Position(), 100);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SplitRunTest, PiecesEqualThoseOfCoreutilsSplit) {
    // Each size is split both by the form and by coreutils split, using three-digit numeric
    // suffixes from 1. Split names pieces name.001 onwards as the form does, and the pieces must
    // match in name and bytes.
    const struct {
        std::size_t size;
        std::int32_t pieceSize;
    } cases[] = {{3000000, 1457500}, {10000, 4096}, {3500, 1000}, {8192, 4096},
                 {5000, 2048},       {1, 1},        {6145, 2049}, {100000, 99999}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string name = "f" + std::to_string(c.size) + ".bin";
        Prepare(c.size, IntToText(c.pieceSize), name);
        Tick(form->CBPromptDisk, false);
        const std::string mine = MakeDir("mine" + std::to_string(c.size));
        const std::string theirs = MakeDir("theirs" + std::to_string(c.size));
        SetOutput(mine);
        Split();
        const std::string command = "split -b " + std::to_string(c.pieceSize) +
                                    " -d -a 3 --numeric-suffixes=1 '" + source + "' '" + theirs +
                                    name + ".'";
        // Needs split on the PATH; a nonzero exit stops the test.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        std::vector<std::string> pieces = Listing(mine);
        // The information and batch files have no counterpart in split's output.
        std::erase_if(pieces, [](const std::string& n) {
            return n.ends_with(".TVL") || n.ends_with(".BAT");
        });
        ASSERT_EQ(pieces, Listing(theirs));
        std::string joined;
        for (const std::string& p : pieces) {
            EXPECT_EQ(ReadFile(mine + p), ReadFile(theirs + p)) << p;
            joined += ReadFile(mine + p);
        }
        EXPECT_EQ(joined, data);
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(SplitRunTest, OverwriteDeclinedAtAPieceEndsTheRunThere) {
    Prepare(3000000, "1000000");
    WriteFile(out + "movie.avi.002", "old");
    Tick(form->CBOverwrite, true);
    Tick(form->CBBeginEnd, true);
    Tick(form->CBDeleteOrgFile, true);
    Tick(form->CBPromptDisk, false);
    // The first answer clears the begin box; the second declines the overwrite question for piece
    // 2.
    os.ui.boxAnswers = {kIdOk, kIdNo};
    Split();

    EXPECT_EQ(Listing(out),
              (std::vector<std::string>{"movie.TVL", "movie.avi.001", "movie.avi.002"}));
    EXPECT_EQ(ReadFile(out + "movie.avi.001"), data.substr(0, 1000000));
    EXPECT_EQ(ReadFile(out + "movie.avi.002"), "old");
    const std::vector<std::string> boxes = {
        "Now splitting " + source + " in 3 pieces",
        "Output file " + out + "movie.avi.002 already exists! Overwrite?"};
    EXPECT_EQ(Boxes(), boxes);
    EXPECT_EQ(os.ui.boxes[1].kind, BoxKind::Confirm);
    EXPECT_EQ(os.ui.boxes[1].buttons, BoxButtons::YesNo);
    EXPECT_TRUE(Exists(source));
    ExpectButtonBack();
}

TEST_F(SplitRunTest, OverwriteAcceptedWritesThePiece) {
    Prepare(3000, "1000");
    WriteFile(out + "movie.avi.002", "old");
    Tick(form->CBOverwrite, true);
    Tick(form->CBPromptDisk, false);
    os.ui.boxAnswers = {kIdYes};
    Split();
    EXPECT_EQ(ReadFile(out + "movie.avi.002"), data.substr(1000, 1000));
    // The overwrite question is the only box, since disk prompts are off and no begin or end box
    // is ticked.
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(SplitRunTest, NoRoomForTheFirstPieceLeavesTheSmallFilesOnly) {
    Prepare(3000, "1000");
    Tick(form->CBCreateBatch, true);
    // 999 bytes free is one short of a 1000-byte piece.
    faults.freeSpace = [](const std::string&) { return 999; };
    Split();

    // The information and batch files are written before the first free-space check, so they
    // remain.
    EXPECT_EQ(Listing(out), (std::vector<std::string>{"movie.BAT", "movie.TVL"}));
    // The message names the mount point that holds the output folder.
    const std::string expected = "Not enough free space on drive " + os.files.MountPointOf(out) +
                                 ". Please free space and retry";
    EXPECT_EQ(Boxes(), std::vector<std::string>{expected});
    EXPECT_EQ(os.ui.boxes[0].kind, BoxKind::Error);
    ExpectButtonBack();
}

TEST_F(SplitRunTest, FreeSpaceOfExactlyAPieceIsEnoughButTheLastPieceAsksAsMuch) {
    Prepare(2500, "1000");
    Tick(form->CBPromptDisk, false);
    int query = 0;
    // Room for a whole piece twice; then less than a piece, more than the rest.
    faults.freeSpace = [&query](const std::string&) { return ++query <= 2 ? 1000 : 999; };
    Split();
    EXPECT_EQ(Listing(out),
              (std::vector<std::string>{"movie.TVL", "movie.avi.001", "movie.avi.002"}));
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(SplitRunTest, SuppressedPromptsAskNothingAndCreateTheDirectory) {
    Prepare(3000, "1000");
    Tick(form->CBOverwrite, true);
    Tick(form->CBBeginEnd, true);
    Tick(form->CBSuppress, true);
    SetOutput(dir / "new");
    Split();
    const std::string made = dir / "new/";
    // Three pieces and the information file, with no question for the missing directory.
    EXPECT_EQ(Listing(made).size(), 4u);

    WriteFile(made + "movie.avi.002", "changed");
    Split();  // existing pieces overwritten without a question
    EXPECT_EQ(ReadFile(made + "movie.avi.002"), data.substr(1000, 1000));

    faults.freeSpace = [](const std::string&) { return 0; };
    std::filesystem::remove(made + "movie.avi.001");
    Split();  // no room still ends the run, silently
    EXPECT_FALSE(Exists(made + "movie.avi.001"));
    EXPECT_TRUE(Boxes().empty());
    ExpectButtonBack();
}

TEST_F(SplitRunTest, TheDirectoryQuestion) {
    Prepare(3000, "1000");
    const std::string missing = dir / "made";
    SetOutput(missing);
    std::vector<bool> enabledStates;
    form->BitBtnSplitFile.OnViewUpdate = [&] {
        enabledStates.push_back(form->BitBtnSplitFile.Enabled());
    };
    Split();  // no answer scripted: No
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"Directory " + missing + " doesn't exist! Create it?"});
    EXPECT_EQ(os.ui.boxes[0].kind, BoxKind::Confirm);
    EXPECT_EQ(os.ui.boxes[0].buttons, BoxButtons::YesNo);
    EXPECT_FALSE(Exists(missing));
    // Declining leaves the text without a separator.
    EXPECT_EQ(form->DestinationEdit1.Text(), missing);
    EXPECT_TRUE(enabledStates.empty());  // never disabled

    os.ui.boxAnswers = {kIdYes};
    Tick(form->CBPromptDisk, false);
    Split();
    // Accepting creates the directory and adds the separator.
    EXPECT_EQ(form->DestinationEdit1.Text(), missing + "/");
    EXPECT_EQ(Listing(missing).size(), 4u);
}

TEST_F(SplitRunTest, AMissingParentFailsAtTheFirstFile) {
    Prepare(3000, "1000");
    Tick(form->CBSuppress, true);
    // The directory is not made when its parent is missing; the first file write reports not
    // found.
    SetOutput(dir / "no/such");
    Split();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"File not found."});
    EXPECT_FALSE(Exists(dir / "no"));
    ExpectButtonBack();
}

TEST_F(SplitRunTest, EntryFailures) {
    Prepare(3000, "1000");
    const std::string gone = dir / "src/gone.bin";
    form->UserType(form->FilnamnEdit, gone);
    Split();
    form->UserType(form->SpinEdit1, "0");
    // The file is still missing, yet the zero count is reported, so the count is checked before
    // the file's existence.
    Split();
    form->UserType(form->FilnamnEdit, source);
    Split();
    const std::vector<std::string> expected = {"File gone.bin doesn't exist!",
                                               "Can't split file into 0 pieces!",
                                               "Can't split file into 0 pieces!"};
    EXPECT_EQ(Boxes(), expected);
    EXPECT_EQ(os.ui.boxes[0].kind, BoxKind::Error);
    EXPECT_TRUE(Listing(out).empty());
    ExpectButtonBack();
}

TEST_F(SplitRunTest, ADirectoryAndNameChangedDuringTheRunNameTheFollowingPieces) {
    // 4 × 4096 + 100 is four full pieces and a 100-byte remainder, five pieces in all.
    Prepare(4 * 4096 + 100, "4096");
    Tick(form->CBPromptDisk, false);
    const std::string out2 = MakeDir("out2");
    const std::string renamed = dir / "src/renamed.bin";
    WriteFile(renamed, "another file");
    Tick(form->CBDeleteOrgFile, true);
    const int start = os.ui.pumpCount;
    // Piece 1 pumps 4 times; at the first pump of piece 2 the user edits.
    os.ui.onPump = [&](int pump) {
        if (pump - start == 5) {
            form->UserType(form->DestinationEdit1, out2);
            form->UserType(form->FilnamnEdit, renamed);
        }
    };
    Split();

    // Piece 2 had already begun when the edit came, so it keeps the old directory and name. Pieces
    // 3 to 5 take the new ones and keep the run's numbering.
    EXPECT_EQ(Listing(out),
              (std::vector<std::string>{"movie.TVL", "movie.avi.001", "movie.avi.002"}));
    EXPECT_EQ(Listing(out2),
              (std::vector<std::string>{"renamed.bin.003", "renamed.bin.004", "renamed.bin.005"}));
    const std::string joined = ReadFile(out + "movie.avi.001") + ReadFile(out + "movie.avi.002") +
                               ReadFile(out2 + "renamed.bin.003") +
                               ReadFile(out2 + "renamed.bin.004") +
                               ReadFile(out2 + "renamed.bin.005");
    // The bytes still come from the original source, in order.
    EXPECT_EQ(joined, data);
    // The file erased is the one that was split, not the one named now.
    EXPECT_FALSE(Exists(source));
    EXPECT_EQ(ReadFile(renamed), "another file");
}

TEST_F(SplitRunTest, APieceSizeChangedDuringTheRunSizesTheFollowingPiecesOnly) {
    Prepare(10000, "4096");
    Tick(form->CBPromptDisk, false);
    Tick(form->CBDeleteOrgFile, true);
    const int start = os.ui.pumpCount;
    os.ui.onPump = [&](int pump) {
        // Pump 1 falls in piece 1, which is already sized, so only later pieces see 2048.
        if (pump - start == 1) TypeSize("2048");
    };
    Split();

    // Piece 1 keeps its whole blocks; piece 2 is 2048; the plan of three
    // pieces stands, so the last piece takes the rest.
    EXPECT_EQ(ReadFile(out + "movie.avi.001").size(), 4096u);
    EXPECT_EQ(ReadFile(out + "movie.avi.002").size(), 2048u);
    EXPECT_EQ(ReadFile(out + "movie.avi.003").size(), 10000u - 6144u);
    // The information file still records the measured size and the planned count.
    EXPECT_EQ(ReadFile(out + "movie.TVL"),
              "TVLmovie.avi\0"s
              "10000\0"s
              "3\0"s
              "1.35\0"s);
    EXPECT_EQ(ReadFile(out + "movie.avi.001") + ReadFile(out + "movie.avi.002") +
                  ReadFile(out + "movie.avi.003"),
              data);
    // Every byte went into the pieces, so the source could go.
    EXPECT_FALSE(Exists(source));
}

TEST_F(SplitRunTest, ClosingTheWindowDuringARunDeclinesTheNextOverwrite) {
    Prepare(3 * 4096, "4096");
    Tick(form->CBOverwrite, true);
    WriteFile(out + "movie.avi.002", "old");
    // Every pump asks the window to close.
    os.ui.onPump = [&](int) { form->RequestClose(); };
    Split();
    // Once closing is requested, the overwrite question for piece 2 is refused without a box, so
    // that piece stays old and the run ends before piece 3.
    EXPECT_EQ(ReadFile(out + "movie.avi.002"), "old");
    EXPECT_FALSE(Exists(out + "movie.avi.003"));
    EXPECT_TRUE(Boxes().empty());  // boxes answer Cancel without showing
    ExpectButtonBack();
}

}  // namespace
}  // namespace tornavel::testing

// What the split run does to keep the user's data: short writes, the source
// never overwritten or wiped, nothing left open or disabled after any end.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/errors.h"
#include "split_fixture.h"

namespace tornavel::testing {
namespace {

using namespace std::string_literals;

// Counts the process's open descriptors through the Linux proc listing. The iterator holds one
// descriptor of its own while it runs, the same on every call, so two counts compare evenly.
std::size_t OpenDescriptors() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// Restores the working directory of the process.
class WorkingDirectory {
public:
    // saved_ is taken in the initialiser list, before the body changes directory. The destructor
    // therefore returns to the directory in force at construction, even when an assertion ends the
    // test early.
    explicit WorkingDirectory(const std::string& path) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~WorkingDirectory() { std::filesystem::current_path(saved_); }
    // Copying is deleted so only one object restores a given saved path.
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path saved_;
};

class SplitSafety : public SplitTest {
protected:
    // As the base does, without disk prompts in the way.
    void Prepare(std::size_t size, const std::string& pieceSize,
                 const std::string& name = "movie.avi") {
        SplitTest::Prepare(size, pieceSize, name);
        Tick(form->CBPromptDisk, false);
    }
    // A floppy drive A: mounted in a temporary folder, as the output.
    std::string UseFloppy() {
        // The mount folder lives under the test's temporary directory. Listing it in
        // faults.mountPoints is what makes the run treat it as a mounted floppy;
        // OnlyAFloppyIsWiped shows that a folder left out of that list is not wiped.
        form->FloppyMountA = dir / "floppy0";
        std::filesystem::create_directories(form->FloppyMountA);
        faults.mountPoints.push_back(form->FloppyMountA);
        // The output gets a trailing slash, the form the run itself gives directories.
        const std::string floppy = form->FloppyMountA + "/";
        SetOutput(floppy);
        Tick(form->CBWipeDisk, true);
        return floppy;
    }
};

TEST_F(SplitSafety, AShortWriteIsDiskFullAndKeepsTheSource) {
    // 10000 bytes in 4096-byte pieces make two full pieces and a 1808-byte remainder. Each full
    // piece takes three writes: two 2048-byte blocks and an empty tail. So piece 1 uses writes 1
    // to 3.
    Prepare(10000, "4096");
    Tick(form->CBDeleteOrgFile, true);
    faults.shortWriteAt = 4;  // the first block of piece 2
    Split();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Disk full."});
    // Deleting the source is ticked, yet the source stays whole and piece 3 is never started.
    EXPECT_EQ(ReadFile(source), data);
    EXPECT_FALSE(Exists(out + "movie.avi.003"));
    ExpectButtonBack();
}

TEST_F(SplitSafety, AShortWriteInTheRemainderIsDiskFullToo) {
    // Pieces 1 and 2 use writes 1 to 6, so write 7 is the first of the remainder.
    Prepare(10000, "4096");
    Tick(form->CBDeleteOrgFile, true);
    faults.shortWriteAt = 7;  // the remainder's first block
    Split();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Disk full."});
    EXPECT_TRUE(Exists(source));
}

TEST_F(SplitSafety, TheSourceIsErasedOnlyWhenThePiecesHoldAllOfIt) {
    Prepare(3000, "1000");
    Tick(form->CBDeleteOrgFile, true);
    Split();
    // Three full 1000-byte pieces hold all 3000 measured bytes, so the ticked delete goes ahead
    // with no box.
    EXPECT_FALSE(Exists(source));
    EXPECT_TRUE(Boxes().empty());

    // A source that grew after it was measured: with no remainder piece the
    // new bytes go nowhere, so the source stays.
    Prepare(8192, "4096", "grown.bin");
    Tick(form->CBDeleteOrgFile, true);
    WriteFile(source, data + "tail");
    Split();
    // The two 4096-byte pieces hold only the measured 8192 bytes; the 4 appended bytes are in no
    // piece.
    EXPECT_EQ(ReadFile(out + "grown.bin.001") + ReadFile(out + "grown.bin.002"), data);
    EXPECT_EQ(ReadFile(source), data + "tail");
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"Original file kept: the pieces don't hold all of it!"});
}

TEST_F(SplitSafety, WithARemainderAGrownSourceIsSplitWholeButKept) {
    // 5000 bytes in 2048-byte pieces is two full pieces and a remainder measured at 904 bytes. The
    // remainder piece reads to the end of the file, so it also picks up the 4 grown bytes.
    Prepare(5000, "2048");
    Tick(form->CBDeleteOrgFile, true);
    WriteFile(source, data + "tail");
    Split();
    EXPECT_EQ(ReadFile(out + "movie.avi.003"), data.substr(4096) + "tail");
    // The information file records the size as measured, so the set would
    // merge to a file of the wrong size: the source stays.
    EXPECT_EQ(ReadFile(source), data + "tail");
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"Original file kept: the pieces don't hold all of it!"});
    EXPECT_FALSE(form->LastRunCompleted);
}

TEST_F(SplitSafety, ASourceThatChangedIsNoSuccess) {
    struct Case {
        const char* title;
        std::size_t measured;
        std::string pieceSize;
        std::size_t now;
        int pieces;
    };
    // Each case rewrites the source after Prepare measured it. 5000 bytes in 2048-byte pieces
    // plans 3 pieces and 4096 plans 2, so the check is met for shrinking and growing, with and
    // without a remainder piece.
    const Case cases[] = {
        {"shrank, with a remainder", 5000, "2048", 3000, 3},
        {"shrank, whole pieces", 4096, "2048", 2100, 2},
        {"grew, with a remainder", 5000, "2048", 6000, 3},
        {"grew, whole pieces", 4096, "2048", 4100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Boxes accumulate across runs, so each case clears them and compares only its own.
        os.ui.boxes.clear();
        Prepare(c.measured, c.pieceSize);
        Tick(form->CBBeginEnd, true);
        WriteFile(source, PatternBytes(c.now, 3));
        Split();
        EXPECT_EQ(Boxes(), (std::vector<std::string>{"Now splitting " + source + " in " +
                                                         std::to_string(c.pieces) + " pieces",
                                                     "File " + source +
                                                         " changed while it was split! The pieces "
                                                         "don't match it."}));
        EXPECT_FALSE(form->LastRunCompleted);
        EXPECT_TRUE(Exists(source));
    }
    // Unchanged, the same run is a success.
    Prepare(5000, "2048");
    Tick(form->CBBeginEnd, true);
    Split();
    EXPECT_EQ(Boxes().back(), "Splitting performed successfully!");
    EXPECT_TRUE(form->LastRunCompleted);
}

TEST_F(SplitSafety, TheWipeEmptiesAFloppyButKeepsWhatThisRunNeeds) {
    Prepare(3000, "1000");
    const std::string floppy = UseFloppy();
    WriteFile(floppy + "junk.txt", "junk");
    WriteFile(floppy + ".hidden", "junk");
    std::filesystem::create_directories(floppy + "sub");
    WriteFile(floppy + "sub/keep.txt", "keep");
    // The source lies on the same disk, and a link elsewhere points at it.
    const std::string onDisk = floppy + "movie.avi";
    // Moving the source onto the floppy puts it among the files a wipe would otherwise remove.
    std::filesystem::rename(source, onDisk);
    std::filesystem::create_symlink(onDisk, floppy + "link-to-source");
    // The moved source and the piece size are entered on the form again.
    Accept(onDisk);
    TypeSize("1000");
    Tick(form->CBCreateBatch, true);
    Split();

    // Three wipes with the disk left in: the pieces, the small files and the
    // source survive them all; the rest of the disk's files are gone.
    EXPECT_EQ(Listing(floppy),
              (std::vector<std::string>{"link-to-source", "movie.BAT", "movie.TVL", "movie.avi",
                                        "movie.avi.001", "movie.avi.002", "movie.avi.003", "sub"}));
    // The subfolder and its file are left alone; only the top-level files the run does not need
    // are gone, the hidden one included.
    EXPECT_EQ(ReadFile(floppy + "sub/keep.txt"), "keep");
    EXPECT_EQ(ReadFile(onDisk), data);
    EXPECT_EQ(ReadFile(floppy + "movie.avi.002"), data.substr(1000, 1000));
    EXPECT_TRUE(Boxes().empty());
    ExpectButtonBack();
}

TEST_F(SplitSafety, EachNewDiskIsWipedBeforeItsPiece) {
    Prepare(2000, "1000");
    const std::string floppy = UseFloppy();
    Tick(form->CBPromptDisk, true);
    const std::string firstDisk = MakeDir("disk1");
    // The user takes the first disk out and puts in one holding a file.
    os.ui.onBox = [&](const headless::ShownBox& box) {
        if (box.text.rfind("Insert disk number 2.", 0) != 0) return;
        for (const std::string& name : Listing(floppy)) {
            std::filesystem::rename(floppy + name, firstDisk + name);
        }
        WriteFile(floppy + "foreign.txt", "other disk");
    };
    Split();
    EXPECT_EQ(Listing(firstDisk), (std::vector<std::string>{"movie.TVL", "movie.avi.001"}));
    // The foreign file was wiped before piece 2 was written to the new disk.
    EXPECT_EQ(Listing(floppy), std::vector<std::string>{"movie.avi.002"});
}

TEST_F(SplitSafety, OnlyAFloppyIsWiped) {
    Prepare(3000, "1000");
    // Wiping is ticked, but the output is an ordinary folder, so junk.txt survives.
    Tick(form->CBWipeDisk, true);
    WriteFile(out + "junk.txt", "junk");
    Split();
    EXPECT_TRUE(Exists(out + "junk.txt"));

    // A floppy mount point with nothing mounted is an ordinary folder.
    form->FloppyMountA = dir / "out";
    std::filesystem::remove(out + "movie.avi.001");
    Split();
    EXPECT_TRUE(Exists(out + "junk.txt"));
}

TEST_F(SplitSafety, AWipeThatFailsStopsTheRunAndGivesTheButtonBack) {
    Prepare(3000, "1000");
    const std::string floppy = UseFloppy();
    WriteFile(floppy + "stuck.txt", "stuck");
    faults.deniedPaths.insert(floppy + "stuck.txt");
    std::vector<std::string> captions;
    // The caption is recorded at every view update, which shows the wipe had started before the
    // denied file stopped it.
    form->BitBtnSplitFile.OnViewUpdate = [&] {
        captions.push_back(form->BitBtnSplitFile.Caption());
    };
    Split();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"File access denied."});
    EXPECT_NE(std::find(captions.begin(), captions.end(), "Wiping Disk..."), captions.end());
    // The denied file remains, and the run ends with that single box.
    EXPECT_TRUE(Exists(floppy + "stuck.txt"));
    ExpectButtonBack();
}

TEST_F(SplitSafety, NoMemberOfTheSetIsWrittenOverTheSource) {
    const struct {
        const char* name;
        bool batch;
        const char* clash;
    } cases[] = {{"x.TVL", false, "x.TVL"}, {"x.BAT", true, "x.BAT"}};
    for (const auto& c : cases) {
        Prepare(3000, "1000", c.name);
        Tick(form->CBCreateBatch, c.batch);
        const std::string srcDir = dir / "src/";
        SetOutput(srcDir);
        const auto before = Listing(srcDir);
        Split();
        EXPECT_EQ(Boxes().back(), "Output file " + srcDir + c.clash + " is the file being split!");
        EXPECT_EQ(ReadFile(source), data);
        // The listing is unchanged, so the clash is caught before any member is written, pieces
        // included.
        EXPECT_EQ(Listing(srcDir), before);
        ExpectButtonBack();
    }
}

TEST_F(SplitSafety, ALinkToTheSourceAtAPieceNameIsRefusedBeforeAnythingIsWritten) {
    Prepare(3000, "1000");
    // With overwrite prompts suppressed, a piece name that links to the source would be written
    // through to the source. The run refuses first, so only the link is in the output.
    std::filesystem::create_symlink(source, out + "movie.avi.002");
    Tick(form->CBSuppress, true);
    Split();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Output file " + out +
                                                "movie.avi.002 is the file being split!"});
    EXPECT_EQ(Listing(out), std::vector<std::string>{"movie.avi.002"});
    EXPECT_EQ(ReadFile(source), data);

    std::filesystem::remove(out + "movie.avi.002");
    // A hard link is the same file under another name, so the check is met even though no path
    // text matches. Boxes().back() is used because the first run's box remains.
    std::filesystem::create_hard_link(source, out + "movie.avi.003");
    Split();
    EXPECT_EQ(Boxes().back(), "Output file " + out + "movie.avi.003 is the file being split!");
    EXPECT_EQ(Listing(out), std::vector<std::string>{"movie.avi.003"});
    EXPECT_EQ(ReadFile(source), data);
}

TEST_F(SplitSafety, ADirectoryChangedDuringTheRunIsCheckedToo) {
    Prepare(3 * 4096, "4096");
    const std::string other = MakeDir("other");
    std::filesystem::create_symlink(source, other + "movie.avi.002");
    // The pump count carries over from setup, so the hook counts from its value at the start; pump
    // 1 falls in piece 1, before piece 2 is named in the new directory.
    const int start = os.ui.pumpCount;
    os.ui.onPump = [&](int pump) {
        if (pump - start == 1) form->UserType(form->DestinationEdit1, other);
    };
    Split();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Output file " + other +
                                                "movie.avi.002 is the file being split!"});
    EXPECT_EQ(ReadFile(source), data);
    ExpectButtonBack();
}

TEST_F(SplitSafety, EveryEndClosesTheFilesAndGivesTheButtonBack) {
    const struct {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"failed write", [this] { faults.failWriteAt = 2; }},
        {"failed read", [this] { faults.failReadAt = 3; }},
        {"short write", [this] { faults.shortWriteAt = 5; }},
        {"no room", [this] { faults.freeSpace = [](const std::string&) { return 0; }; }},
        {"overwrite declined",
         [this] {
             Tick(form->CBOverwrite, true);
             WriteFile(out + "movie.avi.002", "old");
         }},
        {"piece refused", [this] { faults.deniedPaths.insert(out + "movie.avi.002"); }},
        {"directory emptied",
         [this] { os.ui.onPump = [this](int) { form->DestinationEdit1.SetText(""); }; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(4 * 4096, "4096");
        // The call counters are reset so failWriteAt, failReadAt and shortWriteAt count from this
        // run's first read or write.
        faults.readCalls = faults.writeCalls = 0;
        c.arrange();
        // Counted after arranging and before the run, so any descriptor the run leaves open shows
        // up as a difference.
        const std::size_t descriptors = OpenDescriptors();
        Split();
        // The hook is cleared at once so the directory-emptying case does not reach the retry or
        // the next case.
        os.ui.onPump = nullptr;
        // Exactly one box for every ending: the run goes no further after its first error.
        EXPECT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(OpenDescriptors(), descriptors);
        ExpectButtonBack();
        EXPECT_EQ(ReadFile(source), data);
        // The source is not held open: it can be split again at once.
        faults.ClearFaults();
        os.ui.boxes.clear();
        SetOutput(MakeDir(std::string("again-") + c.what));
        Split();
        EXPECT_TRUE(Boxes().empty());
        // The default output is removed so the next case starts without this case's pieces.
        std::filesystem::remove_all(dir / "out");
    }
}

TEST_F(SplitSafety, FreeSpaceIsAskedOfARelativeOutputDirectory) {
    Prepare(3000, "1000");
    // The process works inside the temporary directory for the rest of the test, so "relative"
    // resolves there.
    const WorkingDirectory inside(dir.Path());
    Tick(form->CBSuppress, true);
    SetOutput("relative");
    Split();
    EXPECT_EQ(form->DestinationEdit1.Text(), "relative/");
    // Free space is asked of the path as entered, with the separator added, once per piece.
    EXPECT_EQ(faults.freeSpaceAsked, std::vector<std::string>(3, "relative/"));
    // Three pieces and the information file; the missing directory was made without a question
    // because prompts are suppressed.
    EXPECT_EQ(Listing(dir / "relative").size(), 4u);
}

TEST_F(SplitSafety, AnEmptySourceOrPieceSizeGetsAClearMessage) {
    Prepare(0, "0", "empty.bin");
    Split();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Can't split an empty file!"});

    Prepare(3000, "1000");
    // The piece size is set on the form directly, past the size entry.
    form->PieceSize = 0;
    Split();
    EXPECT_EQ(Boxes().back(), "Can't split file into pieces of 0 bytes!");
    EXPECT_TRUE(Listing(out).empty());
    ExpectButtonBack();
}

TEST_F(SplitSafety, AnEmptyOutputDirectoryIsRefused) {
    Prepare(3000, "1000");
    SetOutput("");
    std::vector<bool> enabledStates;
    form->BitBtnSplitFile.OnViewUpdate = [&] {
        enabledStates.push_back(form->BitBtnSplitFile.Enabled());
    };
    Split();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"No output directory given!"});
    EXPECT_EQ(os.ui.boxes[0].kind, BoxKind::Error);
    // Unlike a named directory, an empty one gets no separator added.
    EXPECT_EQ(form->DestinationEdit1.Text(), "");
    // No view update fired, so the button was never disabled.
    EXPECT_TRUE(enabledStates.empty());
    EXPECT_EQ(Listing(dir / "src"), std::vector<std::string>{"movie.avi"});
}

TEST_F(SplitSafety, AnOutputDirectoryEmptiedDuringTheRunEndsItAfterThePiece) {
    Prepare(3 * 4096, "4096");
    const int start = os.ui.pumpCount;
    os.ui.onPump = [&](int pump) {
        // The directory is emptied at pump 1, during piece 1. That piece is still finished whole,
        // and the run stops before piece 2.
        if (pump - start == 1) form->UserType(form->DestinationEdit1, "");
    };
    Split();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"No output directory given!"});
    EXPECT_EQ(Listing(out), (std::vector<std::string>{"movie.TVL", "movie.avi.001"}));
    EXPECT_EQ(ReadFile(out + "movie.avi.001"), data.substr(0, 4096));
    ExpectButtonBack();
}

}  // namespace
}  // namespace tornavel::testing

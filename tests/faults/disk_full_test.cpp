// A full disk for real: a 1 MiB tmpfs as the output directory. The run ends
// with "Disk full", the source and every piece stay, and nothing is left open.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "faults/fault_support.h"
#include "faults/real_form.h"
#include "support/merge_sets.h"

namespace tornavel::testing {
namespace {

// Fills the file system of folder to its last byte, as another program would.
void FillUp(const std::string& folder) {
    const int fd = ::open((folder + "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const std::string chunk(4096, 'f');
    while (::write(fd, chunk.data(), chunk.size()) > 0) {
    }
    ::close(fd);
}

class DiskFull : public MountedOutputTest {
protected:
    void SetUp() override { Mount("size=1m", false); }
};

TEST_F(DiskFull, ASplitThatFillsTheDiskKeepsTheSourceAndEveryPiece) {
    const std::string data = PatternBytes(3000000, 11);
    const std::string source = MakeDir("src") + "movie.avi";
    WriteFile(source, data);
    PrepareSplit(source, "400000", out);
    Tick(form->CBDeleteOrgFile, true);
    Tick(form->CBBeginEnd, true);
    // Another program takes the rest of the disk while piece 2 is written
    // (each whole block pumps twice; piece 1 has 195 of them).
    os.ui.onPump = [&](int pump) {
        if (pump == 500) FillUp(out);
    };
    const std::size_t fds = OpenDescriptors();
    Split();

    EXPECT_TRUE(Shown("Disk full.")) << ::testing::PrintToString(Boxes());
    EXPECT_FALSE(Shown("Splitting performed successfully!"));
    EXPECT_FALSE(form->LastRunCompleted);
    EXPECT_TRUE(form->BitBtnSplitFile.Enabled());
    EXPECT_EQ(OpenDescriptors(), fds);
    ASSERT_TRUE(Exists(source));
    EXPECT_TRUE(SameBytes(ReadFile(source), data));
    EXPECT_TRUE(SameBytes(ReadFile(out + "movie.avi.001"), Slice(data, 400000, 1)));
    // Only the piece being written when the disk filled up is short.
    const std::string partial = ReadFile(out + "movie.avi.002");
    EXPECT_LT(partial.size(), 400000u);
    EXPECT_TRUE(SameBytes(partial, Slice(data, 400000, 2).substr(0, partial.size())));
    EXPECT_FALSE(Exists(out + "movie.avi.003"));
}

TEST_F(DiskFull, ASourceThatGrewBeyondTheDiskIsKept) {
    // Accepted at 500000 bytes: one full piece and a remainder, both of which
    // pass the free-space test. The remainder takes the source to its new
    // end, which the disk cannot hold.
    const std::string data = PatternBytes(3000000, 12);
    const std::string source = MakeDir("src") + "grown.bin";
    WriteFile(source, data.substr(0, 500000));
    PrepareSplit(source, "400000", out);
    Tick(form->CBDeleteOrgFile, true);
    WriteFile(source, data);
    const std::size_t fds = OpenDescriptors();
    Split();

    EXPECT_TRUE(Shown("Disk full.")) << ::testing::PrintToString(Boxes());
    EXPECT_FALSE(form->LastRunCompleted);
    EXPECT_EQ(OpenDescriptors(), fds);
    ASSERT_TRUE(Exists(source));
    EXPECT_TRUE(SameBytes(ReadFile(source), data));
    EXPECT_TRUE(SameBytes(ReadFile(out + "grown.bin.001"), Slice(data, 400000, 1)));
}

TEST_F(DiskFull, AMergeThatFillsTheDiskKeepsEveryPiece) {
    const std::string set = MakeDir("set");
    const MergeSet s = MakeSet(set, "movie.avi", "movie", PatternBytes(3000000, 13), 1457500);
    ASSERT_EQ(s.pieces, 3);
    PrepareMerge(s.infoPath, out);
    Tick(form->CBDeleteSplitFiles, true);
    Tick(form->CBBeginEnd2, true);
    const std::size_t fds = OpenDescriptors();
    Merge();

    EXPECT_TRUE(Shown("Disk full.")) << ::testing::PrintToString(Boxes());
    EXPECT_FALSE(Shown("Merging performed successfully!"));
    EXPECT_FALSE(form->LastRunCompleted);
    EXPECT_TRUE(form->BitBtnMergeFiles.Enabled());
    EXPECT_EQ(OpenDescriptors(), fds);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(SameBytes(ReadFile(set + "movie.avi.00" + std::to_string(i)),
                              Slice(s.original, 1457500, i)));
    }
    EXPECT_TRUE(Exists(s.infoPath));
    const std::string partial = ReadFile(out + "movie.avi");
    EXPECT_TRUE(SameBytes(partial, s.original.substr(0, partial.size())));
}

TEST_F(DiskFull, PiecesErasedBeforeTheDiskFilledAreInTheOutputAndARetryKeepsIt) {
    // Small pieces: the first two are merged, and erased as asked, before the
    // disk fills. Their bytes are then only in the partial output.
    const std::string set = MakeDir("set");
    const MergeSet s = MakeSet(set, "data.bin", "data", PatternBytes(3000000, 14), 400000);
    ASSERT_EQ(s.pieces, 8);
    PrepareMerge(s.infoPath, out);
    Tick(form->CBDeleteSplitFiles, true);
    Merge();

    EXPECT_TRUE(Shown("Disk full.")) << ::testing::PrintToString(Boxes());
    const std::string partial = ReadFile(out + "data.bin");
    int erased = 0;
    for (int i = 1; i <= s.pieces; ++i) {
        const std::string piece = set + "data.bin.00" + std::to_string(i);
        if (!Exists(piece)) {
            ++erased;
            continue;
        }
        EXPECT_TRUE(SameBytes(ReadFile(piece), Slice(s.original, 400000, i))) << piece;
    }
    EXPECT_EQ(erased, 2);
    ASSERT_GE(partial.size(), 800000u);
    EXPECT_TRUE(SameBytes(partial, s.original.substr(0, partial.size())));

    // Trying again, overwrite accepted: piece 1 is gone, so the run must end
    // before it empties the only copy of the erased pieces.
    Tick(form->CBOverwrite2, true);
    os.ui.boxAnswers.push_back(kIdYes);
    Merge();
    EXPECT_TRUE(SameBytes(ReadFile(out + "data.bin"), partial));
    EXPECT_FALSE(form->LastRunCompleted);
    EXPECT_TRUE(Shown("Couldn't find file " + set + "data.bin.001. Aborting."))
        << ::testing::PrintToString(Boxes());
}

TEST_F(DiskFull, TheCommandLineMergeEndsWithDiskFullAndExitOne) {
    const std::string cli = CliPath();
    if (cli.empty()) GTEST_SKIP() << "tornavel-cli not built (TORNAVEL_CLI unset)";
    const std::string set = MakeDir("set");
    const MergeSet s = MakeSet(set, "movie.avi", "movie", PatternBytes(3000000, 15), 1457500);
    const ProgramEnd end =
        RunProgram({cli, "merge", s.infoPath, "-o", out, "--delete-pieces", "-q", "--force"});
    EXPECT_EQ(end.exitCode, 1) << end.err;
    EXPECT_NE(end.err.find("Disk full"), std::string::npos) << end.err;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(SameBytes(ReadFile(set + "movie.avi.00" + std::to_string(i)),
                              Slice(s.original, 1457500, i)));
    }
}

}  // namespace
}  // namespace tornavel::testing

// A read that fails in the middle of a run, for real: strace makes the
// kernel's read of one file fail with EIO from its Nth call on. The file is
// read through a buffer of 256 KiB, so the third read is 512 KiB in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "faults/fault_support.h"
#include "support/merge_sets.h"
#include "support/temp_dir.h"

namespace tornavel::testing {
namespace {

class ReadFault : public ::testing::Test {
protected:
    void SetUp() override {
        strace = FindTool("strace");
        if (strace.empty()) GTEST_SKIP() << "strace is not installed";
        cli = CliPath();
        if (cli.empty()) GTEST_SKIP() << "tornavel-cli not built (TORNAVEL_CLI unset)";
        const ProgramEnd probe = RunProgram({strace, "-o", "/dev/null", "true"});
        if (probe.exitCode != 0) GTEST_SKIP() << "strace cannot trace here: " << probe.err;
        out = dir / "out/";
        std::filesystem::create_directories(out);
    }
    // tornavel-cli with every read of path failing with EIO from the
    // when-th on.
    ProgramEnd RunFailingReads(const std::string& path, int when, std::vector<std::string> args) {
        std::vector<std::string> argv = {
            strace, "-f",
            "-o",   "/dev/null",
            "-P",   path,
            "-e",   "trace=read",
            "-e",   "inject=read:error=EIO:when=" + std::to_string(when) + "+",
            cli};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv);
    }

    TempDir dir;
    std::string strace, cli, out;
};

TEST_F(ReadFault, ASplitEndsWithTheErrorAndKeepsTheSource) {
    const std::string data = PatternBytes(3000000, 31);
    const std::string source = dir / "movie.avi";
    WriteFile(source, data);
    const ProgramEnd end = RunFailingReads(
        source, 3,
        {"split", source, "-o", out, "-s", "1457500", "--delete-original", "-q", "--force"});
    EXPECT_EQ(end.exitCode, 1) << end.err;
    EXPECT_NE(end.err.find("I/O error 1117"), std::string::npos) << end.err;
    EXPECT_TRUE(SameBytes(ReadFile(source), data));
    // The piece being written holds what was read before the failure.
    const std::string partial = ReadFile(out + "movie.avi.001");
    EXPECT_EQ(partial.size(), 2u * 256 * 1024);
    EXPECT_TRUE(SameBytes(partial, data.substr(0, partial.size())));
    EXPECT_FALSE(Exists(out + "movie.avi.002"));
}

TEST_F(ReadFault, AMergeEndsWithTheErrorAndKeepsThePieceItCouldNotRead) {
    const std::string set = dir / "set/";
    std::filesystem::create_directories(set);
    const MergeSet s = MakeSet(set, "movie.avi", "movie", PatternBytes(3000000, 32), 1000000);
    ASSERT_EQ(s.pieces, 3);
    const ProgramEnd end =
        RunFailingReads(set + "movie.avi.002", 2,
                        {"merge", s.infoPath, "-o", out, "--delete-pieces", "-q", "--force"});
    EXPECT_EQ(end.exitCode, 1) << end.err;
    EXPECT_NE(end.err.find("I/O error 1117"), std::string::npos) << end.err;
    // Piece 1 was merged whole and then erased as asked: its bytes are in
    // the output. Pieces 2 and 3 stay.
    EXPECT_FALSE(Exists(set + "movie.avi.001"));
    const std::string partial = ReadFile(out + "movie.avi");
    ASSERT_GE(partial.size(), 1000000u);
    EXPECT_TRUE(SameBytes(partial, s.original.substr(0, partial.size())));
    EXPECT_TRUE(SameBytes(ReadFile(set + "movie.avi.002"), Slice(s.original, 1000000, 2)));
    EXPECT_TRUE(SameBytes(ReadFile(set + "movie.avi.003"), Slice(s.original, 1000000, 3)));
}

}  // namespace
}  // namespace tornavel::testing

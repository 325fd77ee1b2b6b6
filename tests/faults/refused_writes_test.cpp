// Writes refused for real: a read-only file system as the output directory,
// and tornavel-cli run as an unprivileged user on a folder it may not write.
// The run ends with the I/O error's message and loses nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "faults/fault_support.h"
#include "faults/real_form.h"
#include "support/merge_sets.h"

namespace tornavel::testing {
namespace {

constexpr uid_t kNobody = 65534;

class ReadOnlyOutput : public MountedOutputTest {
protected:
    void SetUp() override { Mount("size=4m", true); }
};

TEST_F(ReadOnlyOutput, ACommandLineSplitIsAccessDeniedAndKeepsTheSource) {
    const std::string cli = CliPath();
    if (cli.empty()) GTEST_SKIP() << "tornavel-cli not built (TORNAVEL_CLI unset)";
    const std::string data = PatternBytes(1000000, 21);
    const std::string source = MakeDir("src") + "movie.avi";
    WriteFile(source, data);
    const ProgramEnd end = RunProgram(
        {cli, "split", source, "-o", out, "-s", "400000", "--delete-original", "-q", "--force"});
    EXPECT_EQ(end.exitCode, 1) << end.err;
    EXPECT_NE(end.err.find("File access denied"), std::string::npos) << end.err;
    EXPECT_TRUE(SameBytes(ReadFile(source), data));
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

TEST_F(ReadOnlyOutput, AMergeIsAccessDeniedAndKeepsEveryPiece) {
    const std::string set = MakeDir("set");
    const MergeSet s = MakeSet(set, "movie.avi", "movie", PatternBytes(1000000, 22), 300000);
    PrepareMerge(s.infoPath, out);
    Tick(form->CBDeleteSplitFiles, true);
    const std::size_t fds = OpenDescriptors();
    Merge();
    EXPECT_TRUE(Shown("File access denied.")) << ::testing::PrintToString(Boxes());
    EXPECT_FALSE(form->LastRunCompleted);
    EXPECT_TRUE(form->BitBtnMergeFiles.Enabled());
    EXPECT_EQ(OpenDescriptors(), fds);
    for (int i = 1; i <= s.pieces; ++i) {
        EXPECT_TRUE(SameBytes(ReadFile(set + "movie.avi.00" + std::to_string(i)),
                              Slice(s.original, 300000, i)));
    }
}

TEST_F(ReadOnlyOutput, ASplitInTheWindowIsAccessDeniedAndKeepsTheSource) {
    const std::string data = PatternBytes(1000000, 23);
    const std::string source = MakeDir("src") + "movie.avi";
    WriteFile(source, data);
    PrepareSplit(source, "400000", out);
    Tick(form->CBDeleteOrgFile, true);
    const std::size_t fds = OpenDescriptors();
    Split();
    EXPECT_TRUE(Shown("File access denied.")) << ::testing::PrintToString(Boxes());
    EXPECT_TRUE(form->BitBtnSplitFile.Enabled());
    EXPECT_EQ(OpenDescriptors(), fds);
    EXPECT_TRUE(SameBytes(ReadFile(source), data));
}

// ---------------------------------------------------------------- unprivileged

class Unprivileged : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RunningAsRoot()) GTEST_SKIP() << "needs root to run the program as another user";
        setpriv = FindTool("setpriv");
        if (setpriv.empty()) GTEST_SKIP() << "setpriv (util-linux) is not installed";
        cli = CliPath();
        if (cli.empty()) GTEST_SKIP() << "tornavel-cli not built (TORNAVEL_CLI unset)";
        // The user must reach the folders; its own folder holds its files,
        // the output folder stays root's.
        ::chmod(dir.Path().c_str(), 0755);
        mine = dir / "mine/";
        std::filesystem::create_directories(mine);
        out = dir / "out/";
        std::filesystem::create_directories(out);
        ::chmod(out.c_str(), 0755);
    }
    void GiveToNobody(const std::string& path) {
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0) << path;
    }
    ProgramEnd RunAsNobody(std::vector<std::string> args) {
        std::vector<std::string> argv = {setpriv, "--reuid=65534", "--regid=65534",
                                         "--clear-groups", cli};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv);
    }

    TempDir dir;
    std::string setpriv, cli, mine, out;
};

TEST_F(Unprivileged, ASplitIntoAFolderOfAnotherUserIsAccessDenied) {
    const std::string data = PatternBytes(1000000, 24);
    const std::string source = mine + "movie.avi";
    WriteFile(source, data);
    GiveToNobody(mine);
    GiveToNobody(source);
    const ProgramEnd end = RunAsNobody(
        {"split", source, "-o", out, "-s", "400000", "--delete-original", "-q", "--force"});
    EXPECT_EQ(end.exitCode, 1) << end.err;
    EXPECT_NE(end.err.find("File access denied"), std::string::npos) << end.err;
    EXPECT_TRUE(SameBytes(ReadFile(source), data));
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

TEST_F(Unprivileged, AMergeIntoAFolderOfAnotherUserIsAccessDenied) {
    const MergeSet s = MakeSet(mine, "movie.avi", "movie", PatternBytes(1000000, 25), 300000);
    GiveToNobody(mine);
    for (const auto& e : std::filesystem::directory_iterator(mine)) GiveToNobody(e.path());
    const ProgramEnd end =
        RunAsNobody({"merge", s.infoPath, "-o", out, "--delete-pieces", "-q", "--force"});
    EXPECT_EQ(end.exitCode, 1) << end.err;
    EXPECT_NE(end.err.find("File access denied"), std::string::npos) << end.err;
    for (int i = 1; i <= s.pieces; ++i) {
        EXPECT_TRUE(SameBytes(ReadFile(mine + "movie.avi.00" + std::to_string(i)),
                              Slice(s.original, 300000, i)));
    }
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

}  // namespace
}  // namespace tornavel::testing

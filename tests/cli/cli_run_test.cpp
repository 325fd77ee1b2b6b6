// tornavel-cli end to end on real files, with a scripted terminal.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cli/cli_app.h"
#include "cli/fake_terminal.h"
#include "platform/headless/headless_platform.h"
#include "support/temp_dir.h"

namespace tornavel::testing {
namespace {

// Each Run builds a new environment over the same file system, process and fake terminal. As a
// result, terminal.out and terminal.err keep growing across the calls of one test, and a find may
// match text from an earlier call.
class CliRun : public ::testing::Test {
protected:
    int Run(std::vector<std::string> args) {
        cli::CliEnvironment env{files, process, terminal};
        return cli::RunCli(args, env);
    }
    // A set made by coreutils split, with its information file written by hand.
    void MakeSet(const std::string& name, std::size_t size, std::size_t piece) {
        source = PatternBytes(size, 7);
        WriteFile(dir / name, source);
        // coreutils split with -d -a 3 --numeric-suffixes=1 names the pieces data.bin.001,
        // data.bin.002 and so on.
        const std::string cmd = "cd '" + dir.Path() + "' && split -b " + std::to_string(piece) +
                                " -d -a 3 --numeric-suffixes=1 '" + name + "' '" + name + ".'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // The count rounds up. For 10000 bytes in pieces of 3000 it is (10000 + 2999) / 3000 = 4,
        // and the last piece holds 1000 bytes.
        const std::size_t count = (size + piece - 1) / piece;
        // The information file is the magic TVL, then the name, size, count and version, each
        // ended by a NUL.
        std::string info = "TVL" + name + '\0' + std::to_string(size) + '\0' +
                           std::to_string(count) + '\0' + "1.35" + '\0';
        // Only the last extension is dropped, so data.bin gives data.TVL.
        const std::string base = name.substr(0, name.rfind('.'));
        WriteFile(dir / (base + ".TVL"), info);
    }

    TempDir dir;
    linux_platform::LinuxFileSystem files;
    headless::HeadlessProcess process;
    FakeTerminal terminal;
    std::string source;
};

TEST_F(CliRun, MergeRebuildsTheFileAndInfoListsThePieces) {
    MakeSet("data.bin", 10000, 3000);
    EXPECT_EQ(Run({"info", dir / "data.TVL"}), 0) << terminal.err;
    EXPECT_NE(terminal.out.find("Pieces:  4"), std::string::npos) << terminal.out;
    EXPECT_NE(terminal.out.find("data.bin.004  1000 bytes"), std::string::npos) << terminal.out;

    EXPECT_EQ(Run({"merge", dir / "data.TVL", "-o", dir / "out", "-y"}), 0) << terminal.err;
    EXPECT_EQ(ReadFile(dir / "out/data.bin"), source);
}

TEST_F(CliRun, InfoFailsForAnIncompleteOrMismatchedSet) {
    MakeSet("data.bin", 10000, 3000);
    std::remove((dir / "data.bin.002").c_str());
    EXPECT_EQ(Run({"info", dir / "data.TVL"}), 1);
    EXPECT_NE(terminal.out.find("data.bin.002  missing"), std::string::npos) << terminal.out;

    // MakeSet rewrites the whole set. Piece 4 is then cut to one byte, so the pieces total 3 ×
    // 3000 + 1 = 9001 against the recorded 10000, and that total shows in the error.
    MakeSet("data.bin", 10000, 3000);
    WriteFile(dir / "data.bin.004", "x");
    EXPECT_EQ(Run({"info", dir / "data.TVL"}), 1);
    EXPECT_NE(terminal.err.find("9001"), std::string::npos) << terminal.err;

    // A file not in the form MakeSet writes is refused as well.
    WriteFile(dir / "junk.TVL", "tvl-not-really");
    EXPECT_EQ(Run({"info", dir / "junk.TVL"}), 1);
}

// The fake terminal is not a terminal by default. The overwrite question is therefore answered No
// without reading a line, reads stays 0, and the existing output keeps its text.
TEST_F(CliRun, WithoutATerminalAQuestionTakesTheSafeAnswer) {
    MakeSet("data.bin", 5000, 2000);
    std::system(("mkdir -p '" + (dir / "out") + "'").c_str());
    WriteFile(dir / "out/data.bin", "precious");
    EXPECT_EQ(Run({"merge", dir / "data.TVL", "-o", dir / "out"}), 1);
    EXPECT_EQ(ReadFile(dir / "out/data.bin"), "precious");
    EXPECT_NE(terminal.err.find("already exists! Overwrite? no"), std::string::npos)
        << terminal.err;
    EXPECT_EQ(terminal.reads, 0);

    // -q asks nothing and still leaves an existing output alone without --force.
    EXPECT_EQ(Run({"merge", dir / "data.TVL", "-o", dir / "out", "-q"}), 1);
    EXPECT_EQ(ReadFile(dir / "out/data.bin"), "precious");

    EXPECT_EQ(Run({"merge", dir / "data.TVL", "-o", dir / "out", "-q", "--force"}), 0)
        << terminal.err;
    EXPECT_EQ(ReadFile(dir / "out/data.bin"), source);
}

// With a terminal, the scripted answers are read in turn: n refuses to create the missing folder,
// and y on the second run creates it.
TEST_F(CliRun, OnATerminalTheUserAnswers) {
    MakeSet("data.bin", 5000, 2000);
    terminal.isTerminal = true;
    terminal.lines = {"n"};
    EXPECT_EQ(Run({"merge", dir / "data.TVL", "-o", dir / "new"}), 1);
    EXPECT_FALSE(Exists(dir / "new"));
    EXPECT_NE(terminal.err.find("Directory " + (dir / "new") + " doesn't exist! Create it? [y/N]"),
              std::string::npos)
        << terminal.err;
    terminal.lines = {"y"};
    EXPECT_EQ(Run({"merge", dir / "data.TVL", "-o", dir / "new"}), 0) << terminal.err;
    EXPECT_EQ(ReadFile(dir / "new/data.bin"), source);
}

// A usage error exits 2, unlike the failures above, which exit 1, and it points to --help; --help
// itself exits 0.
TEST_F(CliRun, UsageErrorsExitTwoWithAHint) {
    EXPECT_EQ(Run({"split"}), 2);
    EXPECT_NE(terminal.err.find("tornavel-cli: missing file operand"), std::string::npos);
    EXPECT_NE(terminal.err.find("--help"), std::string::npos);
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(terminal.out.find("Usage: tornavel-cli split"), std::string::npos);
}

}  // namespace
}  // namespace tornavel::testing

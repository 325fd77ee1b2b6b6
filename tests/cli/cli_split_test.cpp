// tornavel-cli split makes the same split set as the window, and its safe
// defaults keep existing files.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/form.h"
#include "cli/cli_app.h"
#include "cli/fake_terminal.h"
#include "platform/headless/headless_platform.h"
#include "support/temp_dir.h"

namespace tornavel::testing {
namespace {

// Collects names only and sorts them, so two folders compare equal whatever order the directory
// iterator gives.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class CliSplit : public ::testing::Test {
protected:
    int Run(std::vector<std::string> args) {
        cli::CliEnvironment env{files, process, terminal};
        return cli::RunCli(args, env);
    }
    // The same split through the window's controls, all prompts suppressed.
    void SplitInWindow(const std::string& source, const std::string& out, const std::string& size,
                       bool batch) {
        headless::HeadlessPlatform os(dir / "no-settings.ini");
        TForm1 form(os.platform);
        form.SpinEdit1.SetMaxValue(999);
        // With CBSuppress checked, the run asks nothing. The file name is accepted with Enter
        // before the size is typed.
        form.CBSuppress.SetChecked(true);
        form.CBCreateBatch.SetChecked(batch);
        form.DestinationEdit1.SetText(out);
        form.UserType(form.FilnamnEdit, source);
        form.UserKeyPress(form.FilnamnEdit, kKeyEnter);
        form.UserType(form.StorlekComboBox, size);
        form.UserClick(form.BitBtnSplitFile);
        // On failure, the message lists the texts of the boxes the window showed.
        ASSERT_TRUE(form.LastRunCompleted) << ::testing::PrintToString(os.ui.BoxTexts());
    }

    TempDir dir;
    linux_platform::LinuxFileSystem files;
    headless::HeadlessProcess process;
    FakeTerminal terminal;
};

// Each case has its own piece count. 3000000 at 1457500 gives 2 full pieces and 85000 left over,
// so 3. 10000 at 2048 gives 4 and 1808, so 5. 5000 at 6000 is one short piece. 4096 at 1000 gives
// 4 and 96, so 5.
TEST_F(CliSplit, MakesTheSameSetAsTheWindow) {
    const struct {
        std::size_t size;
        const char* piece;
        bool batch;
    } cases[] = {{3000000, "1457500", true},
                 {10000, "2048", false},
                 {5000, "6000", true},
                 {4096, "1000", false}};
    int n = 0;
    for (const auto& c : cases) {
        // n is raised before the seed is taken, so case0 uses seed 1. Each case writes in its own
        // folder, so outputs never mix.
        const std::string sub = "case" + std::to_string(n++) + "/";
        // Only the window's folder is made beforehand; the command line run must create c itself,
        // with -y answering yes.
        std::filesystem::create_directories(dir / (sub + "w"));
        const std::string source = dir / (sub + "data.bin");
        WriteFile(source, PatternBytes(c.size, static_cast<std::uint32_t>(n)));

        SplitInWindow(source, dir / (sub + "w"), c.piece, c.batch);
        std::vector<std::string> args = {"split", source,  "-o", dir / (sub + "c"),
                                         "-s",    c.piece, "-y"};
        if (c.batch) args.push_back("--batch");
        ASSERT_EQ(Run(args), 0) << terminal.err;

        const auto names = Listing(dir / (sub + "w"));
        // Both folders must hold the same names with byte-identical contents.
        ASSERT_EQ(names, Listing(dir / (sub + "c"))) << sub;
        for (const std::string& name : names) {
            EXPECT_EQ(ReadFile(dir / (sub + "w/" + name)), ReadFile(dir / (sub + "c/" + name)))
                << sub << name;
        }
        // And the command line joins it back.
        ASSERT_EQ(Run({"merge", dir / (sub + "c/data.TVL"), "-o", dir / (sub + "back"), "-y"}), 0)
            << terminal.err;
        EXPECT_EQ(ReadFile(dir / (sub + "back/data.bin")), ReadFile(source));
    }
}

TEST_F(CliSplit, PresetsPiecesAndTheSafeDefaults) {
    const std::string source = dir / "movie.avi";
    WriteFile(source, PatternBytes(3000000, 9));
    // Preset 5 is 1457500 bytes, so 3000000 bytes make 2 × 1457500 + 85000, three pieces. The
    // listing also holds the source, because the output folder is the source's own folder.
    ASSERT_EQ(Run({"split", source, "-o", dir.Path(), "--preset", "5"}), 0) << terminal.err;
    EXPECT_EQ(Listing(dir.Path()),
              (std::vector<std::string>{"movie.TVL", "movie.avi", "movie.avi.001", "movie.avi.002",
                                        "movie.avi.003"}));
    // Run again without a terminal: the overwrite question takes No, and the
    // information file is not replaced either.
    WriteFile(dir / "movie.TVL", "mine");
    EXPECT_EQ(Run({"split", source, "-o", dir.Path(), "-n", "4"}), 1);
    EXPECT_EQ(ReadFile(dir / "movie.TVL"), "mine");
    // -q asks nothing, yet it still refuses to replace a file without --force.
    EXPECT_EQ(Run({"split", source, "-o", dir.Path(), "-n", "4", "-q"}), 1);
    EXPECT_EQ(ReadFile(dir / "movie.TVL"), "mine");
    // --force replaces; -n 4 gives pieces of 750000 bytes.
    ASSERT_EQ(Run({"split", source, "-o", dir.Path(), "-n", "4", "-q", "--force"}), 0)
        << terminal.err;
    // 3000000 / 4 is exactly 750000, so the fourth piece is as long as the others.
    EXPECT_EQ(ReadFile(dir / "movie.avi.004").size(), 750000u);
    EXPECT_NE(ReadFile(dir / "movie.TVL"), "mine");
}

// 9000 bytes at 4000 make pieces of 4000, 4000 and 1000, and piece 2 already exists in out.
TEST_F(CliSplit, DeleteOriginalOnlyAfterACompleteSplit) {
    const std::string source = dir / "src/x.bin";
    std::filesystem::create_directories(dir / "src");
    std::filesystem::create_directories(dir / "out");
    WriteFile(source, PatternBytes(9000, 2));
    WriteFile(dir / "out/x.bin.002", "existing");
    // The overwrite of piece 2 is declined: the source must stay.
    EXPECT_EQ(Run({"split", source, "-o", dir / "out", "-s", "4000", "--delete-original"}), 1);
    EXPECT_TRUE(Exists(source));
    EXPECT_EQ(ReadFile(dir / "out/x.bin.002"), "existing");
    // -y accepts the overwrite, the set completes, and only then is the source removed.
    ASSERT_EQ(Run({"split", source, "-o", dir / "out", "-s", "4000", "--delete-original", "-y"}), 0)
        << terminal.err;
    EXPECT_FALSE(Exists(source));
}

TEST_F(CliSplit, AMissingFileIsAFailureWithTheWindowsMessage) {
    // A missing source is an ordinary failure, exit 1, not a usage error, and its message starts
    // with the program name.
    EXPECT_EQ(Run({"split", dir / "nope.bin", "-o", dir.Path()}), 1);
    EXPECT_NE(terminal.err.find("tornavel-cli: File " + (dir / "nope.bin") + " doesn't exist!"),
              std::string::npos)
        << terminal.err;
}

}  // namespace
}  // namespace tornavel::testing

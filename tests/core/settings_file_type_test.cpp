// RegisterFileType through the registry operations: the keys, values and
// their order, and what a failure at each step leaves for the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/failing_settings_storage.h"
#include "support/form_fixture.h"

namespace tornavel {
namespace {

using testing::Exists;
using testing::ReadFile;

// A program path with a blank in it: the expected open command below leaves the path itself
// unquoted and quotes only the "%1" argument.
constexpr const char* kProgram = "/opt/My Tools/bin/tornavel";

// The in-memory registry's record of one full registration: five opens, each followed by its
// write, a close after three of them, and a single release at the very end.
std::vector<std::string> ExpectedLog() {
    return {
        "open .TVL",
        "write Tornavel File",
        "close",
        "open Tornavel File",
        "write Tornavel File Image Info",
        "open Tornavel File\\DefaultIcon",
        std::string("write ") + kProgram + ",0",
        "close",
        "open Tornavel File\\Shell",
        "write Open",
        "open Tornavel File\\Shell\\Open\\Command",
        std::string("write ") + kProgram + " \"%1\"",
        "close",
        "release",
    };
}

class FileTypeTest : public testing::FormTest {
protected:
    void SetUp() override { os.process.executablePath = kProgram; }
    std::string SettingsPath() { return dir / "config/Tornavel.ini"; }
    // Steps 6 to 9 of the start-up left undone.
    static bool StartUpStoppedEarly(TForm1& f) {
        // Start-up that returned before those steps leaves the memo empty and enabled and the
        // button without its glyph; a finished start-up changes at least one of the three.
        return f.Memo1.Lines().empty() && f.Memo1.Enabled() && !f.SpeedButton1.HasGlyph();
    }
};

TEST_F(FileTypeTest, WritesTheFiveKeysInOrderThenTheFlag) {
    StartForm();
    // Comparing the log checks the order of the calls; the values map below checks only what ends
    // up stored.
    EXPECT_EQ(os.registry.log, ExpectedLog());
    const std::map<std::string, std::string> expected = {
        {".TVL", "Tornavel File"},
        {"Tornavel File", "Tornavel File Image Info"},
        {"Tornavel File\\DefaultIcon", std::string(kProgram) + ",0"},
        {"Tornavel File\\Shell", "Open"},
        {"Tornavel File\\Shell\\Open\\Command", std::string(kProgram) + " \"%1\""},
    };
    EXPECT_EQ(os.registry.values, expected);
    // The flag is written only after every key, so it reaches the settings file only when
    // registration succeeds.
    EXPECT_EQ(ReadFile(SettingsPath()), "[Main]\nReggedFileTypes=1\n");
    EXPECT_TRUE(os.ui.boxes.empty());
    EXPECT_FALSE(StartUpStoppedEarly(*form));
}

TEST_F(FileTypeTest, AFailingKeyStopsStartUpThereAndTheNextStartTriesAgain) {
    // Calls 1 to 10 are the five opens and five writes.
    for (int failAt = 1; failAt <= 10; ++failAt) {
        SCOPED_TRACE(failAt);
        // The fixture is shared by all ten rounds, so the settings file, the boxes and the
        // registry are reset before each one.
        std::filesystem::remove(SettingsPath());
        os.ui.boxes.clear();
        os.registry = headless::MemoryRegistry{};
        // Calls alternate open and write, so failAt 1 is the first open, 2 its write, 3 the second
        // open, and so on.
        os.registry.failAtCall = failAt;

        TForm1& f = StartForm();
        ASSERT_EQ(os.ui.BoxTexts(), std::vector<std::string>{"Failed to set data for ''"});
        EXPECT_EQ(os.ui.boxes[0].kind, BoxKind::Error);
        EXPECT_TRUE(StartUpStoppedEarly(f));
        EXPECT_FALSE(Exists(SettingsPath()));
        // The keys before the failing step stay; nothing after it, no release.
        EXPECT_EQ(static_cast<int>(os.registry.values.size()), (failAt - 1) / 2);
        // When the very first open fails the log is empty; otherwise its last entry must not be
        // the release.
        EXPECT_TRUE(os.registry.log.empty() || os.registry.log.back() != "release");
        form.reset();

        // A fresh registry has no failing call, and because the flag was never written the second
        // start registers every key again.
        os.registry = headless::MemoryRegistry{};
        os.ui.boxes.clear();
        StartForm();
        EXPECT_EQ(os.registry.log, ExpectedLog());
        EXPECT_TRUE(os.ui.boxes.empty());
        EXPECT_EQ(ReadFile(SettingsPath()), "[Main]\nReggedFileTypes=1\n");
        form.reset();
    }
}

TEST_F(FileTypeTest, AFailingFlagWriteLeavesTheKeysAndRegistersAgainNextTime) {
    // Wraps the fixture's settings storage so that its first write fails; in start-up that write
    // is the flag.
    testing::FailingSettingsStorage failing(os.settings, 1);
    Platform platform{os.platform.paths, os.files, os.ui,     os.shell,
                      os.registry,       failing,  os.process};
    // The form is built by hand because StartForm would use the fixture's platform rather than
    // this one with the failing storage.
    form = std::make_unique<TForm1>(platform);
    form->Create();
    EXPECT_EQ(os.registry.log, ExpectedLog());
    EXPECT_EQ(os.ui.BoxTexts(),
              std::vector<std::string>{"Unable to write to " + SettingsPath() + "."});
    EXPECT_TRUE(StartUpStoppedEarly(*form));
    EXPECT_FALSE(Exists(SettingsPath()));
    form.reset();

    // Only the log is cleared and the keys stay in the registry, yet the missing flag makes the
    // next start write every key again.
    os.registry.log.clear();
    StartForm();
    EXPECT_EQ(os.registry.log, ExpectedLog());
    EXPECT_EQ(ReadFile(SettingsPath()), "[Main]\nReggedFileTypes=1\n");
}

TEST_F(FileTypeTest, OnceRegisteredTheKeysAreNeverTouchedAgain) {
    StartForm();
    form.reset();
    os.registry = headless::MemoryRegistry{};
    StartForm();
    // With the flag on disk, start-up makes no registry call at all, not even to check that the
    // keys are still there.
    EXPECT_TRUE(os.registry.log.empty());
}

}  // namespace
}  // namespace tornavel

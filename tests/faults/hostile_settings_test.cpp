// Settings files that are damaged, hand-edited or not files at all: start-up
// goes on with the defaults or the sane values the file holds, and the
// window stays usable.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "faults/fault_support.h"
#include "support/form_fixture.h"

namespace tornavel::testing {
namespace {

using namespace std::string_literals;

struct SettingsCase {
    const char* title;
    std::string content;
    bool promptDisk;           // Split / CBPrompt, default 1
    std::size_t lastFileSize;  // Split / LastFile
    int top;                   // Window / Top, default 100
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.title; }

class HostileSettings : public FormTest, public ::testing::WithParamInterface<SettingsCase> {
protected:
    ~HostileSettings() override { form.reset(); }
};

TEST_P(HostileSettings, StartUpGivesDefaultsOrSaneValues) {
    const SettingsCase& c = GetParam();
    WriteSettings("[Main]\nReggedFileTypes=1\n" + c.content);
    StartForm();
    EXPECT_TRUE(os.ui.boxes.empty()) << ::testing::PrintToString(os.ui.BoxTexts());
    EXPECT_EQ(form->CBPromptDisk.Checked(), c.promptDisk);
    EXPECT_EQ(form->FilnamnEdit.Text().size(), c.lastFileSize);
    EXPECT_EQ(form->Bounds().top, c.top);
    // The tabs follow whatever width was stored, without overflowing.
    EXPECT_EQ(form->PageControl1.TabWidth(),
              static_cast<int>((std::int64_t{form->Bounds().width} - 20) / 4));
    // And what it saves at the end can be read by the next start.
    form.reset();
    StartForm();
    EXPECT_TRUE(os.ui.boxes.empty()) << ::testing::PrintToString(os.ui.BoxTexts());
    EXPECT_EQ(form->CBPromptDisk.Checked(), c.promptDisk);
}

const std::string kBinary = PatternBytes(8192, 71);

INSTANTIATE_TEST_SUITE_P(
    Files, HostileSettings,
    ::testing::Values(
        SettingsCase{"lines_without_equals", "[Split]\nCBPrompt\nLastFile\n[Window]\nTop 5\n", true,
                     0, 100},
        SettingsCase{"binary_bytes", kBinary, true, 0, 100},
        SettingsCase{"binary_then_good_lines", kBinary + "\n[Split]\nCBPrompt=0\n[Window]\nTop=7\n",
                     false, 0, 7},
        SettingsCase{"nul_bytes_in_a_value", "[Split]\nLastFile=a\0b\nCBPrompt=0\n"s, false, 3,
                     100},
        SettingsCase{"very_long_line",
                     "[Split]\nLastFile=" + std::string(1024 * 1024, 'a') + "\nCBPrompt=0\n", false,
                     2047, 100},
        SettingsCase{"very_long_section_name", "[" + std::string(100000, 'S') + "]\nTop=1\n", true,
                     0, 100},
        SettingsCase{
            "duplicate_sections_and_keys",
            "[split]\nCBPrompt=0\nCBPrompt=1\n[SPLIT]\nCBPrompt=1\n[Window]\nTop=3\nTop=4\n", false,
            0, 3},
        SettingsCase{"numbers_out_of_range",
                     "[Window]\nTop=99999999999\nLeft=-99999999999\nWidth=-2147483648\n"
                     "Height=0x7FFFFFFF\n",
                     true, 0, 100},
        SettingsCase{"negative_and_hex_sizes", "[Window]\nTop=-20\nWidth=$7FFFFFFF\nHeight=-1\n",
                     true, 0, -20},
        SettingsCase{"crlf_and_blanks", "[ Split ]\r\n  CBPrompt = 0 \r\n", false, 0, 100}),
    [](const ::testing::TestParamInfo<SettingsCase>& c) { return std::string(c.param.title); });

class UnusableSettingsFile : public FormTest {
protected:
    ~UnusableSettingsFile() override { form.reset(); }
};

TEST_F(UnusableSettingsFile, AFolderInItsPlaceGivesTheDefaults) {
    std::filesystem::create_directories(dir / "config/Tornavel.ini");
    WriteFile(dir / "config/Tornavel.ini/x", "[Split]\nCBPrompt=0\n");
    StartForm();
    EXPECT_TRUE(form->CBPromptDisk.Checked());
    EXPECT_EQ(form->DestinationEdit1.Text(), "/media/floppy0/");
    // The file type's flag cannot be stored there; start-up says so and
    // goes on, and the folder is left as it was.
    EXPECT_EQ(os.ui.BoxTexts(), std::vector<std::string>{"Unable to write to " +
                                                         (dir / "config/Tornavel.ini") + "."});
    EXPECT_EQ(ReadFile(dir / "config/Tornavel.ini/x"), "[Split]\nCBPrompt=0\n");
}

TEST_F(UnusableSettingsFile, AnUnreadableFileGivesTheDefaults) {
    WriteSettings("[Main]\nReggedFileTypes=1\n[Split]\nCBPrompt=0\n[Window]\nTop=7\n");
    ::chmod((dir / "config/Tornavel.ini").c_str(), 0);
    if (!RunningAsRoot()) {
        StartForm();
        EXPECT_TRUE(form->CBPromptDisk.Checked());
        EXPECT_EQ(form->Bounds().top, 100);
        return;
    }
    // Root reads any file: the start-up runs in a child that has become an
    // ordinary user, and reports by its exit code.
    ::chmod(dir.Path().c_str(), 0755);
    ::chmod((dir / "config").c_str(), 0755);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
            ::setresuid(65534, 65534, 65534) != 0) {
            ::_exit(3);
        }
        if (::access((dir / "config/Tornavel.ini").c_str(), R_OK) == 0) ::_exit(4);
        StartForm();
        const bool defaults = form->CBPromptDisk.Checked() && form->Bounds().top == 100;
        ::_exit(defaults ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot become an ordinary user here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not the defaults; 4: the file was readable";
}

}  // namespace
}  // namespace tornavel::testing

// The file-type keys turned into a desktop association, checked with the
// desktop's own tools in temporary XDG folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/run_program.h"
#include "platform/linux/xdg_registry.h"
#include "support/form_fixture.h"

namespace tornavel {
namespace {

using linux_platform::FindProgram;
using linux_platform::RunProgram;
using linux_platform::XdgRegistry;
using testing::Exists;
using testing::ReadFile;
using testing::WriteFile;

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    // Each old value is saved before it is changed, as nullopt when the variable was unset, so the
    // destructor can unset it again rather than set it to an empty value.
    explicit ScopedEnvironment(const std::map<std::string, std::optional<std::string>>& values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
            Set(name, value);
        }
    }
    ~ScopedEnvironment() {
        // Restores every variable named at construction, in name order.
        for (const auto& [name, value] : saved_) Set(name, value);
    }
    // Copying is deleted so that one set of saved values is restored only once.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    static void Set(const std::string& name, const std::optional<std::string>& value) {
        // A nullopt value removes the variable; otherwise it is set, overwriting any current
        // value.
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

// ------------------------------------------------------------ the settings place

TEST(SettingsPlace, TheSettingsFileLivesInTheUsersConfigurationFolder) {
    // Beside an executable installed for all users, nobody could write it.
    {
        // XDG_CONFIG_HOME, when set, is the base, and tornavel/Tornavel.ini is appended to it; the
        // inner scope restores the variable before the next case.
        ScopedEnvironment env{{{"XDG_CONFIG_HOME", "/home/u/conf"}}};
        EXPECT_EQ(linux_platform::XdgSettingsStorage().SettingsPath(),
                  "/home/u/conf/tornavel/Tornavel.ini");
    }
    // With XDG_CONFIG_HOME unset, the base falls back to HOME followed by .config.
    ScopedEnvironment env{{{"XDG_CONFIG_HOME", std::nullopt}, {"HOME", "/home/u"}}};
    EXPECT_EQ(linux_platform::XdgSettingsStorage().SettingsPath(),
              "/home/u/.config/tornavel/Tornavel.ini");
}

// ------------------------------------------------------------ the pieces

TEST(XdgAssociation, TheProgramIsQuotedForTheDesktopEntry) {
    const struct {
        // The path is wrapped in double quotes; '"', '$', '`' and '\' each get a backslash, which
        // is itself doubled, so a quote becomes \\" and one backslash becomes four; '%' is
        // doubled; other shell characters pass unchanged inside the quotes.
        const char* program;
        const char* exec;
    } cases[] = {
        {"/usr/bin/tornavel", R"("/usr/bin/tornavel")"},
        {"/opt/My Tools/tornavel", R"("/opt/My Tools/tornavel")"},
        {R"(/x/a"b)", R"("/x/a\\"b")"},
        {"/x/$HOME`id`", R"("/x/\\$HOME\\`id\\`")"},
        {R"(/x/back\slash)", R"("/x/back\\\\slash")"},
        {"/x/100%f", R"("/x/100%%f")"},
        {"/x/it's;&|<>*?#()~", R"("/x/it's;&|<>*?#()~")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(linux_platform::DesktopExecProgram(c.program), c.exec) << c.program;
    }
    // A line break would start new keys of its own inside the entry.
    for (const char* bad : {"/x/a\nExec=evil", "/x/\ttab", ""}) {
        // A tab and an empty path are refused as well as a line break.
        EXPECT_THROW(linux_platform::DesktopExecProgram(bad), RegistryError) << bad;
    }
}

TEST(XdgAssociation, TheProgramComesOutOfTheOpenCommand) {
    // The program is everything before the "%1" argument with outer blanks trimmed, so an unquoted
    // path with a blank stays whole; quotes around it are removed, and "%1" itself may be quoted
    // or not.
    const struct {
        const char* command;
        const char* program;
    } cases[] = {
        {R"(/opt/My Tools/tornavel "%1")", "/opt/My Tools/tornavel"},
        {R"(/usr/bin/tornavel %1)", "/usr/bin/tornavel"},
        {R"("/opt/quoted dir/t" "%1")", "/opt/quoted dir/t"},
        {R"(  /t   "%1"  )", "/t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(linux_platform::ProgramOfCommand(c.command), c.program) << c.command;
    }
    for (const char* bad : {"/usr/bin/tornavel", R"("%1")", ""}) {
        // A command without "%1", one with nothing before it, and an empty one are all
        // RegistryError.
        EXPECT_THROW(linux_platform::ProgramOfCommand(bad), RegistryError) << bad;
    }
}

TEST(XdgAssociation, TheDefaultIsSetAndEveryOtherLineKept) {
    const std::string entry = "application/x-tornavel=tornavel.desktop";
    // The result always ends in a line end: a missing final one is added, a new section follows a
    // blank line, an existing entry for the type is replaced where it stands with its trailing ';'
    // dropped, and a new one goes after the section's last entry in the file's line ends. Only the
    // whole type before '=' matches, so "application/x-tornavel-old" is left alone.
    const struct {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"no file yet", "", "[Default Applications]\n" + entry + "\n"},
        {"another section only", "[Added Associations]\nimage/png=eog.desktop;",
         "[Added Associations]\nimage/png=eog.desktop;\n\n[Default Applications]\n" + entry + "\n"},
        {"an older default is replaced",
         "[Default Applications]\ntext/plain=gedit.desktop\napplication/x-tornavel=old.desktop;\n"
         "image/png=eog.desktop\n",
         "[Default Applications]\ntext/plain=gedit.desktop\n" + entry +
             "\nimage/png=eog.desktop\n"},
        {"added at the end of the section, in CR LF",
         "# mine\r\n[Default Applications]\r\ntext/plain=gedit.desktop\r\n\r\n[Added "
         "Associations]\r\n",
         "# mine\r\n[Default Applications]\r\ntext/plain=gedit.desktop\r\n" + entry +
             "\r\n\r\n[Added Associations]\r\n"},
        {"a type that merely starts the same is another type",
         "[Default Applications]\napplication/x-tornavel-old=o.desktop\n",
         "[Default Applications]\napplication/x-tornavel-old=o.desktop\n" + entry + "\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(linux_platform::WithDefaultApplication(c.before, "application/x-tornavel",
                                                         "tornavel.desktop"),
                  c.after)
            << c.name;
    }
}

TEST(XdgAssociation, KeysMatchInAnyLetterCaseAndMustDescribeAnOpenCommand) {
    // Key names and the verb "open" match without regard to case, and the extension is lower-cased
    // into the glob; no DefaultIcon key is needed.
    const std::map<std::string, std::string> keys = {
        {".TVL", "Tornavel File"},
        {"TORNAVEL FILE", "Tornavel File Image Info"},
        {"TORNAVEL FILE\\SHELL", "open"},
        {"TORNAVEL FILE\\SHELL\\OPEN\\COMMAND", R"(/p/t "%1")"},
    };
    const linux_platform::FileTypeAssociation a = linux_platform::AssociationFromKeys(keys);
    EXPECT_EQ(a.globs, std::vector<std::string>{"*.tvl"});
    EXPECT_EQ(a.description, "Tornavel File Image Info");
    EXPECT_EQ(a.program, "/p/t");
    // The extension key alone, with no type key and no command, is not enough.
    EXPECT_THROW(linux_platform::AssociationFromKeys({{".TVL", "Tornavel File"}}), RegistryError);
}

// ------------------------------------------------------------ on the desktop

class XdgRegistrationTest : public testing::FormTest {
protected:
    void SetUp() override {
        // The config folder exists so that the settings file can be written; programDir holds
        // blanks, quotes, '$' and '`'.
        std::filesystem::create_directories(dir / "config");
        std::filesystem::create_directories(programDir);
        // Stands in for the program: writes down the arguments it was given.
        WriteFile(program,
                  "#!/bin/sh\n"
                  "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                      argsFile + "'\n");
        ::chmod(program.c_str(), 0755);
        // The registry's command, and so the desktop entry's Exec line, point at this script.
        os.process.executablePath = program;
    }

    // Starts the window with the real desktop association behind the keys.
    TForm1& StartWithXdg() {
        // Uses this fixture's platform, with XdgRegistry in place of the in-memory registry.
        form = std::make_unique<TForm1>(platform);
        form->Create();
        return *form;
    }

    // Standard output of a tool, or nothing when it failed.
    static std::optional<std::string> Output(const std::vector<std::string>& arguments) {
        std::string out;
        const std::optional<int> status = RunProgram(arguments, &out);
        // A program that could not be run, or that exited non-zero, yields nullopt, which no
        // expected string equals.
        if (!status || *status != 0) return std::nullopt;
        return out;
    }

    // Members are built in declaration order: these paths first, then environment, which points
    // XDG_DATA_HOME and XDG_CONFIG_HOME at them, then xdg and platform.
    std::string dataHome = dir / "data";
    std::string configHome = dir / "config";
    // Blanks, quotes and '$' in the program's path must all survive. ('%'
    // is written as the entry format asks, "%%", but GLib's loader looks for
    // the program before it undoes that; see the quoting table above.)
    std::string programDir = dir / "my apps/it's \"$HOME\" `now`";
    std::string program = programDir + "/tornavel";
    std::string argsFile = dir / "arguments.txt";
    ScopedEnvironment environment{{
        {"XDG_DATA_HOME", dataHome},
        {"XDG_CONFIG_HOME", configHome},
        // A plain desktop, so that the tools read the XDG files themselves.
        {"XDG_CURRENT_DESKTOP", std::nullopt},
        {"DESKTOP_SESSION", std::nullopt},
        {"KDE_FULL_SESSION", std::nullopt},
        {"KDE_SESSION_VERSION", std::nullopt},
        {"GNOME_DESKTOP_SESSION_ID", std::nullopt},
        {"XDG_MENU_PREFIX", std::nullopt},
    }};
    XdgRegistry xdg;
    // Every other part is the headless one shared with the fixture; only the registry is real.
    Platform platform{os.platform.paths, os.files, os.ui, os.shell, xdg, os.settings, os.process};
};

TEST_F(XdgRegistrationTest, OpeningATvlFileStartsThisProgramOnIt) {
    const std::string mimeapps = configHome + "/mimeapps.list";
    // Lines for other types that must come through unchanged.
    const std::string otherLines =
        "[Default Applications]\ntext/plain=gedit.desktop\n\n[Added Associations]\n"
        "image/png=eog.desktop;\n";
    WriteFile(mimeapps, otherLines);

    StartWithXdg();
    // The streamed text is evaluated only when the check fails, so front() is read only when a box
    // exists.
    EXPECT_TRUE(os.ui.boxes.empty()) << os.ui.boxes.front().text;
    EXPECT_EQ(ReadFile(dir / "config/Tornavel.ini"), "[Main]\nReggedFileTypes=1\n");
    const std::string entryPath = dataHome + "/applications/tornavel.desktop";
    ASSERT_TRUE(Exists(entryPath));
    // The new default goes at the end of the existing Default Applications section, before its
    // blank line, and the Added Associations section is untouched.
    EXPECT_EQ(ReadFile(mimeapps),
              "[Default Applications]\ntext/plain=gedit.desktop\n"
              "application/x-tornavel=tornavel.desktop\n\n[Added Associations]\n"
              "image/png=eog.desktop;\n");

    // The checks above need no tools; from here on, a missing tool skips the rest of the test.
    const std::string xdgMime = FindProgram("xdg-mime");
    if (xdgMime.empty()) GTEST_SKIP() << "xdg-mime (xdg-utils) is not installed";
    if (FindProgram("update-mime-database").empty()) {
        GTEST_SKIP() << "update-mime-database (shared-mime-info) is not installed";
    }
    if (FindProgram("mimetype").empty()) {
        GTEST_SKIP() << "mimetype (libfile-mimeinfo-perl), which xdg-mime asks, is not installed";
    }

    const std::string upper = dir / "Some Split.TVL";
    const std::string lower = dir / "x.tvl";
    // Both letter cases of the extension must map to the type, as the glob is declared
    // case-insensitive.
    for (const std::string& file : {upper, lower}) {
        WriteFile(file, "data.bin\n1457500\n1\n1.35\n");
        EXPECT_EQ(Output({xdgMime, "query", "filetype", file}), "application/x-tornavel\n") << file;
    }
    EXPECT_EQ(Output({xdgMime, "query", "default", "application/x-tornavel"}),
              "tornavel.desktop\n");

    const std::string validate = FindProgram("desktop-file-validate");
    if (validate.empty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    std::string report;
    // Exit status 0 together with an empty report means no errors and no warnings either.
    EXPECT_EQ(RunProgram({validate, entryPath}, &report), 0) << report;
    EXPECT_EQ(report, "");

    // Launched by the desktop's own code, the entry runs this program with
    // the file as its only argument.
    const std::string gio = FindProgram("gio");
    if (gio.empty()) GTEST_SKIP() << "gio (libglib2.0-bin) is not installed to launch the entry";
    std::string launchOutput;
    ASSERT_EQ(RunProgram({gio, "launch", entryPath, upper}, &launchOutput), 0) << launchOutput;
    // gio does not wait for what it launched.
    for (int i = 0; i < 200 && !Exists(argsFile); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string arguments;
    // The shell creates the file at the redirect before writing into it, so a file that exists but
    // is still empty gets up to five more seconds to receive its content.
    for (int i = 0; i < 100 && (arguments = Exists(argsFile) ? ReadFile(argsFile) : "").empty();
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One line holding the whole path shows the file arrived as a single argument, despite the
    // blank in its name.
    EXPECT_EQ(arguments, upper + "\n");
}

TEST_F(XdgRegistrationTest, TheTypeIsDeclaredWithItsDescriptionAndTheEntryIsComplete) {
    StartWithXdg();
    ASSERT_TRUE(os.ui.boxes.empty());
    // The package declares the type, its description taken from the type key, and a
    // case-insensitive glob.
    const std::string package = ReadFile(dataHome + "/mime/packages/tornavel.xml");
    EXPECT_NE(package.find("<mime-type type=\"application/x-tornavel\">"), std::string::npos);
    EXPECT_NE(package.find("<comment>Tornavel File Image Info</comment>"), std::string::npos);
    EXPECT_NE(package.find("<glob pattern=\"*.tvl\" case-sensitive=\"false\"/>"),
              std::string::npos);
    const std::string entry = ReadFile(dataHome + "/applications/tornavel.desktop");
    // The expected Exec line is built with the same quoting function, followed by %f for a single
    // file.
    for (const std::string& line :
         {std::string("Name=Tornavel\n"), std::string("Icon=tornavel\n"),
          std::string("Terminal=false\n"), std::string("Categories=Utility;\n"),
          std::string("MimeType=application/x-tornavel;\n"),
          "Exec=" + linux_platform::DesktopExecProgram(program) + " %f\n"}) {
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    }
}

TEST_F(XdgRegistrationTest, AFailureIsTheRegistryErrorAndTheNextStartTriesAgain) {
    // Something that is no folder stands where the data folder belongs.
    std::filesystem::remove_all(dataHome);
    // A plain file stands where the data folder belongs, so creating folders under dataHome fails.
    WriteFile(dataHome, "not a folder");
    StartWithXdg();
    // The failure on the desktop side shows the same box text as a failing registry key.
    EXPECT_EQ(os.ui.BoxTexts(), std::vector<std::string>{"Failed to set data for ''"});
    // Neither the flag nor mimeapps.list is written once the entry cannot be.
    EXPECT_FALSE(Exists(dir / "config/Tornavel.ini"));
    EXPECT_FALSE(Exists(configHome + "/mimeapps.list"));
    form.reset();

    // With the file gone, the folder can be created and the second start completes.
    std::filesystem::remove(dataHome);
    os.ui.boxes.clear();
    StartWithXdg();
    EXPECT_TRUE(os.ui.boxes.empty());
    EXPECT_TRUE(Exists(dataHome + "/applications/tornavel.desktop"));
    EXPECT_EQ(ReadFile(dir / "config/Tornavel.ini"), "[Main]\nReggedFileTypes=1\n");
}

TEST_F(XdgRegistrationTest, AMimeappsListKeptAsALinkStaysALink) {
    const std::string target = dir / "dotfiles/mimeapps.list";
    std::filesystem::create_directories(dir / "dotfiles");
    WriteFile(target, "[Default Applications]\ntext/plain=gedit.desktop\n");
    // mimeapps.list is a symbolic link to a file elsewhere.
    std::filesystem::create_symlink(target, configHome + "/mimeapps.list");
    StartWithXdg();
    ASSERT_TRUE(os.ui.boxes.empty());
    // The update goes through the link into its target instead of replacing the link with a plain
    // file.
    EXPECT_TRUE(std::filesystem::is_symlink(configHome + "/mimeapps.list"));
    EXPECT_EQ(ReadFile(target),
              "[Default Applications]\ntext/plain=gedit.desktop\n"
              "application/x-tornavel=tornavel.desktop\n");
}

}  // namespace
}  // namespace tornavel

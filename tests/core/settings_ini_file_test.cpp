// The initialization-file engine on real files: the reading rules, writes
// that keep every other byte, and files that fight back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/failing_settings_storage.h"
#include "platform/errors.h"
#include "platform/linux/linux_platform.h"
#include "settings/ini_file.h"
#include "support/temp_dir.h"

namespace tornavel {
namespace {

using linux_platform::XdgSettingsStorage;
using testing::Exists;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

class IniFileTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir / "conf/Tornavel.ini";
    // The storage writes to the same path the tests read back, so each assertion sees what reached
    // the disk.
    XdgSettingsStorage storage{path};

    // Creates the folder, which may already exist because loops call this repeatedly, overwrites
    // the file with content, and only then builds the IniFile, which reads the file as it stands.
    IniFile Open(const std::string& content) {
        ::mkdir((dir / "conf").c_str(), 0700);
        WriteFile(path, content);
        return IniFile(storage, path);
    }
};

TEST_F(IniFileTest, ReadsStringsByTheClassicRules) {
    const std::string longValue(3000, 'v');
    // One file carries every rule: names in any letter case, blanks and tabs around keys and
    // values trimmed, the first of duplicate keys winning, only the first '=' splitting, values
    // cut at kIniValueLimit characters, and CR LF lines.
    const IniFile ini = Open(
        "top=outside any section\n"
        "[Split]\n"
        "LastFile =  /a b/c.bin  \t\n"
        "lastdir=first\n"
        "LASTDIR=second\n"
        "Empty=\n"
        "no equals sign here\n"
        "Long=" +
        longValue +
        "\n"
        "Inner=a=b\n"
        "  [ window ]  \n"
        "Top=5\r\n"
        "[Split]\n"
        "Late=from the second Split\n"
        "LastFile=not the first\n");
    // A second [Split] section is searched too, so Late is found there, but its LastFile loses to
    // the first section's; "top" sits before any section and belongs to none, not even the one
    // named "".
    const struct {
        const char* section;
        const char* key;
        std::string expected;
    } cases[] = {
        {"Split", "LastFile", "/a b/c.bin"},
        {"SPLIT", "lastfile", "/a b/c.bin"},
        {"split", "LastDir", "first"},  // the first of duplicate keys
        {"Split", "Empty", ""},
        {"Split", "no equals sign here", "(default)"},
        {"Split", "Long", std::string(kIniValueLimit, 'v')},
        {"Split", "Inner", "a=b"},
        {"Window", "Top", "5"},  // a name in blanks, a CR LF line
        {"Split", "Late", "from the second Split"},
        {"Split", "top", "(default)"},
        {"", "top", "(default)"},
        {"Merge", "LastFile", "(default)"},
        {"Split", "Missing", "(default)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.ReadString(c.section, c.key, "(default)"), c.expected)
            << c.section << "/" << c.key;
    }
}

TEST_F(IniFileTest, ReadsIntegersInDecimalOrHexElseTheDefault) {
    // Blanks and a leading sign are allowed, and "$", "0x" or "0X" start hex; an empty value, a
    // fraction, trailing text, a bare prefix or a value past the 32-bit range gives the default
    // 99. The lowest value is written as -2147483647 - 1 because 2147483648 alone does not fit an
    // int.
    const struct {
        const char* value;
        std::int32_t expected;
    } cases[] = {
        {"1", 1},
        {"  -12  ", -12},
        {"+7", 7},
        {"$1F", 31},
        {"0x10", 16},
        {"0X1", 1},
        {"yes", 99},
        {"", 99},
        {"1.0", 99},
        {"2147483648", 99},
        {"-2147483648", -2147483647 - 1},
        {"0x", 99},
        {"1 2", 99},
    };
    for (const auto& c : cases) {
        // Each value gets a file of its own; Open overwrites the same path every round.
        const IniFile ini = Open(std::string("[Main]\nN=") + c.value + "\n");
        EXPECT_EQ(ini.ReadInteger("Main", "N", 99), c.expected) << "N=" << c.value;
    }
    // An empty file has no Main section at all, so the default comes back.
    EXPECT_EQ(Open("").ReadInteger("Main", "N", 42), 42);
}

TEST_F(IniFileTest, WritesReplaceInPlaceOrAddAtTheEndOfTheSectionOrFile) {
    // Replacing keeps everything before the '=' as written, including the key's spelling, a blank
    // and the line's own end; new keys go after the section's last entry, and a new section
    // follows a blank line in the line ends the file already uses, with a missing final line end
    // added first.
    const struct {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"replace keeps the key's spelling and the line end",
         "; note\r\n[split]\r\nlastfile = old\r\nX=1\r\n", "Split", "LastFile", "new",
         "; note\r\n[split]\r\nlastfile =new\r\nX=1\r\n"},
        {"add at the end of the section, before its blank lines", "[A]\nx=1\n\n\n[B]\ny=2\n", "A",
         "z", "3", "[A]\nx=1\nz=3\n\n\n[B]\ny=2\n"},
        {"add to a section that is last and has no final line end", "[A]\nx=1", "A", "z", "3",
         "[A]\nx=1\nz=3\n"},
        {"add a section at the end, in the file's own line ends", "[A]\r\nx=1\r\n", "B", "k", "v",
         "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        {"add a section after a last line without a line end", "[A]\nx=1", "B", "k", "v",
         "[A]\nx=1\n\n[B]\nk=v\n"},
        {"duplicates: the entry that reading finds is the one replaced",
         "[A]\nk=1\n[a]\nk=2\nK=3\n", "A", "K", "9", "[A]\nk=9\n[a]\nk=2\nK=3\n"},
        {"duplicates: a new key goes into the first section of the name",
         "[A]\nx=1\n[B]\n[A]\ny=2\n", "a", "n", "5", "[A]\nx=1\nn=5\n[B]\n[A]\ny=2\n"},
        {"lines without '=' and binary bytes are carried along",
         std::string("junk line\n[A]\n\x01\xff\x00zz\nx=1\n", 24), "A", "x", "2",
         std::string("junk line\n[A]\n\x01\xff\x00zz\nx=2\n", 24)},
        {"a line break in a value cannot start an entry", "[A]\nx=1\n", "A", "x",
         "/tmp/a\n[Main]\nReggedFileTypes=7", "[A]\nx=/tmp/a\n"},
    };
    // The binary case is built with an explicit length of 24 so that its NUL byte is kept; the
    // last case shows that a value is cut at its first line break, so "[Main]" never becomes a
    // section.
    for (const auto& c : cases) {
        IniFile ini = Open(c.before);
        ini.WriteString(c.section, c.key, c.value);
        EXPECT_EQ(ReadFile(path), c.after) << c.name;
        // The in-memory content must match the disk after each write.
        EXPECT_EQ(ini.Content(), c.after) << c.name;
    }
}

TEST_F(IniFileTest, EachWriteReachesTheFileAtOnceAndCreatesFileAndFolder) {
    const std::string deep = dir / "a/b/c/Tornavel.ini";
    XdgSettingsStorage deepStorage(deep);
    // The folders a/b/c do not exist yet; the first write creates them along with the file.
    IniFile ini(deepStorage, deep);
    ini.WriteInteger("Main", "ReggedFileTypes", 1);
    EXPECT_EQ(ReadFile(deep), "[Main]\nReggedFileTypes=1\n");
    ini.WriteInteger("Split", "CBPrompt", -3);
    // A second section is added after a blank line, as in the write cases above.
    EXPECT_EQ(ReadFile(deep), "[Main]\nReggedFileTypes=1\n\n[Split]\nCBPrompt=-3\n");
    // A new IniFile reads the file afresh and finds the negative value under names in another
    // letter case.
    EXPECT_EQ(IniFile(deepStorage, deep).ReadInteger("split", "cbprompt", 0), -3);
}

TEST_F(IniFileTest, HugeLinesAndBinaryFilesReadAsWhatTheyHold) {
    // Arbitrary pattern bytes come before the real section, so reading must get past them to find
    // the key.
    std::string hostile = testing::PatternBytes(200000, 7);
    hostile += "\n[Main]\nReggedFileTypes=1\n";
    hostile += std::string(1 << 20, 'x');  // a last line of a mebibyte, no '=', no line end
    IniFile ini = Open(hostile);
    EXPECT_EQ(ini.ReadInteger("Main", "ReggedFileTypes", 0), 1);
    ini.WriteString("Split", "LastFile", "/f");
    const std::string after = ReadFile(path);
    EXPECT_EQ(after.substr(0, hostile.size()), hostile);
    // The appended text starts with "\n" to end the unterminated last line, then a blank line;
    // every byte before it is unchanged.
    EXPECT_EQ(after.substr(hostile.size()), "\n\n[Split]\nLastFile=/f\n");
}

TEST_F(IniFileTest, AFolderInPlaceOfTheFileReadsAsDefaultsAndIsNeverReplaced) {
    ::mkdir((dir / "conf").c_str(), 0700);
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);  // the settings "file" is a folder
    IniFile ini(storage, path);
    EXPECT_EQ(ini.ReadString("Split", "LastFile", "d"), "d");
    // The write fails with SettingsWriteError, and the folder is still there afterwards, not
    // replaced by a file.
    EXPECT_THROW(ini.WriteString("Split", "LastFile", "x"), SettingsWriteError);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(IniFileTest, AnUnreadableFileReadsAsDefaults) {
    // Root ignores the file mode, so the read would succeed and prove nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads files whatever their mode";
    const std::string locked = dir / "locked.ini";
    WriteFile(locked, "[Split]\nLastFile=secret\n");
    ::chmod(locked.c_str(), 0);
    XdgSettingsStorage lockedStorage(locked);
    // Mode 0 makes the read fail, and the default is returned instead of the value stored in the
    // file.
    EXPECT_EQ(IniFile(lockedStorage, locked).ReadString("Split", "LastFile", "d"), "d");
}

TEST_F(IniFileTest, AFailedWriteNamesTheFileAndLeavesItAsItWas) {
    Open("[A]\nx=1\n");
    // Given 2, the wrapper lets the first write through and fails the second.
    testing::FailingSettingsStorage failing(storage, 2);
    IniFile ini(failing, path);
    ini.WriteString("A", "x", "2");
    try {
        ini.WriteString("B", "y", "3");
        ADD_FAILURE() << "the write did not fail";
    } catch (const SettingsWriteError& e) {
        // The message is "Unable to write to " followed by the path, with nothing after it.
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
    // The failed section B never reaches the file; the earlier x=2 does.
    EXPECT_EQ(ReadFile(path), "[A]\nx=2\n");
    // Memory agrees with the disk: the next write does not carry the failed one.
    failing.failAtWrite = 0;
    // If memory had kept the failed B entry, this write would bring it to disk as well.
    ini.WriteString("A", "z", "4");
    EXPECT_EQ(ReadFile(path), "[A]\nx=2\nz=4\n");
}

TEST_F(IniFileTest, AFolderThatRefusesNewFilesFailsTheWrite) {
    IniFile ini = Open("[A]\nx=1\n");
    // Only the folder loses write permission and the file keeps its mode, so a failure here means
    // the write needs a new file in the folder.
    ASSERT_EQ(::chmod((dir / "conf").c_str(), 0500), 0);
    const bool refused = ::access((dir / "conf").c_str(), W_OK) != 0;
    if (refused) {
        EXPECT_THROW(ini.WriteString("A", "x", "2"), SettingsWriteError);
    }
    ::chmod((dir / "conf").c_str(), 0700);
    if (!refused) GTEST_SKIP() << "running as root: folder permissions do not stop writes";
    // The refused write leaves the old content in place.
    EXPECT_EQ(ReadFile(path), "[A]\nx=1\n");
}

}  // namespace
}  // namespace tornavel

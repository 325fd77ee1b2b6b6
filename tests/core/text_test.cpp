// The shared text helpers, as tables.
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/path_rules.h"
#include "platform/text.h"

namespace tornavel {
namespace {

// The accepted forms are leading spaces, a sign, $ or 0x/0X hexadecimal (also after a minus sign),
// leading zeros and the full 32-bit range.
TEST(TextToInt, AcceptsTheClassicForms) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"  7", 7},
        {"+5", 5},
        {"-5", -5},
        {"$1F", 31},
        {"0x10", 16},
        {"0X10", 16},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"007", 7},
        {"$7FFFFFFF", 2147483647},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToInt(c.text), c.value) << c.text;
    }
}

TEST(TextToInt, RejectsEverythingElseWithTheMessage) {
    // Refused: empty text or spaces only, trailing or inner spaces, values one past either end of
    // the range, bare prefixes, decimals, $80000000 (rejected rather than wrapped to a negative
    // value), a doubled sign, and a leading no-break space. Literals are split after \xA0 because
    // an adjacent 1 would otherwise continue the hex escape. The message carries no period.
    for (const char* text : {"", " ", "12a", "1 2", "2147483648", "-2147483649", "$", "0x", "abc",
                             "5 ", "1.5", "$80000000", "--1",
                             "\xC2\xA0"
                             "1"}) {
        try {
            TextToInt(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

// PadNumber fills with zeros up to the width but never cuts 1000. DigitsOnly keeps only ASCII
// digits, so signs, dots, words and no-break spaces go, and text without digits gives "0".
// ToUpperAscii leaves the two UTF-8 bytes of ä as they are.
TEST(TextHelpers, IntToTextPadNumberDigitsOnlyUpper) {
    EXPECT_EQ(IntToText(-12), "-12");
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(PadNumber(3, 7), "007");
    EXPECT_EQ(PadNumber(3, 42), "042");
    EXPECT_EQ(PadNumber(3, 999), "999");
    EXPECT_EQ(PadNumber(3, 1000), "1000");
    EXPECT_EQ(DigitsOnly(" 1\xC2\xA0"
                         "457\xC2\xA0"
                         "500"),
              "1457500");
    EXPECT_EQ(DigitsOnly("1.457.500 bytes"), "1457500");
    EXPECT_EQ(DigitsOnly("-1457500"), "1457500");
    EXPECT_EQ(DigitsOnly("Autodetect"), "0");
    EXPECT_EQ(DigitsOnly(""), "0");
    EXPECT_EQ(ToUpperAscii("a:\\b\xC3\xA4z"), "A:\\B\xC3\xA4Z");
}

// One row gives a path and the directory, name and extension that PathRules must split it into.
struct PathCase {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
};

// Under the Windows rules the directory runs through the last backslash or colon, as in A:. The
// extension starts at the last dot of the name, so file. gives "." and .profile is all extension,
// which ReplaceExtension turns into .TVL. A dot in a directory such as dir.x is not an extension.
TEST(PathRules, WindowsRulesFollowTheBackslashAndColon) {
    const PathRules& w = PathRules::Windows();
    const PathCase cases[] = {
        {"C:\\data\\movie.avi", "C:\\data\\", "movie.avi", ".avi"},
        {"A:movie.avi", "A:", "movie.avi", ".avi"},
        {"README", "", "README", ""},
        {"a.b.c", "", "a.b.c", ".c"},
        {"file.", "", "file.", "."},
        {".profile", "", ".profile", ".profile"},
        {"C:\\dir.x\\name", "C:\\dir.x\\", "name", ""},
        {"\\\\server\\share\\f.txt", "\\\\server\\share\\", "f.txt", ".txt"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(w.DirectoryPartOf(c.path), c.directory) << c.path;
        EXPECT_EQ(w.NamePartOf(c.path), c.name) << c.path;
        EXPECT_EQ(w.ExtensionPartOf(c.path), c.extension) << c.path;
    }
    EXPECT_EQ(w.ReplaceExtension("movie.avi", ".TVL"), "movie.TVL");
    EXPECT_EQ(w.ReplaceExtension("a.b.c", ".TVL"), "a.b.TVL");
    EXPECT_EQ(w.ReplaceExtension(".profile", ".TVL"), ".TVL");
    EXPECT_EQ(w.ReplaceExtension("C:\\dir.x\\README", ".TVL"), "C:\\dir.x\\README.TVL");
    EXPECT_EQ(w.WithTrailingSeparator("C:\\Temp"), "C:\\Temp\\");
    EXPECT_EQ(w.WithTrailingSeparator("A:\\"), "A:\\");
}

// Under the Linux rules only the slash separates parts; a colon or backslash is an ordinary name
// character, and "/" gives an empty name.
TEST(PathRules, LinuxRulesUseTheSlashOnly) {
    const PathRules& l = PathRules::Linux();
    const PathCase cases[] = {
        {"/home/u/movie.avi", "/home/u/", "movie.avi", ".avi"},
        {"/tmp/a:b.txt", "/tmp/", "a:b.txt", ".txt"},
        {"back\\slash.x", "", "back\\slash.x", ".x"},
        {"/dir.d/README", "/dir.d/", "README", ""},
        {"/", "/", "", ""},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(l.DirectoryPartOf(c.path), c.directory) << c.path;
        EXPECT_EQ(l.NamePartOf(c.path), c.name) << c.path;
        EXPECT_EQ(l.ExtensionPartOf(c.path), c.extension) << c.path;
    }
    EXPECT_EQ(l.ReplaceExtension("/x/y.tar.gz", ".TVL"), "/x/y.tar.TVL");
    EXPECT_EQ(l.WithTrailingSeparator("/tmp"), "/tmp/");
    EXPECT_EQ(l.WithTrailingSeparator("/"), "/");
}

// Here a period is added only after a final letter or digit; a trailing period, quote, exclamation
// mark or hyphen is left as it is.
TEST(ErrorReport, AddsAPeriodOnlyWhereNeeded) {
    EXPECT_EQ(ErrorReportText("Disk full"), "Disk full.");
    EXPECT_EQ(ErrorReportText("Done."), "Done.");
    EXPECT_EQ(ErrorReportText("Failed to set data for ''"), "Failed to set data for ''");
    EXPECT_EQ(ErrorReportText("Oops!"), "Oops!");
    EXPECT_EQ(ErrorReportText("value 5"), "value 5.");
    EXPECT_EQ(ErrorReportText("a-"), "a-");
}

// Known codes have fixed texts; any other code, such as 32 or 1117, gives "I/O error" followed by
// the number.
TEST(IoErrors, MessagesByCode) {
    const std::pair<int, const char*> cases[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {32, "I/O error 32"},
        {1117, "I/O error 1117"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(std::string(IoError(code).what()), text);
}

}  // namespace
}  // namespace tornavel

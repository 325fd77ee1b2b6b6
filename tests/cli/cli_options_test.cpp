// The command line of tornavel-cli: what is accepted, what is a usage error.
#include <gtest/gtest.h>

#include "cli/cli_options.h"

namespace tornavel::cli {
namespace {

// Splits only at single spaces and drops empty words, so "" gives no words and quotes have no
// meaning; "split f -s 10" gives four words.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::string w;
    for (char c : line) {
        if (c == ' ') {
            if (!w.empty()) out.push_back(w);
            w.clear();
        } else {
            w.push_back(c);
        }
    }
    if (!w.empty()) out.push_back(w);
    return out;
}

// Each case gives the mode and value the parser must produce for file f. K, M and G multiply by
// 1024, 1048576 and 1073741824, while KB, MB and GB multiply by powers of 1000, so 2KB gives 2000.
// Preset 7 comes out as Autodetect with value 7. Options may also come before the file, as in the
// last case.
TEST(CliOptions, GoodSplitCommandLines) {
    const struct {
        const char* line;
        SizeMode mode;
        std::int32_t value;
    } cases[] = {
        {"split f", SizeMode::WholeFile, 0},
        {"split f -s 1457500", SizeMode::Bytes, 1457500},
        {"split f --size=64K", SizeMode::Bytes, 65536},
        {"split f -s 1M", SizeMode::Bytes, 1048576},
        {"split f -s 1G", SizeMode::Bytes, 1073741824},
        {"split f -s 2KB", SizeMode::Bytes, 2000},
        {"split f -s 1MB", SizeMode::Bytes, 1000000},
        {"split f -s 1GB", SizeMode::Bytes, 1000000000},
        {"split f --preset 5", SizeMode::Preset, 5},
        {"split f --preset 7", SizeMode::Autodetect, 7},
        {"split f -n 3", SizeMode::Pieces, 3},
        {"split f --autodetect", SizeMode::Autodetect, 0},
        {"split -s 10 f", SizeMode::Bytes, 10},
    };
    for (const auto& c : cases) {
        const ParseResult r = ParseCommandLine(Words(c.line));
        ASSERT_TRUE(r.command) << c.line << ": " << r.error;
        const auto& s = std::get<SplitCommand>(*r.command);
        EXPECT_EQ(s.file, "f") << c.line;
        EXPECT_EQ(s.sizeMode, c.mode) << c.line;
        EXPECT_EQ(s.value, c.value) << c.line;
    }
}

// One line sets every split flag and a second line sets merge flags, checking that each flag lands
// in its own field; -o and --output= both fill outputDir.
TEST(CliOptions, FlagsReachTheirFields) {
    ParseResult r =
        ParseCommandLine(Words("split a.bin -o /out --batch --delete-original --wipe --prompt-disk "
                               "--begin-end --force -y -q"));
    ASSERT_TRUE(r.command) << r.error;
    const auto& s = std::get<SplitCommand>(*r.command);
    EXPECT_EQ(s.run.outputDir, "/out");
    EXPECT_TRUE(s.batch && s.deleteOriginal && s.wipe);
    EXPECT_TRUE(s.run.promptDisk && s.run.beginEnd && s.run.force && s.run.assumeYes &&
                s.run.quiet);

    r = ParseCommandLine(Words("merge x.TVL --output=/o --delete-pieces -q"));
    ASSERT_TRUE(r.command) << r.error;
    const auto& m = std::get<MergeCommand>(*r.command);
    EXPECT_EQ(m.infoFile, "x.TVL");
    EXPECT_EQ(m.run.outputDir, "/o");
    EXPECT_TRUE(m.deletePieces && m.run.quiet);
    EXPECT_FALSE(m.run.force);

    // This list is passed directly rather than through Words. After "--", a word that begins with
    // a dash is the file name, not an option.
    r = ParseCommandLine({"split", "--", "-file-with-dash"});
    ASSERT_TRUE(r.command) << r.error;
    EXPECT_EQ(std::get<SplitCommand>(*r.command).file, "-file-with-dash");

    EXPECT_TRUE(std::holds_alternative<InfoCommand>(*ParseCommandLine({"info", "x.TVL"}).command));
    EXPECT_TRUE(std::holds_alternative<HelpCommand>(*ParseCommandLine({"--help"}).command));
    EXPECT_TRUE(
        std::holds_alternative<VersionCommand>(*ParseCommandLine({"split", "--version"}).command));
}

// Every line must be refused. 3G is 3221225472, which is past the int32 limit of 2147483647, while
// 1G fits. Preset 0 and 8 and piece counts 0 and 1000 are out of range. Only one size mode may be
// given, --delete-pieces belongs to merge, and --batch and -s belong to split.
TEST(CliOptions, WrongCommandLinesAreUsageErrors) {
    const char* cases[] = {
        "",
        "frobnicate f",
        "split",
        "split a b",
        "split f -s",
        "split f -s 0",
        "split f -s 12X",
        "split f -s 3G",
        "split f -s -5",
        "split f --preset 0",
        "split f --preset 8",
        "split f -n 0",
        "split f -n 1000",
        "split f -s 10 -n 2",
        "split f --autodetect --preset 1",
        "split f --delete-pieces",
        "merge x.TVL --batch",
        "merge x.TVL -s 10",
        "merge",
        "info",
        "info x.TVL -q",
        "split f --size=",
        "split f -o",
        "split f --bogus",
    };
    for (const char* line : cases) {
        const ParseResult r = ParseCommandLine(Words(line));
        // A refused line must also carry an error text, not just an empty command.
        EXPECT_FALSE(r.command) << line;
        EXPECT_FALSE(r.error.empty()) << line;
    }
}

}  // namespace
}  // namespace tornavel::cli

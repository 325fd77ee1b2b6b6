// Names that shells and batch files stumble on, and a split set reached
// through a symbolic link: split and merge give the file back byte for byte,
// and the batch file escapes "%".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "faults/fault_support.h"
#include "faults/real_form.h"

namespace tornavel::testing {
namespace {

struct NameCase {
    const char* title;
    std::string name;
    std::string base;     // the name of the information and batch files, without extension
    std::string inBatch;  // how the first piece is written in the batch file
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.title; }

class PathNames : public RealFormTest, public ::testing::WithParamInterface<NameCase> {
protected:
    void SetUp() override {
        Start();
        data = PatternBytes(5000, 81);
    }
    // Split in the window (batch file too), then merge the set elsewhere.
    void RoundTrip(const std::string& name, const std::string& srcDir, const std::string& out,
                   const std::string& base, const std::string& merged) {
        const std::string source = srcDir + name;
        WriteFile(source, data);
        PrepareSplit(source, "2048", out);
        Tick(form->CBCreateBatch, true);
        Split();
        ASSERT_TRUE(form->LastRunCompleted) << ::testing::PrintToString(Boxes());
        PrepareMerge(out + base + ".TVL", merged);
        Merge();
        ASSERT_TRUE(form->LastRunCompleted) << ::testing::PrintToString(Boxes());
        EXPECT_TRUE(SameBytes(ReadFile(merged + name), data));
        EXPECT_TRUE(SameBytes(ReadFile(source), data));
    }
    std::string data;
};

TEST_P(PathNames, SplitAndMergeGiveTheFileBack) {
    const NameCase& c = GetParam();
    const std::string out = MakeDir("out");
    RoundTrip(c.name, MakeDir("src"), out, c.base, MakeDir("merged"));
    const std::string batch = ReadFile(out + c.base + ".BAT");
    EXPECT_NE(batch.find("\"" + c.inBatch + "\""), std::string::npos) << batch;
    EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
}

INSTANTIATE_TEST_SUITE_P(
    Names, PathNames,
    ::testing::Values(
        NameCase{"spaces", "my holiday movie.avi", "my holiday movie", "my holiday movie.avi.001"},
        NameCase{"percent", "100%.bin", "100%", "100%%.bin.001"},
        NameCase{"percent_variable", "%PATH%x.bin", "%PATH%x", "%%PATH%%x.bin.001"},
        NameCase{"quotes", "it's \"quoted\".bin", "it's \"quoted\"", "it's \"quoted\".bin.001"},
        NameCase{"leading_dash", "-rf.bin", "-rf", "-rf.bin.001"},
        NameCase{"newline", "two\nlines.bin", "two\nlines", "two\nlines.bin.001"},
        NameCase{"non_ascii", "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac.bin",
                 "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac",
                 "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac.bin.001"},
        NameCase{"no_extension", "README", "README", "README.001"},
        NameCase{"many_dots", "archive.tar.gz", "archive.tar", "archive.tar.gz.001"}),
    [](const ::testing::TestParamInfo<NameCase>& c) { return std::string(c.param.title); });

TEST_F(PathNames, ASetInAFolderReachedThroughALink) {
    const std::string real = MakeDir("real");
    std::filesystem::create_directory_symlink(real, dir / "link");
    const std::string link = dir / "link/";
    RoundTrip("movie.avi", MakeDir("src"), link, "movie", MakeDir("merged"));
    EXPECT_TRUE(Exists(real + "movie.avi.003"));
    // And a source that is itself reached through a link, split into the
    // folder it lies in: the pieces never replace it.
    std::filesystem::create_directory_symlink(real, dir / "again");
    RoundTrip("movie.avi", dir / "again/", real, "movie", MakeDir("merged2"));
}

TEST_F(PathNames, TheCommandLineTakesNamesThatLookLikeOptions) {
    const std::string cli = CliPath();
    if (cli.empty()) GTEST_SKIP() << "tornavel-cli not built (TORNAVEL_CLI unset)";
    const std::string src = MakeDir("src");
    const std::string out = MakeDir("out");
    const std::string merged = MakeDir("merged");
    WriteFile(src + "-q\n%x%.bin", data);
    ProgramEnd end = RunProgram(
        {cli, "split", "-o", out, "-s", "2048", "--batch", "-q", "--", src + "-q\n%x%.bin"});
    ASSERT_EQ(end.exitCode, 0) << end.err;
    end = RunProgram({cli, "merge", "-o", merged, "-q", "--", out + "-q\n%x%.TVL"});
    ASSERT_EQ(end.exitCode, 0) << end.err;
    EXPECT_TRUE(SameBytes(ReadFile(merged + "-q\n%x%.bin"), data));
    EXPECT_NE(ReadFile(out + "-q\n%x%.BAT").find("\"-q\n%%x%%.bin.001\""), std::string::npos);
}

}  // namespace
}  // namespace tornavel::testing

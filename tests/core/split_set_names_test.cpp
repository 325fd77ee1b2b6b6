// Writer and reader agree on the names of a split set.
#include <gtest/gtest.h>

#include "split/split_set_names.h"

namespace tornavel {
namespace {

// Each row holds a source name, the info file the split side writes for it and its first piece;
// the merge side, given only that info path and the stored source name, must reach the same piece.
// The info file replaces only the last extension (a.b.c gives a.b.TVL), while pieces append the
// number to the whole name, so file. gives file..001.
TEST(SplitSetNames, MergeSideFindsWhatTheSplitSideWrote) {
    const struct {
        const char* source;
        const char* info;
        const char* piece1;
    } cases[] = {
        {"movie.avi", "movie.TVL", "movie.avi.001"}, {"README", "README.TVL", "README.001"},
        {"a.b.c", "a.b.TVL", "a.b.c.001"},           {"file.", "file.TVL", "file..001"},
        {".profile", ".TVL", ".profile.001"},
    };
    for (const PathRules* rules : {&PathRules::Windows(), &PathRules::Linux()}) {
        const std::string dir = rules == &PathRules::Windows() ? "A:\\" : "/media/floppy0/";
        for (const auto& c : cases) {
            EXPECT_EQ(InfoFilePath(*rules, dir, c.source), dir + c.info);
            EXPECT_EQ(PiecePath(dir, c.source, 1), dir + c.piece1);
            EXPECT_EQ(MergePiecePath(*rules, dir + c.info, c.source, 1), dir + c.piece1)
                << c.source;
        }
    }
}

TEST(SplitSetNames, NumbersAreNeverCutAndMovedInfoFilesLookBesideThemselves) {
    EXPECT_EQ(PiecePath("/o/", "x.bin", 1000), "/o/x.bin.1000");
    EXPECT_EQ(MergePiecePath(PathRules::Linux(), "/o/x.TVL", "x.bin", 1000), "/o/x.bin.1000");
    // The info file here was moved and renamed, so the piece is sought beside it under its base
    // name plus the source extension: x, then .avi, then .002.
    EXPECT_EQ(MergePiecePath(PathRules::Linux(), "/else/x.TVL", "movie.avi", 2), "/else/x.avi.002");
    EXPECT_EQ(BatchFilePath(PathRules::Windows(), "A:\\", "movie.avi"), "A:\\movie.BAT");
}

}  // namespace
}  // namespace tornavel

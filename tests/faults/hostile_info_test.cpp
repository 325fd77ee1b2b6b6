// Information files that anyone may have written: cut short, unterminated,
// huge, with numbers out of range and names that point elsewhere. Each gives
// a clear message or merges as recorded; nothing is written outside the
// output directory, no wrong result passes for a success, and memory stays
// bounded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "faults/fault_support.h"
#include "faults/real_form.h"
#include "merge/info_reader.h"
#include "platform/path_rules.h"
#include "split/split_set_names.h"
#include "support/merge_sets.h"

namespace tornavel::testing {
namespace {

using namespace std::string_literals;

class HostileInfo : public RealFormTest {
protected:
    void SetUp() override {
        Start();
        setDir = MakeDir("set");
        // Two levels below the temporary folder, so that ".." reaches
        // folders whose content the tests watch.
        out = MakeDir("a/b/out");
        info = setDir + "movie.TVL";
        original = PatternBytes(3000, 61);
    }

    // The pieces where a merge of a file recording name will look for them.
    void PlacePieces(const std::string& name) {
        for (int i = 1; i <= 2; ++i) {
            const std::string piece = MergePiecePath(PathRules::Linux(), info, name, i);
            ASSERT_EQ(piece.rfind(setDir, 0), 0u) << piece;
            WriteFile(piece, Slice(original, 2000, i));
        }
    }

    // Everything but the output directory, as it is now.
    std::vector<std::pair<std::string, std::string>> Outside() const {
        auto all = Snapshot(dir.Path());
        std::erase_if(all, [&](const auto& e) { return e.first.rfind(out, 0) == 0; });
        return all;
    }

    // Reads the file as the open dialog would, then merges; what the boxes
    // said, in order.
    std::vector<std::string> ReadAndMerge() {
        os.ui.boxes.clear();
        PrepareMerge(info, out);
        Merge();
        return Boxes();
    }

    // A success is only ever reported for the file that was split.
    void ExpectNoWrongSuccess(const std::string& name) {
        if (!form->LastRunCompleted) return;
        const std::string output = out + PathRules::Linux().NamePartOf(name);
        EXPECT_TRUE(SameBytes(ReadFile(output), original)) << output;
    }

    std::string setDir, out, info, original;
};

TEST_F(HostileInfo, CutAtEveryByte) {
    const std::string whole = InfoBytes("movie.avi", "3000", "2");
    PlacePieces("movie.avi");
    // Cut right behind the piece count is a file of format 1.2 or older.
    const std::size_t oldFormat = whole.size() - "1.35"s.size() - 1;
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        SCOPED_TRACE("cut at " + std::to_string(n));
        WriteFile(info, whole.substr(0, n));
        const auto before = Outside();
        const std::vector<std::string> boxes = ReadAndMerge();
        if (n == whole.size() || n == oldFormat) {
            EXPECT_TRUE(form->LastRunCompleted) << ::testing::PrintToString(boxes);
            EXPECT_EQ(form->EditVersion.Text(), n == oldFormat ? "1.2 or older" : "1.35");
        } else {
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.front(), "Read beyond end of file.");
        }
        ExpectNoWrongSuccess("movie.avi");
        EXPECT_EQ(Outside(), before);
    }
}

struct InfoCase {
    const char* title;
    std::string name;
    std::string size;
    std::string count;
    // The first box (the read's or the run's), or empty for a merge that
    // must succeed.
    std::string firstBox;
};

void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.title; }

class HostileInfoFields : public HostileInfo, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(HostileInfoFields, GiveAClearMessageOrTheRecordedFile) {
    const InfoCase& c = GetParam();
    PlacePieces(c.name);
    WriteFile(info, InfoBytes(c.name, c.size, c.count));
    const auto before = Outside();
    const std::vector<std::string> boxes = ReadAndMerge();
    if (c.firstBox.empty()) {
        EXPECT_TRUE(form->LastRunCompleted) << ::testing::PrintToString(boxes);
    } else {
        EXPECT_FALSE(form->LastRunCompleted);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.front(), c.firstBox);
    }
    ExpectNoWrongSuccess(c.name);
    EXPECT_EQ(Outside(), before);
    // Whatever was made went straight into the output directory.
    for (const auto& e : std::filesystem::directory_iterator(out)) {
        EXPECT_FALSE(e.is_directory()) << e.path();
    }
}

// As the error report shows them, with the closing period.
std::string NotANumber(const std::string& text) {
    return "'" + text + "' is not a valid integer value.";
}

INSTANTIATE_TEST_SUITE_P(
    Fields, HostileInfoFields,
    ::testing::Values(
        InfoCase{"plain", "movie.avi", "3000", "2", ""},
        InfoCase{"hexadecimal_numbers", "movie.avi", "0xBB8", "$2", ""},
        InfoCase{"size_beyond_32_bits", "movie.avi", "4294967296", "2", NotANumber("4294967296")},
        InfoCase{"size_with_words", "movie.avi", "3000 bytes", "2", NotANumber("3000 bytes")},
        InfoCase{"count_zero", "movie.avi", "3000", "0", "Nothing to merge: the piece count is 0!"},
        InfoCase{"count_negative", "movie.avi", "3000", "-1",
                 "Nothing to merge: the piece count is -1!"},
        InfoCase{"count_beyond_32_bits", "movie.avi", "3000", "-2147483649",
                 NotANumber("-2147483649")},
        InfoCase{"name_climbing_out", "../../escape.bin", "3000", "2", ""},
        InfoCase{"name_absolute", "/etc/passwd", "3000", "2", ""},
        InfoCase{"name_dot_dot", "..", "3000", "2", "'..' is not a valid file name."},
        InfoCase{"name_a_folder", "sub/", "3000", "2", "'sub/' is not a valid file name."},
        InfoCase{"name_empty", "", "3000", "2", "'' is not a valid file name."},
        InfoCase{"name_control_characters", "a\nb\rc\x01\x7f.bin", "3000", "2", ""},
        InfoCase{"name_invalid_utf8", "\xff\xfe\xc3(.bin", "3000", "2", ""},
        InfoCase{"name_too_long", std::string(300, 'n') + ".bin", "3000", "2", "Invalid filename."},
        InfoCase{"name_at_the_field_bound", std::string(kMaxInfoFieldLength - 4, 'n') + ".bin",
                 "3000", "2", "Invalid filename."}),
    [](const ::testing::TestParamInfo<InfoCase>& c) { return std::string(c.param.title); });

TEST_F(HostileInfo, SizesThatDoNotFitThePiecesAreNoSuccess) {
    // The rows above whose size or count cannot describe these pieces end
    // with the size check, not with a success.
    for (const auto& [size, count, last] :
         {std::tuple{"-5", "2", "Output file " + out + "movie.avi has 3000 bytes instead of -5!"},
          std::tuple{"3001", "2",
                     "Output file " + out + "movie.avi has 3000 bytes instead of 3001!"},
          std::tuple{"3000", "2147483647",
                     "Couldn't find file " + setDir + "movie.avi.003. Aborting."}}) {
        SCOPED_TRACE(std::string(size) + " " + count);
        PlacePieces("movie.avi");
        WriteFile(info, InfoBytes("movie.avi", size, count));
        const std::vector<std::string> boxes = ReadAndMerge();
        EXPECT_FALSE(form->LastRunCompleted);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back(), last);
    }
}

TEST_F(HostileInfo, AFieldOfMegabytesIsRefusedAtTheBound) {
    for (const std::string& bytes :
         {"TVL" + std::string(3 * 1024 * 1024, 'n') + '\0' + "3000" + '\0' + "2" + '\0',
          "TVLmovie.avi\0"s + std::string(3 * 1024 * 1024, '7') + '\0' + "2" + '\0',
          "TVLmovie.avi\0"
          "3000\0"s +
              std::string(3 * 1024 * 1024, '1'),
          "TVLmovie.avi\0"
          "3000\0"
          "2\0"s +
              std::string(3 * 1024 * 1024, 'v')}) {
        WriteFile(info, bytes);
        const auto before = Outside();
        const std::vector<std::string> boxes = ReadAndMerge();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.front(), "Information file " + info + " holds a field longer than " +
                                     std::to_string(kMaxInfoFieldLength) + " bytes.");
        EXPECT_FALSE(form->LastRunCompleted);
        EXPECT_EQ(Outside(), before);
    }
}

TEST(HostileInfoMemory, AFieldOfTensOfMegabytesIsNeverHeld) {
    // tornavel-cli info reads with the same reader; its peak memory for a
    // field of 64 MiB stays near that of a small file.
    const std::string cli = CliPath();
    if (cli.empty()) GTEST_SKIP() << "tornavel-cli not built (TORNAVEL_CLI unset)";
    TempDir dir;
    WriteFile(dir / "small.TVL", InfoBytes("movie.avi", "3000", "2"));
    WriteFile(dir / "huge.TVL", "TVL" + std::string(64 * 1024 * 1024, 'n'));
    const ProgramEnd small = RunProgram({cli, "info", dir / "small.TVL"});
    const ProgramEnd huge = RunProgram({cli, "info", dir / "huge.TVL"});
    EXPECT_EQ(huge.exitCode, 1);
    EXPECT_NE(huge.err.find("holds a field longer than 65536 bytes"), std::string::npos)
        << huge.err;
    EXPECT_LT(huge.peakMemoryKb - small.peakMemoryKb, 16 * 1024)
        << small.peakMemoryKb << " KiB for a small file, " << huge.peakMemoryKb << " KiB";
}

}  // namespace
}  // namespace tornavel::testing

// Files that another program removes or changes while a run works on them:
// no success for a wrong result, and nothing erased that is not safely
// elsewhere.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "faults/fault_support.h"
#include "faults/real_form.h"
#include "support/merge_sets.h"

namespace tornavel::testing {
namespace {

constexpr std::int64_t kPiece = 400000;

class Vanish : public RealFormTest {
protected:
    void SetUp() override {
        Start();
        out = MakeDir("out");
        setDir = MakeDir("set");
    }
    std::string Piece(int i) const { return setDir + "data.bin.00" + std::to_string(i); }
    void MakeMergeSet() {
        s = MakeSet(setDir, "data.bin", "data", PatternBytes(3000000, 41), kPiece);
        ASSERT_EQ(s.pieces, 8);
        PrepareMerge(s.infoPath, out);
        Tick(form->CBDeleteSplitFiles, true);
        Tick(form->CBBeginEnd2, true);
    }
    // Every piece that is left equals its slice, and the output's bytes
    // stand for every piece that is gone: nothing of the set is lost.
    void ExpectNothingLostBut(int removedByOthers) {
        const std::string output = ReadFile(out + "data.bin");
        EXPECT_TRUE(SameBytes(output, s.original.substr(0, output.size())));
        for (int i = 1; i <= s.pieces; ++i) {
            if (i == removedByOthers) continue;
            if (Exists(Piece(i))) {
                EXPECT_TRUE(SameBytes(ReadFile(Piece(i)), Slice(s.original, kPiece, i))) << i;
            } else {
                EXPECT_GE(static_cast<std::int64_t>(output.size()), kPiece * i)
                    << "piece " << i << " erased but not in the output";
            }
        }
    }

    std::string out, setDir;
    MergeSet s;
};

// Piece 1 is 196 blocks of two pumps each: pump 500 falls in piece 2.
constexpr int kPumpInPieceTwo = 500;

TEST_F(Vanish, APieceRemovedDuringTheMergeEndsItWithoutSuccess) {
    MakeMergeSet();
    os.ui.onPump = [&](int pump) {
        if (pump == kPumpInPieceTwo) ::unlink(Piece(5).c_str());
    };
    Merge();
    EXPECT_TRUE(Shown("Couldn't find file " + Piece(5) + ". Aborting."))
        << ::testing::PrintToString(Boxes());
    EXPECT_FALSE(Shown("Merging performed successfully!"));
    EXPECT_FALSE(form->LastRunCompleted);
    EXPECT_EQ(SizeOf(out + "data.bin"), 4 * kPiece);
    EXPECT_FALSE(Exists(Piece(4)));
    EXPECT_TRUE(Exists(Piece(6)));
    ExpectNothingLostBut(5);
}

TEST_F(Vanish, APieceRemovedWhileItIsReadIsStillCopiedWhole) {
    // The open piece keeps its bytes until it is closed.
    MakeMergeSet();
    Tick(form->CBDeleteSplitFiles, false);
    os.ui.onPump = [&](int pump) {
        if (pump == kPumpInPieceTwo) ::unlink(Piece(2).c_str());
    };
    Merge();
    EXPECT_TRUE(Shown("Merging performed successfully!")) << ::testing::PrintToString(Boxes());
    EXPECT_TRUE(form->LastRunCompleted);
    EXPECT_TRUE(SameBytes(ReadFile(out + "data.bin"), s.original));
}

TEST_F(Vanish, APieceRemovedWhileItIsReadCannotBeErasedAfterwards) {
    // Its bytes are in the output; erasing it then finds nothing, and the
    // run ends there with the error rather than going on as if all were well.
    MakeMergeSet();
    os.ui.onPump = [&](int pump) {
        if (pump == kPumpInPieceTwo) ::unlink(Piece(2).c_str());
    };
    Merge();
    EXPECT_TRUE(Shown("File not found.")) << ::testing::PrintToString(Boxes());
    EXPECT_FALSE(form->LastRunCompleted);
    EXPECT_EQ(SizeOf(out + "data.bin"), 2 * kPiece);
    ExpectNothingLostBut(2);
}

TEST_F(Vanish, APieceCutShortDuringTheMergeIsNoSuccess) {
    MakeMergeSet();
    os.ui.onPump = [&](int pump) {
        if (pump == kPumpInPieceTwo) ::truncate(Piece(6).c_str(), kPiece / 2);
    };
    Merge();
    const std::string mismatch = "Output file " + out + "data.bin has " +
                                 std::to_string(3000000 - kPiece / 2) +
                                 " bytes instead of 3000000!";
    EXPECT_TRUE(Shown(mismatch + ".") || Shown(mismatch)) << ::testing::PrintToString(Boxes());
    EXPECT_FALSE(Shown("Merging performed successfully!"));
    EXPECT_FALSE(form->LastRunCompleted);
}

TEST_F(Vanish, TheInformationFileRemovedDuringTheMergeChangesNothing) {
    // The run works from what was read; the pieces are found by the path.
    MakeMergeSet();
    os.ui.onPump = [&](int pump) {
        if (pump == kPumpInPieceTwo) ::unlink(s.infoPath.c_str());
    };
    Merge();
    EXPECT_TRUE(form->LastRunCompleted);
    EXPECT_TRUE(SameBytes(ReadFile(out + "data.bin"), s.original));
}

struct SourceChange {
    const char* title;
    std::int64_t newSize;  // the size another program gives the source
};

void PrintTo(const SourceChange& c, std::ostream* os) { *os << c.title; }

class SourceChangedDuringSplit : public Vanish,
                                 public ::testing::WithParamInterface<SourceChange> {};

TEST_P(SourceChangedDuringSplit, IsNoSuccessAndTheSourceStays) {
    const std::string source = MakeDir("src") + "movie.avi";
    const std::string data = PatternBytes(3000000, 42);
    WriteFile(source, data);
    PrepareSplit(source, "400000", out);
    Tick(form->CBDeleteOrgFile, true);
    Tick(form->CBBeginEnd, true);
    const std::int64_t newSize = GetParam().newSize;
    std::string now = data;
    if (newSize < 3000000) {
        now.resize(static_cast<std::size_t>(newSize));
    } else {
        now += PatternBytes(static_cast<std::size_t>(newSize - 3000000), 43);
    }
    os.ui.onPump = [&](int pump) {
        if (pump == kPumpInPieceTwo) WriteFile(source, now);
    };
    const std::size_t fds = OpenDescriptors();
    Split();
    EXPECT_FALSE(Shown("Splitting performed successfully!")) << ::testing::PrintToString(Boxes());
    EXPECT_TRUE(Shown("Original file kept: the pieces don't hold all of it!"))
        << ::testing::PrintToString(Boxes());
    EXPECT_FALSE(form->LastRunCompleted);
    EXPECT_EQ(OpenDescriptors(), fds);
    ASSERT_TRUE(Exists(source));
    EXPECT_TRUE(SameBytes(ReadFile(source), now));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SourceChangedDuringSplit,
    ::testing::Values(SourceChange{"shrank", 1000000}, SourceChange{"emptied", 0},
                      SourceChange{"grew", 3500000}, SourceChange{"grew_by_a_byte", 3000001}),
    [](const ::testing::TestParamInfo<SourceChange>& c) { return std::string(c.param.title); });

}  // namespace
}  // namespace tornavel::testing

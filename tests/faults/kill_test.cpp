// A process killed in the middle of its work, for real: tornavel-cli gets
// SIGKILL while it splits or merges a large file, and a program that writes
// the settings file is killed over and over. What was on disk before stays
// whole; only the file being written may be partial.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "faults/fault_support.h"
#include "faults/settings_writer_content.h"
#include "support/merge_sets.h"
#include "support/temp_dir.h"

namespace tornavel::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kBigSize = 200u * 1000 * 1000;
constexpr std::int64_t kPiece = 1457500;

std::string PieceName(const std::string& base, std::int64_t i) {
    std::string n = std::to_string(i);
    while (n.size() < 3) n.insert(0, "0");
    return base + "." + n;
}

// Waits (at most a minute) until path exists or the child has ended.
bool WaitFor(Child& child, const std::string& path) {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < until) {
        if (Exists(path)) return true;
        if (!child.Running()) return false;
        std::this_thread::sleep_for(200us);
    }
    return false;
}

class Killed : public ::testing::Test {
protected:
    void SetUp() override {
        cli = CliPath();
        if (cli.empty()) GTEST_SKIP() << "tornavel-cli not built (TORNAVEL_CLI unset)";
        // Memory rather than the disk: a large file is quick to make there.
        disk = std::make_unique<TmpfsMount>(dir / "big", "size=640m");
        if (!disk->Mounted()) GTEST_SKIP() << disk->Why();
        big = dir / "big/";
        data = LargePattern(kBigSize, 51);
    }
    void TearDown() override { disk.reset(); }

    TempDir dir;
    std::string cli, big, data;
    std::unique_ptr<TmpfsMount> disk;
};

TEST_F(Killed, ASplitLeavesTheSourceAndEveryFinishedPieceWhole) {
    const std::string source = big + "movie.avi";
    WriteFile(source, data);
    const std::string out = big + "out/";
    std::filesystem::create_directories(out);
    Child child({cli, "split", source, "-o", out, "-s", std::to_string(kPiece), "--delete-original",
                 "-q", "--force"});
    ASSERT_TRUE(WaitFor(child, PieceName(out + "movie.avi", 3)))
        << "the split ended before its third piece";
    const ProgramEnd end = child.Kill();
    ASSERT_EQ(end.signal, SIGKILL) << "the split ended on its own before it was killed";

    EXPECT_TRUE(SameBytes(ReadLarge(source), data));
    EXPECT_EQ(ReadLarge(out + "movie.TVL"),
              InfoBytes("movie.avi", std::to_string(kBigSize),
                        std::to_string((kBigSize + kPiece - 1) / kPiece)));
    std::int64_t last = 0;
    while (Exists(PieceName(out + "movie.avi", last + 1))) ++last;
    ASSERT_GE(last, 3);
    for (std::int64_t i = 1; i < last; ++i) {
        EXPECT_TRUE(SameBytes(ReadLarge(PieceName(out + "movie.avi", i)), Slice(data, kPiece, i)))
            << "piece " << i;
    }
    // Only the piece being written is short.
    const std::string partial = ReadLarge(PieceName(out + "movie.avi", last));
    EXPECT_TRUE(SameBytes(partial, Slice(data, kPiece, last).substr(0, partial.size())));
}

TEST_F(Killed, AMergeLeavesEveryPieceOrItsBytesInTheOutput) {
    const std::string set = big + "set/";
    std::filesystem::create_directories(set);
    const MergeSet s = MakeSet(set, "movie.avi", "movie", data, kPiece);
    std::filesystem::remove(set + "original.bin");
    const std::string out = big + "out/";
    std::filesystem::create_directories(out);
    Child child({cli, "merge", s.infoPath, "-o", out, "--delete-pieces", "-q", "--force"});
    // Killed once a few pieces have been merged and erased.
    ASSERT_TRUE(WaitFor(child, out + "movie.avi"));
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (Exists(PieceName(set + "movie.avi", 3)) && child.Running() &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(200us);
    }
    const ProgramEnd end = child.Kill();
    ASSERT_EQ(end.signal, SIGKILL) << "the merge ended on its own before it was killed";

    const std::string output = ReadLarge(out + "movie.avi");
    EXPECT_TRUE(SameBytes(output, data.substr(0, output.size())));
    int erased = 0;
    for (std::int64_t i = 1; i <= s.pieces; ++i) {
        const std::string piece = PieceName(set + "movie.avi", i);
        if (Exists(piece)) {
            EXPECT_TRUE(SameBytes(ReadLarge(piece), Slice(data, kPiece, i))) << "piece " << i;
        } else {
            ++erased;
            EXPECT_GE(static_cast<std::int64_t>(output.size()), kPiece * i)
                << "piece " << i << " erased before its bytes reached the output";
        }
    }
    EXPECT_GE(erased, 3);
    EXPECT_TRUE(Exists(s.infoPath));
}

// New settings files not yet renamed into place.
int CountDrafts(const std::string& folder) {
    int drafts = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (e.path().filename().string().rfind("Tornavel.ini.", 0) == 0) ++drafts;
    }
    return drafts;
}

TEST(KilledSettingsWriter, TheSettingsFileIsAlwaysTheOldOrTheNewOne) {
    const std::string cli = CliPath();
    const std::string writer = cli.substr(0, cli.rfind('/') + 1) + "tornavel_settings_writer";
    if (cli.empty() || !Exists(writer)) {
        GTEST_SKIP() << "tornavel_settings_writer not built beside tornavel-cli";
    }
    TempDir dir;
    const std::string path = dir / "config/tornavel/Tornavel.ini";
    const std::string first = SettingsWriterContent(0);
    const std::string second = SettingsWriterContent(1);
    // An old file to begin with, as after an earlier run.
    std::filesystem::create_directories(dir / "config/tornavel");
    WriteFile(path, first);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delay(0, 10000);
    std::string previous = first;
    int changes = 0;
    int draftsBefore = 0;
    for (int round = 0; round < 60; ++round) {
        Child child({writer, path});
        // From the moment the writer has begun its first new file (a draft
        // beside the old one), then a little while longer.
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (CountDrafts(dir / "config/tornavel") == draftsBefore && child.Running() &&
               std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(50us);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        const ProgramEnd end = child.Kill();
        ASSERT_EQ(end.signal, SIGKILL) << "the writer stopped on its own: " << end.exitCode;
        const std::string now = ReadLarge(path);
        ASSERT_TRUE(now == first || now == second)
            << "round " << round << ": a settings file of " << now.size() << " bytes";
        if (now != previous) ++changes;
        previous = now;
        draftsBefore = CountDrafts(dir / "config/tornavel");
    }
    // The kills fell while the file was being replaced, not only between
    // writes: each such kill leaves the new file's draft beside it.
    const int drafts = CountDrafts(dir / "config/tornavel");
    EXPECT_GT(drafts + changes, 10) << drafts << " drafts, " << changes << " changes";
}

}  // namespace
}  // namespace tornavel::testing

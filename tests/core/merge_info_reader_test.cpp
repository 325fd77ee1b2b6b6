// The information file's reading rules, and the Merge tab's display of what
// a file records.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "merge/info_reader.h"
#include "platform/errors.h"
#include "platform/linux/linux_platform.h"
#include "support/fault_file_system.h"
#include "support/form_fixture.h"
#include "support/merge_sets.h"
#include "support/temp_dir.h"

namespace tornavel::testing {
namespace {

using std::string_literals::operator""s;

// ---------------------------------------------------------------- the reader

enum class Outcome { Read, NotInfo, ReadBeyondEnd, Conversion, TooLong };

// One row of the reader table; each optional field is what the reader must have filled in when it
// stops, and an empty one means that field was never completed.
struct ReaderCase {
    const char* title;
    std::string bytes;
    Outcome outcome;
    std::optional<std::string> name;
    std::optional<std::int32_t> size;
    std::optional<std::int32_t> count;
    std::optional<std::string> version;
    std::string message;  // the error's text, when one is raised
};

// Test names say enough; the bytes would flood the listing.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.title; }

std::string Repeated(char c, std::size_t n) { return std::string(n, c); }

class InfoReaderTest : public ::testing::TestWithParam<ReaderCase> {
protected:
    // Each case gets a fresh directory, so x.TVL never holds an earlier case's bytes.
    TempDir dir;
    linux_platform::LinuxFileSystem files;
};

TEST_P(InfoReaderTest, ReadsTheFieldsThatComplete) {
    const ReaderCase& c = GetParam();
    const std::string path = dir / "x.TVL";
    WriteFile(path, c.bytes);
    const std::unique_ptr<BlockFile> file = files.OpenBlockFile(path);
    InfoFileFields fields;

    // The outcome starts at Read and is overwritten only on a mismatched magic or one of the three
    // caught errors; any other exception fails the test.
    Outcome outcome = Outcome::Read;
    std::string message;
    try {
        ReadInfoFields(*file, fields);
        // A magic mismatch returns normally with magicMatches false instead of raising.
        if (!fields.magicMatches) outcome = Outcome::NotInfo;
    } catch (const IoError& e) {
        // Only the read-beyond-end code is expected from the file layer; another IoError code
        // fails this check but is still recorded as ReadBeyondEnd.
        EXPECT_EQ(e.Code(), IoError::kReadBeyondEnd);
        outcome = Outcome::ReadBeyondEnd;
        message = e.what();
    } catch (const ConversionError& e) {
        outcome = Outcome::Conversion;
        message = e.what();
    } catch (const InfoFieldTooLongError& e) {
        outcome = Outcome::TooLong;
        message = e.what();
    }

    EXPECT_EQ(outcome, c.outcome);
    // The fields are checked after every outcome, failures included, because the reader sets each
    // field as it completes and leaves the later ones untouched.
    EXPECT_EQ(fields.name, c.name);
    EXPECT_EQ(fields.size, c.size);
    EXPECT_EQ(fields.pieceCount, c.count);
    EXPECT_EQ(fields.version, c.version);
    // An empty expected message skips the comparison, which the TooLong rows need because their
    // text holds the temporary path.
    if (!c.message.empty()) {
        EXPECT_EQ(message, c.message);
    }
}

// Builds the expected text for a field longer than 65536 bytes, naming the file by its full path.
std::string TooLongText(const std::string& path) {
    return "Information file " + path + " holds a field longer than 65536 bytes";
}

// The rows cover a present or absent version (shown as "1.2 or older"), magic mismatches that stop
// before any field, cuts at each point of the file, number text the conversion accepts or refuses,
// and the 65536-byte bound, where exactly 65536 bytes is taken and 70000 or 3 MiB is refused. In
// "\0003" the escape is the zero byte \000 followed by the digit 3. The value 2147483648 is one
// more than the largest int32, so it fails conversion.
INSTANTIATE_TEST_SUITE_P(
    Layouts, InfoReaderTest,
    ::testing::Values(
        ReaderCase{"worked_example", InfoBytes("movie.avi", "3000000", "3"), Outcome::Read,
                   "movie.avi", 3000000, 3, "1.35", ""},
        ReaderCase{"format_1_2", InfoBytes("movie.avi", "3000000", "3", std::nullopt),
                   Outcome::Read, "movie.avi", 3000000, 3, "1.2 or older", ""},
        ReaderCase{"magic_in_lower_case", "tvl" + InfoBytes("a", "1", "1").substr(3),
                   Outcome::NotInfo, std::nullopt, std::nullopt, std::nullopt, std::nullopt, ""},
        ReaderCase{"magic_with_a_zero_byte", "T\0L"s + "a\0001\0001\0"s, Outcome::NotInfo,
                   std::nullopt, std::nullopt, std::nullopt, std::nullopt, ""},
        ReaderCase{"two_bytes", "TV", Outcome::ReadBeyondEnd, std::nullopt, std::nullopt,
                   std::nullopt, std::nullopt, "Read beyond end of file"},
        ReaderCase{"empty_file", "", Outcome::ReadBeyondEnd, std::nullopt, std::nullopt,
                   std::nullopt, std::nullopt, "Read beyond end of file"},
        ReaderCase{"cut_inside_the_piece_count", "TVLmovie.avi\0003000000\0003"s,
                   Outcome::ReadBeyondEnd, "movie.avi", 3000000, std::nullopt, std::nullopt,
                   "Read beyond end of file"},
        ReaderCase{"cut_inside_the_name", "TVLmovie", Outcome::ReadBeyondEnd, std::nullopt,
                   std::nullopt, std::nullopt, std::nullopt, "Read beyond end of file"},
        ReaderCase{"size_12a", InfoBytes("movie.avi", "12a", "3"), Outcome::Conversion, "movie.avi",
                   std::nullopt, std::nullopt, std::nullopt, "'12a' is not a valid integer value"},
        ReaderCase{"empty_piece_count", InfoBytes("m", "5", ""), Outcome::Conversion, "m", 5,
                   std::nullopt, std::nullopt, "'' is not a valid integer value"},
        ReaderCase{"size_beyond_32_bits", InfoBytes("m", "2147483648", "1"), Outcome::Conversion,
                   "m", std::nullopt, std::nullopt, std::nullopt,
                   "'2147483648' is not a valid integer value"},
        ReaderCase{"bytes_behind_the_version", InfoBytes("m", "5", "1") + "garbage\0more"s,
                   Outcome::Read, "m", 5, 1, "1.35", ""},
        ReaderCase{"version_without_terminator", InfoBytes("m", "5", "1", std::nullopt) + "1.3",
                   Outcome::ReadBeyondEnd, "m", 5, 1, std::nullopt, "Read beyond end of file"},
        ReaderCase{"empty_name_and_negative_size", InfoBytes("", "-7", "0"), Outcome::Read, "", -7,
                   0, "1.35", ""},
        ReaderCase{"hex_and_blanks_as_the_number_rules_allow", InfoBytes("m", " $10", "0x2"),
                   Outcome::Read, "m", 16, 2, "1.35", ""},
        ReaderCase{"longest_field_taken", InfoBytes(Repeated('n', 65536), "1", "1"), Outcome::Read,
                   Repeated('n', 65536), 1, 1, "1.35", ""},
        ReaderCase{"endless_name", "TVL" + Repeated('n', 3 * 1024 * 1024), Outcome::TooLong,
                   std::nullopt, std::nullopt, std::nullopt, std::nullopt, ""},
        ReaderCase{"endless_version", InfoBytes("m", "1", "1", std::nullopt) + Repeated('9', 70000),
                   Outcome::TooLong, "m", 1, 1, std::nullopt, ""}),
    [](const ::testing::TestParamInfo<ReaderCase>& param) {
        // The case title becomes the test name, so each title must be unique and a valid
        // test-name.
        return std::string(param.param.title);
    });

TEST(InfoReaderMessage, NamesTheFileAndTheBound) {
    TempDir dir;
    linux_platform::LinuxFileSystem files;
    const std::string path = dir / "endless.TVL";
    // The name "a" ends at the zero byte, and the size field of 100000 digits then runs past the
    // bound without a terminator.
    WriteFile(path, "TVLa\0"s + Repeated('1', 100000));
    const std::unique_ptr<BlockFile> file = files.OpenBlockFile(path);
    InfoFileFields fields;
    try {
        ReadInfoFields(*file, fields);
        FAIL() << "no error";
    } catch (const InfoFieldTooLongError& e) {
        EXPECT_EQ(std::string(e.what()), TooLongText(path));
    }
    // The name completed before the error is kept even though the next field raised.
    EXPECT_EQ(fields.name, "a");
}

TEST(InfoReaderPosition, StopsBehindTheVersionField) {
    TempDir dir;
    linux_platform::LinuxFileSystem files;
    const std::string path = dir / "x.TVL";
    const std::string bytes = InfoBytes("m", "5", "1");
    // The bytes after the version must stay unread, so the position must equal the length of the
    // information bytes alone.
    WriteFile(path, bytes + "tail");
    const std::unique_ptr<BlockFile> file = files.OpenBlockFile(path);
    InfoFileFields fields;
    ReadInfoFields(*file, fields);
    EXPECT_EQ(file->GetFilePosition(), static_cast<std::int32_t>(bytes.size()));
}

// ---------------------------------------------------------------- the Merge tab

class MergeSourceTest : public FormTest {
protected:
    void SetUp() override { NewForm(); }

    // Writes the bytes under the test directory and returns the full path, which serves both as
    // the dialog's answer and as the expected edit text.
    std::string Info(const std::string& fileName, const std::string& bytes) {
        const std::string path = dir / fileName;
        WriteFile(path, bytes);
        return path;
    }
    // Queues the answer for the next file dialog, with std::nullopt standing for a cancel, and
    // then clicks the button that opens it; the answer has to be queued before the click.
    void Choose(const std::optional<std::string>& path) {
        os.ui.fileAnswers.push_back(path);
        form->UserClick(form->SpeedButton3);
    }
    void ExpectShown(const std::string& name, const std::string& size, const std::string& count,
                     const std::string& version) {
        EXPECT_EQ(form->EditOrgfName.Text(), name);
        EXPECT_EQ(form->EditOrgfSize.Text(), size);
        EXPECT_EQ(form->EditPieces.Text(), count);
        EXPECT_EQ(form->EditVersion.Text(), version);
    }
    // The merge state is checked apart from the edit boxes because the two differ after a failed
    // read.
    void ExpectState(const std::string& name, std::int32_t size, std::int32_t count) {
        EXPECT_EQ(form->MergeOrigName, name);
        EXPECT_EQ(form->MergeOrigSize, size);
        EXPECT_EQ(form->MergePieceCount, count);
    }
};

TEST_F(MergeSourceTest, ChoosingAFileShowsWhatItRecords) {
    const std::string path = Info("movie.TVL", InfoBytes("movie.avi", "3000000", "3"));
    Choose(path);
    ASSERT_EQ(os.ui.fileFilters.size(), 1u);
    EXPECT_EQ(os.ui.fileFilters[0], "Tornavel File (*.TVL)|*.TVL");
    EXPECT_EQ(form->FilnamnEdit2.Text(), path);
    ExpectState("movie.avi", 3000000, 3);
    ExpectShown("movie.avi", "3000000", "3", "1.35");
    EXPECT_TRUE(os.ui.boxes.empty());
}

TEST_F(MergeSourceTest, OldFormatShowsItsVersionText) {
    Choose(Info("old.TVL", InfoBytes("old.zip", "10", "2", std::nullopt)));
    ExpectShown("old.zip", "10", "2", "1.2 or older");
}

TEST_F(MergeSourceTest, NotAnInformationFileShowsErrorAndKeepsTheVersion) {
    Choose(Info("good.TVL", InfoBytes("a.bin", "5", "1")));
    Choose(Info("bad.TVL", "tvl" + InfoBytes("b.bin", "6", "2").substr(3)));
    // A file that is not an information file sets the state to ERROR, -1 and -1 and shows those
    // values, but keeps the previous version text 1.35 and brings no box.
    ExpectState("ERROR", -1, -1);
    ExpectShown("ERROR", "-1", "-1", "1.35");
    EXPECT_TRUE(os.ui.boxes.empty());
}

TEST_F(MergeSourceTest, CancellingTheDialogChangesNothing) {
    form->FilnamnEdit2.SetText("/typed/path.TVL");
    Choose(std::nullopt);
    EXPECT_EQ(form->FilnamnEdit2.Text(), "/typed/path.TVL");
    // A cancelled dialog leaves the typed path as it was and the state at its start values.
    ExpectState("", 0, 0);
    ExpectShown("", "", "", "");
}

TEST_F(MergeSourceTest, AFileThatVanishedIsReported) {
    const std::string path = dir / "gone.TVL";
    Choose(path);
    EXPECT_EQ(form->FilnamnEdit2.Text(), path);
    ASSERT_EQ(os.ui.boxes.size(), 1u);
    EXPECT_EQ(os.ui.boxes[0].text, "File " + path + " doesn't exist!");
    EXPECT_EQ(os.ui.boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(os.ui.boxes[0].buttons, BoxButtons::Ok);
    // A missing chosen file gives an error box with an OK button and leaves the state at its start
    // values.
    ExpectState("", 0, 0);
}

TEST_F(MergeSourceTest, TypingAPathReadsNothing) {
    Choose(Info("a.TVL", InfoBytes("a.bin", "5", "1")));
    const std::string other = Info("b.TVL", InfoBytes("b.bin", "6", "2"));
    // Typing only edits the path text; the state and the boxes keep describing a.TVL.
    form->UserType(form->FilnamnEdit2, other);
    ExpectState("a.bin", 5, 1);
    ExpectShown("a.bin", "5", "1", "1.35");
}

TEST_F(MergeSourceTest, AMissingPathGivesTheUnreadableValues) {
    form->ReadInfoFile(dir / "missing.TVL");
    ExpectState("ERROR", -1, -1);
    // Called directly on a missing path, ReadInfoFile sets the error values; the version box stays
    // empty because no earlier file was shown.
    ExpectShown("ERROR", "-1", "-1", "");
}

struct FailedReadCase {
    const char* title;
    std::string bytes;
    std::string report;  // "{path}" stands for the file's path
    std::string name;    // merge state after the failure
    std::int32_t size;
    std::int32_t count;
};

void PrintTo(const FailedReadCase& c, std::ostream* os) { *os << c.title; }

class MergeSourceFailedRead : public MergeSourceTest,
                              public ::testing::WithParamInterface<FailedReadCase> {};

// The fields completed before the failure are kept beside the previous
// file's; the boxes keep showing the previous file.
TEST_P(MergeSourceFailedRead, KeepsTheCompletedFieldsAndTheOldDisplay) {
    const FailedReadCase& c = GetParam();
    Choose(Info("first.TVL", InfoBytes("first.bin", "111", "7")));
    const std::string path = Info("broken.TVL", c.bytes);
    Choose(path);
    EXPECT_EQ(form->FilnamnEdit2.Text(), path);
    ASSERT_EQ(os.ui.boxes.size(), 1u);
    // Puts the real temporary path into the expected report in place of the six-character {path}
    // marker.
    std::string report = c.report;
    if (const std::size_t at = report.find("{path}"); at != std::string::npos) {
        report.replace(at, 6, path);
    }
    EXPECT_EQ(os.ui.boxes[0].text, report);
    EXPECT_EQ(os.ui.boxes[0].kind, BoxKind::Error);
    // The state mixes the fields the broken file completed with first.TVL's values for the rest.
    ExpectState(c.name, c.size, c.count);
    ExpectShown("first.bin", "111", "7", "1.35");
}

// Each report is the error text with a period added. cut_inside_the_piece_count takes the broken
// file's name and size, size_12a takes only its name, and two_bytes and endless_name complete no
// field, so those two keep first.bin, 111 and 7.
INSTANTIATE_TEST_SUITE_P(
    Failures, MergeSourceFailedRead,
    ::testing::Values(
        FailedReadCase{"cut_inside_the_piece_count", "TVLmovie.avi\0003000000\00012"s,
                       "Read beyond end of file.", "movie.avi", 3000000, 7},
        FailedReadCase{"size_12a", InfoBytes("movie.avi", "12a", "3"),
                       "'12a' is not a valid integer value.", "movie.avi", 111, 7},
        FailedReadCase{"two_bytes", "TV", "Read beyond end of file.", "first.bin", 111, 7},
        FailedReadCase{"endless_name", "TVL" + Repeated('x', 200000),
                       "Information file {path} holds a field longer than 65536 bytes.",
                       "first.bin", 111, 7}),
    [](const ::testing::TestParamInfo<FailedReadCase>& param) {
        return std::string(param.param.title);
    });

TEST_F(MergeSourceTest, StartUpReadsTheRememberedFile) {
    WriteSettings("[Merge]\nLastFile=" + Info("movie.TVL", InfoBytes("movie.avi", "3000000", "3")) +
                  "\n");
    // Create reads the path stored as LastFile under [Merge] and shows what that file records,
    // without any box.
    form->Create();
    ExpectShown("movie.avi", "3000000", "3", "1.35");
    EXPECT_TRUE(os.ui.boxes.empty());
}

TEST_F(MergeSourceTest, StartUpLeavesTheBoxesEmptyWithoutAFile) {
    WriteSettings("[Merge]\nLastFile=" + (dir / "missing.TVL") + "\n");
    form->Create();
    // The remembered path is put into the edit box even though its file is missing, but nothing is
    // read and no box comes up.
    EXPECT_EQ(form->FilnamnEdit2.Text(), dir / "missing.TVL");
    ExpectShown("", "", "", "");
    ExpectState("", 0, 0);
}

// A failed read releases the information file.
TEST(MergeSourceRelease, AFailedReadClosesTheFile) {
    TempDir dir;
    headless::HeadlessPlatform os;
    // FaultFileSystem counts the files left open; every other platform part comes unchanged from
    // the headless platform.
    FaultFileSystem files(os.files);
    Platform platform{os.platform.paths,    files,
                      os.platform.ui,       os.platform.shell,
                      os.platform.registry, os.platform.settings,
                      os.platform.process};
    TForm1 form(platform);
    // Five files in turn: a cut inside the size, a size that is no number, an endless name, a
    // wrong magic and a good file; after each read, failed or not, no file may be left open.
    for (const std::string& bytes :
         {"TVLa\0001"s, InfoBytes("a", "x", "1"), "TVL" + Repeated('a', 100000), "tvl"s,
          InfoBytes("a", "1", "1")}) {
        WriteFile(dir / "x.TVL", bytes);
        form.Dispatch([&] { form.ReadInfoFile(dir / "x.TVL"); });
        EXPECT_EQ(files.openFiles, 0);
    }
    // Only the three failed reads show a box; the wrong magic and the good file show none.
    EXPECT_EQ(os.ui.boxes.size(), 3u);
}

}  // namespace
}  // namespace tornavel::testing

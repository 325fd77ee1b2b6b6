// The Split tab's piece size and piece count: accepting a file, the size
// box, the count box and Autodetect.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/errors.h"
#include "platform/text.h"
#include "split/piece_output.h"
#include "split/size_count.h"
#include "split_fixture.h"

namespace tornavel::testing {
namespace {

// For positive piece sizes the count is the quotient rounded up (3000/999 is about 3.003, giving
// 4), and an empty source still counts as one piece (0/5 gives 1). For negative sizes the quotient
// is truncated toward zero and one is added: 10/-1 gives -10+1 = -9, and 5/-2 gives -2+1 = -1. The
// 64-bit result holds 2147483647/1 exactly.
TEST(PieceCountFor, RoundsUpForPositiveSizesAndTruncatesPlusOneForNegative) {
    const struct {
        std::int32_t s, p;
        std::int64_t count;
    } cases[] = {
        {3000, 1000, 3},
        {3000, 1500, 2},
        {3000, 999, 4},
        {3000, 2999, 2},
        {3000, 3000, 1},
        {0, 5, 1},
        {7, 2, 4},
        {3000000, 1457664, 3},
        {3000000, 1457500, 3},
        {10, -1, -9},
        {0, -1, 1},
        {5, -2, -1},
        {2147483647, 1, 2147483647},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PieceCountFor(c.s, c.p), c.count) << c.s << " / " << c.p;
    }
}

// The message follows the floating-point case: a nonzero size over zero is a division by zero,
// while zero over zero is an invalid operation.
TEST(PieceCountFor, ZeroPieceSizeFailsAsTheFloatingPointDivision) {
    try {
        PieceCountFor(10, 0);
        FAIL() << "no error";
    } catch (const FloatError& e) {
        EXPECT_STREQ(e.what(), "Floating point division by zero");
    }
    try {
        PieceCountFor(0, 0);
        FAIL() << "no error";
    } catch (const FloatError& e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
}

// Letters map to 1 through 26 in either case, and other characters follow the same offset taken
// modulo 256: '@' (64) gives 0, '\\' (92) gives 28, '1' (49) gives 49-64 = -15, which wraps to
// 241, and '/' (47) gives 239.
TEST(DriveNumber, LettersInEitherCaseAndOtherCharacters) {
    const struct {
        char letter;
        int number;
    } cases[] = {{'A', 1},  {'a', 1}, {'B', 2},   {'b', 2},   {'C', 3},  {'Z', 26},
                 {'z', 26}, {'@', 0}, {'\\', 28}, {'1', 241}, {'/', 239}};
    for (const auto& c : cases) EXPECT_EQ(DriveNumber(c.letter), c.number) << c.letter;
}

class SizeCount : public SplitTest {};

// The browse button offers a single any-file filter. Accepting the scripted answer fills the name
// box and the size label, and resets the piece to the whole file: count 1, size 3000, with no
// message shown.
TEST_F(SizeCount, AcceptingAFileStartsWithOnePieceHoldingIt) {
    Start();
    const std::string path = MakeSource(3000);
    os.ui.fileAnswers.push_back(path);
    form->UserClick(form->SpeedButton1);

    ASSERT_EQ(os.ui.fileFilters.size(), 1u);
    EXPECT_EQ(os.ui.fileFilters[0], "Any file format (*.*)|*.*");
    EXPECT_EQ(form->FilnamnEdit.Text(), path);
    EXPECT_EQ(form->SplitSourceSize, 3000);
    EXPECT_EQ(form->Label3.Caption(), "Filesize: 3000 bytes");
    EXPECT_EQ(form->SpinEdit1.Text(), "1");
    EXPECT_EQ(form->PieceSize, 3000);
    EXPECT_EQ(form->StorlekComboBox.Text(), "3000");
    EXPECT_TRUE(Boxes().empty());
}

// The count box already reads 1 before the second file is accepted, yet the piece size still
// follows the new 500-byte file. Accepting therefore does not wait for a change in the count box
// before it sets the size.
TEST_F(SizeCount, AcceptingAgainWithTheCountAlreadyOneStillSetsThePieceSize) {
    Start();
    Accept(MakeSource(3000));
    TypeSize("1000");
    form->UserType(form->SpinEdit1, "1");  // count 1, piece size 3000
    const std::string other = MakeSource(500, "other.bin");
    Accept(other);
    EXPECT_EQ(form->SplitSourceSize, 500);
    EXPECT_EQ(form->PieceSize, 500);
    EXPECT_EQ(form->StorlekComboBox.Text(), "500");
}

// With no scripted answer the dialog counts as cancelled and nothing changes. A missing path still
// lands in the name box, and a directory is refused with the same message. An empty name confirmed
// with Enter gives the message with two spaces. All three errors come in order, the size stays 0
// and the label keeps no number.
TEST_F(SizeCount, CancelledDialogAndMissingFiles) {
    Start();
    form->UserClick(form->SpeedButton1);  // no answer scripted: cancelled
    EXPECT_EQ(form->FilnamnEdit.Text(), "");
    EXPECT_TRUE(Boxes().empty());

    const std::string missing = dir / "nothing.bin";
    os.ui.fileAnswers.push_back(missing);
    form->UserClick(form->SpeedButton1);
    EXPECT_EQ(form->FilnamnEdit.Text(), missing);

    Accept(dir.Path());  // a directory is no file
    form->UserType(form->FilnamnEdit, "");
    form->UserKeyPress(form->FilnamnEdit, kKeyEnter);
    const std::vector<std::string> expected = {"File " + missing + " doesn't exist!",
                                               "File " + dir.Path() + " doesn't exist!",
                                               "File  doesn't exist!"};
    EXPECT_EQ(Boxes(), expected);
    EXPECT_EQ(os.ui.boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(form->SplitSourceSize, 0);
    EXPECT_EQ(form->Label3.Caption(), "Filesize:");
}

// Only Enter applies a typed file name; here the file exists, but the size stays 0 and no message
// appears.
TEST_F(SizeCount, OtherKeysInTheFileNameDoNothing) {
    Start();
    form->UserType(form->FilnamnEdit, MakeSource(3000));
    form->UserKeyPress(form->FilnamnEdit, 'x');
    EXPECT_EQ(form->SplitSourceSize, 0);
    EXPECT_TRUE(Boxes().empty());
}

// The file is accepted again before each row so that no earlier size carries over. Sizes above the
// file are cut to 3000 with count 1. Zero and text without digits both give size 0 and count 0
// without any message.
TEST_F(SizeCount, SizesForAThreeThousandByteFile) {
    Start();
    const std::string path = MakeSource(3000);
    const struct {
        const char* typed;
        std::int32_t pieceSize;
        const char* count;
    } cases[] = {{"1000", 1000, "3"}, {"1500", 1500, "2"}, {"999", 999, "4"}, {"2999", 2999, "2"},
                 {"3000", 3000, "1"}, {"5000", 3000, "1"}, {"0", 0, "0"},     {"abc", 0, "0"}};
    for (const auto& c : cases) {
        Accept(path);
        TypeSize(c.typed);
        EXPECT_EQ(form->PieceSize, c.pieceSize) << c.typed;
        EXPECT_EQ(form->SpinEdit1.Text(), c.count) << c.typed;
        EXPECT_EQ(form->StorlekComboBox.Text(), IntToText(c.pieceSize)) << c.typed;
    }
    EXPECT_TRUE(Boxes().empty());
}

// Each preset fixes the count by rounding up: 3000000/362400 is about 8.3, giving 9, and
// 3000000/2915200 gives 2.
TEST_F(SizeCount, PresetsAndTypedFormsOfTheSameSize) {
    Start();
    Accept(MakeSource(3000000));
    const struct {
        int item;
        std::int32_t pieceSize;
        const char* count;
    } presets[] = {{0, 362400, "9"},  {1, 730000, "5"},  {2, 1213800, "3"},
                   {3, 1400000, "3"}, {4, 1457500, "3"}, {5, 2915200, "2"}};
    for (const auto& p : presets) {
        form->UserPickItem(form->StorlekComboBox, p.item);
        EXPECT_EQ(form->PieceSize, p.pieceSize) << p.item;
        EXPECT_EQ(form->SpinEdit1.Text(), p.count) << p.item;
        EXPECT_EQ(form->StorlekComboBox.Text(), IntToText(p.pieceSize)) << p.item;
    }
    // The fifth preset really holds no-break spaces.
    EXPECT_NE(form->StorlekComboBox.Items()[4].find(kNoBreakSpace), std::string::npos);

    // Dots, the minus sign, words and spaces are all dropped, leaving 1457500, which is written
    // back as plain digits. Typing 7 first makes each form start from a different size.
    for (const char* typed : {"1.457.500", "-1457500", "1457500 bytes", "1 457 500"}) {
        TypeSize("7");
        TypeSize(typed);
        EXPECT_EQ(form->PieceSize, 1457500) << typed;
        EXPECT_EQ(form->StorlekComboBox.Text(), "1457500") << typed;
        EXPECT_EQ(form->SpinEdit1.Text(), "3") << typed;
    }
}

// Appending 5 to 0 gives 5, not 05, and 3000/5 gives a count of 600.
TEST_F(SizeCount, TypingDigitByDigit) {
    Start();
    Accept(MakeSource(3000));
    // A leading zero goes as soon as a digit follows it.
    TypeSize("0");
    EXPECT_EQ(form->StorlekComboBox.Text(), "0");
    TypeSize(form->StorlekComboBox.Text() + "5");
    EXPECT_EQ(form->StorlekComboBox.Text(), "5");
    EXPECT_EQ(form->SpinEdit1.Text(), "600");

    // Below the file size the text stays as typed; reaching it, it becomes the size.
    TypeSize("2");
    // Each step appends the last character of the expected text, so the box goes from 2 to 25, 250
    // and 2500; after 2500 a typed 0 makes 25000, which is above the file and becomes 3000.
    for (const char* expected : {"25", "250", "2500"}) {
        TypeSize(form->StorlekComboBox.Text() + expected[std::strlen(expected) - 1]);
        EXPECT_EQ(form->StorlekComboBox.Text(), expected);
    }
    TypeSize(form->StorlekComboBox.Text() + "0");
    EXPECT_EQ(form->StorlekComboBox.Text(), "3000");
    EXPECT_EQ(form->SpinEdit1.Text(), "1");
}

// With no file the source size is 0, so any typed size is cut to 0 while the count stays 1. An
// empty file behaves the same way, even for a preset.
TEST_F(SizeCount, SizesBeforeAnyFileAndForAnEmptyFile) {
    Start();
    TypeSize("1457500");
    EXPECT_EQ(form->PieceSize, 0);
    EXPECT_EQ(form->SpinEdit1.Text(), "1");
    EXPECT_EQ(form->StorlekComboBox.Text(), "0");

    Accept(MakeSource(0, "empty.bin"));
    EXPECT_EQ(form->SplitSourceSize, 0);
    EXPECT_EQ(form->PieceSize, 0);
    EXPECT_EQ(form->SpinEdit1.Text(), "1");
    EXPECT_EQ(form->StorlekComboBox.Text(), "0");
    EXPECT_EQ(form->Label3.Caption(), "Filesize: 0 bytes");
    form->UserPickItem(form->StorlekComboBox, 2);
    EXPECT_EQ(form->StorlekComboBox.Text(), "0");
    EXPECT_EQ(form->SpinEdit1.Text(), "1");
}

// The digits make 9999999999, which is above the 32-bit maximum of 2147483647, so the conversion
// error is shown with a period added. The earlier size 1000 and count 3 stay, and the box keeps
// the text as typed.
TEST_F(SizeCount, TooLargeASizeTextLeavesEverything) {
    Start();
    Accept(MakeSource(3000));
    TypeSize("1000");
    TypeSize("9 999 999 999");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"'9999999999' is not a valid integer value."});
    EXPECT_EQ(form->PieceSize, 1000);
    EXPECT_EQ(form->SpinEdit1.Text(), "3");
    EXPECT_EQ(form->StorlekComboBox.Text(), "9 999 999 999");
}

// The count decides the size by rounding up: 3 gives 10/3 rounded up, which is 4, and 7 gives 2.
// Counts at or above the file size give 1, and so do 0, empty and -2. After x the size is still 2.
// The count box always keeps its typed text.
TEST_F(SizeCount, CountsForATenByteFile) {
    Start();
    Accept(MakeSource(10));
    const struct {
        const char* typed;
        std::int32_t pieceSize;
    } cases[] = {{"3", 4}, {"10", 1}, {"20", 1}, {"0", 1}, {"", 1}, {"-2", 1}, {"7", 2}, {"x", 2}};
    for (const auto& c : cases) {
        form->UserType(form->SpinEdit1, c.typed);
        EXPECT_EQ(form->PieceSize, c.pieceSize) << c.typed;
        EXPECT_EQ(form->SpinEdit1.Text(), c.typed);
        EXPECT_EQ(form->StorlekComboBox.Text(), IntToText(c.pieceSize)) << c.typed;
    }
}

// While typing, 5000 is applied as it stands (3000000/5000 = 600). Leaving the box clamps it to
// 999, and 3000000/999 is about 3003.003, giving 3004. Steps stay within the limit, and going down
// 997 reaches 2, giving 1500000.
TEST_F(SizeCount, ACountAboveTheMaximumCountsUntilTheFocusLeaves) {
    Start();
    Accept(MakeSource(3000000));
    form->UserType(form->SpinEdit1, "5000");
    EXPECT_EQ(form->SpinEdit1.Text(), "5000");
    EXPECT_EQ(form->PieceSize, 600);
    form->UserLeave(form->SpinEdit1);
    EXPECT_EQ(form->SpinEdit1.Text(), "999");
    EXPECT_EQ(form->PieceSize, 3004);
    EXPECT_EQ(form->StorlekComboBox.Text(), "3004");

    form->UserStep(form->SpinEdit1, +1);  // limited to 999: no change
    EXPECT_EQ(form->SpinEdit1.Text(), "999");
    form->UserStep(form->SpinEdit1, -997);
    EXPECT_EQ(form->SpinEdit1.Text(), "2");
    EXPECT_EQ(form->PieceSize, 1500000);
}

// 3000000/1000 would be 3000 pieces; the count box shows the 999 limit while the size stays 1000
// as typed.
TEST_F(SizeCount, APieceSizeWithMoreThanTheMaximumCount) {
    Start();
    Accept(MakeSource(3000000));
    TypeSize("1000");
    EXPECT_EQ(form->SpinEdit1.Text(), "999");
    EXPECT_EQ(form->PieceSize, 1000);
    EXPECT_EQ(form->StorlekComboBox.Text(), "1000");
}

// Enter and letters beep, while digits, the minus sign and backspace pass silently. Key presses
// alone leave both the count and the size as they were.
TEST_F(SizeCount, TheCountBoxBeepsAtKeysItDoesNotTake) {
    Start();
    Accept(MakeSource(10));
    form->UserKeyPress(form->SpinEdit1, kKeyEnter);
    form->UserKeyPress(form->SpinEdit1, 'x');
    EXPECT_EQ(os.ui.beepCount, 2);
    form->UserKeyPress(form->SpinEdit1, '5');
    form->UserKeyPress(form->SpinEdit1, '-');
    form->UserKeyPress(form->SpinEdit1, '\b');
    EXPECT_EQ(os.ui.beepCount, 2);
    EXPECT_EQ(form->SpinEdit1.Text(), "1");
    EXPECT_EQ(form->PieceSize, 10);
}

// SetText from code fires no handler, and a letter key does not apply the text either; only Enter
// applies it, turning 1000 into count 3.
TEST_F(SizeCount, EnterInTheSizeBoxAppliesItsText) {
    Start();
    Accept(MakeSource(3000));
    form->StorlekComboBox.SetText("1000");  // from code: nothing runs
    EXPECT_EQ(form->PieceSize, 3000);
    form->UserKeyPress(form->StorlekComboBox, 'a');
    EXPECT_EQ(form->PieceSize, 3000);
    form->UserKeyPress(form->StorlekComboBox, kKeyEnter);
    EXPECT_EQ(form->PieceSize, 1000);
    EXPECT_EQ(form->SpinEdit1.Text(), "3");
}

// 1 << 31 is 2147483648 bytes, one past the 32-bit maximum, so the file is refused and everything
// from the earlier file stays. resize_file makes the file sparse, so no real space is written.
TEST_F(SizeCount, FilesOfTwoGigabytesOrMoreAreRefusedAndTheEarlierOneStays) {
    Start();
    Accept(MakeSource(3000));
    TypeSize("1000");
    const std::string huge = dir / "huge.bin";
    WriteFile(huge, "");
    std::filesystem::resize_file(huge, std::uint64_t{1} << 31);  // sparse
    Accept(huge);
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "File " + huge + " is too large! Files of 2 GB or more can't be split"});
    EXPECT_EQ(os.ui.boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(form->SplitSourceSize, 3000);
    EXPECT_EQ(form->PieceSize, 1000);
    EXPECT_EQ(form->SpinEdit1.Text(), "3");
    EXPECT_EQ(form->Label3.Caption(), "Filesize: 3000 bytes");

    // One byte less still fits.
    std::filesystem::resize_file(huge, (std::uint64_t{1} << 31) - 1);
    Accept(huge);
    EXPECT_EQ(form->SplitSourceSize, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(form->Label3.Caption(), "Filesize: 2147483647 bytes");
}

// A read-only file is refused as an access error. If this process can still append to it, the test
// cannot show the refusal and is skipped.
TEST_F(SizeCount, AFileThatCannotBeOpenedForWritingIsAnAccessError) {
    Start();
    Accept(MakeSource(3000));
    const std::string locked = MakeSource(10, "locked.bin");
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    if (std::ofstream(locked, std::ios::app)) {
        GTEST_SKIP() << "running with rights that ignore file permissions";
    }
    Accept(locked);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"File access denied."});
    EXPECT_EQ(form->SplitSourceSize, 3000);
}

// MountFloppy makes the form's floppy path a registered mount point whose free space reads as the
// given value for any path asked. Pick chooses list item 6, the Autodetect entry.
class Autodetect : public SplitTest {
protected:
    void MountFloppy(std::int64_t free) {
        form->FloppyMountA = dir / "floppy0";
        std::filesystem::create_directories(form->FloppyMountA);
        faults.mountPoints.push_back(form->FloppyMountA);
        faults.freeSpace = [free](const std::string&) { return free; };
    }
    void Pick() { form->UserPickItem(form->StorlekComboBox, 6); }
};

// The first pick sees 3000000/1457664, about 2.06, round up to 3 pieces; the count changes from 1
// to 3, which sets the size to 3000000/3 = 1000000. With the count already at 3, a second pick
// takes the free space itself as the size, shown with "bytes".
TEST_F(Autodetect, TheCountChangesOrTheFreeSpaceStays) {
    Start();
    MountFloppy(1457664);
    Accept(MakeSource(3000000));
    Pick();
    EXPECT_EQ(form->SpinEdit1.Text(), "3");
    EXPECT_EQ(form->PieceSize, 1000000);
    EXPECT_EQ(form->StorlekComboBox.Text(), "1000000");
    EXPECT_EQ(faults.freeSpaceAsked, std::vector<std::string>{form->FloppyMountA});

    Pick();  // the count shows 3 already
    EXPECT_EQ(form->PieceSize, 1457664);
    EXPECT_EQ(form->StorlekComboBox.Text(), "1457664 bytes");
}

// Each letter typed is reduced to its digits, which gives "0", so free space is never asked while
// typing. With Enter only the exact spelling of Autodetect starts it.
TEST_F(Autodetect, OnlyPickingOrEnterReachesIt) {
    Start();
    MountFloppy(1457664);
    Accept(MakeSource(3000000));
    // The user clears the box, then types letter after letter.
    TypeSize("");
    for (char c : std::string("Autodetect")) {
        TypeSize(form->StorlekComboBox.Text() + c);
        EXPECT_EQ(form->StorlekComboBox.Text(), "0");
    }
    EXPECT_TRUE(faults.freeSpaceAsked.empty());
    EXPECT_EQ(form->PieceSize, 0);

    form->StorlekComboBox.SetText("autodetect");  // letter case counts
    form->UserKeyPress(form->StorlekComboBox, kKeyEnter);
    EXPECT_TRUE(faults.freeSpaceAsked.empty());
    form->StorlekComboBox.SetText("Autodetect");
    form->UserKeyPress(form->StorlekComboBox, kKeyEnter);
    EXPECT_EQ(faults.freeSpaceAsked.size(), 1u);
    EXPECT_EQ(form->PieceSize, 1000000);
}

// Without a registered mount point free space is never asked; the size reads -1 and the count box
// shows 0.
TEST_F(Autodetect, NothingMountedReadsAsMinusOne) {
    Start();
    form->FloppyMountA = dir / "no-floppy";
    Accept(MakeSource(3000000));
    Pick();
    EXPECT_EQ(form->PieceSize, -1);
    EXPECT_EQ(form->SpinEdit1.Text(), "0");
    EXPECT_EQ(form->StorlekComboBox.Text(), "-1");
    EXPECT_TRUE(faults.freeSpaceAsked.empty());
}

// No free space makes the division fail; the error shows with a period added, the size becomes 0
// and the count stays 1.
TEST_F(Autodetect, NoFreeSpaceIsTheDivisionError) {
    Start();
    MountFloppy(0);
    Accept(MakeSource(3000));
    Pick();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Floating point division by zero."});
    EXPECT_EQ(os.ui.boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(form->PieceSize, 0);
    EXPECT_EQ(form->StorlekComboBox.Text(), "0 bytes");
    EXPECT_EQ(form->SpinEdit1.Text(), "1");
}

// 3 GiB of free space is above the 32-bit range, so the size is clamped to 2147483647.
TEST_F(Autodetect, TwoGigabytesFreeOrMoreIsTheLargestPieceSize) {
    Start();
    MountFloppy(std::int64_t{3} << 30);
    Accept(MakeSource(3000));
    Pick();
    EXPECT_EQ(form->PieceSize, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(form->StorlekComboBox.Text(), "2147483647 bytes");
    EXPECT_EQ(form->SpinEdit1.Text(), "1");
}

// Exact fit: 3000/3000 needs 1 piece, so the count drops from 2 to 1 and the size is 3000. Then
// 3000000/1000 needs 3000 pieces, which is clamped to 999, giving a size of 3000000/999 rounded
// up, which is 3004.
TEST_F(Autodetect, ExactFitAndMoreThanTheMaximumCount) {
    Start();
    MountFloppy(3000);
    Accept(MakeSource(3000));
    form->UserType(form->SpinEdit1, "2");
    Pick();
    EXPECT_EQ(form->SpinEdit1.Text(), "1");
    EXPECT_EQ(form->PieceSize, 3000);

    MountFloppy(1000);
    Accept(MakeSource(3000000, "big.bin"));
    Pick();
    EXPECT_EQ(form->SpinEdit1.Text(), "999");
    EXPECT_EQ(form->PieceSize, 3004);
}

// With no source the size stays 0 and the box shows it without "bytes".
TEST_F(Autodetect, BeforeAnyFile) {
    Start();
    MountFloppy(1457664);
    Pick();
    EXPECT_EQ(form->SpinEdit1.Text(), "1");
    EXPECT_EQ(form->PieceSize, 0);
    EXPECT_EQ(form->StorlekComboBox.Text(), "0");
}

}  // namespace
}  // namespace tornavel::testing

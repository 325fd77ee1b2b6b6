// The file to split and the two linked controls that say how it is cut:
// StorlekComboBox (bytes per piece) and SpinEdit1 (number of pieces).
#include "split/size_count.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "app/form.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace tornavel {

namespace {

constexpr const char* kAutodetectItem = "Autodetect";
constexpr const char* kAnyFileFilter = "Any file format (*.*)|*.*";
// Sizes, positions and counts are signed 32-bit; larger files cannot be
// described by the information file.
constexpr std::int64_t kLargestSplittable = std::numeric_limits<std::int32_t>::max();

// Holds SpinEdit1's Tag at 1 while the size box sets the count, so that the
// count's change handler keeps the piece size the box has just chosen.
class CountGuard {
public:
    explicit CountGuard(SpinEdit& spin) : spin_(spin) { spin_.Tag = 1; }
    ~CountGuard() { spin_.Tag = 0; }
    CountGuard(const CountGuard&) = delete;
    CountGuard& operator=(const CountGuard&) = delete;

private:
    SpinEdit& spin_;
};

void ShowMissingFile(TForm1& form, const std::string& path) {
    form.ShowMessageBox("File " + path + " doesn't exist!", BoxKind::Error, BoxButtons::Ok);
}

}  // namespace

std::int64_t PieceCountFor(std::int32_t s, std::int32_t p) {
    if (p == 0) throw s == 0 ? FloatError::InvalidOperation() : FloatError::DivisionByZero();
    const double quotient = static_cast<double>(s) / static_cast<double>(p);
    const double whole = std::trunc(quotient);
    auto count = static_cast<std::int64_t>(whole);
    if (p < 0) return count + 1;
    if (s == 0) return 1;
    if (quotient > whole) ++count;
    return count;
}

std::int32_t PieceSizeFor(std::int32_t s, std::int32_t n) {
    const double quotient = static_cast<double>(s) / static_cast<double>(n);
    const double whole = std::trunc(quotient);
    auto size = static_cast<std::int64_t>(whole);
    if (quotient > whole) ++size;
    return static_cast<std::int32_t>(size);
}

std::int32_t TForm1::ProbeFileSize(const std::string& path) {
    std::unique_ptr<BlockFile> file = Os().files.OpenBlockFile(path);
    const std::int32_t length = file->GetFileLength();
    file->Close();
    return length;
}

void TForm1::AcceptFileToSplit(const std::string& path) {
    // The 32-bit length of a larger file would be wrong; refuse it before
    // anything changes, so the earlier file stays the one to split.
    if (Os().files.FileSize64(path) > kLargestSplittable) {
        ShowMessageBox("File " + path + " is too large! Files of 2 GB or more can't be split",
                       BoxKind::Error, BoxButtons::Ok);
        return;
    }
    SplitSourceSize = ProbeFileSize(path);
    Label3.SetCaption("Filesize: " + IntToText(SplitSourceSize) + " bytes");
    SpinEdit1.SetValue(1);
    // The value may have been 1 already, in which case nothing ran yet.
    SpinEdit1Change();
}

void TForm1::SpeedButton1Click() {
    const std::optional<std::string> chosen = Os().ui.ChooseFileToOpen(kAnyFileFilter);
    if (!chosen) return;
    FilnamnEdit.SetText(*chosen);
    if (Os().files.FileIsPresent(*chosen)) {
        AcceptFileToSplit(*chosen);
    } else {
        ShowMissingFile(*this, *chosen);
    }
}

void TForm1::FilnamnEditKeyPress(char& key) {
    if (key != kKeyEnter) return;
    const std::string path = FilnamnEdit.Text();
    if (Os().files.FileIsPresent(path)) {
        AcceptFileToSplit(path);
    } else {
        ShowMissingFile(*this, path);
    }
}

void TForm1::StorlekComboBoxClick() {
    if (StorlekComboBox.Text() == kAutodetectItem) {
        Autodetect();
        return;
    }
    PieceSize = TextToInt(DigitsOnly(StorlekComboBox.Text()));
    if (PieceSize < SplitSourceSize) {
        std::int64_t count = 0;
        try {
            count = PieceCountFor(SplitSourceSize, PieceSize);
        } catch (const FloatError&) {
            // A piece size of 0: no count, and the run will refuse to start.
            count = 0;
        }
        const CountGuard guard(SpinEdit1);
        SpinEdit1.SetValue(count);
    } else {
        PieceSize = SplitSourceSize;
        const CountGuard guard(SpinEdit1);
        SpinEdit1.SetValue(1);
    }
    StorlekComboBox.SetText(IntToText(PieceSize));
}

void TForm1::StorlekComboBoxKeyPress(char& key) {
    if (key == kKeyEnter) StorlekComboBoxClick();
}

void TForm1::SpinEdit1Change() {
    const std::int32_t n = SpinEdit1.Value();
    if (n > 0 && SpinEdit1.Tag == 0) PieceSize = PieceSizeFor(SplitSourceSize, n);
    StorlekComboBox.SetText(IntToText(PieceSize));
}

// The spin edit itself drops every character it does not take (Enter
// included) with a beep before this handler could see it.
void TForm1::SpinEdit1KeyPress(char& /*key*/) {}

void TForm1::Autodetect() {
    // Drive A: is a mount point; with nothing mounted there the free space
    // cannot be read, as with an empty drive.
    std::int64_t free = -1;
    if (Os().files.IsMountPoint(FloppyMountA)) free = Os().files.FreeSpace(FloppyMountA);
    // A piece size is 32-bit: a larger free space is stored as the largest
    // size that still fits in it.
    if (free > kLargestSplittable) free = kLargestSplittable;
    PieceSize = static_cast<std::int32_t>(free);
    StorlekComboBox.SetText(IntToText(PieceSize) + " bytes");
    SpinEdit1.SetValue(PieceCountFor(SplitSourceSize, PieceSize));
}

}  // namespace tornavel

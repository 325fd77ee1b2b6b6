// Creating each piece of a split run (free space, overwrite question) and
// emptying a floppy disk before it receives its piece.
#include "split/piece_output.h"

#include <memory>
#include <string>

#include "app/form.h"
#include "platform/text.h"
#include "split/split_run.h"
#include "split/split_set_names.h"

namespace tornavel {

namespace {

// Sets a button's caption back when the work that changed it ends, also
// when it ends with an error.
class CaptionRestorer {
public:
    CaptionRestorer(Button& button, std::string caption)
        : button_(button), caption_(std::move(caption)) {}
    ~CaptionRestorer() { button_.SetCaption(caption_); }
    CaptionRestorer(const CaptionRestorer&) = delete;
    CaptionRestorer& operator=(const CaptionRestorer&) = delete;

private:
    Button& button_;
    std::string caption_;
};

}  // namespace

std::uint8_t DriveNumber(char letter) {
    const char upper = ToUpperAscii(std::string_view(&letter, 1)).front();
    return static_cast<std::uint8_t>(static_cast<unsigned char>(upper) - 64u);
}

bool LiesOnMount(FileSystem& files, const std::string& dir, const std::string& mount) {
    if (mount.empty() || !files.IsMountPoint(mount)) return false;
    return files.MountPointOf(dir) == files.MountPointOf(mount);
}

int TForm1::OpenPieceFile(std::int32_t n) {
    const std::string dir = DestinationEdit1.Text();
    if (dir.empty()) {
        // A piece name without a directory would land wherever the program
        // happens to run.
        if (!CBSuppress.Checked()) {
            ShowMessageBox(kNoOutputDirectoryText, BoxKind::Error, BoxButtons::Ok);
        }
        return 1;
    }
    pieceFileName_ = PiecePath(dir, Paths().NamePartOf(FilnamnEdit.Text()), n);

    const bool overSource = splitRun_ != nullptr
                                ? splitRun_->IsSource(pieceFileName_)
                                : SameFile(Os().files, pieceFileName_, FilnamnEdit.Text());
    if (overSource) {
        ShowMessageBox(OverSourceText(pieceFileName_), BoxKind::Error, BoxButtons::Ok);
        return 1;
    }

    const std::int64_t free = Os().files.FreeSpace(dir);
    if (free < static_cast<std::int64_t>(PieceSize)) {
        if (!CBSuppress.Checked()) {
            ShowMessageBox("Not enough free space on drive " + Os().files.MountPointOf(dir) +
                               ". Please free space and retry",
                           BoxKind::Error, BoxButtons::Ok);
        }
        return 1;
    }

    if (!CBSuppress.Checked() && CBOverwrite.Checked() &&
        Os().files.FileIsPresent(pieceFileName_)) {
        const int answer =
            ShowMessageBox("Output file " + pieceFileName_ + " already exists! Overwrite?",
                           BoxKind::Confirm, BoxButtons::YesNo);
        if (answer != kIdYes) return 1;
    }

    pieceFile_ = Os().files.CreateBlockFile(pieceFileName_);
    return 0;
}

void TForm1::WipeDirectory(const std::string& dir) {
    BitBtnSplitFile.SetCaption("Wiping Disk...");
    const CaptionRestorer restore(BitBtnSplitFile, "Split File");
    for (const DirectoryEntry& entry : Os().files.ScanDirectory(dir)) {
        if (entry.isDirectory) continue;
        const std::string path = dir + entry.name;
        // With the disk left in, the files the run has made are here too.
        if (splitRun_ != nullptr && splitRun_->MustKeep(path)) continue;
        std::unique_ptr<BlockFile> file = Os().files.OpenBlockFile(path);
        file->Close();
        Os().files.EraseFile(path);
    }
}

}  // namespace tornavel

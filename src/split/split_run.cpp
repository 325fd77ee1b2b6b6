// The Split File button: cuts the source into pieces in blocks of 2048
// bytes, letting the window run between blocks. Every control and shared
// value is read where it is used, so a change made during the run counts
// from its next read; only the plan (full pieces, remainder, count) is fixed
// once.
#include "split/split_run.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/errors.h"
#include "platform/text.h"
#include "split/piece_output.h"
#include "split/split_set_names.h"

namespace tornavel {

std::string OverSourceText(const std::string& path) {
    return "Output file " + path + " is the file being split!";
}

bool SameFile(FileSystem& files, const std::string& a, const std::string& b) {
    const std::optional<FileIdentity> first = files.IdentityOf(a);
    if (!first) return false;
    const std::optional<FileIdentity> second = files.IdentityOf(b);
    return second && *first == *second;
}

void TForm1::BitBtnSplitFileClick() {
    SplitRun run(*this);
    run.Execute();
}

SplitRun::SplitRun(TForm1& form) : form_(form), files_(form.Os().files) { form_.splitRun_ = this; }

SplitRun::~SplitRun() {
    form_.splitRun_ = nullptr;
    // Unwinding after an error: the files' own destructors close them
    // without throwing.
    form_.pieceFile_.reset();
    source_.reset();
    if (buttonTaken_) {
        form_.BitBtnSplitFile.SetCaption("Split File");
        form_.BitBtnSplitFile.SetEnabled(true);
    }
}

bool SplitRun::Suppressed() const { return form_.CBSuppress.Checked(); }

int SplitRun::Show(const std::string& text, BoxKind kind, BoxButtons buttons) {
    return form_.ShowMessageBox(text, kind, buttons);
}

bool SplitRun::IsSource(const std::string& path) const {
    if (!sourceId_) return false;
    const std::optional<FileIdentity> id = files_.IdentityOf(path);
    return id && *id == *sourceId_;
}

bool SplitRun::MustKeep(const std::string& path) const {
    const std::optional<FileIdentity> id = files_.IdentityOf(path);
    if (!id) return false;
    if (sourceId_ && *id == *sourceId_) return true;
    return std::find(written_.begin(), written_.end(), *id) != written_.end();
}

void SplitRun::NoteWritten(const std::string& path) {
    if (const std::optional<FileIdentity> id = files_.IdentityOf(path)) written_.push_back(*id);
}

void SplitRun::Execute() {
    form_.LastRunCompleted = false;
    if (!PrepareOutputDirectory()) return;

    form_.BitBtnSplitFile.SetEnabled(false);
    buttonTaken_ = true;

    if (!EntryTestPasses()) {
        ShowEntryFailure();
        return;
    }
    if (!SizesAreUsable()) return;
    // Nothing pumps messages until the begin prompt, so the plan made here
    // is the one the sizes give when the source is opened.
    const Plan plan = MakePlan();

    sourcePath_ = form_.FilnamnEdit.Text();
    sourceId_ = files_.IdentityOf(sourcePath_);
    if (!NoMemberOverSource(plan)) return;

    source_ = files_.OpenBlockFile(sourcePath_);
    form_.ProgressBar1.SetPosition(0);

    if (!Suppressed() && form_.CBBeginEnd.Checked()) {
        Show("Now splitting " + form_.FilnamnEdit.Text() + " in " + IntToText(plan.pieces) +
                 " pieces",
             BoxKind::Information, BoxButtons::Ok);
    }

    for (std::int32_t i = 1; i <= plan.fullPieces; ++i) {
        if (!StartPiece(i, plan)) return;
        const std::int32_t wholeBlocks = CopyWholeBlocks();
        CopyTail(wholeBlocks);
        ClosePiece();
        const bool anotherFollows = i < plan.fullPieces || plan.remainder != 0;
        if (!Suppressed() && form_.CBPromptDisk.Checked() && anotherFollows) {
            Show("Insert disk number " + IntToText(std::int64_t{i} + 1) + ".\rPress OK when done.",
                 BoxKind::Information, BoxButtons::Ok);
        }
    }

    if (plan.remainder != 0) {
        if (!StartPiece(plan.fullPieces + 1, plan)) return;
        CopyToSourceEnd();
        form_.ProgressBar1.SetPosition(100);
        ClosePiece();
    }

    // The set holds the source only when the pieces hold all of it (read to
    // its end, every byte read written) and the information file records
    // that many bytes: a source that shrank or grew after it was measured
    // gives a set whose merge cannot give it back.
    const bool whole = source_->IsAtFileEnd() &&
                       bytesWritten_ == std::int64_t{source_->GetFileLength()} &&
                       (!recordedSize_ || bytesWritten_ == std::int64_t{*recordedSize_});

    if (whole && !Suppressed() && form_.CBBeginEnd.Checked()) {
        Show("Splitting performed successfully!", BoxKind::Information, BoxButtons::Ok);
    }
    source_->Close();
    source_.reset();

    if (form_.CBDeleteOrgFile.Checked()) {
        if (whole) {
            files_.EraseFile(sourcePath_);
        } else if (!Suppressed()) {
            Show("Original file kept: the pieces don't hold all of it!", BoxKind::Error,
                 BoxButtons::Ok);
        }
    } else if (!whole && !Suppressed()) {
        Show("File " + sourcePath_ + " changed while it was split! The pieces don't match it.",
             BoxKind::Error, BoxButtons::Ok);
    }
    form_.LastRunCompleted = whole;
}

bool SplitRun::PrepareOutputDirectory() {
    Edit& destination = form_.DestinationEdit1;
    if (destination.Text().empty()) {
        Show(kNoOutputDirectoryText, BoxKind::Error, BoxButtons::Ok);
        return false;
    }
    if (!files_.DirectoryIsPresent(destination.Text())) {
        if (!Suppressed()) {
            const int answer =
                Show("Directory " + destination.Text() + " doesn't exist! Create it?",
                     BoxKind::Confirm, BoxButtons::YesNo);
            if (answer != kIdYes) return false;
        }
        // One level only; a failure shows as the error of the first file
        // created there.
        files_.MakeDirectory(destination.Text());
    }
    // Read again: the question let the window run.
    if (destination.Text().empty()) {
        Show(kNoOutputDirectoryText, BoxKind::Error, BoxButtons::Ok);
        return false;
    }
    destination.SetText(form_.Paths().WithTrailingSeparator(destination.Text()));
    return true;
}

bool SplitRun::EntryTestPasses() {
    return files_.FileIsPresent(form_.FilnamnEdit.Text()) && form_.SpinEdit1.Value() > 0;
}

void SplitRun::ShowEntryFailure() {
    if (form_.SpinEdit1.Value() >= 1) {
        Show("File " + form_.Paths().NamePartOf(form_.FilnamnEdit.Text()) + " doesn't exist!",
             BoxKind::Error, BoxButtons::Ok);
    } else {
        // The count in this message has always read 0.
        Show("Can't split file into 0 pieces!", BoxKind::Error, BoxButtons::Ok);
    }
}

bool SplitRun::SizesAreUsable() {
    if (form_.SplitSourceSize <= 0) {
        Show("Can't split an empty file!", BoxKind::Error, BoxButtons::Ok);
        return false;
    }
    if (form_.PieceSize <= 0) {
        Show("Can't split file into pieces of 0 bytes!", BoxKind::Error, BoxButtons::Ok);
        return false;
    }
    return true;
}

SplitRun::Plan SplitRun::MakePlan() const {
    const std::int32_t size = form_.SplitSourceSize;
    const std::int32_t pieceSize = form_.PieceSize;
    Plan plan;
    plan.fullPieces = static_cast<std::int32_t>(
        std::trunc(static_cast<double>(size) / static_cast<double>(pieceSize)));
    plan.remainder = size - pieceSize * plan.fullPieces;
    plan.pieces = plan.remainder != 0 ? plan.fullPieces + 1 : plan.fullPieces;
    return plan;
}

bool SplitRun::NoMemberOverSource(const Plan& plan) {
    if (!sourceId_) return true;
    const std::string dir = form_.DestinationEdit1.Text();
    const std::string name = form_.Paths().NamePartOf(sourcePath_);
    std::vector<std::string> members;
    if (plan.fullPieces >= 1) {
        members.push_back(InfoFilePath(form_.Paths(), dir, name));
        if (form_.CBCreateBatch.Checked()) {
            members.push_back(BatchFilePath(form_.Paths(), dir, name));
        }
    }
    for (const std::string& path : members) {
        if (RefuseOverSource(path)) return false;
    }
    for (std::int32_t n = 1; n <= plan.pieces; ++n) {
        if (RefuseOverSource(PiecePath(dir, name, n))) return false;
    }
    return true;
}

bool SplitRun::RefuseOverSource(const std::string& path) {
    if (!IsSource(path)) return false;
    Show(OverSourceText(path), BoxKind::Error, BoxButtons::Ok);
    return true;
}

bool SplitRun::StartPiece(std::int32_t number, const Plan& plan) {
    const std::string dir = form_.DestinationEdit1.Text();
    if (dir.empty()) {
        if (!Suppressed()) Show(kNoOutputDirectoryText, BoxKind::Error, BoxButtons::Ok);
        return false;
    }
    // Only a floppy disk is emptied, before it receives its piece.
    if (form_.CBWipeDisk.Checked() && (LiesOnMount(files_, dir, form_.FloppyMountA) ||
                                       LiesOnMount(files_, dir, form_.FloppyMountB))) {
        form_.WipeDirectory(dir);
    }
    // The small files go with the first full piece; a set that is one short
    // piece has none.
    if (number == 1 && plan.fullPieces >= 1 && !WriteSmallFiles(dir, plan)) return false;

    if (form_.OpenPieceFile(number) != 0) return false;
    NoteWritten(form_.pieceFileName_);
    return true;
}

bool SplitRun::WriteSmallFiles(const std::string& dir, const Plan& plan) {
    const std::string name = form_.Paths().NamePartOf(form_.FilnamnEdit.Text());
    const std::string info = InfoFilePath(form_.Paths(), dir, name);
    if (RefuseOverSource(info)) return false;
    recordedSize_ = form_.SplitSourceSize;
    form_.WriteInfoFile(info, plan.remainder, plan.fullPieces);
    NoteWritten(info);
    if (form_.CBCreateBatch.Checked()) {
        const std::string batch = BatchFilePath(form_.Paths(), dir, name);
        if (RefuseOverSource(batch)) return false;
        form_.WriteBatchFile(batch, name, plan.pieces);
        NoteWritten(batch);
    }
    return true;
}

std::int32_t SplitRun::ReadFromSource(std::int64_t count) {
    const auto size = static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, kBlockSize));
    return source_->ReadBlock(std::span<std::uint8_t>(buffer_.data(), size));
}

void SplitRun::WriteToPiece(std::int32_t count) {
    const std::int32_t written = form_.pieceFile_->WriteBlock(
        std::span<const std::uint8_t>(buffer_.data(), static_cast<std::size_t>(count)));
    // Fewer bytes written than read means the disk is full: the piece would
    // silently lack them.
    if (written != count) throw IoError(IoError::kDiskFull, form_.pieceFileName_);
    bytesWritten_ += written;
}

void SplitRun::UpdateProgress() {
    const std::int32_t position = source_->GetFilePosition();
    const std::int32_t size = form_.SplitSourceSize;
    // Another (empty) file accepted during the run leaves no measure.
    if (size <= 0) return;
    form_.ProgressBar1.SetPosition(static_cast<std::int64_t>(static_cast<double>(position) /
                                                             static_cast<double>(size) * 100.0));
}

std::int32_t SplitRun::CopyWholeBlocks() {
    WindowSystem& ui = form_.Os().ui;
    const std::int32_t blocks = form_.PieceSize / kBlockSize;
    for (std::int32_t b = 0; b < blocks; ++b) {
        ui.PumpMessages();
        WriteToPiece(ReadFromSource(kBlockSize));
        UpdateProgress();
        ui.PumpMessages();
    }
    return std::max(blocks, 0);
}

void SplitRun::CopyTail(std::int32_t wholeBlocks) {
    // The piece size is read again here. Changed during the blocks, it can
    // make the tail longer than one block: it is then copied block by block.
    std::int64_t left = std::max<std::int64_t>(
        std::int64_t{form_.PieceSize} - std::int64_t{kBlockSize} * wholeBlocks, 0);
    do {
        const std::int64_t chunk = std::min<std::int64_t>(left, kBlockSize);
        WriteToPiece(ReadFromSource(chunk));
        left -= chunk;
    } while (left > 0);
}

void SplitRun::CopyToSourceEnd() {
    WindowSystem& ui = form_.Os().ui;
    for (;;) {
        const std::int32_t read = ReadFromSource(kBlockSize);
        WriteToPiece(read);
        UpdateProgress();
        ui.PumpMessages();
        if (read == 0) break;
    }
}

void SplitRun::ClosePiece() {
    form_.pieceFile_->Close();
    form_.pieceFile_.reset();
}

}  // namespace tornavel

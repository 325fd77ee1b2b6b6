// The Merge Files button: the output file is made under the recorded name in
// the output directory, and the pieces found beside the information file are
// appended to it in 2048-byte blocks while the window stays usable.
//
// Every control and shared value is read where it is used, because the user
// may change it while the run pumps messages; only the piece count is fixed
// when the copy begins.
#include <array>
#include <memory>
#include <optional>
#include <span>

#include "app/form.h"
#include "merge/merge_rules.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "split/split_set_names.h"

namespace tornavel {

namespace {

// The button is disabled for the run and enabled again however the run ends.
class DisabledWhileRunning {
public:
    explicit DisabledWhileRunning(Button& button) : button_(button) { button_.SetEnabled(false); }
    ~DisabledWhileRunning() { button_.SetEnabled(true); }
    DisabledWhileRunning(const DisabledWhileRunning&) = delete;
    DisabledWhileRunning& operator=(const DisabledWhileRunning&) = delete;

private:
    Button& button_;
};

}  // namespace

class MergeRun {
public:
    explicit MergeRun(TForm1& form) : f_(form), files_(form.Os().files) {}

    void Run();

private:
    bool Suppressed() const { return f_.CBSuppress2.Checked(); }
    bool EnsureOutputDirectory();
    void CheckMergeState();
    // Refuses an existing output that is the information file or a piece.
    void RefuseOutputOverInputs(const std::string& output);
    // False when the user declines to overwrite.
    bool CreateOutput(const std::string& output);
    // False when the piece is missing (the run has ended then).
    bool CopyPiece(std::int64_t i);
    void ShowProgress();
    void EndAtMissingPiece(const std::string& piece);

    TForm1& f_;
    FileSystem& files_;
    std::unique_ptr<BlockFile> output_;
    std::optional<FileIdentity> outputIdentity_;
    std::string outputPath_;
    std::array<std::uint8_t, kBlockSize> buffer_{};
};

void TForm1::BitBtnMergeFilesClick() { MergeRun(*this).Run(); }

bool MergeRun::EnsureOutputDirectory() {
    if (files_.DirectoryIsPresent(f_.DestinationEdit2.Text())) return true;
    if (!Suppressed()) {
        const int answer = f_.ShowMessageBox(
            "Directory " + f_.DestinationEdit2.Text() + " doesn't exist! Create it?",
            BoxKind::Confirm, BoxButtons::YesNo);
        if (answer != kIdYes) return false;
    }
    // One level only; a failure shows when the output file cannot be made.
    files_.MakeDirectory(f_.DestinationEdit2.Text());
    return true;
}

void MergeRun::CheckMergeState() {
    if (auto problem = MergeStateProblem(f_.MergeOrigName, f_.MergeOrigSize, f_.MergePieceCount)) {
        throw MergeError(*problem);
    }
    if (auto problem = RecordedNameProblem(f_.Paths(), f_.MergeOrigName)) {
        throw MergeError(*problem);
    }
}

void MergeRun::RefuseOutputOverInputs(const std::string& output) {
    const std::optional<FileIdentity> out = files_.IdentityOf(output);
    if (!out) return;
    const auto refuse = [&] {
        throw MergeError("Output file " + output + " is one of the files to merge!");
    };
    const std::string info = f_.FilnamnEdit2.Text();
    if (files_.IdentityOf(info) == out) refuse();
    // The pieces present now; one that only comes with a later disk is
    // checked when the copy reaches it. A crafted piece count cannot make
    // this walk long: it stops at the first piece that is not there.
    const std::int64_t count = f_.MergePieceCount;
    for (std::int64_t i = 1; i <= count; ++i) {
        const std::optional<FileIdentity> piece =
            files_.IdentityOf(MergePiecePath(f_.Paths(), info, f_.MergeOrigName, i));
        if (!piece) break;
        if (piece == out) refuse();
    }
}

bool MergeRun::CreateOutput(const std::string& output) {
    if (files_.FileIsPresent(output)) {
        RefuseOutputOverInputs(output);
        // An existing output may hold the only copy of pieces that an earlier
        // run merged and erased before it failed: it is emptied only for a
        // set whose first piece is there to merge again.
        const std::string first =
            MergePiecePath(f_.Paths(), f_.FilnamnEdit2.Text(), f_.MergeOrigName, 1);
        if (!files_.FileIsPresent(first)) {
            EndAtMissingPiece(first);
            return false;
        }
        if (!Suppressed() && f_.CBOverwrite2.Checked()) {
            const int answer =
                f_.ShowMessageBox("Output file " + output + " already exists! Overwrite?",
                                  BoxKind::Confirm, BoxButtons::YesNo);
            if (answer != kIdYes) {
                f_.ProgressBar2.SetPosition(0);
                return false;
            }
        }
    }
    output_ = files_.CreateBlockFile(output);
    outputPath_ = output;
    outputIdentity_ = files_.IdentityOf(output);
    return true;
}

void MergeRun::ShowProgress() {
    f_.ProgressBar2.SetPosition(MergeProgressPercent(output_->GetFilePosition(), f_.MergeOrigSize));
}

void MergeRun::EndAtMissingPiece(const std::string& piece) {
    if (!Suppressed()) {
        f_.ShowMessageBox("Couldn't find file " + piece + ". Aborting.", BoxKind::Error,
                          BoxButtons::Ok);
    }
    // What was copied stays; the output is closed so that it is complete on disk.
    if (output_) {
        output_->Close();
        output_.reset();
    }
    f_.ProgressBar2.SetPosition(0);
}

bool MergeRun::CopyPiece(std::int64_t i) {
    const std::string piecePath =
        MergePiecePath(f_.Paths(), f_.FilnamnEdit2.Text(), f_.MergeOrigName, i);
    if (!files_.FileIsPresent(piecePath)) {
        EndAtMissingPiece(piecePath);
        return false;
    }
    // A piece that turns up only now (a changed disk, an edited path) may
    // still be the output itself.
    if (outputIdentity_ && files_.IdentityOf(piecePath) == outputIdentity_) {
        throw MergeError("Output file " + outputPath_ + " is one of the files to merge!");
    }

    const std::unique_ptr<BlockFile> piece = files_.OpenBlockFile(piecePath);
    WindowSystem& ui = f_.Os().ui;
    for (;;) {
        ui.PumpMessages();
        const std::int32_t n = piece->ReadBlock(buffer_);
        const std::int32_t w = output_->WriteBlock(
            std::span<const std::uint8_t>(buffer_.data(), static_cast<std::size_t>(n)));
        // A write that falls short has lost bytes: the piece must not be
        // erased and the run must not go on as if it were whole.
        if (w != n) throw IoError(IoError::kDiskFull, outputPath_);
        ShowProgress();
        ui.PumpMessages();
        if (n == 0) break;
    }
    piece->Close();

    if (f_.CBDeleteSplitFiles.Checked()) {
        // The piece's bytes must have reached the output before the piece goes.
        output_->Flush();
        files_.EraseFile(piecePath);
    }

    if (!Suppressed() && f_.CBPromptDisk2.Checked() && i < f_.MergePieceCount) {
        f_.ShowMessageBox("Insert disk number " + IntToText(i + 1) + ".\rPress OK when done.",
                          BoxKind::Information, BoxButtons::Ok);
    }
    return true;
}

void MergeRun::Run() {
    f_.LastRunCompleted = false;
    if (!EnsureOutputDirectory()) return;
    const DisabledWhileRunning disabled(f_.BitBtnMergeFiles);

    const PathRules& paths = f_.Paths();
    if (f_.DestinationEdit2.Text().empty()) {
        // The run's own folder would be a guess; a person means a folder.
        throw MergeError("No output directory given!");
    }
    f_.DestinationEdit2.SetText(paths.WithTrailingSeparator(f_.DestinationEdit2.Text()));

    if (!files_.FileIsPresent(f_.FilnamnEdit2.Text())) {
        if (!Suppressed()) {
            f_.ShowMessageBox(
                "File " + paths.NamePartOf(f_.FilnamnEdit2.Text()) + " doesn't exist!",
                BoxKind::Error, BoxButtons::Ok);
        }
        return;
    }

    // Nothing is created for a state that cannot be merged.
    CheckMergeState();
    const std::string output = f_.DestinationEdit2.Text() + paths.NamePartOf(f_.MergeOrigName);
    if (!CreateOutput(output)) return;

    if (!Suppressed() && f_.CBBeginEnd2.Checked()) {
        f_.ShowMessageBox("Creating file: " + output + " from " + IntToText(f_.MergePieceCount) +
                              " pieces.\r Press OK when done.",
                          BoxKind::Information, BoxButtons::Ok);
    }
    f_.ProgressBar2.SetPosition(0);

    const std::int64_t count = f_.MergePieceCount;
    for (std::int64_t i = 1; i <= count; ++i) {
        if (!CopyPiece(i)) return;
    }

    // A deferred write error must show before anything is called a success,
    // and a short or missing tail must never read as one.
    output_->Flush();
    const std::int32_t written = output_->GetFilePosition();
    if (written != f_.MergeOrigSize) {
        const std::int32_t recorded = f_.MergeOrigSize;
        output_->Close();
        throw MergeError(OutputSizeMismatchText(output, written, recorded));
    }

    if (!Suppressed() && f_.CBBeginEnd2.Checked()) {
        f_.ShowMessageBox("Merging performed successfully!", BoxKind::Information, BoxButtons::Ok);
    }
    output_->Close();
    output_.reset();
    f_.ProgressBar2.SetPosition(100);
    f_.LastRunCompleted = true;
}

}  // namespace tornavel

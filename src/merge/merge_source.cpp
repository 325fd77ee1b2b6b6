// The Merge tab's choice of an information file and the display of what it
// records.
#include <memory>

#include "app/form.h"
#include "merge/info_reader.h"
#include "platform/text.h"

namespace tornavel {

namespace {

constexpr const char* kInfoFileFilter = "Tornavel File (*.TVL)|*.TVL";

}  // namespace

void TForm1::SpeedButton3Click() {
    // The dialog is shared with the Split tab, which sets its own filter.
    const std::optional<std::string> chosen = Os().ui.ChooseFileToOpen(kInfoFileFilter);
    if (!chosen) return;
    FilnamnEdit2.SetText(*chosen);
    if (Os().files.FileIsPresent(*chosen)) {
        ReadInfoFile(*chosen);
    } else {
        // The dialog insists on an existing file; this is the file that
        // vanished in between.
        ShowMessageBox("File " + *chosen + " doesn't exist!", BoxKind::Error, BoxButtons::Ok);
    }
}

void TForm1::ResetMergeInfo() {
    MergeOrigName = "ERROR";
    MergeOrigSize = -1;
    MergePieceCount = -1;
}

void TForm1::ReadInfoFile(const std::string& path) {
    if (!Os().files.FileIsPresent(path)) {
        ResetMergeInfo();
    } else {
        const std::unique_ptr<BlockFile> file = Os().files.OpenBlockFile(path);
        InfoFileFields fields;
        // The fields that completed before a failure are kept beside the
        // previous file's others, and the boxes keep showing the previous
        // file: the run refuses what cannot be merged and checks the
        // output's size, so a mixed state never passes for a good merge.
        // The file itself is closed on that path by its owner.
        const auto keep = [&] {
            if (fields.name) MergeOrigName = *fields.name;
            if (fields.size) MergeOrigSize = *fields.size;
            if (fields.pieceCount) MergePieceCount = *fields.pieceCount;
        };
        try {
            ReadInfoFields(*file, fields);
        } catch (...) {
            keep();
            throw;
        }
        if (!fields.magicMatches) {
            // Not an information file: the version box keeps its text.
            file->Close();
            ResetMergeInfo();
        } else {
            keep();
            EditVersion.SetText(*fields.version);
            file->Close();
        }
    }
    EditOrgfName.SetText(MergeOrigName);
    EditOrgfSize.SetText(IntToText(MergeOrigSize));
    EditPieces.SetText(IntToText(MergePieceCount));
}

}  // namespace tornavel

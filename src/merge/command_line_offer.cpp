// The merge offered once at start-up for an information file named on the
// command line (what opening a .TVL file from the desktop does).
#include "app/form.h"

namespace tornavel {

namespace {

constexpr int kMergePageIndex = 1;
constexpr const char* kOfferLineBreak = "\r\n";

}  // namespace

void TForm1::FormActivate() {
    if (Os().process.ArgumentCount() == 0) return;
    const std::string argument = Os().process.ArgumentText(1);
    if (!Os().files.FileIsPresent(argument)) return;

    // Drawn first, so that the offer does not come up over an empty frame.
    Os().ui.RepaintNow();
    PageControl1.SetActivePageIndex(kMergePageIndex);
    FilnamnEdit2.SetText(argument);
    ReadInfoFile(FilnamnEdit2.Text());

    // The offer shows the boxes as just filled, not the merge state.
    const std::string offer =
        std::string("Loaded file: ") + argument + kOfferLineBreak +
        "Orig. Name: " + EditOrgfName.Text() + kOfferLineBreak +
        "Orig. Size: " + EditOrgfSize.Text() + kOfferLineBreak + "Pieces: " + EditPieces.Text() +
        kOfferLineBreak + "The files will be merged to folder " + DestinationEdit2.Text() +
        kOfferLineBreak + "Press OK to proceed, Press Cancel to change file information";
    if (ShowMessageBox(offer, BoxKind::Confirm, BoxButtons::OkCancel) != kIdOk) return;
    BitBtnMergeFilesClick();
}

}  // namespace tornavel

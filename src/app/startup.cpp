// The window's life: creation, resize, tab change, destruction, the About
// tab's link, the two browse buttons and the two suppress toggles.
#include <string>
#include <vector>

#include "app/form.h"
#include "platform/text.h"

namespace tornavel {

namespace {

constexpr int kExitTabIndex = 3;
constexpr int kTabWidthMargin = 20;
constexpr int kTabCount = 4;

// Lines of a text file; CR LF, LF and a lone CR each end a line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

void TForm1::Create() {
    Dispatch([this] { FormCreate(); });
}

void TForm1::FormCreate() {
    Label4.SetCaption(kVersionText);
    SetCaption(Label4.Caption());
    Label10.SetCaption(kCopyrightLine);
    SpinEdit1.SetMaxValue(999);

    LoadSettings();

    if (Os().files.FileIsPresent(FilnamnEdit.Text())) AcceptFileToSplit(FilnamnEdit.Text());

    if (Os().files.FileIsPresent(FilnamnEdit2.Text())) ReadInfoFile(FilnamnEdit2.Text());

    for (Button* b : {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4}) {
        b->SetHasGlyph(true);
    }

    LoadReadme();
}

void TForm1::LoadReadme() {
    // Beside the executable first (a build tree, a portable copy), then the
    // installed documentation folder.
    std::vector<std::string> places = {
        Paths().DirectoryPartOf(Os().process.ExecutablePath()) + kReadmeName,
    };
    const std::string docs = Os().process.DocumentationDirectory();
    if (!docs.empty()) places.push_back(Paths().WithTrailingSeparator(docs) + kReadmeName);

    for (const std::string& path : places) {
        if (!Os().files.FileIsPresent(path)) continue;
        const std::string text = Os().files.ReadWholeFile(path);
        Memo1.SetLines(SplitLines(text));
        return;
    }
    Memo1.SetLines({"File Readme.txt not found!"});
    Memo1.SetEnabled(false);
}

void TForm1::FormResize() {
    // Any width may come from the settings file: the sum must not overflow.
    PageControl1.SetTabWidth(
        static_cast<int>((std::int64_t{bounds_.width} - kTabWidthMargin) / kTabCount));
}

void TForm1::PageControl1Change() {
    if (PageControl1.ActivePageIndex() == kExitTabIndex) RequestClose();
}

void TForm1::FormDestroy() { SaveSettings(); }

void TForm1::URLLabelClick() { Os().shell.OpenWithShell("Open", URLLabel.Hint()); }

namespace {

void BrowseInto(TForm1& form, Edit& target) {
    const std::optional<std::string> chosen = form.Os().ui.BrowseForFolder("Select Directory");
    // An empty path never names a folder: treat it as a cancel.
    if (!chosen || chosen->empty()) return;
    target.SetText(form.Paths().WithTrailingSeparator(*chosen));
}

void EnablePromptBoxes(bool enabled, std::initializer_list<CheckBox*> boxes) {
    for (CheckBox* box : boxes) box->SetEnabled(enabled);
}

}  // namespace

void TForm1::SpeedButton2Click() { BrowseInto(*this, DestinationEdit1); }

void TForm1::SpeedButton4Click() { BrowseInto(*this, DestinationEdit2); }

void TForm1::CBSuppressClick() {
    EnablePromptBoxes(!CBSuppress.Checked(), {&CBPromptDisk, &CBOverwrite, &CBBeginEnd});
}

void TForm1::CBSuppress2Click() {
    EnablePromptBoxes(!CBSuppress2.Checked(), {&CBPromptDisk2, &CBOverwrite2, &CBBeginEnd2});
}

}  // namespace tornavel

// Construction of the window's controls from their stored description, the
// dispatch point, and the user actions that the view and the tests share.
#include "app/form.h"

#include "platform/errors.h"
#include "platform/text.h"

namespace tornavel {

// Points to the live form: set by the constructor and cleared by the destructor only while it
// still points to that form, so destroying an older form does not unset a newer one.
TForm1* Form1 = nullptr;

namespace {

// Puts the gap only between groups, after the head. A head of one space, groups 1, 400 and 000,
// and a plain space as gap give " 1 400 000". An empty list gives the head alone.
std::string SizePreset(std::string_view head, std::initializer_list<std::string_view> groups,
                       std::string_view gap) {
    std::string out(head);
    bool first = true;
    for (std::string_view g : groups) {
        if (!first) out += gap;
        out += g;
        first = false;
    }
    return out;
}

}  // namespace

// Places and sizes are 96-dpi pixels relative to the parent's client area.
TForm1::TForm1(Platform& platform)
    : PageControl1("PageControl1", nullptr, {0, 0, 337, 417}),
      TabSheet1("TabSheet1", &PageControl1, {4, 24, 329, 389}, "Split"),
      TabSheet2("TabSheet2", &PageControl1, {4, 24, 329, 389}, "Merge"),
      TabSheet3("TabSheet3", &PageControl1, {4, 24, 329, 389}, "About"),
      TabSheet4("TabSheet4", &PageControl1, {4, 24, 329, 389}, "Exit"),
      // Split page
      GroupBox1("GroupBox1", &TabSheet1, {8, 8, 305, 209}, "File Information", 0),
      Label1("Label1", &GroupBox1, {8, 24, 45, 13}, "Filename:"),
      FilnamnEdit("FilnamnEdit", &GroupBox1, {8, 40, 257, 21}, 0),
      SpeedButton1("SpeedButton1", &GroupBox1, {272, 40, 23, 22}, ""),
      Label3("Label3", &GroupBox1, {8, 64, 37, 13}, "Filesize:"),
      Label5("Label5", &GroupBox1, {8, 88, 35, 13}, "Pieces:"),
      SpinEdit1("SpinEdit1", &GroupBox1, {8, 104, 97, 22}, 1),
      Label2("Label2", &GroupBox1, {152, 88, 51, 13}, "Size/piece"),
      StorlekComboBox("StorlekComboBox", &GroupBox1, {152, 104, 105, 21}, 2),
      Label7("Label7", &GroupBox1, {163, 128, 3, 13}, ""),
      Label11("Label11", &GroupBox1, {8, 152, 80, 13}, "Output Directory:"),
      DestinationEdit1("DestinationEdit1", &GroupBox1, {8, 168, 257, 21}, 3),
      SpeedButton2("SpeedButton2", &GroupBox1, {272, 168, 23, 22}, ""),
      GroupBoxSplitInfo("GroupBoxSplitInfo", &TabSheet1, {8, 224, 305, 100}, "Options", 1),
      CBCreateBatch("CBCreateBatch", &GroupBoxSplitInfo, {8, 16, 97, 17}, "Create batch file",
                    false, 0),
      CBDeleteOrgFile("CBDeleteOrgFile", &GroupBoxSplitInfo, {8, 36, 113, 17},
                      "Delete Original File", false, 1),
      CBWipeDisk("CBWipeDisk", &GroupBoxSplitInfo, {8, 56, 153, 17}, "Wipe disk before splitting",
                 false, 2),
      CBSuppress("CBSuppress", &GroupBoxSplitInfo, {156, 16, 121, 17}, "Suppress all prompts",
                 false, 3),
      CBPromptDisk("CBPromptDisk", &GroupBoxSplitInfo, {164, 36, 127, 15}, "Prompt to change disk",
                   true, 4),
      CBOverwrite("CBOverwrite", &GroupBoxSplitInfo, {164, 56, 125, 17}, "Overwrite confirmation",
                  false, 5),
      CBBeginEnd("CBBeginEnd", &GroupBoxSplitInfo, {164, 76, 125, 17}, "Begin/end prompts", false,
                 6),
      BitBtnSplitFile("BitBtnSplitFile", &TabSheet1, {232, 336, 81, 25}, "Split File", 2),
      ProgressBar1("ProgressBar1", &TabSheet1, {0, 370, 329, 17}, 3),
      // Merge page
      GroupBox3("GroupBox3", &TabSheet2, {8, 8, 305, 209}, "File Information", 0),
      Label8("Label8", &GroupBox3, {8, 24, 45, 13}, "Filename:"),
      FilnamnEdit2("FilnamnEdit2", &GroupBox3, {8, 40, 257, 21}, 0),
      SpeedButton3("SpeedButton3", &GroupBox3, {272, 40, 23, 22}, ""),
      Label13("Label13", &GroupBox3, {8, 80, 56, 13}, "Orig. Name:"),
      EditOrgfName("EditOrgfName", &GroupBox3, {80, 80, 179, 17}, 1),
      Label14("Label14", &GroupBox3, {8, 96, 48, 13}, "Orig. Size:"),
      EditOrgfSize("EditOrgfSize", &GroupBox3, {80, 96, 179, 17}, 2),
      Label15("Label15", &GroupBox3, {8, 113, 35, 13}, "Pieces:"),
      EditPieces("EditPieces", &GroupBox3, {80, 112, 179, 17}, 3),
      Label17("Label17", &GroupBox3, {8, 128, 64, 13}, "TVL Version:"),
      EditVersion("EditVersion", &GroupBox3, {80, 128, 179, 17}, 4),
      Label12("Label12", &GroupBox3, {8, 152, 80, 13}, "Output Directory:"),
      DestinationEdit2("DestinationEdit2", &GroupBox3, {8, 168, 257, 21}, 5),
      SpeedButton4("SpeedButton4", &GroupBox3, {272, 168, 23, 22}, ""),
      GroupBox4("GroupBox4", &TabSheet2, {8, 224, 305, 100}, "Options", 1),
      CBDeleteSplitFiles("CBDeleteSplitFiles", &GroupBox4, {6, 16, 140, 17},
                         "Delete pieces when done", false, 0),
      Label18("Label18", &GroupBox4, {24, 32, 35, 13}, "splitting"),
      CBSuppress2("CBSuppress2", &GroupBox4, {156, 16, 121, 17}, "Suppress all prompts", false, 1),
      CBPromptDisk2("CBPromptDisk2", &GroupBox4, {164, 36, 129, 15}, "Prompt to change disk", true,
                    2),
      CBOverwrite2("CBOverwrite2", &GroupBox4, {164, 56, 125, 17}, "Overwrite confirmation", false,
                   3),
      CBBeginEnd2("CBBeginEnd2", &GroupBox4, {164, 76, 125, 17}, "Begin/end prompts", false, 4),
      BitBtnMergeFiles("BitBtnMergeFiles", &TabSheet2, {232, 336, 81, 25}, "Merge Files", 2),
      ProgressBar2("ProgressBar2", &TabSheet2, {0, 370, 329, 17}, 3),
      // About page
      Panel1("Panel1", &TabSheet3, {0, 0, 329, 129}, "", 1),
      Label4("Label4", &Panel1, {50, 8, 61, 13}, "Tornavel v"),
      Label10("Label10", &Panel1, {50, 24, 57, 13}, "Label10"),
      Label9("Label9", &Panel1, {8, 94, 106, 13}, kContactAddress),
      URLLabel("URLLabel", &Panel1, {8, 108, 149, 13}, kHomePage),
      Label6("Label6", &TabSheet3, {16, 48, 3, 13}, ""),
      Memo1("Memo1", &TabSheet3, {0, 129, 329, 258}, 0),
      platform_(platform) {
    Form1 = this;

    SpeedButton1.SetHint("Open file to split");
    SpeedButton2.SetHint("Browse Directory");
    SpeedButton3.SetHint("Open File to Merge From");
    SpeedButton4.SetHint("Browse Directory");
    URLLabel.SetHint(kHomePage);
    // These edits are read only, so Edit::UserType drops user typing into them, while SetText from
    // code still fills them.
    for (Edit* e : {&EditOrgfName, &EditOrgfSize, &EditPieces, &EditVersion}) {
        e->SetReadOnly(true);
    }

    // Five presets use the no-break space between digit groups; the fourth
    // was stored with ordinary spaces, and users' typed texts read the same.
    const std::string_view nb = kNoBreakSpace;
    // Item order matters to UserPickItem: indexes 0 to 5 give the sizes and index 6 gives
    // "Autodetect".
    StorlekComboBox.SetItems({
        SizePreset("    ", {"362", "400"}, nb),
        SizePreset("    ", {"730", "000"}, nb),
        SizePreset(" ", {"1", "213", "800"}, nb),
        SizePreset(" ", {"1", "400", "000"}, " "),
        SizePreset(" ", {"1", "457", "500"}, nb),
        SizePreset(" ", {"2", "915", "200"}, nb),
        "Autodetect",
    });

    // Event bindings.
    PageControl1.OnChange = [this] { PageControl1Change(); };
    // The lambdas capture this. The controls holding them are members of the form, so no handler
    // outlives the form.
    FilnamnEdit.OnKeyPress = [this](char& key) { FilnamnEditKeyPress(key); };
    SpeedButton1.OnClick = [this] { SpeedButton1Click(); };
    SpinEdit1.OnChange = [this] { SpinEdit1Change(); };
    SpinEdit1.OnKeyPress = [this](char& key) { SpinEdit1KeyPress(key); };
    // A character the spin edit refuses makes the window system beep directly, without a form
    // method in between.
    SpinEdit1.OnBeep = [this] { platform_.ui.Beep(); };
    // Typed and picked changes alike run StorlekComboBoxClick, since ComboBox runs OnChange from
    // both UserType and UserPickItem.
    StorlekComboBox.OnChange = [this] { StorlekComboBoxClick(); };
    StorlekComboBox.OnKeyPress = [this](char& key) { StorlekComboBoxKeyPress(key); };
    SpeedButton2.OnClick = [this] { SpeedButton2Click(); };
    CBSuppress.OnClick = [this] { CBSuppressClick(); };
    BitBtnSplitFile.OnClick = [this] { BitBtnSplitFileClick(); };
    SpeedButton3.OnClick = [this] { SpeedButton3Click(); };
    SpeedButton4.OnClick = [this] { SpeedButton4Click(); };
    CBSuppress2.OnClick = [this] { CBSuppress2Click(); };
    BitBtnMergeFiles.OnClick = [this] { BitBtnMergeFilesClick(); };
    URLLabel.OnClick = [this] { URLLabelClick(); };
}

TForm1::~TForm1() {
    if (Form1 == this) Form1 = nullptr;
}

// Lists every control in declaration order, from the page control down to the memo, with each
// parent before its children.
std::vector<Control*> TForm1::AllControls() {
    return {&PageControl1,
            &TabSheet1,
            &TabSheet2,
            &TabSheet3,
            &TabSheet4,
            &GroupBox1,
            &Label1,
            &FilnamnEdit,
            &SpeedButton1,
            &Label3,
            &Label5,
            &SpinEdit1,
            &Label2,
            &StorlekComboBox,
            &Label7,
            &Label11,
            &DestinationEdit1,
            &SpeedButton2,
            &GroupBoxSplitInfo,
            &CBCreateBatch,
            &CBDeleteOrgFile,
            &CBWipeDisk,
            &CBSuppress,
            &CBPromptDisk,
            &CBOverwrite,
            &CBBeginEnd,
            &BitBtnSplitFile,
            &ProgressBar1,
            &GroupBox3,
            &Label8,
            &FilnamnEdit2,
            &SpeedButton3,
            &Label13,
            &EditOrgfName,
            &Label14,
            &EditOrgfSize,
            &Label15,
            &EditPieces,
            &Label17,
            &EditVersion,
            &Label12,
            &DestinationEdit2,
            &SpeedButton4,
            &GroupBox4,
            &CBDeleteSplitFiles,
            &Label18,
            &CBSuppress2,
            &CBPromptDisk2,
            &CBOverwrite2,
            &CBBeginEnd2,
            &BitBtnMergeFiles,
            &ProgressBar2,
            &Panel1,
            &Label4,
            &Label10,
            &Label9,
            &URLLabel,
            &Label6,
            &Memo1};
}

// Notifies the view on every call, even when the caption is unchanged.
void TForm1::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    if (OnViewUpdate) OnViewUpdate();
}

void TForm1::SetLeft(int left) {
    bounds_.left = left;
    if (OnViewUpdate) OnViewUpdate();
}

void TForm1::SetTop(int top) {
    bounds_.top = top;
    if (OnViewUpdate) OnViewUpdate();
}

void TForm1::SetWidth(int width) {
    // The change is measured before storing. The view is always told, but FormResize runs only on
    // a real change and after the view has the new width.
    const bool changed = bounds_.width != width;
    bounds_.width = width;
    if (OnViewUpdate) OnViewUpdate();
    if (changed) FormResize();
}

void TForm1::SetHeight(int height) {
    const bool changed = bounds_.height != height;
    bounds_.height = height;
    if (OnViewUpdate) OnViewUpdate();
    if (changed) FormResize();
}

// ---------------------------------------------------------------- dispatch

void TForm1::ShowErrorReport(const std::string& message) {
    // The report is shown even while closing: the user must learn that a run failed.
    platform_.ui.ShowMessageBox(ErrorReportText(message), BoxKind::Error, BoxButtons::Ok);
}

// Every user action runs through here. The depth counts nested actions, since a handler may open a
// message box whose loop delivers more actions. Any exception becomes an error report and does not
// propagate, so the depth is always brought back down.
void TForm1::Dispatch(const std::function<void()>& action) {
    ++dispatchDepth_;
    try {
        action();
    } catch (const std::exception& e) {
        // The exception's own text is reported; anything not derived from std::exception is
        // reported as "Unknown error".
        ShowErrorReport(e.what());
    } catch (...) {
        ShowErrorReport("Unknown error");
    }
    --dispatchDepth_;
    // A close asked for during an action takes effect only when the outermost action ends. It
    // never takes effect during the start-up offer, which UserFirstActivate settles itself.
    if (dispatchDepth_ == 0 && closeRequested_ && !inStartupOffer_ && OnEndWindow) OnEndWindow();
}

int TForm1::ShowMessageBox(const std::string& text, BoxKind kind, BoxButtons buttons) {
    // Once a close is requested, every further question answers cancel without being shown, so a
    // running action can wind down. Error reports go straight to the window system and are still
    // shown.
    if (closeRequested_) return kIdCancel;
    return platform_.ui.ShowMessageBox(text, kind, buttons);
}

// Outside any action the window ends at once; inside one, Dispatch ends it when the depth returns
// to zero. During the start-up offer the window is only hidden.
void TForm1::RequestClose() {
    closeRequested_ = true;
    if (inStartupOffer_) {
        if (OnShowWindow) OnShowWindow(false);
        return;
    }
    if (dispatchDepth_ == 0 && OnEndWindow) OnEndWindow();
}

// ---------------------------------------------------------------- user actions

void TForm1::UserClick(Button& button) {
    // Each user action is wrapped so its handler's exceptions and close requests are handled
    // alike. The lambdas capture by reference, which holds because Dispatch runs them before
    // returning.
    Dispatch([&] { button.UserClick(); });
}
void TForm1::UserClick(CheckBox& box) {
    Dispatch([&] { box.UserClick(); });
}
void TForm1::UserClick(Label& label) {
    Dispatch([&] { label.UserClick(); });
}
void TForm1::UserType(Edit& edit, const std::string& text) {
    Dispatch([&] { edit.UserType(text); });
}
void TForm1::UserType(ComboBox& box, const std::string& text) {
    Dispatch([&] { box.UserType(text); });
}
void TForm1::UserType(SpinEdit& spin, const std::string& text) {
    Dispatch([&] { spin.UserType(text); });
}
void TForm1::UserPickItem(ComboBox& box, int index) {
    Dispatch([&] { box.UserPickItem(index); });
}
void TForm1::UserKeyPress(Edit& edit, char key) {
    Dispatch([&] { edit.UserKeyPress(key); });
}
void TForm1::UserKeyPress(ComboBox& box, char key) {
    Dispatch([&] { box.UserKeyPress(key); });
}
void TForm1::UserKeyPress(SpinEdit& spin, char key) {
    Dispatch([&] { spin.UserKeyPress(key); });
}
void TForm1::UserStep(SpinEdit& spin, int delta) {
    Dispatch([&] { spin.UserStep(delta); });
}
void TForm1::UserLeave(SpinEdit& spin) {
    Dispatch([&] { spin.UserLeave(); });
}
void TForm1::UserSelectPage(int index) {
    Dispatch([&] { PageControl1.UserSelectPage(index); });
}
// Sets both sides together and runs FormResize at most once. Unlike SetWidth and SetHeight, it
// does not notify the view.
void TForm1::UserResize(int width, int height) {
    Dispatch([&] {
        const bool changed = bounds_.width != width || bounds_.height != height;
        bounds_.width = width;
        bounds_.height = height;
        if (changed) FormResize();
    });
}

void TForm1::UserShown() {
    // Showing the window runs FormResize whether or not the size changed.
    Dispatch([&] { FormResize(); });
}

// Runs FormActivate only on the first activation. While it runs, inStartupOffer_ makes a close
// request hide the window instead of ending it, and keeps Dispatch from ending it afterwards.
void TForm1::UserFirstActivate() {
    if (activated_) return;
    activated_ = true;
    inStartupOffer_ = true;
    Dispatch([&] { FormActivate(); });
    // Cleared before closeRequested_ is checked, so close requests from here on end the window
    // through the usual path.
    inStartupOffer_ = false;
    if (closeRequested_) {
        // Closed while the offered merge ran: the window comes back and
        // behaves as usual from now on.
        closeRequested_ = false;
        if (OnShowWindow) OnShowWindow(true);
    }
}

}  // namespace tornavel

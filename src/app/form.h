// TForm1: the one window of Tornavel, its controls and its event handlers.
// The handlers are defined beside their subsystem: app/ (start-up, resize,
// tabs, browse buttons, suppress toggles), split/, merge/, settings/.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/controls.h"
#include "platform/platform.h"

namespace tornavel {

class TForm1;
class SplitRun;

// The main window, from the moment it exists until it is destroyed.
extern TForm1* Form1;

inline constexpr const char* kApplicationTitle = "Tornavel";
inline constexpr const char* kVersionText = "Tornavel v1.35";
inline constexpr const char* kReadmeName = "Readme.txt";
inline constexpr const char* kCopyrightLine = "Copyright \xC2\xA9 2026 The Tornavel developers";
inline constexpr const char* kContactAddress = "tornavel@example.org";
inline constexpr const char* kHomePage = "https://tornavel.example.org/";
inline constexpr int kBlockSize = 2048;

class TForm1 {
public:
    explicit TForm1(Platform& platform);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    Platform& Os() { return platform_; }
    const PathRules& Paths() const { return platform_.paths; }

    // ------------------------------------------------------------ the window
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    Geometry Bounds() const { return bounds_; }
    // Left, top, width and height of the outer frame; a size change runs FormResize.
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    std::function<void()> OnViewUpdate;  // caption or frame changed from code

    // ------------------------------------------------------------ controls
    PageControl PageControl1;
    Container TabSheet1, TabSheet2, TabSheet3, TabSheet4;

    // Split page
    Container GroupBox1;
    Label Label1;
    Edit FilnamnEdit;
    Button SpeedButton1;
    Label Label3, Label5;
    SpinEdit SpinEdit1;
    Label Label2;
    ComboBox StorlekComboBox;
    Label Label7, Label11;
    Edit DestinationEdit1;
    Button SpeedButton2;
    Container GroupBoxSplitInfo;
    CheckBox CBCreateBatch, CBDeleteOrgFile, CBWipeDisk, CBSuppress, CBPromptDisk, CBOverwrite,
        CBBeginEnd;
    Button BitBtnSplitFile;
    ProgressBar ProgressBar1;

    // Merge page
    Container GroupBox3;
    Label Label8;
    Edit FilnamnEdit2;
    Button SpeedButton3;
    Label Label13;
    Edit EditOrgfName;
    Label Label14;
    Edit EditOrgfSize;
    Label Label15;
    Edit EditPieces;
    Label Label17;
    Edit EditVersion;
    Label Label12;
    Edit DestinationEdit2;
    Button SpeedButton4;
    Container GroupBox4;
    CheckBox CBDeleteSplitFiles;
    Label Label18;
    CheckBox CBSuppress2, CBPromptDisk2, CBOverwrite2, CBBeginEnd2;
    Button BitBtnMergeFiles;
    ProgressBar ProgressBar2;

    // About page
    Container Panel1;
    Label Label4, Label10, Label9, URLLabel, Label6;
    Memo Memo1;

    // Every control, in creation order (parents before children).
    std::vector<Control*> AllControls();

    // ------------------------------------------------------------ shared values
    std::int32_t SplitSourceSize = 0;
    std::int32_t PieceSize = 0;
    std::string MergeOrigName;
    std::int32_t MergeOrigSize = 0;
    std::int32_t MergePieceCount = 0;

    // Set by the split and merge runs: false when a run starts, true once it
    // has reached its successful end. The command line turns it into its exit code.
    bool LastRunCompleted = false;

    // Mount points that stand for the floppy drives A: and B:.
    std::string FloppyMountA = "/media/floppy0";
    std::string FloppyMountB = "/media/floppy1";

    // ------------------------------------------------------------ life (app/)
    // Runs FormCreate through the dispatch point (an error is reported and
    // start-up stops at that step).
    void Create();
    void FormCreate();
    void FormActivate();
    void FormResize();
    void FormDestroy();
    void PageControl1Change();
    void URLLabelClick();
    void SpeedButton2Click();
    void SpeedButton4Click();
    void CBSuppressClick();
    void CBSuppress2Click();
    // The readme's text for the About tab, or empty when there is none.
    void LoadReadme();

    // ------------------------------------------------------------ split (split/)
    std::int32_t ProbeFileSize(const std::string& path);
    void AcceptFileToSplit(const std::string& path);
    void SpeedButton1Click();
    void FilnamnEditKeyPress(char& key);
    void StorlekComboBoxClick();
    void StorlekComboBoxKeyPress(char& key);
    void SpinEdit1Change();
    void SpinEdit1KeyPress(char& key);
    void Autodetect();
    void BitBtnSplitFileClick();
    int OpenPieceFile(std::int32_t n);
    void WipeDirectory(const std::string& dir);
    void WriteInfoFile(const std::string& path, std::int32_t remainder, std::int32_t fullPieces);
    void WriteBatchFile(const std::string& path, const std::string& name, std::int32_t count);

    // ------------------------------------------------------------ merge (merge/)
    void SpeedButton3Click();
    void ReadInfoFile(const std::string& path);
    void ResetMergeInfo();
    void BitBtnMergeFilesClick();

    // ------------------------------------------------------------ settings (settings/)
    void LoadSettings();
    void SaveSettings();
    void RegisterFileType();

    // ------------------------------------------------------------ dispatch
    // The one place where handlers started by the user run: an error is
    // shown in the error report ("Tornavel", error icon, OK) and the window
    // goes on.
    void Dispatch(const std::function<void()>& action);
    void ShowErrorReport(const std::string& message);

    // Message boxes of the program. Once the window is closing every box
    // answers Cancel at once.
    int ShowMessageBox(const std::string& text, BoxKind kind, BoxButtons buttons);

    // The user closes the window (title bar or the Exit tab). While a handler
    // runs, the handler goes on and the window ends after it.
    void RequestClose();
    bool CloseRequested() const { return closeRequested_; }
    // True while a dispatched handler is running.
    bool Busy() const { return dispatchDepth_ > 0; }
    // The merge offered at start-up runs before the window is the main window:
    // closing then only hides it, and it comes back when the merge ends.
    bool InStartupOffer() const { return inStartupOffer_; }
    // Set by the view when closing should hide the window (start-up offer).
    std::function<void(bool visible)> OnShowWindow;
    // Set by the view: the window really ends (after the running handler).
    std::function<void()> OnEndWindow;

    // ------------------------------------------------------------ user actions
    // What a person does, through the dispatch point; the view and the tests
    // call these.
    void UserClick(Button& button);
    void UserClick(CheckBox& box);
    void UserClick(Label& label);
    void UserType(Edit& edit, const std::string& text);
    void UserType(ComboBox& box, const std::string& text);
    void UserType(SpinEdit& spin, const std::string& text);
    void UserPickItem(ComboBox& box, int index);
    void UserKeyPress(Edit& edit, char key);
    void UserKeyPress(ComboBox& box, char key);
    void UserKeyPress(SpinEdit& spin, char key);
    void UserStep(SpinEdit& spin, int delta);
    void UserLeave(SpinEdit& spin);
    void UserSelectPage(int index);
    void UserResize(int width, int height);
    // The window has been shown: its first resize, whatever its size.
    void UserShown();
    // The window is shown, drawn and first focused: runs FormActivate once.
    void UserFirstActivate();

private:
    Platform& platform_;
    std::string caption_;
    Geometry bounds_{235, 101, 345, 444};
    bool closeRequested_ = false;
    bool activated_ = false;
    bool inStartupOffer_ = false;
    int dispatchDepth_ = 0;

    // The split run's piece file, bound by OpenPieceFile.
    std::unique_ptr<BlockFile> pieceFile_;
    std::string pieceFileName_;
    // The split run in progress, which its piece routines ask what they
    // must not overwrite or wipe; null outside a run.
    SplitRun* splitRun_ = nullptr;

    friend class SplitRun;
    friend class MergeRun;
};

}  // namespace tornavel

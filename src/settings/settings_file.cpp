// LoadSettings and SaveSettings: the window's remembered state in the
// settings file, read once at start-up and written once at the end.
#include <span>
#include <string>

#include "app/form.h"
#include "settings/ini_file.h"
#include "settings/settings_names.h"

namespace tornavel {

namespace {

using namespace settings_names;

struct CheckBoxKey {
    const char* key;
    CheckBox TForm1::*box;
    std::int32_t defaultValue;
};

// In the order in which both routines handle them.
constexpr CheckBoxKey kSplitBoxes[] = {
    {kCBSuppress, &TForm1::CBSuppress, 0},    {kCBPrompt, &TForm1::CBPromptDisk, 1},
    {kCBWipe, &TForm1::CBWipeDisk, 0},        {kCBBatch, &TForm1::CBCreateBatch, 1},
    {kCBDelete, &TForm1::CBDeleteOrgFile, 0}, {kCBOverwrite, &TForm1::CBOverwrite, 1},
    {kCBBeginEnd, &TForm1::CBBeginEnd, 1},
};

constexpr CheckBoxKey kMergeBoxes[] = {
    {kCBSuppress, &TForm1::CBSuppress2, 0},      {kCBPrompt, &TForm1::CBPromptDisk2, 1},
    {kCBDelete, &TForm1::CBDeleteSplitFiles, 0}, {kCBOverwrite, &TForm1::CBOverwrite2, 1},
    {kCBBeginEnd, &TForm1::CBBeginEnd2, 1},
};

constexpr std::int32_t kDefaultTop = 100;
constexpr std::int32_t kDefaultLeft = 200;
constexpr std::int32_t kDefaultHeight = 444;
constexpr std::int32_t kDefaultWidth = 345;

void LoadBoxes(TForm1& form, const IniFile& ini, const char* section,
               std::span<const CheckBoxKey> boxes) {
    // Setting a box runs its click handler when its state changes: a
    // suppress box loaded as checked disables the prompt boxes beside it.
    for (const CheckBoxKey& b : boxes) {
        (form.*b.box).SetChecked(ini.ReadInteger(section, b.key, b.defaultValue) == 1);
    }
}

void SaveBoxes(TForm1& form, IniFile& ini, const char* section,
               std::span<const CheckBoxKey> boxes) {
    for (const CheckBoxKey& b : boxes) {
        ini.WriteInteger(section, b.key, (form.*b.box).Checked() ? 1 : 0);
    }
}

// An empty mount point names no place; the built-in one stays.
void LoadMountPoint(const IniFile& ini, const char* key, std::string& mountPoint) {
    const std::string named = ini.ReadString(kDrives, key, "");
    if (!named.empty()) mountPoint = named;
}

}  // namespace

void TForm1::LoadSettings() {
    const IniFile ini(Os().settings, Os().settings.SettingsPath());

    // The drives first: the output directories default to drive A.
    LoadMountPoint(ini, kDriveA, FloppyMountA);
    LoadMountPoint(ini, kDriveB, FloppyMountB);
    const std::string driveA = Paths().WithTrailingSeparator(FloppyMountA);

    FilnamnEdit.SetText(ini.ReadString(kSplit, kLastFile, ""));
    DestinationEdit1.SetText(ini.ReadString(kSplit, kLastDir, driveA));
    // Applied as stored, even off the screen: the user may have a screen
    // there that is not connected now.
    SetTop(ini.ReadInteger(kWindow, kTop, kDefaultTop));
    SetLeft(ini.ReadInteger(kWindow, kLeft, kDefaultLeft));
    SetHeight(ini.ReadInteger(kWindow, kHeight, kDefaultHeight));
    SetWidth(ini.ReadInteger(kWindow, kWidth, kDefaultWidth));
    LoadBoxes(*this, ini, kSplit, kSplitBoxes);

    FilnamnEdit2.SetText(ini.ReadString(kMerge, kLastFile, ""));
    DestinationEdit2.SetText(ini.ReadString(kMerge, kLastDir, driveA));
    LoadBoxes(*this, ini, kMerge, kMergeBoxes);

    // Missing, empty, 0 or no number: not registered yet, so every start
    // tries until it has worked once.
    if (ini.ReadInteger(kMain, kReggedFileTypes, 0) == 0) RegisterFileType();
}

void TForm1::SaveSettings() {
    IniFile ini(Os().settings, Os().settings.SettingsPath());

    ini.WriteString(kSplit, kLastFile, FilnamnEdit.Text());
    ini.WriteString(kSplit, kLastDir, DestinationEdit1.Text());
    SaveBoxes(*this, ini, kSplit, kSplitBoxes);

    const Geometry frame = Bounds();
    ini.WriteInteger(kWindow, kTop, frame.top);
    ini.WriteInteger(kWindow, kLeft, frame.left);
    ini.WriteInteger(kWindow, kHeight, frame.height);
    ini.WriteInteger(kWindow, kWidth, frame.width);

    ini.WriteString(kMerge, kLastFile, FilnamnEdit2.Text());
    ini.WriteString(kMerge, kLastDir, DestinationEdit2.Text());
    SaveBoxes(*this, ini, kMerge, kMergeBoxes);
    // Main / ReggedFileTypes belongs to the registration alone.
}

}  // namespace tornavel

// Section and key names of the settings file, spelled as the file has
// always held them.
#pragma once

namespace tornavel::settings_names {

inline constexpr const char* kSplit = "Split";
inline constexpr const char* kWindow = "Window";
inline constexpr const char* kMerge = "Merge";
inline constexpr const char* kMain = "Main";
// Mount points standing for the floppy drives; read, never written.
inline constexpr const char* kDrives = "Drives";

inline constexpr const char* kLastFile = "LastFile";
inline constexpr const char* kLastDir = "LastDir";
inline constexpr const char* kTop = "Top";
inline constexpr const char* kLeft = "Left";
inline constexpr const char* kHeight = "Height";
inline constexpr const char* kWidth = "Width";
inline constexpr const char* kCBSuppress = "CBSuppress";
inline constexpr const char* kCBPrompt = "CBPrompt";
inline constexpr const char* kCBWipe = "CBWipe";
inline constexpr const char* kCBBatch = "CBBatch";
inline constexpr const char* kCBDelete = "CBDelete";
inline constexpr const char* kCBOverwrite = "CBOverwrite";
inline constexpr const char* kCBBeginEnd = "CBBeginEnd";
inline constexpr const char* kReggedFileTypes = "ReggedFileTypes";
inline constexpr const char* kDriveA = "A";
inline constexpr const char* kDriveB = "B";

}  // namespace tornavel::settings_names

// Everything the program needs from the outside world, split by concern.
// The core reaches files, the file system, the window system, the shell,
// the registry and the process only through these interfaces; the Linux
// layer, the Qt window, the console and the headless test set implement them.
//
// Every file operation throws IoError when it fails, so each call is its own
// error check.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/path_rules.h"

namespace tornavel {

// ---------------------------------------------------------------- files

// A file of 1-byte records, open for reading and writing. Closing it is
// explicit because a close can fail (a deferred write error surfaces there);
// the destructor closes too but swallows errors, for the unwinding paths.
class BlockFile {
public:
    virtual ~BlockFile() = default;
    BlockFile() = default;
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;

    // Move up to buffer.size() bytes; the count moved. Fewer is no failure.
    virtual std::int32_t ReadBlock(std::span<std::uint8_t> buffer) = 0;
    virtual std::int32_t WriteBlock(std::span<const std::uint8_t> data) = 0;
    // Exactly one byte; at the end of the file IoError 100.
    virtual std::uint8_t ReadOneByte() = 0;
    virtual std::int32_t GetFilePosition() = 0;
    virtual std::int32_t GetFileLength() = 0;
    virtual bool IsAtFileEnd() = 0;
    // Hands the bytes that the file still buffers to the system, so that a
    // failed write shows now (before a piece is erased or success is
    // reported) rather than at the close. A file without a buffer of its
    // own has nothing to hand on.
    virtual void Flush() = 0;
    virtual void Close() = 0;
    virtual const std::string& Path() const = 0;
};

// A file written as text: exactly the characters given, nothing added.
class TextFile {
public:
    virtual ~TextFile() = default;
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    virtual void WriteTextString(const std::string& text) = 0;
    virtual void WriteTextChar(char c) = 0;
    virtual void Close() = 0;
};

struct DirectoryEntry {
    std::string name;
    bool isDirectory = false;
};

// Identity of a file on its file system, to tell whether two names are one
// file (hard links, symbolic links, "." components).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // An existing file, shared with other readers and writers; read-only or
    // refused access is IoError 5.
    virtual std::unique_ptr<BlockFile> OpenBlockFile(const std::string& path) = 0;
    // Created, or truncated to 0 bytes.
    virtual std::unique_ptr<BlockFile> CreateBlockFile(const std::string& path) = 0;
    virtual std::unique_ptr<TextFile> CreateTextFile(const std::string& path) = 0;
    virtual void EraseFile(const std::string& path) = 0;
    // A whole file opened for reading only (the readme may sit in a
    // read-only place).
    virtual std::string ReadWholeFile(const std::string& path) = 0;

    // A file, not a directory.
    virtual bool FileIsPresent(const std::string& path) = 0;
    virtual bool DirectoryIsPresent(const std::string& path) = 0;
    // One level; false on failure.
    virtual bool MakeDirectory(const std::string& path) = 0;
    // Every entry of a directory ("." and ".." left out), in the order the
    // file system gives them.
    virtual std::vector<DirectoryEntry> ScanDirectory(const std::string& dir) = 0;

    // Bytes free to the program on the file system that holds path (or its
    // nearest existing parent); -1 when it cannot be asked.
    virtual std::int64_t FreeSpace(const std::string& path) = 0;
    // The mount point of the file system that holds path (or its nearest
    // existing parent), with a trailing separator.
    virtual std::string MountPointOf(const std::string& path) = 0;
    // True when a file system of its own is mounted at path.
    virtual bool IsMountPoint(const std::string& path) = 0;
    // Empty when the name cannot be looked up.
    virtual std::optional<FileIdentity> IdentityOf(const std::string& path) = 0;
    // The size of a file in bytes, 64-bit, -1 when it cannot be asked.
    virtual std::int64_t FileSize64(const std::string& path) = 0;
};

// ---------------------------------------------------------------- window system

enum class BoxKind { Error, Information, Confirm };
enum class BoxButtons { Ok, YesNo, OkCancel };

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // A modal box; 1 OK, 2 Cancel, 6 Yes, 7 No.
    virtual int ShowMessageBox(const std::string& text, BoxKind kind, BoxButtons buttons) = 0;
    // filter in the classic form "Description (*.X)|*.X|..."; empty when cancelled.
    virtual std::optional<std::string> ChooseFileToOpen(const std::string& filter) = 0;
    // Empty when cancelled; otherwise the folder's path.
    virtual std::optional<std::string> BrowseForFolder(const std::string& title) = 0;
    // Handle waiting window messages; handlers of user actions may run inside.
    virtual void PumpMessages() = 0;
    // Draw the main window now.
    virtual void RepaintNow() = 0;
    virtual void Beep() = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    virtual void OpenWithShell(const std::string& verb, const std::string& document) = 0;
};

// ---------------------------------------------------------------- registry

// The file-type keys. Paths are key paths with '\' between names; a path
// beginning with '\' starts at the root, any other path below the open key.
class Registry {
public:
    virtual ~Registry() = default;
    virtual void RegistryOpenKey(const std::string& path, bool create) = 0;
    virtual void RegistryWriteDefault(const std::string& value) = 0;
    virtual void RegistryCloseKey() = 0;
    // Called after the last key: the place to make the keys take effect.
    virtual void RegistryRelease() = 0;
};

// ---------------------------------------------------------------- settings storage

// Where the settings file lives and how its bytes reach the disk. The
// initialization-file rules themselves are the core's (settings/).
class SettingsStorage {
public:
    virtual ~SettingsStorage() = default;
    virtual std::string SettingsPath() = 0;
    // The whole file, or empty when it is missing or unreadable.
    virtual std::optional<std::string> ReadAll(const std::string& path) = 0;
    // Replaces the whole file so that it is never left half-written; makes
    // its folder when missing. False on failure.
    virtual bool WriteAll(const std::string& path, const std::string& content) = 0;
};

// ---------------------------------------------------------------- process

class Process {
public:
    virtual ~Process() = default;
    virtual std::string ExecutablePath() = 0;
    virtual int ArgumentCount() = 0;
    // Counted from 1.
    virtual std::string ArgumentText(int i) = 0;
    // Where Readme.txt is looked for when it is not beside the executable.
    virtual std::string DocumentationDirectory() = 0;
};

// ---------------------------------------------------------------- all of it

struct Platform {
    const PathRules& paths;
    FileSystem& files;
    WindowSystem& ui;
    Shell& shell;
    Registry& registry;
    SettingsStorage& settings;
    Process& process;
};

}  // namespace tornavel

// The Linux side of the platform interface: POSIX files, the file system,
// the process and the place of the settings file.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace tornavel::linux_platform {

class LinuxFileSystem final : public FileSystem {
public:
    std::unique_ptr<BlockFile> OpenBlockFile(const std::string& path) override;
    std::unique_ptr<BlockFile> CreateBlockFile(const std::string& path) override;
    std::unique_ptr<TextFile> CreateTextFile(const std::string& path) override;
    void EraseFile(const std::string& path) override;
    std::string ReadWholeFile(const std::string& path) override;
    bool FileIsPresent(const std::string& path) override;
    bool DirectoryIsPresent(const std::string& path) override;
    bool MakeDirectory(const std::string& path) override;
    std::vector<DirectoryEntry> ScanDirectory(const std::string& dir) override;
    std::int64_t FreeSpace(const std::string& path) override;
    std::string MountPointOf(const std::string& path) override;
    bool IsMountPoint(const std::string& path) override;
    std::optional<FileIdentity> IdentityOf(const std::string& path) override;
    std::int64_t FileSize64(const std::string& path) override;
};

class LinuxProcess final : public Process {
public:
    LinuxProcess(int argc, const char* const* argv);
    std::string ExecutablePath() override;
    int ArgumentCount() override;
    std::string ArgumentText(int i) override;
    std::string DocumentationDirectory() override;

private:
    std::vector<std::string> arguments_;
};

// $XDG_CONFIG_HOME/tornavel/Tornavel.ini, or ~/.config/tornavel/Tornavel.ini.
// A fixed path may be given instead (tests, portable copies).
class XdgSettingsStorage final : public SettingsStorage {
public:
    explicit XdgSettingsStorage(std::string fixedPath = {}) : fixedPath_(std::move(fixedPath)) {}
    std::string SettingsPath() override;
    std::optional<std::string> ReadAll(const std::string& path) override;
    bool WriteAll(const std::string& path, const std::string& content) override;

private:
    std::string fixedPath_;
};

// The user's configuration and data folders (XDG base directories).
std::string XdgConfigHome();
std::string XdgDataHome();

// Makes every missing folder of path; false when one cannot be made.
bool MakeDirectories(const std::string& path);

// Replaces the whole file so that it is never left half-written (a new file
// beside it, made durable, renamed over it); makes its folder when missing.
// False on failure.
bool WriteFileAtomically(const std::string& path, const std::string& content);

}  // namespace tornavel::linux_platform

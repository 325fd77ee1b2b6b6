/*
 * Implements the platform's file system, process and settings storage on POSIX calls. Failures to
 * open or write files become IoError through ThrowErrno, while the queries return -1, false or
 * nullopt instead. Block and text files are PosixBlockFile objects over a freshly opened
 * descriptor. Path helpers climb toward the root with ParentOf, so free space and mount queries
 * work for paths not yet created. Settings are replaced whole through WriteFileAtomically, which
 * first makes the missing folders.
 */
#include "platform/linux/linux_platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/errors.h"
#include "platform/linux/posix_file.h"

namespace tornavel::linux_platform {

namespace {

// Files the program makes are readable by all and writable by the user, as
// any other tool's output; the umask decides the rest.
constexpr mode_t kNewFileMode = 0666;

// An empty path means the current directory for stat, opendir and statvfs.
std::string OrDot(const std::string& path) { return path.empty() ? std::string(".") : path; }

// Trailing slashes are dropped first: "/a/b/" gives "/a", "/a" gives "/", and "a" gives ".". Both
// "/" and "." are their own parent, which ends the callers' climbs.
std::string ParentOf(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const std::size_t slash = p.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

// The path itself when it exists, else its nearest existing parent.
std::string NearestExisting(const std::string& path) {
    std::string p = OrDot(path);
    struct stat st {};
    // The parent check ends the climb at "/" or "."; the guard only bounds the loop. If even that
    // path fails to stat, it is returned as is.
    for (int guard = 0; guard < 4096; ++guard) {
        if (::stat(p.c_str(), &st) == 0) return p;
        const std::string parent = ParentOf(p);
        if (parent == p) break;
        p = parent;
    }
    return p;
}

std::string RealPath(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    // When realpath fails, the path is returned unresolved.
    return resolved ? std::string(resolved.get()) : path;
}

std::unique_ptr<PosixBlockFile> OpenFd(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, kNewFileMode);
    if (fd < 0) ThrowErrno(errno, path);
    UniqueFd owned(fd);
    struct stat st {};
    // A directory is refused as EISDIR, and owned closes the descriptor as the exception unwinds.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) ThrowErrno(EISDIR, path);
    return std::make_unique<PosixBlockFile>(std::move(owned), path);
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

// ---------------------------------------------------------------- files

std::unique_ptr<BlockFile> LinuxFileSystem::OpenBlockFile(const std::string& path) {
    return OpenFd(path, O_RDWR);
}

std::unique_ptr<BlockFile> LinuxFileSystem::CreateBlockFile(const std::string& path) {
    // O_TRUNC empties an existing file before it is handed out.
    return OpenFd(path, O_RDWR | O_CREAT | O_TRUNC);
}

std::unique_ptr<TextFile> LinuxFileSystem::CreateTextFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
    if (fd < 0) ThrowErrno(errno, path);
    return std::make_unique<PosixTextFile>(UniqueFd(fd), path);
}

void LinuxFileSystem::EraseFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) ThrowErrno(errno, path);
}

std::string LinuxFileSystem::ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowErrno(errno, path);
    PosixBlockFile file(UniqueFd(fd), path);
    std::string text;
    // The 64 KiB chunks are smaller than the block file's buffer, so reads go through that buffer.
    // A return of 0 marks the end.
    std::vector<std::uint8_t> chunk(std::size_t{64} * 1024);
    for (;;) {
        const std::int32_t n = file.ReadBlock(chunk);
        if (n <= 0) break;
        text.append(reinterpret_cast<const char*>(chunk.data()), static_cast<std::size_t>(n));
    }
    file.Close();
    return text;
}

// ---------------------------------------------------------------- queries

bool LinuxFileSystem::FileIsPresent(const std::string& path) {
    struct stat st {};
    // Anything that stats and is not a directory counts, devices and pipes included. An empty path
    // is false without a system call.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool LinuxFileSystem::DirectoryIsPresent(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool LinuxFileSystem::MakeDirectory(const std::string& path) {
    // mkdir also fails when the folder already exists, so false does not mean the folder is
    // missing.
    return !path.empty() && ::mkdir(path.c_str(), 0777) == 0;
}

std::vector<DirectoryEntry> LinuxFileSystem::ScanDirectory(const std::string& dir) {
    std::vector<DirectoryEntry> entries;
    const std::string base = OrDot(dir);
    std::unique_ptr<DIR, DirCloser> handle(::opendir(base.c_str()));
    if (!handle) ThrowErrno(errno, base);
    for (;;) {
        // errno is cleared so that a null from readdir can tell the end of the listing from an
        // error.
        errno = 0;
        const dirent* e = ::readdir(handle.get());
        if (e == nullptr) {
            if (errno != 0) ThrowErrno(errno, base);
            break;
        }
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string full = base;
        // A separator is added only when dir lacks one: "/tmp/" and "/tmp" both give "/tmp/x".
        if (full.back() != '/') full += '/';
        full += name;
        struct stat st {};
        // A name that vanished meanwhile is reported as a file; erasing it
        // then reports the loss.
        const bool isDir = ::lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        entries.push_back({name, isDir});
    }
    return entries;
}

std::int64_t LinuxFileSystem::FreeSpace(const std::string& path) {
    struct statvfs vfs {};
    // A path not yet created is measured at its nearest existing parent, so a target folder can be
    // checked before it is made.
    const std::string existing = NearestExisting(path);
    if (::statvfs(existing.c_str(), &vfs) != 0) return -1;
    // f_bavail counts the blocks free to unprivileged users, in units of f_frsize bytes; -1 marks
    // a failed query.
    return static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize);
}

std::string LinuxFileSystem::MountPointOf(const std::string& path) {
    // Links are resolved first, so the mount of the real location is found.
    std::string p = RealPath(NearestExisting(path));
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return "/";
    // Climbs while the parent stays on the same device; the last folder before a device change is
    // the mount. For /home/u/x, with /home mounted separately, this gives "/home/". Any result
    // other than "/" gets a trailing slash.
    while (p != "/") {
        const std::string parent = ParentOf(p);
        struct stat pst {};
        if (::stat(parent.c_str(), &pst) != 0 || pst.st_dev != st.st_dev) break;
        p = parent;
    }
    return p == "/" ? p : p + "/";
}

bool LinuxFileSystem::IsMountPoint(const std::string& path) {
    struct stat st {};
    struct stat pst {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    const std::string parent = RealPath(path) + "/..";
    if (::stat(parent.c_str(), &pst) != 0) return false;
    // A directory is a mount point when its parent lies on another device, or when .. is the
    // directory itself, as at the root.
    return st.st_dev != pst.st_dev || st.st_ino == pst.st_ino;
}

std::optional<FileIdentity> LinuxFileSystem::IdentityOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino)};
}

std::int64_t LinuxFileSystem::FileSize64(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return -1;
    return st.st_size;
}

// ---------------------------------------------------------------- process

LinuxProcess::LinuxProcess(int argc, const char* const* argv) {
    // argv[0] stays at index 0, so ArgumentText(0) is the program name and ArgumentCount leaves it
    // out.
    for (int i = 0; i < argc; ++i) arguments_.emplace_back(argv[i] != nullptr ? argv[i] : "");
}

std::string LinuxProcess::ExecutablePath() {
    std::string buffer(PATH_MAX, '\0');
    // readlink writes no terminator, so the buffer is cut to the n bytes returned. When the link
    // cannot be read, argv[0] is used as given.
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0) return arguments_.empty() ? std::string() : arguments_[0];
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
}

int LinuxProcess::ArgumentCount() {
    return arguments_.empty() ? 0 : static_cast<int>(arguments_.size()) - 1;
}

std::string LinuxProcess::ArgumentText(int i) {
    if (i < 0 || i >= static_cast<int>(arguments_.size())) return {};
    return arguments_[static_cast<std::size_t>(i)];
}

std::string LinuxProcess::DocumentationDirectory() {
    // bin/tornavel next to share/doc/tornavel, whatever the prefix.
    const std::string exe = ExecutablePath();
    const std::size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return {};
    // For /usr/local/bin/tornavel this gives /usr/local/bin/../share/doc/tornavel/. A path with no
    // slash gives an empty string.
    return exe.substr(0, slash) + "/../share/doc/tornavel/";
}

// ---------------------------------------------------------------- settings place

std::string XdgConfigHome() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative or empty value is ignored, as the XDG base directory rules ask. With HOME unset,
    // the result is /.config.
    if (config != nullptr && config[0] == '/') return config;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config";
}

std::string XdgDataHome() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') return data;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share";
}

bool MakeDirectories(const std::string& path) {
    struct stat st {};
    // An existing path succeeds only when it is a directory; an empty path fails.
    if (path.empty() || ::stat(path.c_str(), &st) == 0) return !path.empty() && S_ISDIR(st.st_mode);
    const std::string parent = ParentOf(path);
    // Parents are made first, recursively. The recursion stops at "/" or ".", which are their own
    // parents.
    if (parent != path && !MakeDirectories(parent)) return false;
    // EEXIST is accepted, so a folder made meanwhile by another process still counts. New folders
    // get 0700.
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string XdgSettingsStorage::SettingsPath() {
    // A fixed path, when given, replaces the XDG location.
    if (!fixedPath_.empty()) return fixedPath_;
    return XdgConfigHome() + "/tornavel/Tornavel.ini";
}

std::optional<std::string> XdgSettingsStorage::ReadAll(const std::string& path) {
    try {
        LinuxFileSystem files;
        // A missing file and a read error both give nullopt, so callers cannot tell them apart.
        if (!files.FileIsPresent(path)) return std::nullopt;
        return files.ReadWholeFile(path);
    } catch (const IoError&) {
        return std::nullopt;
    }
}

bool XdgSettingsStorage::WriteAll(const std::string& path, const std::string& content) {
    return WriteFileAtomically(path, content);
}

bool WriteFileAtomically(const std::string& path, const std::string& content) {
    // A new file beside the old one, made durable, then renamed over it: a
    // crash leaves either the old file or the new one, never half of one.
    if (!MakeDirectories(ParentOf(path))) return false;
    std::string temp = path + ".XXXXXX";
    // mkstemp replaces the six Xs with a unique name and creates the file in the target's own
    // folder, so the rename stays on one file system.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    UniqueFd owned(fd);
    // The new file takes the old file's permission bits, so the rename keeps them. With no old
    // file, it gets 0644 instead of mkstemp's private mode.
    struct stat old {};
    ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    const char* data = content.data();
    std::size_t left = content.size();
    bool ok = true;
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, data, left);
        // A write interrupted by a signal is retried; a zero or failed write ends with false.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // Close runs even after a failed write, so the descriptor is released before the file is
    // unlinked.
    ok = owned.Close() == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    // On any failure the temporary file is removed and the old file stays as it was.
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace tornavel::linux_platform

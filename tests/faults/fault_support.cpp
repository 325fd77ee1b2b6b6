/*
 * Test helpers for real faults: a tmpfs mounted for an object's lifetime, programs started with
 * fork and execvp, and byte comparisons over large buffers. RunProgram and Child both use
 * ExecChild for the child side and FromStatus to turn a wait status into a ProgramEnd. RunProgram
 * waits at once and captures output through temporary files. A Child records its end the first
 * time it is reaped, and later Running, Kill and Wait calls return that stored end. Snapshot sorts
 * its entries by path so that two snapshots of an unchanged tree compare equal.
 */
#include "faults/fault_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/temp_dir.h"

namespace tornavel::testing {

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string, because the stream iterators then read
    // nothing.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh file for a child's output, removed when read back.
std::string OutputFile() {
    std::string name = (std::filesystem::temp_directory_path() / "tornavel-out-XXXXXX").string();
    // mkstemp rewrites the trailing XXXXXX in place, so name must be writable. The file is left
    // empty, which is why the child can open it without O_CREAT or O_TRUNC.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    ::close(fd);
    return name;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(const std::vector<std::string>& argv, const std::string& out,
                            const std::string& err, bool ownGroup) {
    // The parent makes the same setpgid call, so the group exists whichever process runs first.
    if (ownGroup) ::setpgid(0, 0);
    const int in = ::open("/dev/null", O_RDONLY);
    // An empty path sends the stream to /dev/null; Child passes empty paths for both.
    const int o = out.empty() ? ::open("/dev/null", O_WRONLY) : ::open(out.c_str(), O_WRONLY);
    const int e = err.empty() ? ::open("/dev/null", O_WRONLY) : ::open(err.c_str(), O_WRONLY);
    // Exit code 126 means a redirection failed and 127 means execvp returned, keeping both apart
    // from the program's own codes.
    if (in < 0 || o < 0 || e < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

// exitCode stays -1 after a signal, and signal stays 0 after a normal exit.
ProgramEnd FromStatus(int status) {
    ProgramEnd end;
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return end;
}

}  // namespace

bool RunningAsRoot() { return ::geteuid() == 0; }

std::string FindTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        // find gives npos after the last colon, and min clamps it to the end. For "/a::/b" the
        // candidates are "/a/name", "/name" and "/b/name". The loop ends once start passes size.
        const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, colon - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = colon + 1;
    }
    return {};
}

std::string CliPath() {
    const char* cli = std::getenv("TORNAVEL_CLI");
    // Empty when unset or not executable, so callers can skip the test.
    return cli != nullptr && ::access(cli, X_OK) == 0 ? std::string(cli) : std::string();
}

std::size_t OpenDescriptors() {
    std::size_t n = 0;
    // The count includes the descriptor the iterator itself holds open on /proc/self/fd.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// ---------------------------------------------------------------- mounts

TmpfsMount::TmpfsMount(std::string folder, const std::string& options)
    : folder_(std::move(folder)), options_(options) {
    std::filesystem::create_directories(folder_);
    // options_ goes in as mount data, for example "size=640m", and MakeReadOnly uses it again.
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options_.c_str()) == 0) {
        mounted_ = true;
    } else {
        why_ = "cannot mount a tmpfs (" + options_ + ") on " + folder_ + ": " +
               std::strerror(errno) + (RunningAsRoot() ? "" : " (not running as root)");
    }
}

TmpfsMount::~TmpfsMount() {
    if (!mounted_) return;
    // A file still open on it (a failing test's) would make it busy: then it
    // is detached and goes once the last file closes.
    if (::umount(folder_.c_str()) != 0) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool TmpfsMount::MakeReadOnly() {
    // The remount keeps the size options and adds MS_RDONLY. mounted_ stays true, so the
    // destructor still unmounts.
    if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, options_.c_str()) == 0) {
        return true;
    }
    why_ = "cannot remount " + folder_ + " read-only: " + std::strerror(errno);
    return false;
}

// ---------------------------------------------------------------- programs

ProgramEnd RunProgram(const std::vector<std::string>& argv) {
    const std::string out = OutputFile();
    const std::string err = OutputFile();
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) ExecChild(argv, out, err, false);
    int status = 0;
    struct rusage usage {};
    // Retries only on EINTR. ru_maxrss is in kilobytes on Linux, which fills peakMemoryKb.
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    ProgramEnd end = FromStatus(status);
    end.peakMemoryKb = usage.ru_maxrss;
    end.out = Slurp(out);
    end.err = Slurp(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return end;
}

Child::Child(const std::vector<std::string>& argv) {
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) ExecChild(argv, "", "", true);
    // Also here, so that a kill right away reaches the group.
    ::setpgid(pid_, pid_);
}

Child::~Child() {
    if (!ended_) Kill();
}

ProgramEnd Child::Reap(int options) {
    int status = 0;
    pid_t r = 0;
    do {
        r = ::waitpid(pid_, &status, options);
    } while (r < 0 && errno == EINTR);
    // With WNOHANG a running child returns 0, leaving ended_ false and end_ at its defaults.
    if (r == pid_) {
        ended_ = true;
        end_ = FromStatus(status);
    }
    return end_;
}

bool Child::Running() {
    if (!ended_) Reap(WNOHANG);
    return !ended_;
}

ProgramEnd Child::Kill() {
    if (!ended_) {
        ::kill(-pid_, SIGKILL);
        Reap(0);
    }
    return end_;
}

ProgramEnd Child::Wait() {
    if (!ended_) Reap(0);
    return end_;
}

// ---------------------------------------------------------------- files

std::int64_t SizeOf(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<std::int64_t>(size);
}

std::string ReadLarge(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    in.seekg(0, std::ios::end);
    // The offset at the end gives the size, so the file is read with one allocation and one read.
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

std::string LargePattern(std::size_t n, std::uint32_t seed) {
    // The period is 1 MiB + 13 bytes. For n = 3 MiB, two whole periods are appended, then the
    // remaining 1048550 bytes.
    const std::string period = PatternBytes(1024 * 1024 + 13, seed);
    std::string out;
    out.reserve(n);
    while (out.size() < n) out.append(period, 0, std::min(period.size(), n - out.size()));
    return out;
}

std::string Slice(const std::string& data, std::int64_t pieceSize, std::int64_t n) {
    // n counts from 1. For 3000 bytes with pieceSize 2000, n = 2 starts at 2000 and gives 1000
    // bytes, and n = 3 gives an empty string.
    const auto start = static_cast<std::size_t>(pieceSize * (n - 1));
    if (start >= data.size()) return {};
    return data.substr(start, static_cast<std::size_t>(pieceSize));
}

::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    // With both ranges given, mismatch stops at the shorter end, so for a prefix the reported byte
    // is the shorter size.
    const auto [a, e] =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    return ::testing::AssertionFailure()
           << actual.size() << " bytes where " << expected.size()
           << " were expected; the first difference at byte " << (a - actual.begin());
}

std::vector<std::pair<std::string, std::string>> Snapshot(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> entries;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string path = it->path().string();
        // Links are tested first, so a link to a folder is recorded as a link, and the iterator
        // does not follow it.
        if (it->is_symlink()) {
            entries.emplace_back(path,
                                 "<link>" + std::filesystem::read_symlink(it->path()).string());
        } else if (it->is_directory()) {
            entries.emplace_back(path, "<dir>");
        } else {
            entries.emplace_back(path, Slurp(path));
        }
    }
    // Directory iteration order is unspecified, so sorting makes snapshots comparable.
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace tornavel::testing

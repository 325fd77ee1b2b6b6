// Real faults for tests: file systems mounted in a test's temporary folder
// (always unmounted again, also when the test fails), programs run as they
// would be from a shell, the process's open descriptors, and the slices of
// a source that its pieces must equal.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tornavel::testing {

bool RunningAsRoot();
// The full path of a program found on PATH, or empty.
std::string FindTool(const std::string& name);
// tornavel-cli as built beside the tests (TORNAVEL_CLI), or empty.
std::string CliPath();
// The number of descriptors the process has open.
std::size_t OpenDescriptors();

// A tmpfs mounted on a folder for the life of the object. Mounting can be
// refused (no privilege, a container that forbids it): Mounted() then says
// false and Why() tells the reason for the skip.
class TmpfsMount {
public:
    TmpfsMount(std::string folder, const std::string& options);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    // Read-only from now on; false with Why() when refused.
    bool MakeReadOnly();

private:
    std::string folder_;
    std::string options_;
    bool mounted_ = false;
    std::string why_;
};

// How a program ended.
struct ProgramEnd {
    int exitCode = -1;  // -1 when it ended by a signal
    int signal = 0;
    long peakMemoryKb = 0;  // the largest resident size it reached
    std::string out;
    std::string err;
};

// Runs argv[0] with its arguments (found on PATH when it has no '/'),
// stdin from /dev/null, and waits for it.
ProgramEnd RunProgram(const std::vector<std::string>& argv);

// A program started in a process group of its own; killed (the whole group)
// and waited for on destruction when it still runs.
class Child {
public:
    explicit Child(const std::vector<std::string>& argv);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return pid_; }
    // True while it has not ended (reaps it when it has).
    bool Running();
    // SIGKILL to the whole group, then waits; the end.
    ProgramEnd Kill();
    ProgramEnd Wait();

private:
    ProgramEnd Reap(int options);
    pid_t pid_ = -1;
    bool ended_ = false;
    ProgramEnd end_;
};

// The size of a file, -1 when it is not there.
std::int64_t SizeOf(const std::string& path);

// A whole file at once (quick for files of hundreds of megabytes).
std::string ReadLarge(const std::string& path);
// n bytes of a pattern with a period of a little over 1 MiB, so that no two
// pieces of a usual size are alike; quick to make at any size.
std::string LargePattern(std::size_t n, std::uint32_t seed);

// What split -b pieceSize would give: the n-th slice (from 1) of data.
std::string Slice(const std::string& data, std::int64_t pieceSize, std::int64_t n);

// Equal bytes; on failure the sizes and the first difference, not the bytes.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected);

// Every name below folder with its content (folders as "<dir>"), to show
// that nothing outside an output directory changed.
std::vector<std::pair<std::string, std::string>> Snapshot(const std::string& folder);

}  // namespace tornavel::testing

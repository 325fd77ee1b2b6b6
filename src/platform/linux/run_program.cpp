/*
 * Finds programs on PATH and runs them to completion without a shell. RunProgram spawns the child
 * with standard input from /dev/null and standard output either discarded or piped back to the
 * caller, then waits for it. The first argument is used as the program's path, since posix_spawn
 * does not search PATH, so FindProgram supplies it.
 */
#include "platform/linux/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/linux/posix_file.h"

extern char** environ;

namespace tornavel::linux_platform {

namespace {

// Only regular files the user may execute qualify, so a directory with the program's name is
// skipped.
bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

class SpawnActions {
public:
    // ok_ turns false at the first failure and stays so; later actions are skipped and Ok()
    // reports it once.
    SpawnActions() { ok_ = ::posix_spawn_file_actions_init(&actions_) == 0; }
    ~SpawnActions() {
        if (ok_) ::posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    bool Ok() const { return ok_; }
    void OpenNull(int fd, int flags) {
        ok_ = ok_ && ::posix_spawn_file_actions_addopen(&actions_, fd, "/dev/null", flags, 0) == 0;
    }
    void Dup(int from, int to) {
        ok_ = ok_ && ::posix_spawn_file_actions_adddup2(&actions_, from, to) == 0;
    }
    const posix_spawn_file_actions_t* Get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
    bool ok_ = false;
};

std::optional<int> WaitFor(pid_t pid) {
    int status = 0;
    // Interrupted waits are retried. A child killed by a signal gives nullopt rather than an exit
    // code.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return std::nullopt;
    }
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

}  // namespace

std::string FindProgram(std::string_view name) {
    // A name containing a slash is not searched and gives an empty string.
    if (name.empty() || name.find('/') != std::string_view::npos) return {};
    const char* pathVariable = std::getenv("PATH");
    // With PATH unset, /usr/bin:/bin is searched.
    const std::string_view path = pathVariable != nullptr ? pathVariable : "/usr/bin:/bin";
    std::size_t start = 0;
    // <= lets the entry after the last colon be checked; empty and relative entries are skipped.
    // With PATH="/usr/bin:/bin" and name "ls", /usr/bin/ls is tried first.
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view dir = path.substr(start, end - start);
        if (!dir.empty() && dir.front() == '/') {
            std::string candidate = std::string(dir) + "/" + std::string(name);
            if (IsExecutableFile(candidate)) return candidate;
        }
        start = end + 1;
    }
    return {};
}

std::optional<int> RunProgram(const std::vector<std::string>& arguments, std::string* output) {
    if (arguments.empty()) return std::nullopt;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    // argv points into arguments, which outlive the spawn.
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    UniqueFd readEnd;
    UniqueFd writeEnd;
    if (output != nullptr) {
        int fds[2] = {-1, -1};
        // O_CLOEXEC keeps both ends out of the child; the dup2 onto standard output gives the
        // child a copy without that flag.
        if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
        readEnd = UniqueFd(fds[0]);
        writeEnd = UniqueFd(fds[1]);
    }

    // Standard error is not touched, so the child shares the parent's.
    SpawnActions actions;
    actions.OpenNull(STDIN_FILENO, O_RDONLY);
    if (output != nullptr) {
        actions.Dup(writeEnd.Get(), STDOUT_FILENO);
    } else {
        actions.OpenNull(STDOUT_FILENO, O_WRONLY);
    }
    if (!actions.Ok()) return std::nullopt;

    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], actions.Get(), nullptr, argv.data(), environ) != 0) {
        return std::nullopt;
    }
    // Only the child may hold the write end now, so reading meets the end
    // of the output when the child is done.
    writeEnd.Close();
    bool readOk = true;
    if (output != nullptr) {
        output->clear();
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(readEnd.Get(), buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // A read error still leaves the loop and reaps the child before nullopt is returned.
            if (n < 0) readOk = false;
            if (n <= 0) break;
            output->append(buffer, static_cast<std::size_t>(n));
        }
    }
    const std::optional<int> status = WaitFor(pid);
    return readOk ? status : std::nullopt;
}

}  // namespace tornavel::linux_platform

/*
 * Implements the terminal on the process's own descriptors. isatty answers whether progress can be
 * drawn and whether questions can be asked, writes go out whole to standard error or standard
 * output, and ReadLine reads standard input byte by byte.
 */
#include "platform/linux/terminal.h"

#include <unistd.h>

#include <cerrno>

namespace tornavel::linux_platform {

bool ProcessTerminal::ErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

// Questions need both ends: the user sees them and can answer.
bool ProcessTerminal::CanAsk() {
    return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1;
}

namespace {

void WriteAllTo(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // nowhere left to report to
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace

void ProcessTerminal::WriteError(const std::string& text) { WriteAllTo(STDERR_FILENO, text); }

void ProcessTerminal::WriteOutput(const std::string& text) { WriteAllTo(STDOUT_FILENO, text); }

std::optional<std::string> ProcessTerminal::ReadLine() {
    std::string line;
    for (;;) {
        char c = 0;
        // Reading one byte at a time takes nothing from standard input past the newline. End of
        // input or an error ends the line, and only a line with no characters becomes nullopt, so
        // a blank line typed gives an empty string.
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);
        if (c == '\n') return line;
        line.push_back(c);
    }
}

}  // namespace tornavel::linux_platform

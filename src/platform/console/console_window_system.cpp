/*
 * Carries the program's message boxes and progress onto the terminal's standard error.
 * ShowMessageBox turns notices into prefixed lines and questions into y/N prompts, answering yes
 * under assumeYes and no when the terminal cannot ask. PumpMessages, called repeatedly during a
 * copy, redraws one carriage-return progress line from the progress callback at most every 200 ms.
 * Say and the prompt clear that line first through FinishProgress, so text never lands on top of
 * it.
 */
#include "platform/console/console_window_system.h"

#include <cstdio>

namespace tornavel::console {

namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(200);

bool Affirmative(const std::string& answer) {
    // Only these five spellings count; anything else, an empty line included, is No.
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" || answer == "YES";
}

std::string Human(double bytes) {
    const char* units[] = {"B", "KiB", "MiB", "GiB"};
    int u = 0;
    // Stops at GiB, so 5 TiB prints as "5120.0 GiB"; 1536 bytes prints as "1.5 KiB".
    while (bytes >= 1024.0 && u < 3) {
        bytes /= 1024.0;
        ++u;
    }
    char out[32];
    std::snprintf(out, sizeof out, u == 0 ? "%.0f %s" : "%.1f %s", bytes, units[u]);
    return out;
}

}  // namespace

std::string TerminalText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone CR and a CR LF pair each become one LF; a lone LF passes through unchanged.
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

ConsoleWindowSystem::ConsoleWindowSystem(linux_platform::Terminal& terminal, ConsoleOptions options)
    : terminal_(terminal), options_(options) {}

void ConsoleWindowSystem::Say(const std::string& text) {
    FinishProgress();
    terminal_.WriteError("tornavel-cli: " + TerminalText(text) + "\n");
}

int ConsoleWindowSystem::ShowMessageBox(const std::string& text, BoxKind kind, BoxButtons buttons) {
    // Counted before any answer is chosen, so ErrorCount includes errors shown in every mode.
    if (kind == BoxKind::Error) ++errors_;
    if (buttons == BoxButtons::Ok) {
        Say(text);
        // A disk change must wait for the user; elsewhere a notice is a line.
        if (text.find("Press OK when done.") != std::string::npos && terminal_.CanAsk() &&
            !options_.assumeYes) {
            terminal_.WriteError("Press Enter to go on. ");
            terminal_.ReadLine();
        }
        return kIdOk;
    }
    const int yes = buttons == BoxButtons::YesNo ? kIdYes : kIdOk;
    const int no = buttons == BoxButtons::YesNo ? kIdNo : kIdCancel;
    if (options_.assumeYes) {
        Say(text + " yes");
        return yes;
    }
    if (!terminal_.CanAsk()) {
        Say(text + " no (no terminal to ask on; -y answers yes)");
        return no;
    }
    FinishProgress();
    terminal_.WriteError("tornavel-cli: " + TerminalText(text) + " [y/N] ");
    const auto answer = terminal_.ReadLine();
    return answer && Affirmative(*answer) ? yes : no;
}

void ConsoleWindowSystem::PumpMessages() {
    if (!progress) return;
    const auto now = std::chrono::steady_clock::now();
    // The first call after progress is set only starts the clock and draws nothing.
    if (!timing_) {
        timing_ = true;
        started_ = now;
        lastDrawn_ = now;
        return;
    }
    if (now - lastDrawn_ < kRedrawEvery) return;
    lastDrawn_ = now;
    const ProgressSample s = progress();
    if (!s.active) return;
    const double seconds = std::chrono::duration<double>(now - started_).count();
    const double rate = seconds > 0 ? static_cast<double>(s.bytes) / seconds : 0.0;
    char line[128];
    std::snprintf(line, sizeof line, "\r%3d%%  %s  %s/s   ", s.percent,
                  Human(static_cast<double>(s.bytes)).c_str(), Human(rate).c_str());
    terminal_.WriteError(line);
    lineShown_ = true;
}

void ConsoleWindowSystem::FinishProgress() {
    if (!lineShown_) return;
    // Carriage return plus erase-to-end-of-line wipes the progress line, so the next text starts
    // on a clean line.
    terminal_.WriteError("\r\x1b[K");
    lineShown_ = false;
}

}  // namespace tornavel::console

// The window-system operations on a terminal, for tornavel-cli: notices
// become lines on standard error, questions are asked as y/n, and without
// a terminal a question takes the safe answer (No, Cancel) unless the user
// said yes to everything beforehand.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/linux/terminal.h"
#include "platform/platform.h"

namespace tornavel::console {

struct ConsoleOptions {
    bool assumeYes = false;
};

// What the progress line shows, asked for at most a few times a second.
struct ProgressSample {
    bool active = false;
    int percent = 0;
    std::int64_t bytes = 0;
};

class ConsoleWindowSystem final : public WindowSystem {
public:
    ConsoleWindowSystem(linux_platform::Terminal& terminal, ConsoleOptions options);

    int ShowMessageBox(const std::string& text, BoxKind kind, BoxButtons buttons) override;
    std::optional<std::string> ChooseFileToOpen(const std::string&) override { return {}; }
    std::optional<std::string> BrowseForFolder(const std::string&) override { return {}; }
    void PumpMessages() override;
    void RepaintNow() override {}
    void Beep() override {}

    // Where the progress line reads from; none draws no line.
    std::function<ProgressSample()> progress;
    // Clears a progress line that is still shown.
    void FinishProgress();
    // Error boxes shown so far (the error report included).
    int ErrorCount() const { return errors_; }

private:
    void Say(const std::string& text);
    linux_platform::Terminal& terminal_;
    ConsoleOptions options_;
    int errors_ = 0;
    bool lineShown_ = false;
    std::chrono::steady_clock::time_point started_{};
    std::chrono::steady_clock::time_point lastDrawn_{};
    bool timing_ = false;
};

// The program's texts break lines with a lone carriage return or CR LF.
std::string TerminalText(const std::string& text);

}  // namespace tornavel::console

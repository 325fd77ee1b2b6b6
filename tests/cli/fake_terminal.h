// A terminal for tests: records what is written, answers from a script.
#pragma once

#include <deque>
#include <string>

#include "platform/linux/terminal.h"

namespace tornavel::testing {

class FakeTerminal final : public linux_platform::Terminal {
public:
    bool isTerminal = false;
    std::deque<std::string> lines;  // what the user types
    std::string err;
    std::string out;
    int reads = 0;

    bool ErrorIsTerminal() override { return isTerminal; }
    bool CanAsk() override { return isTerminal; }
    void WriteError(const std::string& text) override { err += text; }
    void WriteOutput(const std::string& text) override { out += text; }
    std::optional<std::string> ReadLine() override {
        ++reads;
        if (lines.empty()) return std::nullopt;
        std::string l = lines.front();
        lines.pop_front();
        return l;
    }
};

}  // namespace tornavel::testing

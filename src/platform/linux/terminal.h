// The process's terminal: whether there is one, and a line typed on it.
#pragma once

#include <optional>
#include <string>

namespace tornavel::linux_platform {

class Terminal {
public:
    virtual ~Terminal() = default;
    // Standard error goes to a terminal (progress lines are worth drawing).
    virtual bool ErrorIsTerminal() = 0;
    // A terminal to ask questions on (the controlling terminal).
    virtual bool CanAsk() = 0;
    virtual void WriteError(const std::string& text) = 0;
    virtual void WriteOutput(const std::string& text) = 0;
    // One line typed on the terminal, without its line end; empty on end of input.
    virtual std::optional<std::string> ReadLine() = 0;
};

class ProcessTerminal final : public Terminal {
public:
    bool ErrorIsTerminal() override;
    bool CanAsk() override;
    void WriteError(const std::string& text) override;
    void WriteOutput(const std::string& text) override;
    std::optional<std::string> ReadLine() override;
};

}  // namespace tornavel::linux_platform

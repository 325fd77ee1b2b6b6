// tornavel-cli: the window's split and merge handlers driven from a
// command line, with the terminal in place of message boxes.
#pragma once

#include <string>
#include <vector>

#include "platform/linux/terminal.h"
#include "platform/platform.h"

namespace tornavel::cli {

struct CliEnvironment {
    FileSystem& files;
    Process& process;
    linux_platform::Terminal& terminal;
};

// args without the program's name; the exit code.
int RunCli(const std::vector<std::string>& args, CliEnvironment& env);

}  // namespace tornavel::cli

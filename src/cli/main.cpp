// tornavel-cli: split and merge from a command line.
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/terminal.h"

int main(int argc, char** argv) {
    using namespace tornavel;
    linux_platform::LinuxFileSystem files;
    linux_platform::LinuxProcess process(argc, argv);
    linux_platform::ProcessTerminal terminal;
    cli::CliEnvironment env{files, process, terminal};
    // Drops the program name in argv[0]; when argc is 0, both ends are argv, so the list is empty.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // RunCli's return value becomes the process exit status.
    return cli::RunCli(args, env);
}

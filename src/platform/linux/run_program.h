// Running a helper program the safe way: found on PATH, started with an
// argument vector (never through a shell), and waited for.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tornavel::linux_platform {

// The full path of an executable file of that name on PATH; empty when
// there is none. Empty PATH entries (the current directory) are skipped.
std::string FindProgram(std::string_view name);

// Runs arguments[0], a full path, with the arguments that follow and the
// process's environment; its standard input is /dev/null. When output is
// given it receives the program's standard output, else that goes to
// /dev/null. The exit status, or nothing when the program could not be
// started or did not end normally.
std::optional<int> RunProgram(const std::vector<std::string>& arguments,
                              std::string* output = nullptr);

}  // namespace tornavel::linux_platform

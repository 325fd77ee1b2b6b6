// The command line of tornavel-cli, parsed into one option struct per
// command. Parsing is pure: no file is touched here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tornavel::cli {

// Options shared by split and merge.
struct RunOptions {
    std::string outputDir;  // empty: the current directory
    bool promptDisk = false;
    bool beginEnd = false;
    bool force = false;      // overwrite existing outputs without a question
    bool assumeYes = false;  // answer Yes to every question
    bool quiet = false;      // suppress all prompts, as the window's option
};

enum class SizeMode { WholeFile, Bytes, Preset, Pieces, Autodetect };

struct SplitCommand {
    std::string file;
    SizeMode sizeMode = SizeMode::WholeFile;
    std::int32_t value = 0;  // bytes, preset number (1-7) or pieces
    bool batch = false;
    bool deleteOriginal = false;
    bool wipe = false;
    RunOptions run;
};

struct MergeCommand {
    std::string infoFile;
    bool deletePieces = false;
    RunOptions run;
};

struct InfoCommand {
    std::string infoFile;
};

struct HelpCommand {};
struct VersionCommand {};

using Command = std::variant<HelpCommand, VersionCommand, SplitCommand, MergeCommand, InfoCommand>;

struct ParseResult {
    std::optional<Command> command;
    std::string error;  // set when the command line is wrong (exit 2)
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);

// "1457500", "64K", "1M", "2G" (powers of 1024), "1KB", "1MB", "1GB"
// (powers of 1000). Empty when the text is no size or does not fit 1..2^31-1.
std::optional<std::int32_t> ParseSize(const std::string& text);

extern const char* const kUsage;

}  // namespace tornavel::cli

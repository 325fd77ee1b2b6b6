/*
 * Turns the argument list into one command. ParseCommandLine first looks for --help, -h or
 * --version anywhere, then takes the verb and walks the rest with ArgReader. Options shared by
 * split and merge go to ParseRunOption, and the verb-only ones to its own branches. ParseSize and
 * PositiveNumber check numeric values against a 32-bit signed bound or a given maximum. The first
 * error stops the walk and becomes the ParseResult's error text; otherwise exactly one file
 * operand must remain.
 */
#include "cli/cli_options.h"

#include <limits>

namespace tornavel::cli {

// Printed by --help; the exit statuses it names are the ones RunCli returns.
const char* const kUsage =
    "Usage: tornavel-cli split FILE [-o DIR] [-s SIZE | --preset N | -n PIECES | --autodetect]\n"
    "                          [--batch] [--delete-original] [--wipe] [--prompt-disk]\n"
    "                          [--begin-end] [--force] [-y] [-q]\n"
    "       tornavel-cli merge FILE.TVL [-o DIR] [--delete-pieces] [--prompt-disk]\n"
    "                          [--begin-end] [--force] [-y] [-q]\n"
    "       tornavel-cli info FILE.TVL\n"
    "\n"
    "Cut a file into numbered pieces of a chosen size, or join the pieces of a\n"
    "split set back into the original file, byte for byte.\n"
    "\n"
    "  -o, --output DIR     output directory (default: the current directory)\n"
    "  -s, --size SIZE      piece size in bytes; K, M, G are powers of 1024,\n"
    "                       KB, MB, GB powers of 1000\n"
    "      --preset N       the Nth size of the window's list (1-6; 7 is Autodetect)\n"
    "  -n, --pieces N       the number of pieces\n"
    "      --autodetect     the free space of the disk in drive A:\n"
    "      --batch          also write a .BAT file that joins the pieces\n"
    "      --delete-original  erase the file after a complete split\n"
    "      --delete-pieces  erase each piece once it is merged\n"
    "      --wipe           empty the floppy disk in drive A: or B: before each piece\n"
    "      --prompt-disk    ask for the next disk between pieces\n"
    "      --begin-end      report the start and the end of a run\n"
    "      --force          overwrite existing outputs without a question\n"
    "  -y, --yes            answer Yes to every question\n"
    "  -q, --quiet          suppress all prompts (existing outputs still need --force)\n"
    "      --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when a run failed or ended early, 2 for a wrong\n"
    "command line.\n";

// Reads leading decimal digits and then a case-sensitive unit suffix, returning nullopt for no
// digits, an unknown suffix, zero, or more than 2147483647 bytes. The digits are bounded at each
// step, so value * unit stays within 64 bits. "3M" gives 3 * 1048576 = 3145728 and "1G" gives
// 1073741824, while "2G" is 2147483648 and is refused, as is "3k".
std::optional<std::int32_t> ParseSize(const std::string& text) {
    std::size_t i = 0;
    std::uint64_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
        ++i;
    }
    // A leading sign, a space or a suffix alone leaves i at 0.
    if (i == 0) return std::nullopt;
    const std::string suffix = text.substr(i);
    std::uint64_t unit = 1;
    if (suffix.empty()) {
        unit = 1;
    } else if (suffix == "K") {
        unit = 1024;
    } else if (suffix == "M") {
        unit = std::uint64_t{1024} * 1024;
    } else if (suffix == "G") {
        unit = std::uint64_t{1024} * 1024 * 1024;
    } else if (suffix == "KB") {
        unit = 1000;
    } else if (suffix == "MB") {
        unit = std::uint64_t{1000} * 1000;
    } else if (suffix == "GB") {
        unit = std::uint64_t{1000} * 1000 * 1000;
    } else {
        return std::nullopt;
    }
    const std::uint64_t bytes = value * unit;
    // Zero is refused here, so "0" and "0K" fail alike.
    if (bytes == 0 || bytes > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(bytes);
}

namespace {

// Walks the arguments of one command; every option may be given as
// "--opt VALUE" or "--opt=VALUE".
class ArgReader {
public:
    // start is the index just after the verb; args_ is held by reference, so the vector must
    // outlive the reader.
    ArgReader(const std::vector<std::string>& args, std::size_t start) : args_(args), i_(start) {}
    bool Done() const { return i_ >= args_.size(); }
    std::string Next() { return args_[i_++]; }
    // An inline value from --opt=VALUE wins; otherwise the next argument is taken whatever it
    // looks like, so "-o --force" makes "--force" the directory. With no argument left, error is
    // set and nullopt returned.
    std::optional<std::string> Value(const std::string& opt, std::string& inlineValue) {
        if (!inlineValue.empty()) return inlineValue;
        if (Done()) {
            error = "option '" + opt + "' needs a value";
            return std::nullopt;
        }
        return Next();
    }
    // The first error found; ParseCommandLine stops its walk as soon as this is non-empty.
    std::string error;

private:
    const std::vector<std::string>& args_;
    std::size_t i_;
};

// Returns true when opt is one of the options shared by split and merge, even when its value was
// missing, and the caller's loop then stops on r.error. False hands opt on to the verb's own
// options.
bool ParseRunOption(const std::string& opt, ArgReader& r, std::string& inlineValue,
                    RunOptions& run) {
    if (opt == "-o" || opt == "--output") {
        const auto v = r.Value(opt, inlineValue);
        if (!v) return true;
        // "-o ''" reaches this with an empty value, since an empty inline value is refused before
        // this call; the error stops the walk.
        if (v->empty()) r.error = "the output directory must not be empty";
        run.outputDir = *v;
    } else if (opt == "--prompt-disk") {
        run.promptDisk = true;
    } else if (opt == "--begin-end") {
        run.beginEnd = true;
    } else if (opt == "--force") {
        run.force = true;
    } else if (opt == "-y" || opt == "--yes") {
        run.assumeYes = true;
    } else if (opt == "-q" || opt == "--quiet") {
        run.quiet = true;
    } else {
        return false;
    }
    return true;
}

// Only plain digits, 1 to 10 of them, so the value fits in 64 bits before the range test. Leading
// zeros are allowed, "007" giving 7, while "0", "+3" and 8 over a max of 7 are refused.
std::optional<std::int32_t> PositiveNumber(const std::string& text, std::int32_t max) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < 1 || v > max) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    // No arguments at all is a usage error.
    if (args.empty()) {
        result.error = "missing command";
        return result;
    }
    // --help, -h and --version win from any position, even after "--" or as an option's value, and
    // before the verb is checked.
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            result.command = HelpCommand{};
            return result;
        }
        if (a == "--version") {
            result.command = VersionCommand{};
            return result;
        }
    }
    const std::string& verb = args[0];
    if (verb != "split" && verb != "merge" && verb != "info") {
        result.error = "unknown command '" + verb + "'";
        return result;
    }

    // Both commands are filled as the walk goes; only the one for the verb is returned.
    SplitCommand split;
    MergeCommand merge;
    std::vector<std::string> operands;
    // Each size option counts once, so giving two, even the same one twice, is an error after the
    // walk.
    int sizeChoices = 0;
    bool endOfOptions = false;
    ArgReader r(args, 1);
    while (!r.Done() && r.error.empty()) {
        std::string arg = r.Next();
        // A lone "-", an empty argument and anything after "--" are operands.
        if (endOfOptions || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            endOfOptions = true;
            continue;
        }
        std::string inlineValue;
        // Only long options are split at '=': "--size=3M" gives arg "--size" and value "3M", while
        // "-s=3M" stays one unknown option.
        if (arg.rfind("--", 0) == 0) {
            const std::size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                // "--size=" is refused here because Value treats an empty inline value as absent
                // and would take the next argument instead.
                if (inlineValue.empty()) {
                    r.error = "option '" + arg + "' needs a value";
                    break;
                }
            }
        }
        // For info this binding goes unused: the guard below keeps run options from it, so every
        // option is unknown for info.
        RunOptions& run = verb == "merge" ? merge.run : split.run;
        if (verb != "info" && ParseRunOption(arg, r, inlineValue, run)) continue;
        if (verb == "split") {
            if (arg == "-s" || arg == "--size") {
                const auto v = r.Value(arg, inlineValue);
                // Value has already set the error; break ends the walk.
                if (!v) break;
                const auto size = ParseSize(*v);
                if (!size) {
                    r.error = "invalid size '" + *v + "'";
                    break;
                }
                split.sizeMode = SizeMode::Bytes;
                split.value = *size;
                ++sizeChoices;
                continue;
            }
            if (arg == "--preset") {
                const auto v = r.Value(arg, inlineValue);
                if (!v) break;
                const auto n = PositiveNumber(*v, 7);
                if (!n) {
                    r.error = "invalid preset '" + *v + "' (1 to 7)";
                    break;
                }
                // Preset 7 is the Autodetect entry but keeps value 7, as the others keep their
                // number.
                split.sizeMode = *n == 7 ? SizeMode::Autodetect : SizeMode::Preset;
                split.value = *n;
                ++sizeChoices;
                continue;
            }
            if (arg == "-n" || arg == "--pieces") {
                const auto v = r.Value(arg, inlineValue);
                if (!v) break;
                const auto n = PositiveNumber(*v, 999);
                if (!n) {
                    r.error = "invalid number of pieces '" + *v + "' (1 to 999)";
                    break;
                }
                split.sizeMode = SizeMode::Pieces;
                split.value = *n;
                ++sizeChoices;
                continue;
            }
            if (arg == "--autodetect") {
                split.sizeMode = SizeMode::Autodetect;
                ++sizeChoices;
                continue;
            }
            if (arg == "--batch") {
                split.batch = true;
                continue;
            }
            if (arg == "--delete-original") {
                split.deleteOriginal = true;
                continue;
            }
            if (arg == "--wipe") {
                split.wipe = true;
                continue;
            }
        }
        if (verb == "merge" && arg == "--delete-pieces") {
            merge.deletePieces = true;
            continue;
        }
        // Reached by every option the verb does not know, including split-only options given to
        // merge.
        r.error = "unknown option '" + arg + "'";
    }
    if (!r.error.empty()) {
        result.error = r.error;
        return result;
    }
    // Checked only after the walk, so an unknown or malformed option is reported ahead of a clash
    // of size choices.
    if (sizeChoices > 1) {
        result.error = "choose one of -s, --preset, -n and --autodetect";
        return result;
    }
    // Exactly one operand: none is reported as missing, and a second one is named in the message.
    if (operands.size() != 1) {
        result.error =
            operands.empty() ? "missing file operand" : "extra operand '" + operands[1] + "'";
        return result;
    }
    // An empty operand comes from an explicit "" argument, which the walk takes as an operand.
    if (operands[0].empty()) {
        result.error = "the file name must not be empty";
        return result;
    }
    if (verb == "split") {
        split.file = operands[0];
        result.command = split;
    } else if (verb == "merge") {
        merge.infoFile = operands[0];
        result.command = merge;
    } else {
        result.command = InfoCommand{operands[0]};
    }
    return result;
}

}  // namespace tornavel::cli

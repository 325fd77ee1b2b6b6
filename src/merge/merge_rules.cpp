/*
 * Pure checks for a merge run. It refuses the reset state or a piece count below one, and refuses
 * a recorded name whose name part is empty, "." or "..". It also turns written and recorded sizes
 * into a bar percentage and words the size-mismatch message.
 */
#include "merge/merge_rules.h"

#include "platform/text.h"

namespace tornavel {

std::optional<std::string> MergeStateProblem(const std::string& name, std::int32_t size,
                                             std::int32_t pieceCount) {
    // All three reset values together mean no information file was read; the name "ERROR" alone
    // could still be a real recorded name.
    if (name == "ERROR" && size == -1 && pieceCount == -1) {
        return "No valid information file has been read!";
    }
    if (pieceCount < 1)
        return "Nothing to merge: the piece count is " + IntToText(pieceCount) + "!";
    return std::nullopt;
}

std::optional<std::string> RecordedNameProblem(const PathRules& rules, const std::string& name) {
    const std::string part = rules.NamePartOf(name);
    if (name.empty() || part.empty() || part == "." || part == "..") {
        return "'" + name + "' is not a valid file name";
    }
    return std::nullopt;
}

int MergeProgressPercent(std::int32_t written, std::int32_t recorded) {
    if (recorded <= 0 || written <= 0) return 0;
    // Divided first, then scaled: the order the bar has always used, which
    // decides where the truncation falls.
    const double percent = static_cast<double>(written) / static_cast<double>(recorded) * 100.0;
    // Example: 1500 written of 1000 recorded gives 150, clamped to 100; 999 of 1000 gives 99.9,
    // truncated to 99.
    if (percent >= 100.0) return 100;
    return static_cast<int>(percent);
}

std::string OutputSizeMismatchText(const std::string& output, std::int32_t actual,
                                   std::int32_t recorded) {
    return "Output file " + output + " has " + IntToText(actual) + " bytes instead of " +
           IntToText(recorded) + "!";
}

}  // namespace tornavel

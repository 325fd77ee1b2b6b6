// The checks and sums of a merge run that need no file: whether the merge
// state can be merged at all, whether a recorded name may name the output,
// and the position of the progress bar.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/errors.h"
#include "platform/path_rules.h"

namespace tornavel {

// A merge that must not start, must not go on, or did not give the file that
// was split; the message says why.
class MergeError : public TornavelError {
public:
    using TornavelError::TornavelError;
};

// Why the merge state cannot be merged (nothing read, an unreadable file,
// no pieces), or nothing when it can.
std::optional<std::string> MergeStateProblem(const std::string& name, std::int32_t size,
                                             std::int32_t pieceCount);

// The recorded name comes from a file that anyone may have written: only its
// name part is used, and a name that would make the output a directory (or
// nothing) is refused. Nothing when the name is fine.
std::optional<std::string> RecordedNameProblem(const PathRules& rules, const std::string& name);

// The bar's position for written bytes of recorded: the share in whole
// percent, truncated, always within 0..100 (a recorded size of 0 or less,
// or one smaller than the pieces, comes from a damaged file).
int MergeProgressPercent(std::int32_t written, std::int32_t recorded);

// The end of a run whose output does not have the recorded size.
std::string OutputSizeMismatchText(const std::string& output, std::int32_t actual,
                                   std::int32_t recorded);

}  // namespace tornavel

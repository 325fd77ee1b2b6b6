// The names of the members of a split set, shared by the split and the
// merge side. Both form piece numbers with PadNumber(3, N), so they agree
// for any number of pieces.
#pragma once

#include <cstdint>
#include <string>

#include "platform/path_rules.h"

namespace tornavel {

inline constexpr const char* kInfoExtension = ".TVL";
inline constexpr const char* kBatchExtension = ".BAT";
inline constexpr const char* kInfoMagic = "TVL";
inline constexpr const char* kInfoVersion = "1.35";
inline constexpr const char* kOldVersionText = "1.2 or older";

// dir (ending in a separator) + source name + "." + PadNumber(3, n).
std::string PiecePath(const std::string& dir, const std::string& sourceName, std::int64_t n);
// dir + source name with its extension replaced by ".TVL".
std::string InfoFilePath(const PathRules& rules, const std::string& dir,
                         const std::string& sourceName);
// dir + source name with its extension replaced by ".BAT".
std::string BatchFilePath(const PathRules& rules, const std::string& dir,
                          const std::string& sourceName);
// Where the merge side looks for piece n: beside the information file, under
// the information file's own name with the recorded name's extension.
std::string MergePiecePath(const PathRules& rules, const std::string& infoPath,
                           const std::string& recordedName, std::int64_t n);

}  // namespace tornavel

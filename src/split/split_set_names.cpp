/*
 * Builds the names of split-set members from an output directory, the source's name and a piece
 * number, so the split and merge sides compute the same names. Pieces get a three-digit number, as
 * in data.bin.001.
 */
#include "split/split_set_names.h"

#include "platform/text.h"

namespace tornavel {

std::string PiecePath(const std::string& dir, const std::string& sourceName, std::int64_t n) {
    return dir + sourceName + "." + PadNumber(3, n);
}

std::string InfoFilePath(const PathRules& rules, const std::string& dir,
                         const std::string& sourceName) {
    return dir + rules.ReplaceExtension(sourceName, kInfoExtension);
}

std::string BatchFilePath(const PathRules& rules, const std::string& dir,
                          const std::string& sourceName) {
    return dir + rules.ReplaceExtension(sourceName, kBatchExtension);
}

// Keeps the information file's folder and base name but takes the recorded name's extension, then
// adds the piece number.
std::string MergePiecePath(const PathRules& rules, const std::string& infoPath,
                           const std::string& recordedName, std::int64_t n) {
    return rules.ReplaceExtension(infoPath, rules.ExtensionPartOf(recordedName)) + "." +
           PadNumber(3, n);
}

}  // namespace tornavel

/*
 * Two rule sets, each built once on first use, split path texts by Linux rules ('/') or Windows
 * rules ('\' and ':'). Every split goes through NameStart, the index just after the last character
 * that ends a directory.
 */
#include "platform/path_rules.h"

namespace tornavel {

const PathRules& PathRules::Linux() {
    static const PathRules rules('/', "/");
    return rules;
}

const PathRules& PathRules::Windows() {
    static const PathRules rules('\\', "\\:");
    return rules;
}

bool PathRules::EndsDirectory(char c) const noexcept {
    return directoryEnds_.find(c) != std::string_view::npos;
}

std::size_t PathRules::NameStart(std::string_view path) const {
    const std::size_t last = path.find_last_of(directoryEnds_);
    return last == std::string_view::npos ? 0 : last + 1;
}

std::string PathRules::DirectoryPartOf(std::string_view path) const {
    return std::string(path.substr(0, NameStart(path)));
}

std::string PathRules::NamePartOf(std::string_view path) const {
    return std::string(path.substr(NameStart(path)));
}

std::string PathRules::ExtensionPartOf(std::string_view path) const {
    const std::size_t start = NameStart(path);
    // A dot before the name start belongs to a directory and does not count. Example: "a.d/f" has
    // no extension, while "d/f.tar.gz" gives ".gz".
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot < start) return {};
    return std::string(path.substr(dot));
}

std::string PathRules::ReplaceExtension(std::string_view path, std::string_view extension) const {
    const std::size_t cut = path.size() - ExtensionPartOf(path).size();
    std::string out(path.substr(0, cut));
    out += extension;
    return out;
}

std::string PathRules::WithTrailingSeparator(std::string_view dir) const {
    std::string out(dir);
    // Only the separator is checked, so under the Windows rules "C:" still becomes "C:\".
    if (out.empty() || out.back() != separator_) out.push_back(separator_);
    return out;
}

}  // namespace tornavel

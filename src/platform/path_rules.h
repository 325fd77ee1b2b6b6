// How a path text is cut into directory, name and extension. The product
// uses the Linux rules; the Windows rules (backslash, colon, drive letters)
// sit beside them so that split sets made on either side read the same.
#pragma once

#include <string>
#include <string_view>

namespace tornavel {

class PathRules {
public:
    static const PathRules& Linux();
    static const PathRules& Windows();

    // The character that ends a directory text ('/' or '\').
    char Separator() const noexcept { return separator_; }
    // True for every character that ends a directory part ('/'; '\' and ':').
    bool EndsDirectory(char c) const noexcept;

    // The path up to and including its last separator.
    std::string DirectoryPartOf(std::string_view path) const;
    // The part behind the last separator.
    std::string NamePartOf(std::string_view path) const;
    // From the name's last "." on, dot included; empty when it has none.
    std::string ExtensionPartOf(std::string_view path) const;
    // The path without its extension, followed by the new one.
    std::string ReplaceExtension(std::string_view path, std::string_view extension) const;
    // The text followed by one separator, unless it already ends in one.
    std::string WithTrailingSeparator(std::string_view dir) const;

private:
    PathRules(char separator, std::string_view directoryEnds)
        : separator_(separator), directoryEnds_(directoryEnds) {}
    std::size_t NameStart(std::string_view path) const;

    char separator_;
    std::string_view directoryEnds_;
};

}  // namespace tornavel

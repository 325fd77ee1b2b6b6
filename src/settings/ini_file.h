// An initialization file: "[Section]" lines and "Key=Value" entries, read and
// written the way the settings file has always been handled, on the bytes
// that the platform's SettingsStorage gives.
//
// Reading: sections and keys match in any letter case; the first matching
// entry wins; a value is taken without the blanks around it and cut to 2047
// characters; a missing file, section or key gives the default.
// Writing: the entry that reading would find is replaced in place, else the
// key is added at the end of the first section of that name, else the
// section is added at the end of the file. Every other line keeps its bytes
// and its own line end. Each write reaches the file at once; a write that
// fails throws SettingsWriteError naming the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tornavel {

inline constexpr std::size_t kIniValueLimit = 2047;

class IniFile {
public:
    // Reads the file once; a missing or unreadable file reads as empty.
    IniFile(SettingsStorage& storage, std::string path);

    const std::string& Path() const { return path_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // Decimal with an optional sign, or hexadecimal after "$", "0x" or "0X";
    // anything else (empty included) gives the default.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

    // The bytes the file holds after the last write (or as read).
    std::string Content() const;

private:
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\n", "\r\n", or empty for a last line without one
    };

    // The index of the entry that reading finds, if any.
    std::optional<std::size_t> FindEntry(std::string_view section, std::string_view key) const;
    std::optional<std::size_t> FindSection(std::string_view section) const;
    // Where a new entry of the section that starts at header goes.
    std::size_t EndOfSection(std::size_t header) const;
    void Store();

    SettingsStorage& storage_;
    std::string path_;
    std::vector<Line> lines_;
    std::string newLine_ = "\n";  // the file's own line end, for lines we add
};

}  // namespace tornavel

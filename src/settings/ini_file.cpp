/*
 * Holds an INI-style settings file in memory as a list of lines, each with its own line end, so
 * that a write changes only the touched line and leaves the rest byte for byte. The constructor
 * splits what the storage returns. Reads search that list by section and key, comparing names
 * regardless of ASCII letter case. Every write edits the list, then stores the whole content at
 * once, and restores the previous list when storing throws.
 */
#include "settings/ini_file.h"

#include <utility>

#include "platform/errors.h"
#include "platform/text.h"

namespace tornavel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool IsBlankLine(std::string_view s) { return Trim(s).empty(); }

char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

// "[name]" after optional blanks; the name without the blanks around it.
std::optional<std::string_view> SectionName(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

struct Entry {
    std::string_view key;
    std::size_t valueStart;  // just behind the '='
};

// key "=" value; a line without "=" is no entry and is only carried along.
std::optional<Entry> EntryOf(std::string_view line) {
    if (SectionName(line)) return std::nullopt;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return Entry{Trim(line.substr(0, eq)), eq + 1};
}

// A value is one line of the file: a line break inside it (a file name may
// hold one) would otherwise start entries of its own.
std::string_view OneLine(std::string_view value) {
    return value.substr(0, value.find_first_of("\r\n"));
}

}  // namespace

IniFile::IniFile(SettingsStorage& storage, std::string path)
    : storage_(storage), path_(std::move(path)) {
    const std::optional<std::string> content = storage_.ReadAll(path_);
    // A file that cannot be read leaves the list empty, so reads give their defaults and the first
    // write starts from nothing.
    if (!content) return;
    const std::string& text = *content;
    bool sawLineEnd = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        // A last line without a line break keeps an empty end, so Content adds no line break that
        // the file lacked.
        if (lf == std::string::npos) {
            lines_.push_back({text.substr(start), ""});
            break;
        }
        const bool crlf = lf > start && text[lf - 1] == '\r';
        const std::size_t textEnd = crlf ? lf - 1 : lf;
        lines_.push_back({text.substr(start, textEnd - start), crlf ? "\r\n" : "\n"});
        // newLine_ takes the first line end found, so added lines match the file's style; a file
        // with no line break leaves newLine_ at the value it was initialised with.
        if (!sawLineEnd) {
            newLine_ = lines_.back().end;
            sawLineEnd = true;
        }
        start = lf + 1;
    }
}

std::optional<std::size_t> IniFile::FindEntry(std::string_view section,
                                              std::string_view key) const {
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view line = lines_[i].text;
        if (const auto name = SectionName(line)) {
            // Each header decides whether the lines after it count. A repeated section is searched
            // again, and the first match wins.
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection) continue;
        if (const auto entry = EntryOf(line); entry && SameName(entry->key, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> IniFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = SectionName(lines_[i].text); name && SameName(*name, section)) {
            return i;
        }
    }
    return std::nullopt;
}

std::size_t IniFile::EndOfSection(std::size_t header) const {
    // Behind the section's last line that is not blank, so that blank lines
    // that part it from the next section stay between them.
    std::size_t end = header + 1;
    // For the lines header, a=1, blank, blank, [next], the result is 2, so a new entry goes right
    // after a=1.
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        if (SectionName(lines_[i].text)) break;
        if (!IsBlankLine(lines_[i].text)) end = i + 1;
    }
    return end;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const std::optional<std::size_t> at = FindEntry(section, key);
    if (!at) return std::string(defaultValue);
    const std::string_view line = lines_[*at].text;
    // EntryOf cannot fail here, because FindEntry matched this line as an entry. The value is
    // trimmed, then cut to at most kIniValueLimit bytes.
    const std::string_view value = Trim(line.substr(EntryOf(line)->valueStart));
    return std::string(value.substr(0, kIniValueLimit));
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
    std::int32_t value = 0;
    // A missing key reads as empty text, which TryTextToInt rejects, so the default comes back;
    // the same happens for a non-number such as "12a".
    return TryTextToInt(ReadString(section, key, ""), value) ? value : defaultValue;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string entryText = std::string(key) + "=" + std::string(OneLine(value));
    std::vector<Line> before = lines_;

    if (const std::optional<std::size_t> at = FindEntry(section, key)) {
        // Keep the key as the file spells it; only the value changes.
        Line& line = lines_[*at];
        line.text =
            line.text.substr(0, EntryOf(line.text)->valueStart) + std::string(OneLine(value));
    } else {
        // When neither the section nor the entry exists, the new lines go at the end of the file.
        std::size_t insertAt = lines_.size();
        std::vector<Line> added;
        if (const std::optional<std::size_t> header = FindSection(section)) {
            insertAt = EndOfSection(*header);
        } else {
            // A new section gets one blank line before it, unless the file is empty or already
            // ends with a blank line.
            if (!lines_.empty() && !IsBlankLine(lines_.back().text))
                added.push_back({"", newLine_});
            // The section is written as the caller spells it, and so is the key.
            added.push_back({"[" + std::string(section) + "]", newLine_});
        }
        added.push_back({entryText, newLine_});
        // The line in front of the new ones may have been the file's last,
        // without a line end.
        if (insertAt > 0 && lines_[insertAt - 1].end.empty()) lines_[insertAt - 1].end = newLine_;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), added.begin(),
                      added.end());
    }

    try {
        Store();
    } catch (...) {
        // What is in memory stays what is on disk.
        lines_ = std::move(before);
        throw;
    }
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, IntToText(value));
}

std::string IniFile::Content() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.text;
        out += line.end;
    }
    return out;
}

void IniFile::Store() {
    // WriteAll reporting failure becomes SettingsWriteError, and WriteString answers it by
    // restoring its copy of the lines.
    if (!storage_.WriteAll(path_, Content())) throw SettingsWriteError(path_);
}

}  // namespace tornavel

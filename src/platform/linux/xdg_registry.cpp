/*
 * Records the file-type keys written through Registry, then turns them into a desktop association
 * in the user's XDG folders. Opening a key, writing its default and closing it only fill values_,
 * a map from capitalised key path to value, and nothing reaches the disk before RegistryRelease.
 * Release reads the map once with AssociationFromKeys, writes the mime package and the desktop
 * entry, merges the default into mimeapps.list, and then runs the database tools. A failure at any
 * step goes through Fail, so the caller sees the same RegistryError whichever step broke.
 */
#include "platform/linux/xdg_registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/errors.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/posix_file.h"
#include "platform/linux/run_program.h"
#include "platform/text.h"

namespace tornavel::linux_platform {

namespace {

constexpr const char* kApplicationName = "Tornavel";
constexpr const char* kApplicationComment = "Split a file into pieces and merge them back";
constexpr const char* kDefaultApplications = "[Default Applications]";

// Every failure in this file leaves through here, and the error carries no detail of the step that
// failed.
[[noreturn]] void Fail() { throw RegistryError(""); }

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Also drops a trailing '\r', so a line from a CRLF file compares equal to its LF form.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string XmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool HasControlCharacter(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return true;
    }
    return false;
}

// The whole file; an empty text when it does not exist. False when it
// exists but cannot be read: writing over it would lose the user's lines.
bool ReadIfPresent(const std::string& path, std::string& content) {
    content.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A missing file reads as empty content and counts as success; any other open error, such as
    // refused access, is a failure.
    if (fd < 0) return errno == ENOENT;
    UniqueFd owned(fd);
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

// A file kept as a symbolic link (a dotfiles folder) is written where the
// link points, so that the link stays.
std::string WhereToWrite(const std::string& path) {
    struct stat st {};
    // Only a path that is itself a symbolic link is resolved, through its whole chain by realpath;
    // when lstat or realpath fails, the path as given is used.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::unique_ptr<char, decltype(&std::free)> target(::realpath(path.c_str(), nullptr),
                                                       &std::free);
    return target ? std::string(target.get()) : path;
}

void WriteOrFail(const std::string& path, const std::string& content) {
    if (!WriteFileAtomically(path, content)) Fail();
}

// Runs a database tool on a folder when the tool is installed; without it
// the files written are still read directly by most desktops.
void RefreshWith(std::string_view tool, const std::string& folder) {
    const std::string program = FindProgram(tool);
    if (program.empty()) return;
    const std::optional<int> status = RunProgram({program, folder});
    // The tool gets the folder as its only argument. A failed start or a nonzero exit fails the
    // whole release, even though every file has already been written.
    if (!status || *status != 0) Fail();
}

}  // namespace

// ---------------------------------------------------------------- recording

void XdgRegistry::RegistryOpenKey(const std::string& path, bool /*create*/) {
    // Keys are made as they are written to; opening one only names it.
    std::string full;
    // A leading backslash starts at the root; any other path nests below the key still open.
    // Example: opening "\Tornavel.File" and then "Shell" records "TORNAVEL.FILE\SHELL".
    if (!path.empty() && path.front() == '\\') {
        full = path.substr(1);
    } else if (isOpen_ && !openKey_.empty()) {
        full = openKey_ + "\\" + path;
    } else {
        full = path;
    }
    if (full.empty()) Fail();
    openKey_ = ToUpperAscii(full);
    isOpen_ = true;
}

void XdgRegistry::RegistryWriteDefault(const std::string& value) {
    // Writing before any key is opened, or after a close, fails instead of writing to an empty
    // key.
    if (!isOpen_) Fail();
    values_[openKey_] = value;
}

void XdgRegistry::RegistryCloseKey() {
    isOpen_ = false;
    openKey_.clear();
}

void XdgRegistry::RegistryRelease() {
    RegistryCloseKey();
    // values_ is moved out and cleared first, so the recorder starts empty again even when a later
    // step throws. A release with no keys touches no file.
    const std::map<std::string, std::string> keys = std::move(values_);
    values_.clear();
    if (keys.empty()) return;

    const FileTypeAssociation association = AssociationFromKeys(keys);
    const std::string dataHome = XdgDataHome();
    const std::string configHome = XdgConfigHome();

    // Each write that fails stops the release before any later file is written.
    WriteOrFail(dataHome + "/mime/packages/" + kTornavelMimePackage, MimePackageXml(association));
    WriteOrFail(dataHome + "/applications/" + kTornavelDesktopId, DesktopEntryText(association));

    const std::string mimeapps = configHome + "/mimeapps.list";
    std::string current;
    // An existing mimeapps.list that cannot be read stops the release, rather than being replaced
    // by a file that holds only the new default.
    if (!ReadIfPresent(mimeapps, current)) Fail();
    WriteOrFail(WhereToWrite(mimeapps),
                WithDefaultApplication(current, kTornavelMimeType, kTornavelDesktopId));

    RefreshWith("update-mime-database", dataHome + "/mime");
    RefreshWith("update-desktop-database", dataHome + "/applications");
}

// ---------------------------------------------------------------- reading the keys

FileTypeAssociation AssociationFromKeys(const std::map<std::string, std::string>& keys) {
    // Extension keys (".TVL") name a type key; the type key's Shell key names
    // the default verb, whose Command key holds the command.
    for (const auto& [path, typeName] : keys) {
        // Only root-level names of two or more characters that start with '.' are extensions. The
        // map is sorted, so the first extension whose type leads to a command decides the
        // association.
        if (path.size() < 2 || path.front() != '.' || path.find('\\') != std::string::npos) {
            continue;
        }
        const std::string typeKey = ToUpperAscii(typeName);
        const auto shell = keys.find(typeKey + "\\SHELL");
        // A Shell key that is absent or empty falls back to the verb OPEN.
        const std::string verb = shell != keys.end() && !shell->second.empty()
                                     ? ToUpperAscii(shell->second)
                                     : std::string("OPEN");
        std::string commandKey = typeKey;
        commandKey.append("\\SHELL\\").append(verb).append("\\COMMAND");
        const auto command = keys.find(commandKey);
        // An extension whose type key is empty or has no command for its verb is skipped, and the
        // next extension is tried.
        if (typeKey.empty() || command == keys.end()) continue;

        FileTypeAssociation association;
        association.program = ProgramOfCommand(command->second);
        const auto description = keys.find(typeKey);
        if (description != keys.end()) association.description = description->second;
        // Every extension of the same type.
        for (const auto& [otherPath, otherType] : keys) {
            // Type names are compared in capitals, so ".TVL" and ".TVX" naming one type give
            // "*.tvl" and "*.tvx".
            if (otherPath.size() >= 2 && otherPath.front() == '.' &&
                otherPath.find('\\') == std::string::npos && ToUpperAscii(otherType) == typeKey) {
                association.globs.push_back("*" + ToLowerAscii(otherPath));
            }
        }
        return association;
    }
    // No extension led to a command, so the keys describe no association.
    Fail();
}

std::string ProgramOfCommand(const std::string& command) {
    std::string_view rest = TrimBlanks(command);
    // The quoted placeholder is tried first so that no stray quote is left. Example:
    // '"/opt/t/prog" "%1"' loses '"%1"', is trimmed, and is then unquoted to /opt/t/prog.
    if (EndsWith(rest, "\"%1\"")) {
        rest.remove_suffix(4);
    } else if (EndsWith(rest, "%1")) {
        rest.remove_suffix(2);
    } else {
        // A command that does not end in %1 is refused.
        Fail();
    }
    rest = TrimBlanks(rest);
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
        rest = rest.substr(1, rest.size() - 2);
    }
    // A command that is only the placeholder, or only empty quotes, names no program.
    if (rest.empty()) Fail();
    return std::string(rest);
}

// ---------------------------------------------------------------- the files

std::string DesktopExecProgram(const std::string& program) {
    // A newline would end the Exec line, so any control character is refused, and so is an empty
    // path.
    if (program.empty() || HasControlCharacter(program)) Fail();
    // Quoted as a whole: inside the quotes '"', '`', '$' and '\' take a
    // backslash; '%' is doubled so that it is no field code.
    std::string quoted = "\"";
    for (const char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // Then the value escapes of the entry file itself.
    std::string value;
    // Example: /a/b$c becomes "/a/b\$c" after the first pass and "/a/b\\$c" after this one,
    // because the entry file reads each pair of backslashes as one before the Exec rules apply.
    for (const char c : quoted) {
        if (c == '\\') value += '\\';
        value += c;
    }
    return value;
}

std::string MimePackageXml(const FileTypeAssociation& association) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    xml += "  <mime-type type=\"" + std::string(kTornavelMimeType) + "\">\n";
    if (!association.description.empty()) {
        xml += "    <comment>" + XmlEscaped(association.description) + "</comment>\n";
    }
    xml += "    <icon name=\"" + std::string(kTornavelIconName) + "\"/>\n";
    for (const std::string& glob : association.globs) {
        // Each glob is marked case-insensitive, so a file named with capitals, such as "*.TVL",
        // matches too.
        xml += "    <glob pattern=\"" + XmlEscaped(glob) + "\" case-sensitive=\"false\"/>\n";
    }
    xml += "  </mime-type>\n</mime-info>\n";
    return xml;
}

std::string DesktopEntryText(const FileTypeAssociation& association) {
    std::string entry = "[Desktop Entry]\nType=Application\n";
    entry += "Name=" + std::string(kApplicationName) + "\n";
    entry += "Comment=" + std::string(kApplicationComment) + "\n";
    // %f: one local file, whole, as the program's only argument.
    entry += "Exec=" + DesktopExecProgram(association.program) + " %f\n";
    entry += "Icon=" + std::string(kTornavelIconName) + "\n";
    entry += "Terminal=false\n";
    entry += "Categories=Utility;\n";
    entry += "MimeType=" + std::string(kTornavelMimeType) + ";\n";
    return entry;
}

std::string WithDefaultApplication(const std::string& mimeapps, const std::string& mimeType,
                                   const std::string& desktopId) {
    struct Line {
        std::string text;
        std::string end;
    };
    std::vector<Line> lines;
    std::string newLine = "\n";
    bool sawLineEnd = false;
    // Only '\n' splits the text. A '\r' stays at the end of its line's text, and a last line
    // without '\n' gets an empty end.
    for (std::size_t start = 0; start < mimeapps.size();) {
        const std::size_t lf = mimeapps.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back({mimeapps.substr(start), ""});
            break;
        }
        lines.push_back({mimeapps.substr(start, lf - start), "\n"});
        // The first line ending sets the style for every added line: CRLF when the first line ends
        // in "\r\n", otherwise LF.
        if (!sawLineEnd && lf > start && mimeapps[lf - 1] == '\r') newLine = "\r\n";
        sawLineEnd = true;
        start = lf + 1;
    }

    const std::string entry = mimeType + "=" + desktopId;
    const auto isHeader = [](const std::string& text) {
        return !text.empty() && text.front() == '[';
    };
    std::size_t header = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Only the first [Default Applications] section counts; spaces, tabs and a '\r' around the
        // header are ignored.
        if (TrimBlanks(lines[i].text) == kDefaultApplications) {
            header = i;
            break;
        }
    }

    std::vector<Line> added;
    std::size_t insertAt = lines.size();
    if (header < lines.size()) {
        insertAt = header + 1;
        // The section runs until the next line that starts with '['. A line whose trimmed key
        // equals mimeType is replaced where it stands, keeping its '\r', and nothing is added.
        for (std::size_t i = header + 1; i < lines.size() && !isHeader(lines[i].text); ++i) {
            const std::string& text = lines[i].text;
            const std::size_t eq = text.find('=');
            if (eq != std::string::npos &&
                TrimBlanks(std::string_view(text).substr(0, eq)) == mimeType) {
                const bool crlf = !text.empty() && text.back() == '\r';
                lines[i].text = entry + (crlf ? "\r" : "");
                std::string out;
                for (const Line& l : lines) out += l.text + l.end;
                return out;
            }
            // The new entry goes after the last line of the section that holds text, so blank
            // lines before the next section stay after it.
            if (!TrimBlanks(text).empty()) insertAt = i + 1;
        }
    } else {
        // Without the section, one is added at the end. Example: "[Added Associations]\nx=y\n"
        // gains "\n[Default Applications]\napplication/x-tornavel=tornavel.desktop\n".
        if (!lines.empty() && !TrimBlanks(lines.back().text).empty()) {
            added.push_back({"", newLine});
        }
        added.push_back({kDefaultApplications, newLine});
    }
    added.push_back({entry, newLine});
    // A line with no line end of its own, at the insert point, gets one so that the new line does
    // not run on from it.
    if (insertAt > 0 && lines[insertAt - 1].end.empty()) lines[insertAt - 1].end = newLine;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), added.begin(), added.end());

    std::string out;
    for (const Line& l : lines) out += l.text + l.end;
    return out;
}

}  // namespace tornavel::linux_platform

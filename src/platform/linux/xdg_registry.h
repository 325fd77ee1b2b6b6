// The file-type keys, turned into a working desktop association for the
// user. The keys are only recorded as they are written; releasing the
// registry puts them into effect at once:
//  - a shared-mime-info package declaring the type, its glob (any letter
//    case) and its description, under $XDG_DATA_HOME/mime/packages;
//  - a desktop entry that opens the program of the type's open command on
//    the file, under $XDG_DATA_HOME/applications;
//  - that entry made the type's default in $XDG_CONFIG_HOME/mimeapps.list;
//  - update-mime-database and update-desktop-database, where installed.
// Any failure is the registry's write error ("Failed to set data for ''").
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tornavel::linux_platform {

inline constexpr const char* kTornavelMimeType = "application/x-tornavel";
inline constexpr const char* kTornavelDesktopId = "tornavel.desktop";
inline constexpr const char* kTornavelMimePackage = "tornavel.xml";
inline constexpr const char* kTornavelIconName = "tornavel";

class XdgRegistry final : public Registry {
public:
    XdgRegistry() = default;
    void RegistryOpenKey(const std::string& path, bool create) override;
    void RegistryWriteDefault(const std::string& value) override;
    void RegistryCloseKey() override;
    void RegistryRelease() override;

private:
    // Key paths in capitals (keys match in any letter case) -> default value.
    std::map<std::string, std::string> values_;
    std::string openKey_;
    bool isOpen_ = false;
};

// What the keys describe, in desktop terms.
struct FileTypeAssociation {
    std::vector<std::string> globs;  // "*.tvl"
    std::string description;         // the type key's value
    std::string program;             // from the open command
};

// Reads the association out of recorded keys (capitalised paths); throws
// RegistryError when they describe none.
FileTypeAssociation AssociationFromKeys(const std::map<std::string, std::string>& keys);

// The program path of a command value: "<path> "%1"" or "<path> %1", the
// path quoted or not.
std::string ProgramOfCommand(const std::string& command);

// The program as one argument of a desktop entry's Exec key, quoted and
// escaped for it; throws RegistryError for a path with control characters,
// which cannot be written into the entry.
std::string DesktopExecProgram(const std::string& program);

std::string MimePackageXml(const FileTypeAssociation& association);
std::string DesktopEntryText(const FileTypeAssociation& association);

// mimeapps.list with the type's default set to desktopId under
// [Default Applications]; every other line kept as it was.
std::string WithDefaultApplication(const std::string& mimeapps, const std::string& mimeType,
                                   const std::string& desktopId);

}  // namespace tornavel::linux_platform

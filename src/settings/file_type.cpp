// RegisterFileType: the information file's type made known to the desktop
// once, so that opening a .TVL file starts Tornavel on it.
#include "app/form.h"
#include "settings/ini_file.h"
#include "settings/settings_names.h"

namespace tornavel {

namespace {

constexpr const char* kExtensionKey = "\\.TVL";
constexpr const char* kTypeName = "Tornavel File";
constexpr const char* kTypeKey = "\\Tornavel File";
constexpr const char* kTypeDescription = "Tornavel File Image Info";
constexpr const char* kIconKey = "\\Tornavel File\\DefaultIcon";
constexpr const char* kShellKey = "\\Tornavel File\\Shell";
constexpr const char* kDefaultVerb = "Open";
// Below the Shell key, which is open at that moment.
constexpr const char* kCommandKey = "Open\\Command";

}  // namespace

void TForm1::RegisterFileType() {
    Registry& registry = Os().registry;
    const std::string program = Os().process.ExecutablePath();
    constexpr bool kCreate = true;

    registry.RegistryOpenKey(kExtensionKey, kCreate);
    registry.RegistryWriteDefault(kTypeName);
    registry.RegistryCloseKey();

    registry.RegistryOpenKey(kTypeKey, kCreate);
    registry.RegistryWriteDefault(kTypeDescription);

    registry.RegistryOpenKey(kIconKey, kCreate);
    registry.RegistryWriteDefault(program + ",0");
    registry.RegistryCloseKey();

    registry.RegistryOpenKey(kShellKey, kCreate);
    registry.RegistryWriteDefault(kDefaultVerb);

    // Only the file is quoted, so that a path with blanks arrives whole as
    // the one argument.
    registry.RegistryOpenKey(kCommandKey, kCreate);
    registry.RegistryWriteDefault(program + " \"%1\"");
    registry.RegistryCloseKey();

    // Not reached when a step above failed: a half-made association is never
    // put into effect, and the flag below stays unset so the next start
    // tries again.
    registry.RegistryRelease();

    IniFile ini(Os().settings, Os().settings.SettingsPath());
    ini.WriteInteger(settings_names::kMain, settings_names::kReggedFileTypes, 1);
}

}  // namespace tornavel

// Placeholder until the desktop association lands: accepts every key.
#include "platform/linux/xdg_registry.h"

namespace tornavel::linux_platform {

void XdgRegistry::RegistryOpenKey(const std::string&, bool) {}
void XdgRegistry::RegistryWriteDefault(const std::string&) {}
void XdgRegistry::RegistryCloseKey() {}
void XdgRegistry::RegistryRelease() {}

}  // namespace tornavel::linux_platform

// The file-type keys, turned into a working desktop association for the
// user: a shared-mime-info package for *.tvl, a desktop entry that opens
// Tornavel on the file, and that entry made the default for the type.
#pragma once

#include <string>

#include "platform/platform.h"

namespace tornavel::linux_platform {

class XdgRegistry final : public Registry {
public:
    XdgRegistry() = default;
    void RegistryOpenKey(const std::string& path, bool create) override;
    void RegistryWriteDefault(const std::string& value) override;
    void RegistryCloseKey() override;
    void RegistryRelease() override;
};

}  // namespace tornavel::linux_platform

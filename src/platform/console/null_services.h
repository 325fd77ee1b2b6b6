// Services the command line never uses: it opens no address, registers no
// file type and keeps no settings.
#pragma once

#include "platform/platform.h"

namespace tornavel::console {

class NoShell final : public Shell {
public:
    void OpenWithShell(const std::string&, const std::string&) override {}
};

class NoRegistry final : public Registry {
public:
    void RegistryOpenKey(const std::string&, bool) override {}
    void RegistryWriteDefault(const std::string&) override {}
    void RegistryCloseKey() override {}
    void RegistryRelease() override {}
};

class NoSettings final : public SettingsStorage {
public:
    std::string SettingsPath() override { return {}; }
    std::optional<std::string> ReadAll(const std::string&) override { return std::nullopt; }
    bool WriteAll(const std::string&, const std::string&) override { return false; }
};

}  // namespace tornavel::console

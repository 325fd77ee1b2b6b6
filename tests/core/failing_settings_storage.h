// A settings storage that hands everything to the real one but fails the
// Nth write, to test what a failing write leaves behind.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace tornavel::testing {

class FailingSettingsStorage final : public SettingsStorage {
public:
    explicit FailingSettingsStorage(SettingsStorage& real, int failAt = 0)
        : real_(real), failAtWrite(failAt) {}

    std::string SettingsPath() override { return real_.SettingsPath(); }
    std::optional<std::string> ReadAll(const std::string& path) override {
        return real_.ReadAll(path);
    }
    bool WriteAll(const std::string& path, const std::string& content) override {
        ++writes;
        if (failAtWrite != 0 && writes >= failAtWrite) return false;
        return real_.WriteAll(path, content);
    }

private:
    SettingsStorage& real_;

public:
    // Every write from the Nth on fails (1-based; 0 never).
    int failAtWrite;
    int writes = 0;
};

}  // namespace tornavel::testing

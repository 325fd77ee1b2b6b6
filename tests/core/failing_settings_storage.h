// A settings storage that hands everything to the real one but fails every
// write from the Nth on, to test what a failing write leaves behind.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

namespace tornavel::testing {

class FailingSettingsStorage final : public SettingsStorage {
public:
    explicit FailingSettingsStorage(SettingsStorage& real, int failAt = 0)
        : failAtWrite(failAt), real_(real) {}

    // 1-based; 0 never fails.
    int failAtWrite;
    // Writes asked for so far, the failed ones included.
    int writes = 0;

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
};

}  // namespace tornavel::testing

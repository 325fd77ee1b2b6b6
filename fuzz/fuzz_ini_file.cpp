// The initialization-file engine on any bytes: reading never fails, a file
// read is kept byte for byte, values respect their bound, and written keys
// read back, also after the stored bytes are read again.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "settings/ini_file.h"

namespace {

class MemoryStorage final : public tornavel::SettingsStorage {
public:
    explicit MemoryStorage(std::string content) : content_(std::move(content)) {}
    std::string SettingsPath() override { return "/fuzz/Tornavel.ini"; }
    std::optional<std::string> ReadAll(const std::string&) override { return content_; }
    bool WriteAll(const std::string&, const std::string& content) override {
        content_ = content;
        return true;
    }
    std::string content_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tornavel;
    MemoryStorage storage(std::string(reinterpret_cast<const char*>(data), size));
    IniFile ini(storage, storage.SettingsPath());
    // A file read and written back unchanged keeps every byte.
    if (ini.Content() != storage.content_) std::abort();

    for (const char* key : {"LastFile", "CBSuppress", "ReggedFileTypes"}) {
        if (ini.ReadString("Split", key, "").size() > kIniValueLimit) std::abort();
        (void)ini.ReadInteger("Main", key, 0);
    }
    ini.WriteInteger("Main", "ReggedFileTypes", 1);
    if (ini.ReadInteger("Main", "ReggedFileTypes", 0) != 1) std::abort();
    ini.WriteString("Split", "LastDir", "/media/floppy0/");
    if (ini.ReadString("Split", "LastDir", "") != "/media/floppy0/") std::abort();
    // Re-reading what was stored gives the same answers.
    IniFile again(storage, storage.SettingsPath());
    if (again.ReadInteger("Main", "ReggedFileTypes", 0) != 1) std::abort();
    if (again.ReadString("Split", "LastDir", "") != "/media/floppy0/") std::abort();
    return 0;
}

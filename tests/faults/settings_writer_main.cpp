// Writes the settings file through the program's own storage, alternating
// between two contents, until it is killed. The fault tests kill it at
// random moments and look at what is left.
#include <cstdio>
#include <string>

#include "faults/settings_writer_content.h"
#include "platform/linux/linux_platform.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tornavel_settings_writer PATH\n", stderr);
        return 2;
    }
    tornavel::linux_platform::XdgSettingsStorage storage(argv[1]);
    const std::string contents[2] = {tornavel::testing::SettingsWriterContent(0),
                                     tornavel::testing::SettingsWriterContent(1)};
    // Tell the test that writing has begun.
    std::puts("writing");
    std::fflush(stdout);
    for (unsigned i = 0;; ++i) {
        if (!storage.WriteAll(argv[1], contents[i % 2])) return 1;
    }
}

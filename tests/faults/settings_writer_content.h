// The two settings files that tornavel_settings_writer writes in turn: large
// enough that writing one takes several system calls, and each recognisable
// whole.
#pragma once

#include <string>

namespace tornavel::testing {

inline std::string SettingsWriterContent(int which) {
    std::string text = "[Split]\nLastFile=/home/user/version-" + std::to_string(which) + ".bin\n";
    for (int i = 0; i < 4000; ++i) {
        text +=
            "Key" + std::to_string(i) + "=" + std::to_string(which) + std::string(40, 'x') + "\n";
    }
    return text + "[Main]\nEnd=" + std::to_string(which) + "\n";
}

}  // namespace tornavel::testing

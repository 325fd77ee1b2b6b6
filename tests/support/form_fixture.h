// A TForm1 on the headless platform, with its settings file in a temporary
// directory. Tests drive it through the same user actions as the window.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/form.h"
#include "platform/headless/headless_platform.h"
#include "support/temp_dir.h"

namespace tornavel::testing {

class FormTest : public ::testing::Test {
protected:
    FormTest() : os(dir / "config/Tornavel.ini") {}

    // Builds the window and runs its start-up and first display, as the
    // program does (the start-up offer is left to the test: UserFirstActivate).
    TForm1& StartForm() {
        form = std::make_unique<TForm1>(os.platform);
        form->Create();
        form->UserShown();
        return *form;
    }
    // Builds the window without running start-up.
    TForm1& NewForm() {
        form = std::make_unique<TForm1>(os.platform);
        return *form;
    }

    // The settings file that start-up reads (its folder is made here).
    void WriteSettings(const std::string& content) {
        std::filesystem::create_directories(dir / "config");
        WriteFile(dir / "config/Tornavel.ini", content);
    }

    TempDir dir;
    headless::HeadlessPlatform os;
    std::unique_ptr<TForm1> form;
};

}  // namespace tornavel::testing

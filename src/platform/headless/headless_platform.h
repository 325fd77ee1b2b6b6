// A window system without a window, for tests: message boxes and dialogs
// answer from a script, every box shown is logged with its exact text, and
// a test can act inside PumpMessages (to change a control during a run).
// Files are real (the Linux layer), so tests work in temporary directories.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/linux_platform.h"
#include "platform/platform.h"

namespace tornavel::headless {

struct ShownBox {
    std::string text;
    BoxKind kind;
    BoxButtons buttons;
    int answer;
};

class HeadlessUi final : public WindowSystem {
public:
    // Answers for the next boxes, in order. With none left a box gets the
    // answer its Escape key would give (Cancel, else No, else OK).
    std::deque<int> boxAnswers;
    // Answers for the next file and folder dialogs; nullopt is a cancel.
    std::deque<std::optional<std::string>> fileAnswers;
    std::deque<std::optional<std::string>> folderAnswers;

    std::vector<ShownBox> boxes;
    std::vector<std::string> fileFilters;
    std::vector<std::string> folderTitles;
    int pumpCount = 0;
    int repaintCount = 0;
    int beepCount = 0;

    // Runs inside PumpMessages, with the number of the pump (from 1).
    std::function<void(int pump)> onPump;
    // Runs when a box is shown, before it answers (to act while it is open).
    std::function<void(const ShownBox&)> onBox;

    int ShowMessageBox(const std::string& text, BoxKind kind, BoxButtons buttons) override;
    std::optional<std::string> ChooseFileToOpen(const std::string& filter) override;
    std::optional<std::string> BrowseForFolder(const std::string& title) override;
    void PumpMessages() override;
    void RepaintNow() override { ++repaintCount; }
    void Beep() override { ++beepCount; }

    // The texts of the boxes shown, in order.
    std::vector<std::string> BoxTexts() const;
};

class HeadlessShell final : public Shell {
public:
    std::vector<std::pair<std::string, std::string>> opened;  // verb, document
    void OpenWithShell(const std::string& verb, const std::string& document) override {
        opened.emplace_back(verb, document);
    }
};

// Records the keys and values written; can be told to fail at a given write.
class MemoryRegistry final : public Registry {
public:
    std::map<std::string, std::string> values;  // full key path -> default value
    std::vector<std::string> log;               // "open X", "write V", "close", "release"
    // Fail the Nth RegistryOpenKey or RegistryWriteDefault call (1-based, 0 never).
    int failAtCall = 0;

    void RegistryOpenKey(const std::string& path, bool create) override;
    void RegistryWriteDefault(const std::string& value) override;
    void RegistryCloseKey() override;
    void RegistryRelease() override;

private:
    void Count();
    int calls_ = 0;
    std::string openKey_;
    bool isOpen_ = false;
};

class HeadlessProcess final : public Process {
public:
    std::string executablePath = "/nonexistent/bin/tornavel";
    std::vector<std::string> arguments;  // without the program's name
    std::string documentationDirectory;

    std::string ExecutablePath() override { return executablePath; }
    int ArgumentCount() override { return static_cast<int>(arguments.size()); }
    std::string ArgumentText(int i) override;
    std::string DocumentationDirectory() override { return documentationDirectory; }
};

// Everything a test needs, wired together. The settings file lives at
// settingsPath (give it a temporary path before creating the form).
struct HeadlessPlatform {
    explicit HeadlessPlatform(std::string settingsPath = "/nonexistent/Tornavel.ini");

    linux_platform::LinuxFileSystem files;
    HeadlessUi ui;
    HeadlessShell shell;
    MemoryRegistry registry;
    linux_platform::XdgSettingsStorage settings;
    HeadlessProcess process;
    Platform platform;
};

}  // namespace tornavel::headless

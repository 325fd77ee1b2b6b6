#include "platform/headless/headless_platform.h"

#include "platform/errors.h"

namespace tornavel::headless {

namespace {

int EscapeAnswer(BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::OkCancel:
            return kIdCancel;
        case BoxButtons::YesNo:
            return kIdNo;
        case BoxButtons::Ok:
            break;
    }
    return kIdOk;
}

}  // namespace

int HeadlessUi::ShowMessageBox(const std::string& text, BoxKind kind, BoxButtons buttons) {
    int answer = EscapeAnswer(buttons);
    // A scripted answer wins over the Escape default and is consumed, so each queued value serves
    // exactly one box.
    if (!boxAnswers.empty()) {
        answer = boxAnswers.front();
        boxAnswers.pop_front();
    }
    // The box is recorded before onBox runs, so the callback already finds it at the back of
    // boxes.
    boxes.push_back({text, kind, buttons, answer});
    if (onBox) onBox(boxes.back());
    return answer;
}

std::optional<std::string> HeadlessUi::ChooseFileToOpen(const std::string& filter) {
    fileFilters.push_back(filter);
    // The filter is logged even when the queue is empty, which then reads as a cancel.
    if (fileAnswers.empty()) return std::nullopt;
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

std::optional<std::string> HeadlessUi::BrowseForFolder(const std::string& title) {
    folderTitles.push_back(title);
    if (folderAnswers.empty()) return std::nullopt;
    auto answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
}

void HeadlessUi::PumpMessages() {
    ++pumpCount;
    if (onPump) onPump(pumpCount);
}

std::vector<std::string> HeadlessUi::BoxTexts() const {
    std::vector<std::string> texts;
    for (const ShownBox& b : boxes) texts.push_back(b.text);
    return texts;
}

void MemoryRegistry::Count() {
    ++calls_;
    // Throws before the call acts, so the failing open or write leaves the key, values and log
    // unchanged.
    if (failAtCall != 0 && calls_ == failAtCall) throw RegistryError("");
}

void MemoryRegistry::RegistryOpenKey(const std::string& path, bool /*create*/) {
    Count();
    // A leading backslash starts from the root: "\A" opens "A", then "B" opens "A\B". After a
    // close, the next relative path starts fresh.
    if (!path.empty() && path.front() == '\\') {
        openKey_ = path.substr(1);
    } else if (isOpen_) {
        openKey_ = openKey_ + "\\" + path;
    } else {
        openKey_ = path;
    }
    isOpen_ = true;
    log.push_back("open " + openKey_);
}

void MemoryRegistry::RegistryWriteDefault(const std::string& value) {
    Count();
    values[openKey_] = value;
    log.push_back("write " + value);
}

void MemoryRegistry::RegistryCloseKey() {
    if (isOpen_) log.emplace_back("close");
    isOpen_ = false;
}

void MemoryRegistry::RegistryRelease() {
    RegistryCloseKey();
    log.emplace_back("release");
}

std::string HeadlessProcess::ArgumentText(int i) {
    // One-based, since arguments holds no program name: with {"x"}, index 1 gives "x", and 0 or 2
    // give an empty string.
    if (i < 1 || i > static_cast<int>(arguments.size())) return {};
    return arguments[static_cast<std::size_t>(i - 1)];
}

// platform is declared after every member it is built from, so all of them are constructed first.
HeadlessPlatform::HeadlessPlatform(std::string settingsPath)
    : settings(std::move(settingsPath)), platform{PathRules::Linux(), files,    ui,     shell,
                                                  registry,           settings, process} {}

}  // namespace tornavel::headless

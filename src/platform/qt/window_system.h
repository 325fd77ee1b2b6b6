// The window-system operations on Qt: message boxes, the open-file dialog,
// the folder browser, pumping events during a long handler, the immediate
// repaint and the beep; and the shell's "open" on the desktop.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include "platform/platform.h"

namespace tornavel::qt {

class QtWindowSystem final : public WindowSystem {
public:
    // Boxes and dialogs belong to this window; RepaintNow draws it.
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }

    int ShowMessageBox(const std::string& text, BoxKind kind, BoxButtons buttons) override;
    std::optional<std::string> ChooseFileToOpen(const std::string& filter) override;
    std::optional<std::string> BrowseForFolder(const std::string& title) override;
    void PumpMessages() override;
    void RepaintNow() override;
    void Beep() override;

    // A run calls PumpMessages after every 2048-byte block; the event loop
    // is entered at most this often so that the copy stays fast.
    static constexpr int kPumpIntervalMs = 20;

private:
    QPointer<QWidget> mainWindow_;
    QElapsedTimer sinceLastPump_;
};

class QtShell final : public Shell {
public:
    void OpenWithShell(const std::string& verb, const std::string& document) override;
};

}  // namespace tornavel::qt

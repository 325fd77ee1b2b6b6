/*
 * Implements the window-system and shell operations on Qt. Message boxes and file dialogs are
 * built on the stack, parented to the main window held in a QPointer, and run modally with exec;
 * their results come back as the core's answer ids or as path bytes. PumpMessages shares a timer
 * across calls, so the event loop is entered only after kPumpIntervalMs have passed since the
 * previous pump. Opening a document hands it to the desktop as a URL.
 */
#include "platform/qt/window_system.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "platform/qt/file_filter.h"
#include "platform/qt/qt_text.h"

namespace tornavel::qt {

namespace {

// A message box that can tell a click or Escape from closing it by its
// frame: closing must answer Cancel even where the box has no Cancel button.
class ProgramMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool ClosedByFrame() const { return closedByFrame_; }

protected:
    void closeEvent(QCloseEvent* event) override {
        // The flag is set before the base class handles the event, so ShowMessageBox can read it
        // after exec returns.
        closedByFrame_ = true;
        QMessageBox::closeEvent(event);
    }

private:
    bool closedByFrame_ = false;
};

struct KindLook {
    const char* caption;
    QMessageBox::Icon icon;
};

// Confirm ends at the final return, and so does any value outside the enum.
KindLook LookOf(BoxKind kind) {
    switch (kind) {
        case BoxKind::Error:
            return {"Error", QMessageBox::Critical};
        case BoxKind::Information:
            return {"Information", QMessageBox::Information};
        case BoxKind::Confirm:
            break;
    }
    return {"Confirm", QMessageBox::Question};
}

// The run's prompts break lines with a lone carriage return, the offer at
// start-up with CR LF; Qt's plain text only knows line feeds.
QString ShownText(const std::string& text) {
    // CR LF must be replaced first; replacing a lone CR first would turn each CR LF into two line
    // breaks.
    QString shown = ToQt(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// The path is encoded the way Qt encodes file names, not as plain UTF-8.
std::string PathBytes(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

int QtWindowSystem::ShowMessageBox(const std::string& text, BoxKind kind, BoxButtons buttons) {
    const KindLook look = LookOf(kind);
    ProgramMessageBox box(mainWindow_);
    box.setWindowTitle(QString::fromLatin1(look.caption));
    box.setIcon(look.icon);
    box.setTextFormat(Qt::PlainText);
    box.setText(ShownText(text));

    struct Choice {
        QPushButton* button;
        int answer;
    };
    std::vector<Choice> choices;
    // Records each button with the answer it stands for and returns it, so that the switch can
    // pass it straight to setEscapeButton.
    const auto add = [&](const char* caption, QMessageBox::ButtonRole role, int answer) {
        choices.push_back({box.addButton(QString::fromLatin1(caption), role), answer});
        return choices.back().button;
    };
    // Escape answers Cancel where the box has it, else No, else OK.
    switch (buttons) {
        case BoxButtons::Ok:
            box.setEscapeButton(add("OK", QMessageBox::AcceptRole, kIdOk));
            break;
        case BoxButtons::YesNo:
            add("&Yes", QMessageBox::YesRole, kIdYes);
            box.setEscapeButton(add("&No", QMessageBox::NoRole, kIdNo));
            break;
        case BoxButtons::OkCancel:
            add("OK", QMessageBox::AcceptRole, kIdOk);
            box.setEscapeButton(add("Cancel", QMessageBox::RejectRole, kIdCancel));
            break;
    }
    // The first button added, OK or Yes, is the default.
    box.setDefaultButton(choices.front().button);
    box.exec();

    // A frame close answers Cancel even when only OK, or Yes and No, were offered.
    if (box.ClosedByFrame()) return kIdCancel;
    for (const Choice& c : choices) {
        if (box.clickedButton() == c.button) return c.answer;
    }
    return kIdCancel;
}

std::optional<std::string> QtWindowSystem::ChooseFileToOpen(const std::string& filter) {
    QFileDialog dialog(mainWindow_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Only the descriptions are shown: the patterns that match any letter
    // case would read badly.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The result of QtFileFilter is split at ";;" into the dialog's list of filters.
    dialog.setNameFilters(QtFileFilter(filter).split(QLatin1String(";;")));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return PathBytes(dialog.selectedFiles().constFirst());
}

std::optional<std::string> QtWindowSystem::BrowseForFolder(const std::string& title) {
    QFileDialog dialog(mainWindow_, ToQt(title), QDir::homePath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString chosen = dialog.selectedFiles().constFirst();
    // An empty chosen path counts as a cancel.
    if (chosen.isEmpty()) return std::nullopt;
    return PathBytes(chosen);
}

void QtWindowSystem::PumpMessages() {
    // An invalid timer means no pump has run yet, so the first call always processes events; calls
    // within 20 ms of the last pump return at once.
    if (sinceLastPump_.isValid() && !sinceLastPump_.hasExpired(kPumpIntervalMs)) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The timer restarts after processing, so time spent in handlers does not count toward the
    // next interval.
    sinceLastPump_.start();
}

void QtWindowSystem::RepaintNow() {
    // Does nothing when no window was set or the window is gone, since the QPointer then reads
    // null.
    if (mainWindow_) mainWindow_->repaint();
}

void QtWindowSystem::Beep() { QApplication::beep(); }

void QtShell::OpenWithShell(const std::string& /*verb: always "Open"*/,
                            const std::string& document) {
    // fromUserInput turns a local path into a file URL for the desktop to open.
    QDesktopServices::openUrl(QUrl::fromUserInput(ToQt(document)));
}

}  // namespace tornavel::qt

// The real window on the Qt window system, over real files in a temporary
// directory; the shell and the registry are the recording ones of the tests.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/form.h"
#include "platform/headless/headless_platform.h"
#include "platform/qt/main_window.h"
#include "platform/qt/window_system.h"
#include "support/temp_dir.h"

namespace tornavel::testing {

// Acts on the next message box once it is up (a box runs its own loop).
inline void WhenBoxShows(std::function<void(QMessageBox&)> act) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(*box);
        }
    });
    poll->start();
}

class WindowTest : public ::testing::Test {
protected:
    WindowTest() : settings(dir / "config/Tornavel.ini") {
        process.executablePath = dir / "bin/tornavel";
    }
    ~WindowTest() override {
        window.reset();
        form.reset();
    }

    // Start-up as the program does it: window, FormCreate, frame, show.
    void Open() {
        form = std::make_unique<TForm1>(platform);
        window = std::make_unique<qt::MainWindow>(*form);
        ui.SetMainWindow(window.get());
        window->OnEnded = [this] { ++ends; };
        form->Create();
        window->ApplyFrameGeometry();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }

    template <class W>
    W* WidgetOf(const Control& control) {
        return dynamic_cast<W*>(window->WidgetOf(control));
    }

    TempDir dir;
    linux_platform::LinuxFileSystem files;
    qt::QtWindowSystem ui;
    headless::HeadlessShell shell;
    headless::MemoryRegistry registry;
    linux_platform::XdgSettingsStorage settings;
    headless::HeadlessProcess process;
    Platform platform{PathRules::Linux(), files, ui, shell, registry, settings, process};
    std::unique_ptr<TForm1> form;
    std::unique_ptr<qt::MainWindow> window;
    int ends = 0;
};

}  // namespace tornavel::testing

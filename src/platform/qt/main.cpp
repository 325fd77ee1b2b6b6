// Tornavel's start and end: the application, the Linux platform with the Qt
// window system, the window, its start-up, the event loop, and the settings
// written when the window is destroyed.
#include <QApplication>
#include <QStyleFactory>

#include "app/form.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/xdg_registry.h"
#include "platform/qt/main_window.h"
#include "platform/qt/pictures.h"
#include "platform/qt/window_system.h"

int main(int argc, char** argv) {
    using namespace tornavel;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    // One look everywhere: the captions were measured against it.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(qt::ProgramIcon());
    // The window ends when the model says so, not when it is hidden.
    app.setQuitOnLastWindowClosed(false);

    linux_platform::LinuxFileSystem files;
    linux_platform::XdgSettingsStorage settings;
    linux_platform::LinuxProcess process(argc, argv);
    linux_platform::XdgRegistry registry;
    qt::QtWindowSystem ui;
    qt::QtShell shell;
    Platform platform{PathRules::Linux(), files, ui, shell, registry, settings, process};

    TForm1 form(platform);
    qt::MainWindow window(form);
    ui.SetMainWindow(&window);
    window.OnEnded = [] { QCoreApplication::exit(0); };

    // An error in start-up is reported and ends start-up at that step; the
    // window is shown as far as it was set up.
    form.Create();
    window.ApplyFrameGeometry();
    window.show();
    if (!window.Ended()) QApplication::exec();

    form.Dispatch([&] { form.FormDestroy(); });
    return 0;
}

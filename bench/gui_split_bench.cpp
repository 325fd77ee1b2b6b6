// The split through the real window: the Qt window system (its message
// pumping included) on the same file as the command line, all prompts
// suppressed. Prints the run's seconds and the longest time the event loop
// waited for a turn, which is what a user feels as a frozen window.
//
// usage: tornavel-gui-bench FILE OUTDIR PIECESIZE   (QT_QPA_PLATFORM=offscreen works)
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

#include "app/form.h"
#include "platform/headless/headless_platform.h"
#include "platform/linux/linux_platform.h"
#include "platform/qt/main_window.h"
#include "platform/qt/window_system.h"

int main(int argc, char** argv) {
    using namespace tornavel;
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FILE OUTDIR PIECESIZE\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    linux_platform::LinuxFileSystem files;
    linux_platform::XdgSettingsStorage settings("/nonexistent/Tornavel.ini");
    headless::HeadlessProcess process;
    headless::MemoryRegistry registry;
    qt::QtWindowSystem ui;
    qt::QtShell shell;
    Platform platform{PathRules::Linux(), files, ui, shell, registry, settings, process};
    TForm1 form(platform);
    qt::MainWindow window(form);
    ui.SetMainWindow(&window);
    form.SpinEdit1.SetMaxValue(999);
    window.show();

    form.CBSuppress.SetChecked(true);
    form.DestinationEdit1.SetText(argv[2]);
    form.UserType(form.FilnamnEdit, argv[1]);
    form.UserKeyPress(form.FilnamnEdit, kKeyEnter);
    form.UserType(form.StorlekComboBox, argv[3]);

    // A timer that wants to run every 5 ms: its longest wait is the window's
    // longest stall during the run.
    QElapsedTimer sinceTick;
    qint64 longestWait = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
        if (sinceTick.isValid()) longestWait = std::max(longestWait, sinceTick.elapsed());
        sinceTick.start();
    });
    tick.start();

    QElapsedTimer run;
    run.start();
    form.UserClick(form.BitBtnSplitFile);
    const double seconds = static_cast<double>(run.nsecsElapsed()) / 1e9;
    std::printf("%.3f %lld\n", seconds, static_cast<long long>(longestWait));
    return form.LastRunCompleted ? 0 : 1;
}

// The start-up benchmark of the application: the main window as the program
// starts it (the tables and pictures of the build's program folder, the
// settings folder given as the only argument, dialogs recorded so that nothing
// pops up), quitting at its first paint.
//
//   harvel_bench_startup SETTINGS_FOLDER

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

#include "bench/window/FirstPaint.h"
#include "engine/UserDialogs.h"
#include "ui/Harvel.h"

int main(int argc, char* argv[]) {
    const long long entered = harvel::bench::NowMicros();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: harvel_bench_startup SETTINGS_FOLDER\n");
        return 2;
    }
    harvel::RecordingDialogs dialogs;
    harvel::ui::THarvel_F window(QString(HARVEL_PROGRAM_DIR), QString::fromLocal8Bit(argv[1]), &dialogs);
    if (!window.CalculatorPictureLoads()) {
        std::fprintf(stderr, "the main window did not start\n");
        return 1;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window.setGeometry(screen->availableGeometry());
    }
    new harvel::bench::FirstPaintProbe(&window, entered);
    window.showMaximized();
    const int code = QApplication::exec();
    if (!dialogs.messages.empty()) {
        std::fprintf(stderr, "message at start: %s\n", dialogs.messages.front().c_str());
        return 1;
    }
    return code;
}

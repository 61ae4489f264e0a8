// The yardstick for the start-up benchmark: a bare QMainWindow, shown the
// way the application shows its main window, quitting at its first paint.

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include "bench/window/FirstPaint.h"

int main(int argc, char* argv[]) {
    const long long entered = harvel::bench::NowMicros();
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Bare");
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window.setGeometry(screen->availableGeometry());
    }
    new harvel::bench::FirstPaintProbe(&window, entered);
    window.showMaximized();
    return QApplication::exec();
}

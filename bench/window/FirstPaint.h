#pragma once
// Ends a start-up measurement at the first painted main window. The script
// that launches the program puts the launch time (microseconds since the
// epoch, taken just before the program is started) in
// HARVEL_BENCH_LAUNCH_US; the program prints the time from there, and from
// its own main(), to the end of the window's first paint, and the processor
// time the process has used until then (which other loads on the machine
// hardly change), and then quits.
//
// The first Paint event of the window starts the one repaint pass that paints
// the window and all its children and flushes them to the screen; a
// zero-time timer started there fires after that pass, so the time taken then
// covers the whole first picture.

#include <sys/resource.h>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace harvel::bench {

inline long long NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class FirstPaintProbe : public QObject {
public:
    // `mainEntered` is NowMicros() taken first thing in main().
    FirstPaintProbe(QWidget* window, long long mainEntered) : QObject(window), mainEntered_(mainEntered) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { Done(); });
        }
        return false;
    }

private:
    void Done() const {
        const long long now = NowMicros();
        const char* launch = std::getenv("HARVEL_BENCH_LAUNCH_US");
        const long long launched = launch != nullptr ? std::atoll(launch) : 0;
        if (launched > 0) {
            std::printf("launch_to_paint_us %lld\n", now - launched);
        }
        std::printf("main_to_paint_us %lld\n", now - mainEntered_);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("cpu_to_paint_us %lld\n",
                    static_cast<long long>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 +
                        usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    long long mainEntered_;
    bool seen_ = false;
};

}  // namespace harvel::bench

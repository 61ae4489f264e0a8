// Times what a user waits for in the shown main window: a Calculate click
// until the window shows the results (every mechanism, from its example
// project, with an input edited before each Calculate so that the results
// change), and a language change to German and back with the shipped
// tables. Each step is timed twice:
//  - as the event loop runs it: the step, then the event loop until it has
//    painted what the step changed and flushed it to the screen (the passes
//    that follow one another without a pause count too);
//  - with a synchronous repaint of the whole window after the step and the
//    layout work it posted: an upper bound that also repaints what did not
//    change.
//
//   harvel_bench_window SETTINGS_FOLDER [ROUNDS]
//
// Prints one line per measurement: name, first time, median and slowest of
// the rounds after the first, then the medians of its parts (the step itself,
// the posted layout work, the painting) and of the processor time the
// process used (which other loads on the machine hardly change), in
// microseconds. The names of the
// whole-window measurements end in "_whole"; those named "paint_" are the
// repaint of one widget alone, to show where the painting goes.

#include <sys/resource.h>
#include <time.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench/LargeCatalogue.h"
#include "engine/UserDialogs.h"
#include "model/ParameterCatalogue.h"
#include "ui/Harvel.h"

namespace {

using harvel::ui::THarvel_F;

const char* const kExamples[] = {"ballscrew", "rackpinion", "rollfeed", "rotarytable",
                                 "wheelcart", "conveyor",   "elevator"};

// Notes every Paint event of a widget of the watched window.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* window) : window_(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            painted = true;
        }
        return false;
    }

private:
    QWidget* window_;
};

// The times of one step in microseconds: the whole and its parts.
struct Sample {
    long long total = 0;
    long long step = 0;
    long long layout = 0;
    long long paint = 0;
    long long cpu = 0;
};

long long ProcessCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

enum class Repaint { EventLoop, Whole };

Sample TimedStep(THarvel_F& window, PaintWatch& watch, Repaint repaint, const std::function<void()>& step) {
    Sample sample;
    const long long cpuStart = ProcessCpuMicros();
    QElapsedTimer timer;
    timer.start();
    step();
    const long long stepped = timer.nsecsElapsed();
    long long laidOut = stepped;
    long long done = stepped;
    long long cpuDone = 0;
    if (repaint == Repaint::Whole) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        laidOut = timer.nsecsElapsed();
        window.repaint();
        done = timer.nsecsElapsed();
        cpuDone = ProcessCpuMicros();
        // What is left (deferred updates, timers) runs outside the timing.
        QCoreApplication::processEvents();
    } else {
        // Until the first paint, then on while each round of the event loop
        // paints again.
        watch.painted = false;
        while (!watch.painted && timer.elapsed() < 2000) {
            QCoreApplication::processEvents();
        }
        done = timer.nsecsElapsed();
        cpuDone = ProcessCpuMicros();
        do {
            watch.painted = false;
            QCoreApplication::processEvents();
            if (watch.painted) {
                done = timer.nsecsElapsed();
                cpuDone = ProcessCpuMicros();
            }
        } while (watch.painted);
    }
    sample.cpu = cpuDone - cpuStart;
    sample.total = done / 1000;
    sample.step = stepped / 1000;
    sample.layout = (laidOut - stepped) / 1000;
    sample.paint = (done - laidOut) / 1000;
    return sample;
}

long long Median(std::vector<Sample> samples, long long Sample::*part) {
    std::sort(samples.begin(), samples.end(),
              [part](const Sample& a, const Sample& b) { return a.*part < b.*part; });
    return samples[samples.size() / 2].*part;
}

struct Figures {
    long long first = 0;
    long long median = 0;
    long long slowest = 0;
    long long step = 0;
    long long layout = 0;
    long long paint = 0;
    long long cpu = 0;
};

// The first sample apart, the rest by their medians.
Figures Summarise(const std::vector<Sample>& samples) {
    Figures f;
    f.first = samples.front().total;
    const std::vector<Sample> rest(samples.begin() + 1, samples.end());
    f.median = Median(rest, &Sample::total);
    f.slowest = std::max_element(rest.begin(), rest.end(), [](const Sample& a, const Sample& b) {
                    return a.total < b.total;
                })->total;
    f.step = Median(rest, &Sample::step);
    f.layout = Median(rest, &Sample::layout);
    f.paint = Median(rest, &Sample::paint);
    f.cpu = Median(rest, &Sample::cpu);
    return f;
}

// Runs the event loop until it paints no more.
void Settle(PaintWatch& watch) {
    do {
        watch.painted = false;
        QCoreApplication::processEvents();
    } while (watch.painted);
}

// `prepare`, when given, runs before each step, untimed, with the round's number.
Figures Measure(THarvel_F& window, PaintWatch& watch, Repaint repaint, int rounds,
                const std::function<void()>& step, const std::function<void(int)>& prepare = {}) {
    std::vector<Sample> samples;
    for (int i = 0; i <= rounds; ++i) {
        if (prepare) {
            prepare(i);
            Settle(watch);
        }
        samples.push_back(TimedStep(window, watch, repaint, step));
    }
    return Summarise(samples);
}

// As a user edits an input before Calculate: the acceleration time, a little
// shorter in odd rounds (so that the motion still fits its cycle), so that
// every Calculate shows new results.
std::function<void(int)> EditAccelerationTime(THarvel_F& window) {
    harvel::SizingSession& session = window.session();
    const int row = session.sgPar1().RowOfItem(harvel::P::tA);
    if (row <= 0) {
        return {};
    }
    const std::string original = session.sgPar1().Cell(1, row);
    const std::string shorter =
        QString::number(QString::fromStdString(original).toDouble() * 0.95).toStdString();
    return [&session, row, original, shorter](int round) {
        session.TypeValue(harvel::GridId::Par1, row, round % 2 == 1 ? shorter : original);
    };
}

void Print(const char* name, const Figures& f) {
    std::printf("%s %lld %lld %lld %lld %lld %lld %lld\n", name, f.first, f.median, f.slowest, f.step,
                f.layout, f.paint, f.cpu);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: harvel_bench_window SETTINGS_FOLDER [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;

    // Calculate on each mechanism's example project, each in a window of its
    // own as when the program starts with that project.
    harvel::RecordingDialogs dialogs;
    std::unique_ptr<THarvel_F> shown;
    std::unique_ptr<PaintWatch> watching;
    for (const char* example : kExamples) {
        watching.reset();
        shown.reset();
        shown = std::make_unique<THarvel_F>(QString(HARVEL_PROGRAM_DIR), QString::fromLocal8Bit(argv[1]),
                                            &dialogs);
        THarvel_F& window = *shown;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            window.setGeometry(screen->availableGeometry());
        }
        window.showMaximized();
        if (!QTest::qWaitForWindowExposed(&window)) {
            std::fprintf(stderr, "the main window was not shown\n");
            return 1;
        }
        watching = std::make_unique<PaintWatch>(&window);
        PaintWatch& watch = *watching;
        if (!window.OpenFile(QString(HARVEL_SOURCE_DIR "/examples/%1.vzt").arg(example))) {
            std::fprintf(stderr, "cannot open the %s example\n", example);
            return 1;
        }
        QTest::qWait(50);
        // Timings of a refused or empty Calculate would say nothing.
        int failed = 0;
        const auto calculate = [&window, &failed] {
            window.bbCalculateClick();
            if (!window.session().inputCheckPassed() || window.session().sgMotorRlt().RowCount() < 2) {
                ++failed;
            }
        };
        const QByteArray name = QByteArray("calculate_") + example;
        const auto edit = EditAccelerationTime(window);
        if (!edit) {
            std::fprintf(stderr, "the %s example has no acceleration time\n", example);
            return 1;
        }
        Print(name.constData(), Measure(window, watch, Repaint::EventLoop, rounds, calculate, edit));
        Print(name + "_whole", Measure(window, watch, Repaint::Whole, rounds, calculate, edit));
        if (failed > 0) {
            std::fprintf(stderr, "%d Calculates on the %s example found no matches\n", failed, example);
            return 1;
        }
    }
    if (!dialogs.messages.empty()) {
        std::fprintf(stderr, "unexpected message: %s\n", dialogs.messages.front().c_str());
        return 1;
    }
    THarvel_F& window = *shown;
    PaintWatch& watch = *watching;

    // The language change, to German and back to English.
    QTest::qWait(20);
    for (const Repaint repaint : {Repaint::EventLoop, Repaint::Whole}) {
        std::vector<Sample> there;
        std::vector<Sample> back;
        for (int i = 0; i <= rounds; ++i) {
            there.push_back(TimedStep(window, watch, repaint, [&window] { window.cbLagChange(6); }));
            back.push_back(TimedStep(window, watch, repaint, [&window] { window.cbLagChange(0); }));
        }
        const char* suffix = repaint == Repaint::Whole ? "_whole" : "";
        Print(QByteArray("language_german").append(suffix).constData(), Summarise(there));
        Print(QByteArray("language_english").append(suffix).constData(), Summarise(back));
    }

    // Where the painting goes: each shown view of the window repainted alone
    // (the window as after the last step, with results).
    window.bbCalculateClick();
    QTest::qWait(20);
    QList<QWidget*> views;
    for (QTableView* view : window.findChildren<QTableView*>()) {
        views << view->viewport();
    }
    for (const char* name : {"imgFig", "pcModPic", "ToolBar1"}) {
        if (auto* widget = window.findChild<QWidget*>(name)) {
            views << widget;
        }
    }
    for (QWidget* view : views) {
        if (!view->isVisible()) {
            continue;
        }
        const QString name = view->objectName() == "qt_scrollarea_viewport" ? view->parent()->objectName()
                                                                            : view->objectName();
        std::vector<Sample> samples;
        for (int i = 0; i <= rounds; ++i) {
            const long long cpuStart = ProcessCpuMicros();
            QElapsedTimer timer;
            timer.start();
            view->repaint();
            Sample sample;
            sample.total = sample.paint = timer.nsecsElapsed() / 1000;
            sample.cpu = ProcessCpuMicros() - cpuStart;
            samples.push_back(sample);
        }
        Print(("paint_" + name).toUtf8().constData(), Summarise(samples));
    }

    // A user catalogue of 10,000 motors on the last example: opening it
    // (from the built-in one each round), a Calculate with an edit before it,
    // and the explorer's search until its page shows the figure.
    const QString large = QDir(QString::fromLocal8Bit(argv[1])).filePath("large.csv");
    {
        QFile file(large);
        const std::string& bytes = harvel::bench::LargeCatalogueFile();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
                                                    static_cast<qint64>(bytes.size())) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(large));
            return 1;
        }
    }
    const int largeRounds = std::min(rounds, 5);
    Print("large_catalogue_open", Measure(
                                      window, watch, Repaint::EventLoop, largeRounds,
                                      [&window, &large] { window.OpenCatalogueFile(large); },
                                      [&window](int) { window.UseBuiltInCatalogue(); }));
    if (window.session().MotorCount() != static_cast<int>(harvel::kMaxCatalogueMotors)) {
        std::fprintf(stderr, "the large catalogue was not opened\n");
        return 1;
    }
    const auto editLarge = EditAccelerationTime(window);
    Print("large_catalogue_calculate", Measure(
                                           window, watch, Repaint::EventLoop, largeRounds,
                                           [&window] { window.bbCalculateClick(); }, editLarge));
    {
        auto* lower = window.findChild<QTabWidget*>("PageControl1");
        std::vector<Sample> samples;
        for (int i = 0; i <= std::min(rounds, 3); ++i) {
            lower->setCurrentIndex(0);
            editLarge(i);
            window.bbCalculateClick();
            Settle(watch);
            Sample sample;
            QElapsedTimer timer;
            timer.start();
            const long long cpuStart = ProcessCpuMicros();
            lower->setCurrentWidget(window.findChild<QWidget*>("tsExplorer"));
            while (window.ExplorerRunning() && timer.elapsed() < 60000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
            Settle(watch);
            sample.total = timer.nsecsElapsed() / 1000;
            sample.cpu = ProcessCpuMicros() - cpuStart;
            samples.push_back(sample);
        }
        Print("large_catalogue_explorer", Summarise(samples));
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_rss_kib %ld\n", usage.ru_maxrss);
    return 0;
}

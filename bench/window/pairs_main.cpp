// Time and memory of the Gearboxes page's pair table over the largest
// answers a search gives: a made-up answer of MOTORS x ROWS pairs (default
// 10,000 x 1,000 = 10 million; 10,000 x 10,000 is the most a search takes),
// a third of them passing in series of 100 motors, the others failing on
// one of the checks by turns, shown in a table view as the page shows it.
// Steps: the passing pairs, every failing pair, those of one check, a page
// turned in the middle, 100,000 rows looked up at random, one paint.
//
//   harvel_bench_pairs [MOTORS [ROWS]]
//
// Prints per step the time in ms and the resident memory it added in MiB
// (VmRSS); the made-up answer itself is counted apart. Run it offscreen
// (QT_QPA_PLATFORM=offscreen).

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "bench/LargeGearboxes.h"
#include "ui/GearboxPage.h"

using namespace harvel;

namespace {

double ResidentMiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
        }
    }
    return 0;
}

std::shared_ptr<ui::PairSearch> MadeUpSearch(std::size_t motors, std::size_t rows) {
    auto search = std::make_shared<ui::PairSearch>();
    search->motors.resize(motors);
    for (std::size_t m = 0; m < motors; ++m) {
        search->motors[m].asModel = "G-" + std::to_string(m);
        search->motors[m].asDrive = "Series " + std::to_string(m / 100);
        search->motors[m].dTtyp_SI = 1 + static_cast<double>(m % 90) / 10;
        search->motors[m].dTmax_SI = 3 * search->motors[m].dTtyp_SI;
    }
    const std::vector<GearboxRow>& large = bench::LargeGearboxes();
    for (std::size_t g = 0; g < rows; ++g) {
        search->rows.push_back(large[g % large.size()]);
    }
    DrivetrainRanking& r = search->ranking;
    r.load.valid = true;
    r.motorCount = motors;
    r.gearboxCount = rows;
    r.checks.resize(motors * rows);
    for (std::size_t s = 0; s * 100 < motors; ++s) {
        SeriesRanking series{"Series " + std::to_string(s), r.passing.size(), 0};
        for (std::size_t m = s * 100; m < std::min(motors, (s + 1) * 100); ++m) {
            for (std::size_t g = 0; g < rows; ++g) {
                uint8_t& check = r.checks[g * motors + m];
                if ((m + g) % 3 == 0) {
                    check = DrivetrainRanking::kPasses | static_cast<uint8_t>(g % kGearboxCheckCount);
                    r.passing.push_back({static_cast<uint16_t>(m), static_cast<uint16_t>(g), 0.25f});
                } else {
                    check = static_cast<uint8_t>((m * 7 + g) % kGearboxCheckCount);
                }
            }
        }
        series.count = r.passing.size() - series.first;
        r.series.push_back(series);
    }
    return search;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::size_t motors = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000;
    const std::size_t rows = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000;
    if (motors == 0 || rows == 0 || motors > kMaxSearchRows || rows > kMaxSearchRows) {
        std::fprintf(stderr, "usage: harvel_bench_pairs [MOTORS [ROWS]], each 1 to %zu\n", kMaxSearchRows);
        return 2;
    }

    const double start = ResidentMiB();
    QElapsedTimer timer;
    timer.start();
    std::shared_ptr<ui::PairSearch> search = MadeUpSearch(motors, rows);
    search->failing = ui::CountFailing(search->ranking);
    std::printf("%zu x %zu pairs: %zu passing, %zu failing; the answer: %.0f MiB (made up in %lld ms)\n",
                motors, rows, search->ranking.passing.size(), search->failing.total, ResidentMiB() - start,
                static_cast<long long>(timer.elapsed()));

    ui::PairTableModel model;
    QTableView view;
    view.setModel(&model);
    view.resize(1200, 700);
    view.show();
    QApplication::processEvents();
    const double base = ResidentMiB();
    const auto step = [&](const char* name, const auto& work) {
        QElapsedTimer t;
        t.start();
        work();
        QApplication::processEvents();
        std::printf("%-34s %8.1f ms   page so far %+7.1f MiB\n", name,
                    static_cast<double>(t.nsecsElapsed()) / 1e6, ResidentMiB() - base);
    };
    step("passing pairs", [&] { model.SetSearch(search); });
    step("every failing pair", [&] { model.SetShow({true, std::nullopt}); });
    step("failing on the inertia ratio", [&] { model.SetShow({true, GearboxCheck::InertiaRatio}); });
    step("every failing pair again", [&] { model.SetShow({true, std::nullopt}); });
    step("a page in the middle", [&] { model.SetPageStart(model.ListedCount() / 2); });
    std::mt19937 random(1);
    std::size_t found = 0;
    step("100,000 rows looked up at random", [&] {
        for (int k = 0; k < 100000; ++k) {
            found +=
                model.PairAt(static_cast<int>(random() % static_cast<unsigned>(model.rowCount()))) ? 1 : 0;
        }
    });
    step("one paint of the table", [&] { view.grab(); });
    return found == 100000 ? 0 : 1;
}

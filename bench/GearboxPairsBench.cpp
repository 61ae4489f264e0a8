// The gearbox catalogue and the plain pair search: reading a gearbox
// catalogue of 1,000 rows, and every built-in motor (90) with every row of a
// generated catalogue of 100 gearheads (10 sizes x 10 ratios) on each example
// project, one numeric evaluation per distinct ratio, inertia and
// efficiency and CheckPair for every pair (SearchDrivetrains).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Drivetrain.h"
#include "engine/SizingSession.h"
#include "files/SessionFiles.h"
#include "model/GearboxCatalogue.h"

namespace {

using namespace harvel;

// Sizes from 20 to 2,000 N*m nominal, each at ten ratios from 3 to 100.
std::vector<GearboxRow> GeneratedGearheads(int sizes) {
    static constexpr double kRatios[] = {3, 4, 5, 7, 10, 16, 20, 35, 50, 100};
    std::vector<GearboxRow> rows;
    for (int s = 0; s < sizes; ++s) {
        // Geometric steps from 1 to 100: with 10 sizes, s = 0 gives 1, s = 9 gives 100, and each
        // size is about 1.67 times the one before. The max keeps a single size from dividing by
        // zero; its scale is 1.
        const double scale = std::pow(100.0, s / std::max(1.0, sizes - 1.0));
        for (double ratio : kRatios) {
            GearboxRow g;
            // The cast drops the decimals that to_string would print for a double, giving "PX0-3"
            // and not "PX0-3.000000".
            g.model = "PX" + std::to_string(s) + "-" + std::to_string(static_cast<int>(ratio));
            g.series = "PX" + std::to_string(s);
            g.ratio = ratio;
            g.efficiency = ratio > 10 ? 0.94 : 0.97;
            // Ratios above 10 get half the inertia: at scale 1 that is 2e-5 for ratio 10 and 1e-5
            // for ratio 16.
            g.inputInertia = 2e-5 * scale / (ratio > 10 ? 2 : 1);
            g.T2N = 20 * scale;
            g.T2B = 32 * scale;
            g.T2Not = 64 * scale;
            // Speeds fall with the root of the scale, so the largest size, at scale 100, has 400
            // here and 800 below.
            g.n1N = 4000 / std::sqrt(scale);
            g.n1max = 8000 / std::sqrt(scale);
            rows.push_back(std::move(g));
        }
    }
    return rows;
}

void ReadGearboxes(benchmark::State& state) {
    // 100 sizes at ten ratios make the 1,000 rows; they are generated and written to text before
    // the loop, so only the reading is timed.
    const std::string bytes = WriteGearboxCatalogue(GeneratedGearheads(100));
    for (auto _ : state) {
        const GearboxRead read = ReadGearboxCatalogue(bytes);
        benchmark::DoNotOptimize(read.rows.data());
    }
    // Total bytes over all iterations, from which the library reports a rate per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ReadGearboxes)->Unit(benchmark::kMillisecond);

void SearchPairs(benchmark::State& state, const std::string& name) {
    std::setlocale(LC_ALL, "C");
    LanguageTables tables;
    RecordingDialogs dialogs;
    SizingSession session(tables, dialogs);
    const std::string path =
        (std::filesystem::path(HARVEL_SOURCE_DIR) / "examples" / (name + ".vzt")).string();
    SizingInputs inputs;
    if (!OpenProjectFile(session, path) || !session.SizingInputsNow(inputs)) {
        state.SkipWithError("the project does not open");
        return;
    }
    const MotorCatalogue motors = session.motors();
    // Set after SizingInputsNow has filled inputs. It is only a pointer, so motors must outlive
    // every search in the loop.
    inputs.motors = &motors;
    const std::vector<GearboxRow> rows = GeneratedGearheads(10);
    std::size_t passing = 0;
    for (auto _ : state) {
        const DrivetrainSearch search = SearchDrivetrains(inputs, rows);
        // Overwritten in each iteration, so the counter shows the last search and not a sum.
        passing = search.smallest.size();
        benchmark::DoNotOptimize(search.pairs.data());
    }
    // Every combination counts, passing or not: 90 motors with 100 rows are 9,000 pairs.
    state.counters["pairs"] = static_cast<double>(motors.size() * rows.size());
    state.counters["seriesWithAPair"] = static_cast<double>(passing);
}

const bool kRegistered = [] {
    for (const char* name : {"ballscrew", "rackpinion", "rollfeed", "rotarytable", "wheelcart", "conveyor",
                             "elevator", "elevator-imperial"}) {
        // The name goes along as an extra argument, which the library stores and passes to
        // SearchPairs after the state; it is a std::string so that the stored copy owns its text.
        benchmark::RegisterBenchmark(("SearchPairs/" + std::string(name)).c_str(), SearchPairs,
                                     std::string(name))
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

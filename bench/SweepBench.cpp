// The sweeps over the largest catalogue a file may hold (10,000 motors): the
// whole ratio explorer as the window runs it (the inertia-matching ratios and
// every motor over the 464 ratios of the sweep and the standard ratios), and
// the motor x gearbox search over 1,000 gearbox rows (10 million pairs).
// Each benchmark reports the process's peak resident memory before its
// first run ("beforeMiB": the project and its 10,000 motors) and after its
// runs ("peakMiB"), from getrusage: run one benchmark a process
// (--benchmark_filter) for the peak of that one alone.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/LargeCatalogue.h"
#include "bench/LargeGearboxes.h"
#include "engine/DrivetrainSearch.h"
#include "engine/ProfileCanvas.h"
#include "engine/RatioExplorer.h"
#include "engine/SizingSession.h"
#include "files/SessionFiles.h"

namespace {

using namespace harvel;

constexpr const char* kExamples[] = {"ballscrew", "rotarytable", "conveyor", "elevator"};

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

struct Project {
    LanguageTables tables;
    RecordingDialogs dialogs;
    SizingSession session{tables, dialogs};
    bool ready = false;

    explicit Project(const std::string& name) {
        std::setlocale(LC_ALL, "C");
        const std::string path =
            (std::filesystem::path(HARVEL_SOURCE_DIR) / "examples" / (name + ".vzt")).string();
        ready = OpenProjectFile(session, path) &&
                session.UseCatalogueFile(bench::LargeCatalogueFile(), "large.csv").empty() &&
                session.bbCalculateClick();
    }
};

void Explorer10k(benchmark::State& state, const std::string& name, int threads) {
    Project p(name);
    if (!p.ready) {
        state.SkipWithError("the calculation failed");
        return;
    }
    std::size_t intervals = 0;
    state.counters["beforeMiB"] = PeakMiB();
    for (auto _ : state) {
        const RatioExploration exploration =
            ExploreRatios(ExplorerMotorsWithMatching(p.session), ExplorerOracle(p.session), 1, 100, threads);
        intervals = 0;
        for (const MotorRatios& motor : exploration.motors) {
            intervals += motor.intervals.size();
        }
        benchmark::DoNotOptimize(exploration.standard.data());
    }
    state.counters["intervals"] = static_cast<double>(intervals);
    state.counters["peakMiB"] = PeakMiB();
}

// One thread over the catalogue cut into blocks of `blockMotors`: how the
// block size trades the cache against the evaluations' fixed part.
void ExplorerBlocks(benchmark::State& state) {
    Project p("ballscrew");
    const std::vector<ExplorerMotor> motors = ExplorerMotorsOf(p.session);
    const RatioOracle oracle = NumericOracle(p.session, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ExploreRatios(motors, oracle, 1, 100, 1).standard.data());
    }
}
BENCHMARK(ExplorerBlocks)->Arg(128)->Arg(256)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

// Every motor with every row of LargeGearboxes() on the gearhead example (a
// rotary table), on every core and on one.
void Drivetrains10k(benchmark::State& state, const std::string& name, int threads) {
    Project p(name);
    SizingInputs inputs;
    if (!p.ready || !p.session.SizingInputsNow(inputs)) {
        state.SkipWithError("no inputs");
        return;
    }
    const std::vector<GearboxRow>& gearboxes = bench::LargeGearboxes();
    state.counters["beforeMiB"] = PeakMiB();
    std::size_t passing = 0;
    for (auto _ : state) {
        const DrivetrainRanking ranking = RankDrivetrains(inputs, gearboxes, {}, threads);
        passing = ranking.passing.size();
        benchmark::DoNotOptimize(ranking.checks.data());
    }
    state.counters["pairs"] = static_cast<double>(inputs.motors->size() * gearboxes.size());
    state.counters["passing"] = static_cast<double>(passing);
    state.counters["peakMiB"] = PeakMiB();
}

const bool kRegistered = [] {
    for (const char* example : {"rotarytable", "ballscrew", "conveyor"}) {
        const std::string name = example;
        for (int threads : {0, 1}) {
            const std::string label = threads == 0 ? "Drivetrains10k/" : "Drivetrains10k1/";
            benchmark::RegisterBenchmark(
                (label + name).c_str(),
                [name, threads](benchmark::State& s) { Drivetrains10k(s, name, threads); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    for (const char* example : kExamples) {
        const std::string name = example;
        for (int threads : {0, 1}) {
            const std::string label = threads == 0 ? "Explorer10k/" : "Explorer10k1/";
            benchmark::RegisterBenchmark(
                (label + name).c_str(),
                [name, threads](benchmark::State& s) { Explorer10k(s, name, threads); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    return true;
}();

}  // namespace

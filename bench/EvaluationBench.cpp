// Side by side for every example project: Calculate with its texts (the
// process text, the report lines, the matches and the grids; the motors'
// details, utilisation and table results wait until they are read),
// Calculate with all of those read at once, the numeric evaluation of the
// same inputs, which composes no text, the numeric evaluation at a changed
// reduction ratio, as a sweep over the ratio calls it, and the whole ratio
// explorer.

#include <benchmark/benchmark.h>

#include <clocale>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/Evaluation.h"
#include "engine/ProfileCanvas.h"
#include "engine/RatioExplorer.h"
#include "engine/SizingSession.h"
#include "files/SessionFiles.h"

namespace {

using namespace harvel;

constexpr const char* kExamples[] = {"ballscrew", "rackpinion", "rollfeed", "rotarytable",
                                     "wheelcart", "conveyor",   "elevator", "elevator-imperial"};

struct Project {
    LanguageTables tables;
    RecordingDialogs dialogs;
    SizingSession session{tables, dialogs};

    explicit Project(const std::string& name) {
        std::setlocale(LC_ALL, "C");
        const std::string path =
            (std::filesystem::path(HARVEL_SOURCE_DIR) / "examples" / (name + ".vzt")).string();
        opened = OpenProjectFile(session, path);
    }
    bool opened = false;
};

void Calculate(benchmark::State& state, const std::string& name) {
    Project p(name);
    bool ok = p.opened;
    for (auto _ : state) {
        ok = p.session.bbCalculateClick() && ok;
        benchmark::DoNotOptimize(p.session.moRlt().data());
    }
    if (!ok) {
        state.SkipWithError("the calculation failed");
    }
}

void Evaluation(benchmark::State& state, const std::string& name, bool changeRatio) {
    Project p(name);
    SizingInputs inputs;
    if (!p.opened || !p.session.SizingInputsNow(inputs)) {
        state.SkipWithError("no inputs");
        return;
    }
    auto run = std::make_unique<NumericRun>();
    // Ratios 1:1 to 1:100 in turn, as a sweep would try them.
    double ratio = inputs.values[P::RN];
    int passing = 0;
    for (auto _ : state) {
        if (changeRatio) {
            ratio = ratio < 0.0101 ? 1.0 : ratio * 0.99;
        }
        Evaluate(inputs, ratio, *run);
        benchmark::DoNotOptimize(run->motors.data());
    }
    for (int i = 0; i < kBuiltInMotorCount; ++i) {
        passing += run->Passes(i) ? 1 : 0;
    }
    state.counters["passing"] = passing;
}

// Calculate with every text the run used to compose at once: the process
// text, every motor's detail, every motor's utilisation and the motor
// table's result columns. What a Calculate costs where all of it is read.
void CalculateAllTexts(benchmark::State& state, const std::string& name) {
    Project p(name);
    bool ok = p.opened;
    for (auto _ : state) {
        ok = p.session.bbCalculateClick() && ok;
        benchmark::DoNotOptimize(p.session.AllMotorDetails().data());
        benchmark::DoNotOptimize(p.session.utilisation().data());
        benchmark::DoNotOptimize(&p.session.sgMotor());
    }
    if (!ok) {
        state.SkipWithError("the calculation failed");
    }
}

// The whole ratio explorer as the window and harvel-cli run it: the
// inertia-matching ratios (two Calculates) and every motor over the full
// sweep on the numeric evaluation.
void Explorer(benchmark::State& state, const std::string& name) {
    Project p(name);
    if (!p.opened || !p.session.bbCalculateClick()) {
        state.SkipWithError("the calculation failed");
        return;
    }
    std::size_t intervals = 0;
    for (auto _ : state) {
        const RatioExploration exploration =
            ExploreRatios(ExplorerMotorsWithMatching(p.session), ExplorerOracle(p.session));
        intervals = 0;
        for (const MotorRatios& motor : exploration.motors) {
            intervals += motor.intervals.size();
        }
        benchmark::DoNotOptimize(exploration.standard.data());
    }
    state.counters["ratios"] = static_cast<double>(SweepRatios().size());
    state.counters["intervals"] = static_cast<double>(intervals);
}

// A Calculate that faults with no single input to blame (two values that
// overflow, DB = 1E100 and 1/RN = 1E300), so the search for its cause
// evaluates the calculation again for every input: the worst case of the
// error box that names the cell.
void CalculateFault(benchmark::State& state) {
    Project p("ballscrew");
    for (const auto& [item, text] : {std::pair{P::DB, "1e100"}, std::pair{P::RN, "1e300"}}) {
        if (const std::optional<CellRef> cell = p.session.InputCellOf(item)) {
            p.session.TypeValue(cell->grid, cell->row, text);
        }
    }
    bool failed = p.opened;
    for (auto _ : state) {
        failed = !p.session.bbCalculateClick() && failed;
        benchmark::DoNotOptimize(p.dialogs.messages.data());
        p.dialogs.messages.clear();
    }
    if (!failed) {
        state.SkipWithError("the calculation did not fault");
    }
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("CalculateFault/ballscrew", CalculateFault)->Unit(benchmark::kMicrosecond);
    for (const char* example : kExamples) {
        const std::string name = example;
        benchmark::RegisterBenchmark(("Calculate/" + name).c_str(), [name](benchmark::State& s) {
            Calculate(s, name);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Evaluate/" + name).c_str(), [name](benchmark::State& s) {
            Evaluation(s, name, false);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("EvaluateSweep/" + name).c_str(), [name](benchmark::State& s) {
            Evaluation(s, name, true);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("CalculateAllTexts/" + name).c_str(), [name](benchmark::State& s) {
            CalculateAllTexts(s, name);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Explorer/" + name).c_str(), [name](benchmark::State& s) {
            Explorer(s, name);
        })->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

// Side by side for every example project: Calculate with its texts (the
// process text, the report lines, the motors' details, the matches and the
// grids) and the numeric evaluation of the same inputs, which composes no
// text; and the numeric evaluation at a changed reduction ratio, as a sweep
// over the ratio calls it.

#include <benchmark/benchmark.h>

#include <clocale>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Evaluation.h"
#include "engine/ProfileCanvas.h"
#include "engine/SizingSession.h"
#include "files/SessionFiles.h"

namespace {

using namespace harvel;

constexpr const char* kExamples[] = {"ballscrew", "rackpinion", "rollfeed", "rotarytable",
                                     "wheelcart", "conveyor",   "elevator", "elevator-imperial"};

struct Project {
    LanguageTables tables;
    RecordingDialogs dialogs;
    NullCanvas canvas;
    SizingSession session{tables, dialogs, canvas};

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
    EvaluationInputs inputs;
    if (!p.opened || !p.session.EvaluationInputsNow(inputs)) {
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
    for (int i = 0; i < kMotorCount; ++i) {
        passing += run->Passes(i) ? 1 : 0;
    }
    state.counters["passing"] = passing;
}

const bool kRegistered = [] {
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
    }
    return true;
}();

}  // namespace

// A user catalogue of the largest size a file may hold (10,000 motors) on
// every example project: Calculate with its texts, the numeric evaluation of
// the same inputs, and reading the catalogue file into the session.

#include <benchmark/benchmark.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/LargeCatalogue.h"
#include "engine/Evaluation.h"
#include "engine/ProfileCanvas.h"
#include "engine/SizingSession.h"
#include "files/SessionFiles.h"
#include "model/CatalogueFile.h"

namespace {

using namespace harvel;

// Measures how the session copes with a full-size catalogue. Each benchmark builds a fresh
// Project, which opens an example and swaps in the large catalogue before timing starts; the loops
// then time either the button's Calculate, the numeric evaluation or the catalogue read. A setup
// that fails marks the Calculate and evaluation runs as skipped with an error.
constexpr const char* kExamples[] = {"ballscrew", "rackpinion", "rollfeed", "rotarytable",
                                     "wheelcart", "conveyor",   "elevator", "elevator-imperial"};

using bench::LargeCatalogueFile;

struct Project {
    LanguageTables tables;
    RecordingDialogs dialogs;
    // The session is built from tables and dialogs, so both must stay declared above it: members
    // are constructed in declaration order.
    SizingSession session{tables, dialogs};
    bool ready = false;

    explicit Project(const std::string& name) {
        std::setlocale(LC_ALL, "C");
        const std::string path =
            (std::filesystem::path(HARVEL_SOURCE_DIR) / "examples" / (name + ".vzt")).string();
        // The && chain loads the catalogue only into an opened project, and the motor count proves
        // that all the rows arrived.
        ready = OpenProjectFile(session, path) &&
                session.UseCatalogueFile(LargeCatalogueFile(), "large.csv").empty() &&
                session.MotorCount() == static_cast<int>(kMaxCatalogueMotors);
    }
};

void Calculate(benchmark::State& state, const std::string& name) {
    Project p(name);
    // Starting from p.ready makes a failed setup show up as an error even if every Calculate
    // succeeds.
    bool ok = p.ready;
    for (auto _ : state) {
        ok = p.session.bbCalculateClick() && ok;
        benchmark::DoNotOptimize(p.session.moRlt().data());
    }
    if (!ok) {
        state.SkipWithError("the calculation failed");
    }
    state.counters["matches"] = static_cast<double>(p.session.sgMotorRlt().RowCount() - 1);
}

void Evaluation(benchmark::State& state, const std::string& name) {
    Project p(name);
    SizingInputs inputs;
    if (!p.ready || !p.session.SizingInputsNow(inputs)) {
        state.SkipWithError("no inputs");
        return;
    }
    // One run object serves all iterations, which keeps its construction out of the timing.
    NumericRun run;
    for (auto _ : state) {
        Evaluate(inputs, kRatioAsEntered, run);
        benchmark::DoNotOptimize(run.motors.data());
    }
}

void BM_ReadLargeCatalogue(benchmark::State& state) {
    Project p("ballscrew");
    // The text is built once, on the first call, which Project has already made, so the loop times
    // only the reading.
    const std::string& bytes = LargeCatalogueFile();
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.session.UseCatalogueFile(bytes, "large.csv").empty());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadLargeCatalogue)->Unit(benchmark::kMillisecond);

// The bool exists to run this lambda during static initialisation, so the benchmarks are
// registered under names composed at run time. Each inner lambda copies name, because the loop's
// string is gone when the benchmark runs.
const bool kRegistered = [] {
    for (const char* example : kExamples) {
        const std::string name = example;
        benchmark::RegisterBenchmark(("Calculate10k/" + name).c_str(), [name](benchmark::State& s) {
            Calculate(s, name);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Evaluate10k/" + name).c_str(), [name](benchmark::State& s) {
            Evaluation(s, name);
        })->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

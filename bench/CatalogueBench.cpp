// A user catalogue of the largest size a file may hold (10,000 motors) on
// every example project: Calculate with its texts, the numeric evaluation of
// the same inputs, and reading the catalogue file into the session.

#include <benchmark/benchmark.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Evaluation.h"
#include "engine/ProfileCanvas.h"
#include "engine/SizingSession.h"
#include "files/SessionFiles.h"
#include "model/CatalogueFile.h"

namespace {

using namespace harvel;

constexpr const char* kExamples[] = {"ballscrew", "rackpinion", "rollfeed", "rotarytable",
                                     "wheelcart", "conveyor",   "elevator", "elevator-imperial"};

// 10,000 motors: the built-in ones over and over, each round scaled a little
// (0.5 to 2.2 times the torques and inertia), in series of 100 motors.
const std::string& LargeCatalogueFile() {
    static const std::string bytes = [] {
        const std::vector<CatalogueMotor> builtIn = BuiltInCatalogueMotors();
        std::vector<CatalogueMotor> motors;
        motors.reserve(kMaxCatalogueMotors);
        for (std::size_t k = 0; k < kMaxCatalogueMotors; ++k) {
            CatalogueMotor m = builtIn[k % builtIn.size()];
            const double scale = 0.5 + 0.015 * static_cast<double>(k / builtIn.size());
            m.model = "G-" + std::to_string(k);
            m.drive = "Series " + std::to_string(k / 100);
            m.ratedPower *= scale;
            m.rotorInertia *= scale;
            m.ratedTorque *= scale;
            m.maxTorque *= scale;
            motors.push_back(std::move(m));
        }
        return WriteCatalogue(motors);
    }();
    return bytes;
}

struct Project {
    LanguageTables tables;
    RecordingDialogs dialogs;
    NullCanvas canvas;
    SizingSession session{tables, dialogs, canvas};
    bool ready = false;

    explicit Project(const std::string& name) {
        std::setlocale(LC_ALL, "C");
        const std::string path =
            (std::filesystem::path(HARVEL_SOURCE_DIR) / "examples" / (name + ".vzt")).string();
        ready = OpenProjectFile(session, path) &&
                session.UseCatalogueFile(LargeCatalogueFile(), "large.csv").empty() &&
                session.MotorCount() == static_cast<int>(kMaxCatalogueMotors);
    }
};

void Calculate(benchmark::State& state, const std::string& name) {
    Project p(name);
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
    EvaluationInputs inputs;
    if (!p.ready || !p.session.EvaluationInputsNow(inputs)) {
        state.SkipWithError("no inputs");
        return;
    }
    NumericRun run;
    for (auto _ : state) {
        Evaluate(inputs, kRatioAsEntered, run);
        benchmark::DoNotOptimize(run.motors.data());
    }
}

void BM_ReadLargeCatalogue(benchmark::State& state) {
    Project p("ballscrew");
    const std::string& bytes = LargeCatalogueFile();
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.session.UseCatalogueFile(bytes, "large.csv").empty());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadLargeCatalogue)->Unit(benchmark::kMillisecond);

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

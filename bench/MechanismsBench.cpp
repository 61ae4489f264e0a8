// One whole Calculate for each of the rack and pinion, roll feed, rotary
// table, wheel cart, conveyor and elevator, with the realistic axes of their
// tests (tests/reference/mechanisms.py), in SI and in MI.

#include <benchmark/benchmark.h>

#include <clocale>
#include <string>
#include <vector>

#include "engine/ProfileCanvas.h"
#include "engine/SizingSession.h"

namespace {

using namespace harvel;

// Times Calculate for six mechanisms through one shared runner. Each benchmark function only
// supplies a mechanism, a unit system and a list of item numbers with their texts; the runner
// builds a session, types the list and then times the button alone. The rack and pinion and the
// elevator run in both unit systems, the other four in SI only. A run counts as failed when a
// Calculate returns false or when the session has raised a message.
struct Input {
    int item;
    const char* text;  // in the first unit of the item's list
};

void Calculate(benchmark::State& state, Mechanism mechanism, UnitSystem unitSystem,
               const std::vector<Input>& inputs) {
    // Texts such as "0.00005" need the point as decimal separator, whatever locale the machine
    // uses.
    std::setlocale(LC_ALL, "C");
    LanguageTables tables;
    RecordingDialogs dialogs;
    SizingSession session(tables, dialogs);
    session.SetUnitSystem(unitSystem);
    // The unit system and the mechanism are set before any typing, because the rows below are
    // looked up in the grid as these two calls leave it.
    session.SelectMechanism(mechanism);
    for (const Input& in : inputs) {
        // No unit is chosen here, so a text counts in whatever unit its row shows at that moment.
        // The lookup by item lets a list name its items in any order.
        session.TypeValue(GridId::Par1, session.sgPar1().RowOfItem(in.item), in.text);
    }
    bool ok = true;
    for (auto _ : state) {
        // Calculate is called before ok is tested, so each iteration does the full work even after
        // a failure.
        ok = session.bbCalculateClick() && ok;
        benchmark::DoNotOptimize(session.moRlt().data());
    }
    // The dialogs object also records what is raised while the inputs are typed, so a rejected
    // text that brings up a message fails the benchmark even if every Calculate returns true.
    if (!ok || !dialogs.messages.empty()) {
        state.SkipWithError("the calculation failed");
    }
    state.counters["matches"] = static_cast<double>(session.sgMotorRlt().RowCount() - 1);
}

void BM_CalculateRackAndPinionSI(benchmark::State& state) {
    // The reduction ratio is entered as a fraction: 0.1 means 1:10, ten motor turns for one of the
    // pinion.
    Calculate(state, Mechanism::RackAndPinion, UnitSystem::SI,
              {{P::DG, "60"},
               {P::LG, "40"},
               {P::Rho, "7870"},
               {P::RN, "0.1"},
               {P::V, "45"},
               {P::S, "1500"},
               {P::tA, "0.2"},
               {P::tD, "0.2"},
               {P::tS, "0.5"},
               {P::ML, "50"},
               {P::MT, "80"},
               {P::JR, "0.00005"},
               {P::JC, "0.00002"},
               {P::Mu, "0.05"},
               {P::Eta, "0.9"}});
}
// The macro registers the function under its own name during static initialisation; the unit
// changes only how the times are printed.
BENCHMARK(BM_CalculateRackAndPinionSI)->Unit(benchmark::kMicrosecond);

void BM_CalculateRackAndPinionMI(benchmark::State& state) {
    // Much the same axis in imperial figures. The density agrees, since 7870 kg/m^3 is about 0.284
    // lb/in^3, but other values are rounded to handy numbers and not converted exactly, so the
    // match counter need not equal that of the SI run.
    Calculate(state, Mechanism::RackAndPinion, UnitSystem::MI,
              {{P::DG, "2.5"},
               {P::LG, "1.5"},
               {P::Rho, "0.284"},
               {P::RN, "0.1"},
               {P::V, "150"},
               {P::S, "60"},
               {P::tA, "0.2"},
               {P::tD, "0.2"},
               {P::tS, "0.5"},
               {P::ML, "110"},
               {P::MT, "175"},
               {P::JR, "0.0012"},
               {P::JC, "0.0005"},
               {P::Mu, "0.05"},
               {P::Eta, "0.9"}});
}
BENCHMARK(BM_CalculateRackAndPinionMI)->Unit(benchmark::kMicrosecond);

void BM_CalculateRollFeedSI(benchmark::State& state) {
    // A ratio of 0.2 is a 1:5 reduction.
    Calculate(state, Mechanism::RollFeed, UnitSystem::SI,
              {{P::DR, "80"},
               {P::RN, "0.2"},
               {P::V, "60"},
               {P::S, "300"},
               {P::tA, "0.08"},
               {P::tD, "0.08"},
               {P::tS, "0.3"},
               {P::JR, "0.00002"},
               {P::JC, "0.00001"},
               {P::JRO, "0.00475"},
               {P::F, "50"},
               {P::FP, "500"},
               {P::DS, "30"},
               {P::Mu, "0.02"},
               {P::Eta, "0.9"}});
}
BENCHMARK(BM_CalculateRollFeedSI)->Unit(benchmark::kMicrosecond);

void BM_CalculateRotaryTableSI(benchmark::State& state) {
    // This is the longest list here, with 19 items. The typing is done before the loop, so the
    // length of a list adds nothing to the measured time. The ratio 0.02 is a 1:50 reduction.
    Calculate(state, Mechanism::RotaryTable, UnitSystem::SI,
              {{P::RN, "0.02"},
               {P::V, "18000"},
               {P::S, "90"},
               {P::tA, "0.1"},
               {P::tD, "0.1"},
               {P::tS, "1"},
               {P::Rho, "7870"},
               {P::Mu, "0.02"},
               {P::Eta, "0.85"},
               {P::ML, "20"},
               {P::MT, "40"},
               {P::LS, "300"},
               {P::DF, "400"},
               {P::DT, "600"},
               {P::DS, "50"},
               {P::DL, "200"},
               {P::JLI, "0.05"},
               {P::JR, "0.0001"},
               {P::JC, "0.00002"}});
}
BENCHMARK(BM_CalculateRotaryTableSI)->Unit(benchmark::kMicrosecond);

void BM_CalculateWheelCartSI(benchmark::State& state) {
    // A ratio of 0.05 is a 1:20 reduction.
    Calculate(state, Mechanism::WheelCart, UnitSystem::SI,
              {{P::RN, "0.05"},
               {P::V, "60"},
               {P::S, "5000"},
               {P::tA, "1"},
               {P::tD, "1"},
               {P::tS, "2"},
               {P::Mu, "0.05"},
               {P::Eta, "0.85"},
               {P::ML, "100"},
               {P::MC, "150"},
               {P::MW, "1.5"},
               {P::DO, "150"},
               {P::DI, "50"},
               {P::DP, "25"},
               {P::WN, "4"},
               {P::JR, "0.00005"},
               {P::JC, "0.00002"}});
}
BENCHMARK(BM_CalculateWheelCartSI)->Unit(benchmark::kMicrosecond);

void BM_CalculateConveyorSI(benchmark::State& state) {
    // The 15 for Theta gives the calculation a slope to work with, where a 0 would leave the belt
    // level.
    Calculate(state, Mechanism::Conveyor, UnitSystem::SI,
              {{P::RN, "0.1"},
               {P::V, "60"},
               {P::S, "2000"},
               {P::tA, "0.3"},
               {P::tD, "0.3"},
               {P::tS, "1"},
               {P::Theta, "15"},
               {P::Mu, "0.1"},
               {P::Eta, "0.85"},
               {P::ML, "30"},
               {P::MB, "10"},
               {P::DR, "100"},
               {P::JRO, "0.003"},
               {P::WRN, "2"},
               {P::JR, "0.00003"},
               {P::JC, "0.00001"}});
}
BENCHMARK(BM_CalculateConveyorSI)->Unit(benchmark::kMicrosecond);

void BM_CalculateElevatorSI(benchmark::State& state) {
    // A ratio of 1 means no reduction. The two zeros are typed and not left out, so those rows
    // hold 0 whatever value a new session puts there.
    Calculate(state, Mechanism::Elevator, UnitSystem::SI,
              {{P::PB, "10"},
               {P::RN, "1"},
               {P::V, "15"},
               {P::S, "500"},
               {P::tA, "0.15"},
               {P::tD, "0.15"},
               {P::tS, "0.5"},
               {P::DB, "25"},
               {P::LB, "800"},
               {P::Rho, "7870"},
               {P::ML, "30"},
               {P::MT, "20"},
               {P::MC, "0"},
               {P::F, "0"},
               {P::Mu, "0.05"},
               {P::Eta, "0.9"},
               {P::JC, "0.00002"}});
}
BENCHMARK(BM_CalculateElevatorSI)->Unit(benchmark::kMicrosecond);

void BM_CalculateElevatorMI(benchmark::State& state) {
    // Keeps the ratio of 1 and the typed zeros of the SI list, so both runs describe the same kind
    // of axis, with the sizes and weights given in round imperial figures.
    Calculate(state, Mechanism::Elevator, UnitSystem::MI,
              {{P::PB, "0.4"},
               {P::RN, "1"},
               {P::V, "50"},
               {P::S, "20"},
               {P::tA, "0.15"},
               {P::tD, "0.15"},
               {P::tS, "0.5"},
               {P::DB, "1"},
               {P::LB, "32"},
               {P::Rho, "0.284"},
               {P::ML, "66"},
               {P::MT, "44"},
               {P::MC, "0"},
               {P::F, "0"},
               {P::Mu, "0.05"},
               {P::Eta, "0.9"},
               {P::JC, "0.0005"}});
}
BENCHMARK(BM_CalculateElevatorMI)->Unit(benchmark::kMicrosecond);

}  // namespace

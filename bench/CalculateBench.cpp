// One whole Calculate (input check, the mechanism's sections 1 to 9 over
// the 90 motors, final checks, matches, status, grid refresh and the motion
// profile) with realistic inputs.

#include <benchmark/benchmark.h>

#include <clocale>
#include <string>
#include <utility>
#include <vector>

#include "engine/ProfileCanvas.h"
#include "engine/SizingSession.h"

namespace {

using namespace harvel;

// Times a complete Calculate on a session that is prepared once, outside the timed loop. The two
// axes with typed inputs hand a mechanism, a unit system and a list of cells to a shared runner,
// which applies them in that order and then presses Calculate in each iteration. The diagnostics
// run builds its own session and types nothing, so it works on the inputs a new session starts
// with. Counters are read from the session after the loop.
struct Typed {
    int item;
    const char* text;
    const char* unit;
};

void TypeAll(SizingSession& s, const std::vector<Typed>& typed) {
    for (const Typed& t : typed) {
        const int row = s.sgPar1().RowOfItem(t.item);
        if (*t.unit != '\0') {
            // The unit is chosen before the value is typed, so the text is entered with its unit
            // already in place; an empty unit keeps the one the row has.
            s.ChooseUnit(GridId::Par1, row, t.unit);
        }
        s.TypeValue(GridId::Par1, row, t.text);
    }
}

void RunCalculate(benchmark::State& state, Mechanism mechanism, UnitSystem unitSystem,
                  const std::vector<Typed>& typed) {
    // The typed texts use a decimal point, which the C locale guarantees for the C library's
    // number conversions.
    std::setlocale(LC_ALL, "C");
    LanguageTables tables;
    RecordingDialogs dialogs;
    SizingSession session(tables, dialogs);
    session.SetUnitSystem(unitSystem);
    session.SelectMechanism(mechanism);
    TypeAll(session, typed);
    bool ok = true;
    for (auto _ : state) {
        // The call stands left of &&, so an earlier failure never skips a later Calculate, and one
        // failure keeps ok false to the end.
        ok = session.bbCalculateClick() && ok;
        benchmark::DoNotOptimize(session.moRlt().data());
    }
    if (!ok) {
        state.SkipWithError("the calculation failed");
    }
    // One grid row is not a match: 6 rows count as 5 matches.
    state.counters["matches"] = static_cast<double>(session.sgMotorRlt().RowCount() - 1);
}

// A 20 mm lead screw carrying 210 kg at 1 m/s (the SI axis of the tests).
void BM_CalculateBallScrewSI(benchmark::State& state) {
    // At 20 mm a turn, 1 m/s is 50 turns a second, or 3000 rpm at the screw.
    RunCalculate(state, Mechanism::BallScrew, UnitSystem::SI,
                 {{P::PB, "20", ""},
                  {P::V, "1", "m/sec"},
                  {P::S, "100", "cm"},
                  {P::F, "100", ""},
                  {P::Eta, "0.9", ""},
                  {P::tA, "0.15", ""},
                  {P::tD, "0.15", ""},
                  {P::tS, "0.2", ""},
                  {P::ML, "150", ""},
                  {P::MT, "60", ""},
                  {P::LB, "1500", ""},
                  {P::DB, "32", ""},
                  {P::JC, "1.2", "kg*cm^2"}});
}
BENCHMARK(BM_CalculateBallScrewSI)->Unit(benchmark::kMicrosecond);

// The same with diagnostics on: every per-motor line also reaches the memo.
void BM_CalculateBallScrewDiagnostics(benchmark::State& state) {
    std::setlocale(LC_ALL, "C");
    LanguageTables tables;
    RecordingDialogs dialogs;
    SizingSession session(tables, dialogs);
    session.SetDiagnostics(true);
    for (auto _ : state) {
        session.bbCalculateClick();
        benchmark::DoNotOptimize(session.moRlt().data());
    }
    state.counters["memo lines"] = static_cast<double>(session.moRlt().size());
}
BENCHMARK(BM_CalculateBallScrewDiagnostics)->Unit(benchmark::kMicrosecond);

// An imperial ball screw (the MI axis of the tests).
void BM_CalculateBallScrewMI(benchmark::State& state) {
    RunCalculate(state, Mechanism::BallScrew, UnitSystem::MI,
                 {{P::PB, "0.5", ""},
                  {P::V, "150", ""},
                  {P::S, "20", ""},
                  {P::F, "20", ""},
                  {P::Rho, "0.284", ""},
                  {P::Eta, "0.9", ""},
                  {P::tA, "0.1", ""},
                  {P::tD, "0.1", ""},
                  {P::tS, "0.2", ""},
                  {P::ML, "200", ""},
                  {P::MT, "80", ""},
                  {P::LB, "40", ""},
                  {P::DB, "1.25", ""},
                  {P::JC, "0.0005", ""}});
}
BENCHMARK(BM_CalculateBallScrewMI)->Unit(benchmark::kMicrosecond);

}  // namespace

#pragma once
// The numeric evaluation of a mechanism: sections 1 to 9 and the final
// checks over every motor, with the same formulas, checks and faults as
// Calculate, composing no text and allocating nothing per motor.
//
// Calculate runs the same steps with its texts switched on (RunContext), so a
// numeric evaluation and a Calculate of the same inputs give the same figures
// bit for bit. An explorer of the reduction ratio prepares the inputs once
// (SizingSession::SizingInputsNow) and evaluates them at each ratio.

#include <array>
#include <bitset>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/DutyCycle.h"
#include "engine/Mechanisms.h"
#include "engine/SizingInputs.h"
#include "engine/Utilisation.h"
#include "model/MotorCatalogue.h"
#include "model/ParameterCatalogue.h"

namespace harvel {

// What a Calculate's motor details are composed from when they are asked
// for: its inputs, the figures the motors started with and whether the final
// checks ran (SizingSession::MotorDetail).
struct DetailSource {
    SizingInputs inputs;
    std::vector<MotorFigures> startFigures;
    bool finalChecks = false;
    bool fourPeakTorques = false;
};

enum class RunOutcome {
    Calculated,  // every section ran; the figures and final checks stand
    Stopped,     // the motion times stopped it (a negative tE)
    Fault,       // an arithmetic fault ended it; `fault` says which
};

// The figures of one evaluation.
struct NumericRun {
    RunOutcome outcome = RunOutcome::Calculated;
    std::string fault;  // the fault's description; empty unless outcome is Fault
    // Every item's value after the run (NV, JL, TL, tE, the elevator's
    // TUP and TDN, ...), in the base unit of the unit system.
    std::array<double, kParameterCount> values{};
    // The items the run worked out (RunContext::RunValue): a result item
    // that is not among them was not reached and has no figure.
    std::bitset<kParameterCount> computed;
    // The move as the motion times made it (the times used, the peak speed's
    // share of V, the jerk share): every step after them reads it.
    MoveShape move;
    // Per motor of the catalogue: the figures, with nPass after the final
    // checks (1: the motor passes every check of Calculate). Sized by the
    // first evaluation against a catalogue; a run reused for the same
    // catalogue allocates nothing.
    std::vector<MotorFigures> motors;
    // Per motor: the limits judged before the final checks, as
    // MotorUtilisation holds them (a motor rejected early has only the
    // limits judged before).
    std::vector<std::array<LimitUse, kLimitCount>> limits;

    double Value(int item) const { return values[static_cast<std::size_t>(item)]; }
    bool Passes(int motor) const { return motors[static_cast<std::size_t>(motor)].nPass == 1; }
};

// Marks "the reduction ratio as entered" for Evaluate.
inline constexpr double kRatioAsEntered = std::numeric_limits<double>::quiet_NaN();

// Evaluates the mechanism of `inputs` with 1/RN = `ratio` (in the
// calculation's sense: 0.05 for a 20:1 reducer; kRatioAsEntered keeps the
// entered one) into `run`. Needs `inputs.motors`.
void Evaluate(const SizingInputs& inputs, double ratio, NumericRun& run);
NumericRun Evaluate(const SizingInputs& inputs, double ratio = kRatioAsEntered);

// The input that makes the calculation of `inputs` fault: evaluated again
// with each of `candidates` (item indices, in the order they are shown) set
// to 1 in its base unit, the first whose change lets the calculation run to
// its end. None when no single input does (or the calculation does not
// fault).
std::optional<int> FaultingInput(const SizingInputs& inputs, const std::vector<int>& candidates);

}  // namespace harvel

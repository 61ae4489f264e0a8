#pragma once
// A motor and a gearhead together: the checks of one motor with one row of a
// gearbox catalogue on the axis as entered, the gearhead in place of the
// reducer (1/RN = 1/i, JR = J1, the efficiency as entered times the
// gearhead's, the entered one then meaning the mechanism without the
// reducer).
//
// The gearhead's checks read the cycle at its output: the torques are those
// of the load behind it (its inertia times the output acceleration, plus its
// load torque), so they do not depend on the motor, and its speeds are the
// output's times the ratio. The motor's checks are Calculate's, from a
// numeric evaluation at the gearhead's ratio, inertia and efficiency
// (Evaluate), one for every motor of the catalogue; CheckPair then judges a
// pair from that evaluation and allocates nothing, so a search over many
// motors and rows can call it for each.
//
// Units: the gearhead's checks are in SI (N*m, rpm, kg*m^2) whatever the
// unit system of the project; the run's figures are converted.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/DutyCycle.h"
#include "engine/Evaluation.h"
#include "engine/SizingInputs.h"
#include "engine/Utilisation.h"
#include "model/GearboxCatalogue.h"
#include "model/MotorCatalogue.h"

namespace harvel {

// The service factor fs on the peak output torque: 1 up to
// `cyclesPerHourLimit` cycles per hour (the rating T2B holds up to there),
// `shockFactor` above.
struct DrivetrainOptions {
    double shockFactor = 1.15;
    double cyclesPerHourLimit = 1000;
};

// The checks of a pair, in the order a failure is named.
enum class GearboxCheck {
    InputSpeed,         // top input speed against n1max (and the motor's Nmax)
    PeakOutputTorque,   // fs x the largest output torque against T2B
    MotorOverload,      // Tmax x i x eta_G against T2B: names the current limit, fails nothing
    EmergencyStop,      // Tmax x i against T2Not
    MeanInputSpeed,     // mean input speed over the whole cycle against n1N
    MeanOutputTorque,   // speed-weighted cube-mean output torque against T2N
    InertiaRatio,       // JL/JM with J1 on the motor side against the bound in force
    LimitedPeakTorque,  // the motor's peak torque against Tmax under the current limit
    Motor,              // the motor's own checks as Calculate judges them
};
inline constexpr int kGearboxCheckCount = 9;

// The check's name as the JSON writes it ("inputSpeed", ...).
const char* GearboxCheckName(GearboxCheck check);

// The axis behind the gearhead, worked out once a project: the load at the
// gearhead's output (SI) and the move.
struct GearboxLoad {
    bool valid = false;
    std::string why;            // why not valid: the run stopped or faulted
    double inertia = 0;         // J at the output, kg*m^2
    double outputSpeed = 0;     // top output speed, rpm
    double motorSideRatio = 1;  // 1/RM: gearhead input speed = motor speed x 1/RM
    MoveShape move;
    int strokes = 1;               // 2 for the elevator (up, then down)
    std::array<double, 2> load{};  // the load torque of each stroke at the output, N*m
    std::array<double, 2> hold{};  // the torque held at rest after each stroke, N*m
    double rest = 0;               // tR + tS after each stroke, s
    double period = 0;             // tP, s
};

// The load behind the gearhead of `inputs` (two numeric evaluations, at
// 1/RN = 1 and 0.5: JL = Jout x (1/RN x 1/RM)^2 + the rest).
GearboxLoad GearboxLoadOf(const SizingInputs& inputs);

// The cycle at the gearhead for ratio `i`: speeds at its input (the
// output's times i, rpm), torques at its output (N*m).
DutyCycle GearboxCycle(const GearboxLoad& load, double i);

// The speed-weighted cube mean of |T| over `cycle`: (integral of |n| |T|^3
// dt / integral of |n| dt)^(1/3), integrated exactly phase by phase (T
// linear, n at most quadratic in time); 0 when nothing moves.
double CubeMeanTorque(const DutyCycle& cycle);

// What the gearhead's checks read of the cycle at one ratio.
struct GearboxDuty {
    double peakOutputTorque = 0;  // N*m, largest |T|
    double topInputSpeed = 0;     // rpm
    double meanInputSpeed = 0;    // rpm, over the whole cycle, rest included
    double cubeMeanTorque = 0;    // N*m
    double cyclesPerHour = 0;
    double serviceFactor = 1;  // fs
};
GearboxDuty GearboxDutyOf(const DutyCycle& cycle, const DrivetrainOptions& options);

// The inputs of `inputs` with `row` in place of the reducer.
SizingInputs GearboxInputs(const SizingInputs& inputs, const GearboxRow& row);

// The drive's current limits that keep a motor from overloading a gearhead:
// the peak k = T2B / (Tmax x i x eta_G) and the rated T2N / (Ttyp x i x
// eta_G), each where it is below 1 (none: no limit needed).
struct CurrentLimits {
    std::optional<double> peak;
    std::optional<double> rated;
};
CurrentLimits CurrentLimitsOf(double ratedTorque, double maxTorque, double ratio, double efficiency,
                              double T2N, double T2B);

struct PairVerdict {
    // Each check: judged (rated and worked out), demand and limit. A check
    // that is not judged is not passed: it says nothing.
    std::array<LimitUse, kGearboxCheckCount> checks{};
    std::optional<Limit> motorLimit;  // the motor's limit its check shows
    bool motorPasses = false;         // nPass of the evaluation
    CurrentLimits currentLimits;
    bool passes = false;
    std::optional<double> margin;           // the smallest over the checks that govern
    std::optional<GearboxCheck> governing;  // the check that sets it
    std::optional<GearboxCheck> failing;    // the first check that fails

    const LimitUse& Check(GearboxCheck check) const { return checks[static_cast<std::size_t>(check)]; }
    LimitUse& Check(GearboxCheck check) { return checks[static_cast<std::size_t>(check)]; }
};

// Judges `motor` (catalogue index `motorIndex`) with `row` from `run`, the
// evaluation of GearboxInputs(inputs, row) over the catalogue, and `duty`,
// the cycle of GearboxCycle(load, row.ratio). `inputs` are the project's.
PairVerdict CheckPair(const SizingInputs& inputs, const GearboxLoad& load, const GearboxRow& row,
                      const CMOTORSPC& motor, int motorIndex, const NumericRun& run, const GearboxDuty& duty);

// Every motor of `inputs.motors` with every row of `gearboxes`, ranked: per
// drive series (in catalogue order) the passing pairs by the motor's rated
// power, then the gearhead's T2N, then the larger margin; then the pairs
// that fail, by motor and row.
struct DrivetrainPair {
    int motorRow = -1;
    int gearboxRow = -1;
    PairVerdict verdict;
};
struct SmallestPair {
    std::string drive;
    int motorRow = -1;
    int gearboxRow = -1;
};
struct DrivetrainSearch {
    GearboxLoad load;
    std::vector<DrivetrainPair> pairs;
    std::vector<SmallestPair> smallest;  // the first passing pair of each drive series
};
DrivetrainSearch SearchDrivetrains(const SizingInputs& inputs, const std::vector<GearboxRow>& gearboxes,
                                   const DrivetrainOptions& options = {});

}  // namespace harvel

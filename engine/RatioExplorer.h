#pragma once
// The reduction-ratio explorer's search, apart from the calculation it asks:
// the ratio i (motor turns per turn of the reducer's output, i = 1 / (1/RN))
// swept from 1 to 100 in steps of at most 1 %, every motor's intervals of
// ratios at which it passes every check, the limit that closes each end,
// the ratio with the largest smallest margin, and for each standard ratio
// the smallest passing motor of each drive series.
//
// The calculation is the caller's: a RatioOracle judges every motor at one
// ratio, as a Calculate with 1/RN = 1 / i would, so that a point of the
// explorer and a Calculate at that ratio agree exactly.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/SizingInputs.h"
#include "engine/Utilisation.h"

namespace harvel {

// The text 1/RN is given for the ratio i: 1 / i with 17 significant digits
// and a decimal point, which reads back as the number 1 / i itself, so that
// a ratio is judged exactly where it lies.
std::string RatioText(double i);

// One motor at one ratio, as the calculation judged it.
struct RatioVerdict {
    bool passes = false;                       // its nPass after every check of Calculate
    std::optional<Limit> failing;              // the check that rejected it (when it does not pass)
    std::optional<double> smallestMargin;      // over the limits judged; none where none is finite
    std::optional<Limit> governing;            // the limit that sets the smallest margin
    bool needsResistor = false;                // passes, but wants an external resistor
    std::optional<double> accelerationTorque;  // TA where the motor passes
};

// Judges every motor of `motors` (in their order) at ratio `i`; `verdicts`
// comes sized to the motors.
using RatioOracle = std::function<void(double i, std::vector<RatioVerdict>& verdicts)>;

// What the explorer knows of a motor.
struct ExplorerMotor {
    int row = -1;  // the catalogue row
    std::string drive;
    double ratedPower = 0;    // W
    double rotorInertia = 0;  // kg*m^2
    // The inertia-matching ratio sqrt(JL / JM), JL the load inertia before
    // the reducer; none where it cannot be formed.
    std::optional<double> matchingRatio;
};

// An end of an interval: a limit, or the sweep's bound ("range").
struct IntervalEnd {
    double ratio = 0;
    std::optional<Limit> closedBy;  // none: the sweep's bound
};

struct RatioInterval {
    IntervalEnd from;
    IntervalEnd to;
};

struct MotorRatios {
    int row = -1;
    std::vector<RatioInterval> intervals;
    std::optional<double> best;  // the passing ratio with the largest smallest margin
    std::optional<Limit> never;  // feasible nowhere: the limit that fails where it comes closest
    bool neverJudged = false;    // feasible nowhere and no limit named (a failed calculation)
    std::optional<double> matchingRatio;
    // The passing ratio of the sweep at which the acceleration torque TA is least.
    std::optional<double> leastTorqueRatio;
};

struct StandardChoice {
    std::string drive;
    int row = -1;
    std::optional<double> margin;
    std::optional<Limit> governing;
};

struct StandardRatio {
    double ratio = 0;
    std::vector<StandardChoice> smallest;  // one per drive series with a passing motor, in series order
};

struct RatioExploration {
    double from = 1;
    double to = 100;
    std::vector<MotorRatios> motors;
    std::vector<StandardRatio> standard;
};

// What names the check that rejected a motor besides its figures: the load
// torques the rated torque is held against and the inertia-ratio range.
struct RejectionContext {
    bool elevator = false;
    double TL = 0;
    double TUP = 0;  // the elevator's
    double TDN = 0;
    RatioRange ratioRange;
};

// The check that rejected a motor that does not pass, in the order a
// Calculate judges them: the speed, the rated torque (Ttyp above TL; the
// elevator's TUP and TDN), the inertia ratio (above the upper bound in force
// or below an assigned lower one), then the final checks (the first limit
// gone beyond, else the one with the smallest margin).
std::optional<Limit> RejectingLimit(const CMOTORSPC& motor, const MotorFigures& figures,
                                    const MotorUtilisation& use, const RejectionContext& run);

// The single- and two-stage ratios reducers are sold in.
inline constexpr double kStandardRatios[] = {3, 4, 5, 7, 8, 10, 15, 20, 25, 30, 35, 40, 50, 70, 100};

// The sweep from `from` to `to` (both included), geometric, consecutive
// ratios at most 1 % apart.
std::vector<double> SweepRatios(double from = 1, double to = 100);

RatioExploration ExploreRatios(const std::vector<ExplorerMotor>& motors, const RatioOracle& oracle,
                               double from = 1, double to = 100);

class SizingSession;

// The catalogue's motors as the explorer knows them.
std::vector<ExplorerMotor> ExplorerMotorsOf(const SizingSession& session);

// The oracle of the real Calculate on the inputs and options of `session`:
// a session of its own takes them, and for each ratio i 1/RN is typed as
// RatioText(i) and Calculate runs. One whole Calculate a ratio: the
// reference the explorer's faster evaluation is held to.
RatioOracle CalculateOracle(const SizingSession& session);

// The catalogue's motors with their inertia-matching ratios on the inputs
// of `session`. The load inertia at the motor shaft is JL(i) = Jload / i^2 +
// Jrest (the reducer sits between the load and what turns with the motor),
// so two Calculates, at i = 1 and i = 2, give Jload = 4/3 (JL(1) - JL(2))
// and Jrest = JL(1) - Jload. With TA = (JL + JM) x alpha(i) + ..., alpha
// growing with i, the acceleration torque is least at sqrt(Jload / (JM +
// Jrest)): sqrt(Jload / JM) where nothing else turns with the motor. None
// where the runs fail or Jload is not positive.
std::vector<ExplorerMotor> ExplorerMotorsWithMatching(const SizingSession& session);

// The oracle of the numeric evaluation: the same steps as Calculate with no
// text, on the inputs of `session` prepared once, 1/RN the number 1 / i
// (which RatioText(i) reads as, so that it agrees with CalculateOracle
// exactly). Empty
// (no function) when an input on show would be refused.
RatioOracle NumericOracle(const SizingSession& session);

// The explorer's oracle: the numeric one, or the real Calculate where the
// numeric one cannot be made.
RatioOracle ExplorerOracle(const SizingSession& session);

}  // namespace harvel

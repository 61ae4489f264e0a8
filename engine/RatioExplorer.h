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
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/SizingInputs.h"
#include "engine/SweepEngine.h"
#include "engine/Utilisation.h"

namespace harvel {

// The text 1/RN is given for the ratio i: 1 / i with 17 significant digits
// and a decimal point, which reads back as the number 1 / i itself, so that
// a ratio is judged exactly where it lies.
std::string RatioText(double i);

// Judges every motor of the explorer (in their order) at ratio `i`;
// `verdicts` comes sized to the motors. Any function of that form is one (a
// table of verdicts in the tests, the real Calculate); the numeric
// evaluation's oracle is besides a sweep the engine runs a block of motors at
// a time over the processor's cores (SweepEngine.h).
class RatioOracle {
public:
    using Function = std::function<void(double i, std::vector<RatioVerdict>& verdicts)>;

    // The inputs and the catalogue, cut into blocks, that the numeric oracle
    // evaluates.
    struct Numeric {
        SizingInputs inputs;
        SweepCatalogue catalogue;
    };

    RatioOracle() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, double, std::vector<RatioVerdict>&> &&
                                                !std::is_same_v<std::decay_t<F>, RatioOracle>>>
    RatioOracle(F function) : function_(std::move(function)) {}
    explicit RatioOracle(std::shared_ptr<const Numeric> numeric) : numeric_(std::move(numeric)) {}

    explicit operator bool() const { return static_cast<bool>(function_) || numeric_ != nullptr; }
    void operator()(double i, std::vector<RatioVerdict>& verdicts) const;
    // The numeric oracle's inputs and blocks; none for any other.
    const Numeric* numeric() const { return numeric_.get(); }

private:
    Function function_;
    std::shared_ptr<const Numeric> numeric_;
};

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

// The single- and two-stage ratios reducers are sold in.
inline constexpr double kStandardRatios[] = {3, 4, 5, 7, 8, 10, 15, 20, 25, 30, 35, 40, 50, 70, 100};

// The sweep from `from` to `to` (both included), geometric, consecutive
// ratios at most 1 % apart.
std::vector<double> SweepRatios(double from = 1, double to = 100);

// Every motor over the sweep and at the standard ratios, each ratio's
// verdicts analysed as they come. The numeric oracle runs on `threads`
// threads (0: one a core) and gives the same answers on any number; any
// other oracle is asked ratio by ratio on the calling thread.
RatioExploration ExploreRatios(const std::vector<ExplorerMotor>& motors, const RatioOracle& oracle,
                               double from = 1, double to = 100, int threads = 0);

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
// so two numeric runs, at i = 1 and i = 2, give Jload = 4/3 (JL(1) - JL(2))
// and Jrest = JL(1) - Jload. With TA = (JL + JM) x alpha(i) + ..., alpha
// growing with i, the acceleration torque is least at sqrt(Jload / (JM +
// Jrest)): sqrt(Jload / JM) where nothing else turns with the motor. None
// where the runs fail or Jload is not positive.
std::vector<ExplorerMotor> ExplorerMotorsWithMatching(const SizingSession& session);

// The oracle of the numeric evaluation: the same steps as Calculate with no
// text, on the inputs of `session` prepared once, 1/RN the number 1 / i
// (which RatioText(i) reads as, so that it agrees with CalculateOracle
// exactly), the catalogue cut into blocks of `blockMotors`. Empty when an
// input on show would be refused.
RatioOracle NumericOracle(const SizingSession& session, std::size_t blockMotors = kSweepBlockMotors);

// The explorer's oracle: the numeric one, or the real Calculate where the
// numeric one cannot be made.
RatioOracle ExplorerOracle(const SizingSession& session);

}  // namespace harvel

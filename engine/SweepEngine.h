#pragma once
// The sweep engine: every motor of a catalogue judged at a run of points (the
// ratio explorer's ratios, the gearbox search's distinct gearheads) on the
// numeric evaluation, each point analysed as it comes.
//
// The catalogue is cut into blocks of motors small enough that one
// evaluation of a block stays in the processor's cache; a thread takes a
// block and runs every point over it before it takes the next, so a block's
// motors are read from memory once per sweep, not once per point. The blocks
// are shared out over the processor's cores. A motor's figures do not depend
// on the other motors of its run, and each motor is judged by one thread at
// its points in their order, so a sweep gives the same answers bit for bit
// whatever the number of threads and however the blocks fall to them.
//
// A verdict (MotorVerdict) is plain data worked out from the run's limits
// without building a MotorUtilisation: judging a motor allocates nothing.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Evaluation.h"
#include "engine/SizingInputs.h"
#include "engine/Utilisation.h"
#include "model/MotorCatalogue.h"

namespace harvel {

// One motor at one point, as the calculation judged it.
struct RatioVerdict {
    bool passes = false;                       // its nPass after every check of Calculate
    std::optional<Limit> failing;              // the check that rejected it (when it does not pass)
    std::optional<double> smallestMargin;      // over the limits judged; none where none is finite
    std::optional<Limit> governing;            // the limit that sets the smallest margin
    bool needsResistor = false;                // passes, but wants an external resistor
    std::optional<double> accelerationTorque;  // TA where the motor passes
};
using MotorVerdict = RatioVerdict;

// What names the check that rejected a motor besides its figures: the load
// torques the rated torque is held against and the inertia-ratio range.
struct RejectionContext {
    bool elevator = false;
    double TL = 0;
    double TUP = 0;  // the elevator's
    double TDN = 0;
    RatioRange ratioRange;
};

// The judged limit with the smallest margin (the first of equals) and that
// margin, as MotorUtilisation::Governing and SmallestMargin give them, in
// one pass and without a MotorUtilisation.
struct GoverningUse {
    std::optional<Limit> limit;
    double margin = 0;  // meaningful where `limit` is set
};
GoverningUse GoverningOf(const std::array<LimitUse, kLimitCount>& uses);

// The check that rejected a motor that does not pass, in the order a
// Calculate judges them: the speed, the rated torque (Ttyp above TL; the
// elevator's TUP and TDN), the inertia ratio (above the upper bound in force
// or below an assigned lower one), then the final checks (the first limit
// gone beyond, else the one with the smallest margin).
std::optional<Limit> RejectingLimit(const CMOTORSPC& motor, const MotorFigures& figures,
                                    const MotorUtilisation& use, const RejectionContext& run);
std::optional<Limit> RejectingLimit(const CMOTORSPC& motor, const MotorFigures& figures,
                                    const std::array<LimitUse, kLimitCount>& uses,
                                    const RejectionContext& run);

// The verdict of `motor` with the figures `figures` and the limits `uses`
// a numeric run left it (NumericRun::motors and limits).
MotorVerdict JudgeMotor(const CMOTORSPC& motor, const MotorFigures& figures,
                        const std::array<LimitUse, kLimitCount>& uses, const RejectionContext& run);

// The motors a block holds at most.
inline constexpr std::size_t kSweepBlockMotors = 1024;

// A catalogue cut into blocks of consecutive motors, each a catalogue of its
// own that a numeric run evaluates by itself.
class SweepCatalogue {
public:
    SweepCatalogue() = default;
    explicit SweepCatalogue(const MotorCatalogue& motors, std::size_t blockMotors = kSweepBlockMotors);

    std::size_t MotorCount() const { return count_; }
    std::size_t BlockCount() const { return blocks_.size(); }
    // The catalogue index of a block's first motor.
    std::size_t First(std::size_t block) const { return block * blockMotors_; }
    const MotorCatalogue& Block(std::size_t block) const { return blocks_[block]; }
    const CMOTORSPC& Motor(std::size_t index) const {
        return blocks_[index / blockMotors_][index % blockMotors_];
    }

private:
    std::vector<MotorCatalogue> blocks_;
    std::size_t blockMotors_ = kSweepBlockMotors;
    std::size_t count_ = 0;
};

// One thread's evaluations of a sweep: the inputs of its points and a run it
// reuses, so that evaluating a block at a point allocates nothing once the
// run has its size.
class SweepEvaluator {
public:
    SweepEvaluator(const SizingInputs& inputs, const SweepCatalogue& catalogue);

    // The inputs of the next evaluations, for a point that changes more than
    // the ratio (the gearbox search's JR and efficiency).
    SizingInputs& Inputs() { return inputs_; }
    // Evaluates block `block` with 1/RN = `ratio` (in the calculation's
    // sense, 1 / i).
    const NumericRun& Evaluate(std::size_t block, double ratio);
    // The verdict of motor `k` of the block evaluated last (0 is its first).
    MotorVerdict Verdict(std::size_t k) const;
    // What names a rejection in the run evaluated last.
    const RejectionContext& Context() const { return context_; }
    const NumericRun& Run() const { return run_; }

private:
    SizingInputs inputs_;
    const SweepCatalogue& catalogue_;
    const MotorCatalogue* block_ = nullptr;
    NumericRun run_;
    RejectionContext context_;
};

// The threads a sweep uses: `requested` where above 0, else one a core;
// never more than there are blocks.
int SweepThreads(int requested, std::size_t blocks);

// Runs `work(thread, block)` for every block from 0 to `blocks` - 1, the
// blocks taken in turn by `threads` threads (the calling thread one of
// them, thread 0); returns when all are done. An exception in a block stops
// the threads taking more and is thrown again here.
void ForEachBlock(std::size_t blocks, int threads,
                  const std::function<void(int thread, std::size_t block)>& work);

}  // namespace harvel

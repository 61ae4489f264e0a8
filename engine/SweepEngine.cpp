#include "engine/SweepEngine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

namespace harvel {

namespace {

// The fraction and the margin of every judged limit, as LimitUse::Fraction
// and Margin give them. Divisions are most of what judging a motor costs, so
// each limit's two quotients (bound - demand) / bound and demand / bound are
// one paired division where the compiler offers vectors: correctly rounded
// either way, so the same bits.
#if defined(__GNUC__)
using QuotientPair = double __attribute__((vector_size(16)));
#endif

struct LimitFigures {
    std::array<double, kLimitCount> fraction{};
    std::array<double, kLimitCount> margin{};
    std::array<bool, kLimitCount> judged{};
    // The limits of the cycle that reject the motor in the final checks
    // (CycleLimitRejects); false for the others.
    std::array<bool, kLimitCount> cycleRejects{};

    explicit LimitFigures(const std::array<LimitUse, kLimitCount>& uses) {
        constexpr double kInfinity = std::numeric_limits<double>::infinity();
        for (std::size_t l = 0; l < kLimitCount; ++l) {
            const LimitUse& u = uses[l];
            judged[l] = u.judged;
            cycleRejects[l] = CycleLimitRejects(kAllLimits[l], u);
            if (!u.judged) {
                continue;
            }
            if (u.demand <= 0) {
                fraction[l] = 0;
                margin[l] = 1;
            } else if (u.bound <= 0) {
                fraction[l] = kInfinity;
                margin[l] = -kInfinity;
            } else {
#if defined(__GNUC__)
                const QuotientPair numerators = {u.bound - u.demand, u.demand};
                const QuotientPair bounds = {u.bound, u.bound};
                const QuotientPair quotients = numerators / bounds;
                margin[l] = quotients[0];
                fraction[l] = quotients[1];
#else
                margin[l] = (u.bound - u.demand) / u.bound;
                fraction[l] = u.demand / u.bound;
#endif
            }
        }
    }

    bool Over(Limit limit) const {
        const auto l = static_cast<std::size_t>(limit);
        return judged[l] && fraction[l] > 1;
    }

    // The judged limit with the smallest margin, the first of equals.
    // The number of the judged limit with the smallest margin (the first of
    // equals) and that margin; -1 where none is judged. Kept as plain
    // numbers, not an optional, on the way to the verdict.
    int GoverningIndex(double& smallest) const {
        int best = -1;
        smallest = 0;
        for (std::size_t l = 0; l < kLimitCount; ++l) {
            const bool take = judged[l] && (best < 0 || margin[l] < smallest);
            best = take ? static_cast<int>(l) : best;
            smallest = take ? margin[l] : smallest;
        }
        return best;
    }

    GoverningUse Governing() const {
        GoverningUse governing;
        double smallest = 0;
        const int best = GoverningIndex(smallest);
        if (best >= 0) {
            governing.limit = kAllLimits[static_cast<std::size_t>(best)];
            governing.margin = smallest;
        }
        return governing;
    }
};

// The check that rejected a motor, from its limits' figures, as the number
// of its Limit (-1: none), `governing` the number of the limit with the
// smallest margin.
int Rejecting(const CMOTORSPC& motor, const MotorFigures& figures, const LimitFigures& limits,
              const RejectionContext& run, int governing) {
    if (limits.Over(Limit::Speed)) {
        return static_cast<int>(Limit::Speed);
    }
    const bool ratedTorqueFails =
        run.elevator ? !(motor.dTtyp > run.TUP && motor.dTtyp > run.TDN) : !(motor.dTtyp > run.TL);
    if (ratedTorqueFails) {
        return static_cast<int>(Limit::RatedTorque);
    }
    if (limits.Over(Limit::InertiaRatio) ||
        (run.ratioRange.assigned && run.ratioRange.min && figures.dM < *run.ratioRange.min)) {
        return static_cast<int>(Limit::InertiaRatio);
    }
    // The final checks: the first limit gone beyond (the regeneration
    // rejects no motor: beyond the drive's resistor it asks for another),
    // the limits of the cycle as they reject; else the smallest margin.
    for (std::size_t l = 0; l < kLimitCount; ++l) {
        const Limit limit = kAllLimits[l];
        if (limit == Limit::Envelope || limit == Limit::PeakTime || limit == Limit::Heating) {
            if (limits.cycleRejects[l]) {
                return static_cast<int>(limit);
            }
        } else if (limit != Limit::Regeneration && limits.judged[l] && limits.fraction[l] > 1 &&
                   std::isfinite(limits.fraction[l])) {
            return static_cast<int>(limit);
        }
    }
    return governing < 0 ? -1 : static_cast<int>(kAllLimits[static_cast<std::size_t>(governing)]);
}

std::optional<Limit> LimitOf(int number) {
    return number < 0 ? std::nullopt : std::optional<Limit>(static_cast<Limit>(number));
}

}  // namespace

GoverningUse GoverningOf(const std::array<LimitUse, kLimitCount>& uses) {
    return LimitFigures(uses).Governing();
}

std::optional<Limit> RejectingLimit(const CMOTORSPC& motor, const MotorFigures& figures,
                                    const std::array<LimitUse, kLimitCount>& uses,
                                    const RejectionContext& run) {
    const LimitFigures limits(uses);
    double smallest = 0;
    return LimitOf(Rejecting(motor, figures, limits, run, limits.GoverningIndex(smallest)));
}

std::optional<Limit> RejectingLimit(const CMOTORSPC& motor, const MotorFigures& figures,
                                    const MotorUtilisation& use, const RejectionContext& run) {
    return RejectingLimit(motor, figures, use.uses, run);
}

MotorVerdict JudgeMotor(const CMOTORSPC& motor, const MotorFigures& figures,
                        const std::array<LimitUse, kLimitCount>& uses, const RejectionContext& run) {
    const LimitFigures limits(uses);
    double smallest = 0;
    const int governing = limits.GoverningIndex(smallest);
    const bool passes = figures.nPass == 1;
    const int failing = passes ? -1 : Rejecting(motor, figures, limits, run, governing);
    MotorVerdict v;
    v.passes = passes;
    if (governing >= 0) {
        v.governing = kAllLimits[static_cast<std::size_t>(governing)];
        v.smallestMargin = smallest;
    }
    const auto regeneration = static_cast<std::size_t>(Limit::Regeneration);
    v.needsResistor = limits.judged[regeneration] && std::isinf(limits.fraction[regeneration]);
    if (passes) {
        v.accelerationTorque = figures.dTA;
    }
    v.failing = LimitOf(failing);
    return v;
}

SweepCatalogue::SweepCatalogue(const MotorCatalogue& motors, std::size_t blockMotors)
    : blockMotors_(std::max<std::size_t>(1, blockMotors)), count_(motors.size()) {
    blocks_.reserve((count_ + blockMotors_ - 1) / blockMotors_);
    for (std::size_t first = 0; first < count_; first += blockMotors_) {
        const auto end = motors.begin() + static_cast<std::ptrdiff_t>(std::min(count_, first + blockMotors_));
        blocks_.emplace_back(motors.begin() + static_cast<std::ptrdiff_t>(first), end);
    }
}

SweepEvaluator::SweepEvaluator(const SizingInputs& inputs, const SweepCatalogue& catalogue)
    : inputs_(inputs), catalogue_(catalogue) {}

const NumericRun& SweepEvaluator::Evaluate(std::size_t block, double ratio) {
    block_ = &catalogue_.Block(block);
    inputs_.motors = block_;
    harvel::Evaluate(inputs_, ratio, run_);
    context_ = {inputs_.mechanism == Mechanism::Elevator, run_.Value(P::TL), run_.Value(P::TUP),
                run_.Value(P::TDN), inputs_.ratioRange};
    return run_;
}

MotorVerdict SweepEvaluator::Verdict(std::size_t k) const {
    if (run_.outcome != RunOutcome::Calculated || block_ == nullptr || k >= run_.motors.size()) {
        return {};
    }
    return JudgeMotor((*block_)[k], run_.motors[k], run_.limits[k], context_);
}

int SweepThreads(int requested, std::size_t blocks) {
    int threads = requested;
    if (threads <= 0) {
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
    return static_cast<int>(
        std::max<std::size_t>(1, std::min<std::size_t>(static_cast<std::size_t>(threads), blocks)));
}

void ForEachBlock(std::size_t blocks, int threads,
                  const std::function<void(int thread, std::size_t block)>& work) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::exception_ptr error;
    std::mutex errorMutex;
    const auto take = [&](int thread) {
        for (std::size_t b = next++; b < blocks && !stop; b = next++) {
            try {
                work(thread, b);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(errorMutex);
                if (!error) {
                    error = std::current_exception();
                }
                stop = true;
            }
        }
    };
    const int count = SweepThreads(threads, blocks);
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(count - 1));
    for (int t = 1; t < count; ++t) {
        try {
            helpers.emplace_back(take, t);
        } catch (const std::system_error&) {
            break;  // no thread to be had: the threads there are take every block
        }
    }
    take(0);
    for (std::thread& helper : helpers) {
        helper.join();
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

}  // namespace harvel

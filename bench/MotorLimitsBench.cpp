// The three limits of a real motor and drive (the torque-speed envelope, the
// drive's peak time, the motor's heating) judged on a typical cycle: the
// explorer and the gearbox search judge them for every motor at every
// ratio, so each must be quick and allocate nothing. Every benchmark counts
// the allocations its loop makes (the program's operator new counts them)
// and fails when there is one.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/MotorLimits.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// GCC takes free() of what this operator new returns for a mismatch; it is
// the malloc() the operator calls.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace harvel;

// A ball screw's cycle at the motor: an S-ramp (half the ramp changing the
// acceleration) to 2800 rpm, a stretch at speed, an S-ramp down and a rest,
// with the torques of a 750 W motor at its peak: 7 phases.
DutyCycle TypicalCycle() {
    DutyCycle cycle;
    MoveShape move;
    move.tA = 0.12;
    move.tE = 0.35;
    move.tD = 0.12;
    move.jerk = 0.5;
    StrokeTorques torques;
    torques.load = 0.45;
    torques.accelerate = 5.6;
    torques.decelerate = -4.9;
    cycle.AddMove(move, 2800, torques);
    cycle.AddRest(0.4, 0);
    cycle.period = cycle.End();
    return cycle;
}

MotorRatings TypicalRatings(OverloadModel model) {
    MotorRatings r;
    r.ttyp = 2.39;
    r.tmax = 7.16;
    r.nmax = 5000;
    r.ratedSpeed = 3000;
    r.ratedSpeedGiven = true;
    r.maxTorqueAtMaxSpeed = 4.1;
    r.peakTime = 3;
    r.overloadModel = model;
    r.thermalTimeConstant = 900;
    return r;
}

template <typename Check>
void Run(benchmark::State& state, OverloadModel model, Check check, bool mayAllocate = false) {
    const DutyCycle cycle = TypicalCycle();
    const MotorRatings ratings = TypicalRatings(model);
    const long before = allocations.load();
    for (auto _ : state) {
        auto result = check(cycle, ratings);
        benchmark::DoNotOptimize(result);
    }
    const long made = allocations.load() - before;
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
    if (made != 0 && !mayAllocate) {
        state.SkipWithError("the check allocates");
    }
}

void BM_CheckEnvelope(benchmark::State& state) {
    Run(state, OverloadModel::Area,
        [](const DutyCycle& c, const MotorRatings& r) { return CheckEnvelope(c, r); });
}
void BM_CheckPeakTimeArea(benchmark::State& state) {
    Run(state, OverloadModel::Area,
        [](const DutyCycle& c, const MotorRatings& r) { return CheckPeakTime(c, r); });
}
void BM_CheckPeakTimeFirstOrder(benchmark::State& state) {
    Run(state, OverloadModel::FirstOrder,
        [](const DutyCycle& c, const MotorRatings& r) { return CheckPeakTime(c, r); });
}
void BM_CheckHeating(benchmark::State& state) {
    Run(state, OverloadModel::Area,
        [](const DutyCycle& c, const MotorRatings& r) { return CheckHeating(c, r); });
}
// All three as the explorer would judge one motor at one ratio.
void BM_CheckAllThree(benchmark::State& state) {
    Run(state, OverloadModel::FirstOrder, [](const DutyCycle& c, const MotorRatings& r) {
        const EnvelopeCheck e = CheckEnvelope(c, r);
        const std::optional<PeakTimeCheck> p = CheckPeakTime(c, r);
        const std::optional<HeatingCheck> h = CheckHeating(c, r);
        return e.utilisation + (p ? p->utilisation : 0) + (h ? h->utilisation : 0);
    });
}

// The heating chart of a match's detail (120 samples): it allocates its
// curve, which also shows that the count sees allocations.
void BM_HeatingCurve(benchmark::State& state) {
    Run(
        state, OverloadModel::Area,
        [](const DutyCycle& c, const MotorRatings& r) { return HeatingCurve(c, r).size(); }, true);
}

BENCHMARK(BM_CheckEnvelope);
BENCHMARK(BM_CheckPeakTimeArea);
BENCHMARK(BM_CheckPeakTimeFirstOrder);
BENCHMARK(BM_CheckHeating);
BENCHMARK(BM_CheckAllThree);
BENCHMARK(BM_HeatingCurve);

}  // namespace

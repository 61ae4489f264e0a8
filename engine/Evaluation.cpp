#include "engine/Evaluation.h"

#include <algorithm>
#include <cmath>

#include "engine/CheckedMath.h"
#include "engine/RunContext.h"

namespace harvel {

void Evaluate(const SizingInputs& inputs, double ratio, NumericRun& run) {
    run.outcome = RunOutcome::Calculated;
    run.fault.clear();
    run.values = inputs.values;
    run.computed.reset();
    if (!std::isnan(ratio)) {
        run.values[P::RN] = ratio;
    }
    // Every motor a candidate, as at the start of a Calculate.
    const std::size_t count = inputs.motors == nullptr ? 0 : inputs.motors->size();
    MotorFigures candidate;
    candidate.nPass = 1;
    run.motors.assign(count, candidate);
    run.limits.resize(count);
    // The limits are judged for every motor when the sections complete;
    // a run that ends before has none.
    auto noLimits = [&run] {
        std::fill(run.limits.begin(), run.limits.end(), std::array<LimitUse, kLimitCount>{});
    };

    const MechanismCalculation& mechanism = InfoOf(inputs.mechanism).calculation();
    if (!mechanism.Complete() || inputs.motors == nullptr) {
        run.outcome = RunOutcome::Fault;
        run.fault = "This mechanism has no calculation.";
        noLimits();
        return;
    }
    RunContext context(inputs, run);
    try {
        if (!RunSections(context, mechanism)) {
            run.outcome = RunOutcome::Stopped;
            noLimits();
            return;
        }
    } catch (const CalculationFault& fault) {
        run.outcome = RunOutcome::Fault;
        run.fault = fault.what();
        noLimits();
        return;
    }
    // The limits as the utilisation records them, before the final checks.
    const std::optional<double> maxM = inputs.ratioRange.MaxInForce();
    const bool elevator = inputs.mechanism == Mechanism::Elevator;
    const double nv = run.values[P::NV];
    // Each candidate's cycle is built from the run's loads and judged
    // against the envelope, the peak time and the heating, as the
    // utilisation judges them.
    const CycleLoads loads = CycleLoadsOf(inputs.mechanism, run.move, run.values);
    for (std::size_t k = 0; k < count; ++k) {
        WriteLimitUses(run.limits[k], (*inputs.motors)[k], run.motors[k], nv, maxM, elevator, &loads);
    }
    FinalMotorChecks(context, mechanism.variant.fourPeakTorques, &run.limits);
}

std::optional<int> FaultingInput(const SizingInputs& inputs, const std::vector<int>& candidates) {
    NumericRun run;
    Evaluate(inputs, kRatioAsEntered, run);
    if (run.outcome != RunOutcome::Fault) {
        return std::nullopt;
    }
    SizingInputs changed = inputs;
    for (int item : candidates) {
        if (item < 0 || item >= kParameterCount) {
            continue;
        }
        double& value = changed.values[static_cast<std::size_t>(item)];
        const double original = value;
        if (original == 1) {
            continue;
        }
        value = 1;
        Evaluate(changed, kRatioAsEntered, run);
        value = original;
        if (run.outcome == RunOutcome::Calculated) {
            return item;
        }
    }
    return std::nullopt;
}

NumericRun Evaluate(const SizingInputs& inputs, double ratio) {
    NumericRun run;
    Evaluate(inputs, ratio, run);
    return run;
}

}  // namespace harvel

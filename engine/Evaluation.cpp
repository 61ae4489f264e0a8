#include "engine/Evaluation.h"

#include <cmath>

#include "engine/CheckedMath.h"
#include "engine/RunContext.h"

namespace harvel {

void Evaluate(const EvaluationInputs& inputs, double ratio, NumericRun& run) {
    run.outcome = RunOutcome::Calculated;
    run.fault.clear();
    run.values = inputs.values;
    if (!std::isnan(ratio)) {
        run.values[P::RN] = ratio;
    }
    // Every motor a candidate, as at the start of a Calculate.
    MotorFigures candidate;
    candidate.nPass = 1;
    run.motors.fill(candidate);
    // The limits are judged for every motor when the sections complete;
    // a run that ends before has none.
    auto noLimits = [&run] { run.limits.fill({}); };

    const MechanismCalculation& mechanism = InfoOf(inputs.mechanism).calculation();
    if (!mechanism.Complete() || inputs.motors == nullptr) {
        run.outcome = RunOutcome::Fault;
        run.fault = "This mechanism has no calculation.";
        noLimits();
        return;
    }
    RunContext context(inputs, run, nullptr);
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
    const std::optional<double> maxM = InertiaRatioBound(inputs.properties);
    const bool elevator = inputs.mechanism == Mechanism::Elevator;
    const double nv = run.values[P::NV];
    for (int i = 0; i < kMotorCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        WriteLimitUses(run.limits[k], (*inputs.motors)[k], run.motors[k], nv, maxM, elevator);
    }
    FinalMotorChecks(context, mechanism.variant.fourPeakTorques);
}

NumericRun Evaluate(const EvaluationInputs& inputs, double ratio) {
    NumericRun run;
    Evaluate(inputs, ratio, run);
    return run;
}

}  // namespace harvel

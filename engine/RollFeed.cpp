// Mechanism 3, the roll feed: strip or sheet fed by a pair of rollers
// (diameter DR, inertia JRO each) pressed on it with the force FP and turned
// by the motor through the reducer (1/RN) and the gearbox (1/RM); the rollers
// run in bearings of diameter DS. There is no moving table. The load torque
// has a roller part TRO and the part TF of the external force, which the RMS
// torque counts once more over the acceleration.

#include <cmath>

#include "engine/CheckedMath.h"
#include "engine/EngineConstants.h"
#include "engine/Mechanisms.h"
#include "engine/MotorTemplate.h"
#include "engine/RunContext.h"

namespace harvel {

namespace {

void Travel(RunContext& s) {
    s.RunValue(P::DeltaS) = Finite(kPi * s.Value(P::DR) * s.Value(P::RN) * s.Value(P::RM));
    s.Line(kMemoAndReport, [&] {
        return "  " + s.Delta() + "S = " + s.Pi() + " x DR x 1/RN = " + s.ValueWithUnit(P::DeltaS);
    });
    TravelPerPulse(s);
}

void Inertia(RunContext& s) {
    // Two rollers behind the reducer.
    s.RunValue(P::JL) = Finite((s.Value(P::JS) + s.Value(P::JR) + s.Value(P::JC) +
                                2 * s.Value(P::JRO) * std::pow(s.Value(P::RN), 2)) *
                               std::pow(s.Value(P::RM), 2));
    s.Line(kMemoAndReport,
           [&] { return "  JL = ( JS + JR + JC + 2 x JRO x (1/RN)^2 ) = " + s.ValueWithUnit(P::JL); });
}

void LoadTorque(RunContext& s) {
    const bool si = s.unitSystem() == UnitSystem::SI;
    const double DR = s.Value(P::DR);
    // 8 JRO / DR^2 is the mass of a solid roller of inertia JRO; its weight
    // is g on kg in SI, the lbf of a lb under the same g in MI.
    const double rollerWeight = Finite(Div(8 * s.Value(P::JRO), Finite(std::pow(DR, 2))) * WeightFactor(si));
    s.RunValue(P::TRO) = Finite((rollerWeight + s.Value(P::FP)) * s.Value(P::DS) * 0.5 * s.Value(P::Mu));
    const double forceTorque = Finite(s.Value(P::F) * DR * 0.5);
    s.RunValue(P::TL) =
        Div(Finite((forceTorque + s.Value(P::TRO)) * s.Value(P::RN) * s.Value(P::RM)), s.Value(P::Eta));
    s.RunValue(P::TF) = Div(Finite(forceTorque * s.Value(P::RN) * s.Value(P::RM)), s.Value(P::Eta));

    if (!s.Texts()) {
        return;
    }
    const std::string mu = s.Mu();
    const std::string eta = s.Eta();
    s.Line(kMemoAndReport, [&] {
        return (si ? "  TRO = ( JRO x 8/(DR^2) x g  + FP ) x DS/2 x "
                   : "  TRO = ( JRO x 8/(DR^2)   + FP ) x DS/2 x ") +
               mu + " = " + s.ValueWithUnit(P::TRO);
    });
    s.Line(kMemoAndReport,
           [&] { return "  TL  = ( F x DR/2 + TRO ) x 1/RN x 1/" + eta + " = " + s.ValueWithUnit(P::TL); });
    s.Line(kMemoAndReport,
           [&] { return "  TF  = F x DR/2 x 1/RN x 1/" + eta + " = " + s.ValueWithUnit(P::TF); });
}

}  // namespace

const MechanismCalculation& RollFeedCalculation() {
    static const MechanismCalculation mechanism{
        MechanismVariant{
            .number = 3,
            .titleDefault = "Calculation Result of Roll Feed",
            .titleSuffix = "",
            .errorDefault = "Calculate Roll Feed Error!",
            .blankLineAfterTD = false,
            .rmsFormula = " Trms =  √(( TA^2 x tA + TL^2 x tE + TD^2 x tD + TF^2 x tA ) / tP) = ",
            .rmsFrictionTerm = true,
        },
        &Travel,
        &Inertia,
        &LoadTorque,
        nullptr,
    };
    return mechanism;
}

}  // namespace harvel

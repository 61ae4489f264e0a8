// Mechanism 6, the belt conveyor: a drive roller of diameter DR turned
// through the reducer moves a belt (MB) with its load (ML) over WRN rollers
// of inertia JRO, up a path that rises by the angle θ (degrees). The load
// torque is the load's weight along the incline (TW) plus the friction of
// belt and load (TF).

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
    s.RunValue(P::JF) =
        Finite(std::pow(s.Value(P::DeltaS) * kPerRadian, 2) * (s.Value(P::ML) + s.Value(P::MB)));
    s.RunValue(P::JL) = Finite(std::pow(s.Value(P::RM), 2) *
                                   (std::pow(s.Value(P::RN), 2) * (s.Value(P::WRN) * s.Value(P::JRO)) +
                                    (s.Value(P::JS) + s.Value(P::JR) + s.Value(P::JC))) +
                               s.Value(P::JF));
    s.Line(kMemoAndReport, [&] {
        return "  JF = ( MB + ML ) x (" + s.Delta() + "S/2" + s.Pi() + ")^2 = " + s.ValueWithUnit(P::JF);
    });
    s.Line(kMemoAndReport,
           [&] { return "  JL = JF + ( JS + JR + JC + WRN x JRO x (1/RN)^2) = " + s.ValueWithUnit(P::JL); });
}

void LoadTorque(RunContext& s) {
    // The weights: g on kg in SI, the lbf of a lb under the same g in MI.
    const bool si = s.unitSystem() == UnitSystem::SI;
    const double g = WeightFactor(si);
    const double angle = Finite(s.Value(P::Theta) * (1.0 / 180) * kPi);
    const double dS = s.Value(P::DeltaS);
    const double eta = s.Value(P::Eta);
    s.RunValue(P::TW) = Div(Finite(s.Value(P::ML) * g * std::sin(angle) * dS * kPerRadian), eta);
    s.RunValue(P::TF) = Div(
        Finite((s.Value(P::MB) + s.Value(P::ML)) * s.Value(P::Mu) * g * std::cos(angle) * dS * kPerRadian),
        eta);
    s.RunValue(P::TL) = Finite(s.Value(P::TW) + s.Value(P::TF));

    if (!s.Texts()) {
        return;
    }
    const std::string theta = s.Theta();
    const std::string tail = " x " + s.Delta() + "S/2" + s.Pi() + " x 1/" + s.Eta() + " = ";
    s.Line(kMemoAndReport, [&] {
        return (si ? "  TW = ( ML x g x sin" : "  TW = ( ML  x sin") + theta + " )" + tail +
               s.ValueWithUnit(P::TW);
    });
    s.Line(kMemoAndReport, [&] {
        return "  TF = " + s.Mu() + (si ? " x ( MB + ML ) x g x cos" : " x ( MB + ML ) x cos") + theta +
               tail + s.ValueWithUnit(P::TF);
    });
    s.Line(kMemoAndReport, [&] { return "  TL = TW + TF = " + s.ValueWithUnit(P::TL); });
}

}  // namespace

const MechanismCalculation& ConveyorCalculation() {
    static const MechanismCalculation mechanism{
        MechanismVariant{
            .number = 6,
            .titleDefault = "傳送帶運輸裝置",
            .titleSuffix = " Calculation Conveytor",
            .errorDefault = "Calculate Conveytor Error!",
        },
        &Travel,
        &Inertia,
        &LoadTorque,
        nullptr,
    };
    return mechanism;
}

}  // namespace harvel

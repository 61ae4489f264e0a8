// Mechanism 4, the rotary indexing table: a disc (diameter DT, mass MT) on a
// support shaft (DS, LS) carrying a load ML with its own inertia JLI at the
// distance DL from the axis, turned through the reducer. Travel is an angle:
// ΔS is the table's turn in degrees per motor revolution, S and V are in
// degrees and degrees per minute, so NV = V / ΔS is in rpm.

#include <cmath>

#include "engine/CheckedMath.h"
#include "engine/EngineConstants.h"
#include "engine/Mechanisms.h"
#include "engine/MotorTemplate.h"
#include "engine/RunContext.h"

namespace harvel {

namespace {

void Travel(RunContext& s) {
    s.RunValue(P::DeltaS) = Finite(360 * s.Value(P::RN) * s.Value(P::RM));
    s.Line(kMemoAndReport,
           [&] { return "  " + s.Delta() + "S = 360 x 1/RN = " + s.ValueWithUnit(P::DeltaS); });
    TravelPerPulse(s);
}

void Inertia(RunContext& s) {
    s.RunValue(P::JT) = Finite(std::pow(s.Value(P::DT) * 0.5, 2) * s.Value(P::MT) * 0.5);
    s.RunValue(P::JML) = Finite(std::pow(s.Value(P::DL), 2) * s.Value(P::ML) + s.Value(P::JLI));
    s.RunValue(P::JSH) =
        Finite(std::pow(s.Value(P::DS), 4) * (kPi * s.Value(P::Rho) * s.Value(P::LS)) * 0.03125);
    s.RunValue(P::JL) =
        Finite(std::pow(s.Value(P::RM), 2) *
               (std::pow(s.Value(P::RN), 2) * (s.Value(P::JT) + s.Value(P::JML) + s.Value(P::JSH)) +
                (s.Value(P::JS) + s.Value(P::JR) + s.Value(P::JC))));
    s.Line(kMemoAndReport, [&] { return "  JT  = ( MT x ( DT/2)^2 ) / 2 = " + s.ValueWithUnit(P::JT); });
    s.Line(kMemoAndReport, [&] { return "  JML =  JLI + ML x DL^2 = " + s.ValueWithUnit(P::JML); });
    s.Line(kMemoAndReport, [&] {
        return "  JSH  = " + s.Pi() + " x " + s.Rho() + " x LS x DS^4 / 32 = " + s.ValueWithUnit(P::JSH);
    });
    s.Line(kMemoAndReport, [&] {
        return "  JL  = ( JS + JR + JC + ( JT + JML + JSH ) x (1/RN)^2 ) = " + s.ValueWithUnit(P::JL);
    });
}

void LoadTorque(RunContext& s) {
    // Friction on the weight of table and load at DF / 2: g on kg in SI,
    // the lbf of a lb under the same g in MI.
    const bool si = s.unitSystem() == UnitSystem::SI;
    const double friction = (s.Value(P::MT) + s.Value(P::ML)) * s.Value(P::Mu) * WeightFactor(si);
    s.RunValue(P::TL) =
        Div(Finite(friction * s.Value(P::DF) * 0.5 * s.Value(P::RN) * s.Value(P::RM)), s.Value(P::Eta));
    s.Line(kMemoAndReport, [&] {
        return "  TL  = " + s.Mu() +
               (si ? " x ( MT + ML) x g x DF/2 x 1/RN x 1/" : " x ( MT + ML) x DF/2 x 1/RN x 1/") + s.Eta() +
               " = " + s.ValueWithUnit(P::TL);
    });
}

}  // namespace

const MechanismCalculation& RotaryTableCalculation() {
    static const MechanismCalculation mechanism{
        MechanismVariant{
            .number = 4,
            .titleDefault = "分度加工裝置",
            .titleSuffix = "Calculation Result of Ratary Table",
            .errorDefault = "Calculate Ratary Table Error!",
        },
        &Travel,
        &Inertia,
        &LoadTorque,
        nullptr,
    };
    return mechanism;
}

}  // namespace harvel

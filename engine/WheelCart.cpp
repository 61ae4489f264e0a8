// Mechanism 5, the wheel cart: a self-propelled cart (MC) carrying a load
// (ML) on WN wheels, each a ring of outer diameter DO, inner diameter DI and
// mass MW on axles of diameter DP, driven through the reducer. One motor
// revolution moves the cart by a wheel circumference times the ratios.

#include <cmath>

#include "engine/CheckedMath.h"
#include "engine/EngineConstants.h"
#include "engine/Mechanisms.h"
#include "engine/MotorTemplate.h"
#include "engine/RunContext.h"

namespace harvel {

namespace {

void Travel(RunContext& s) {
    s.RunValue(P::DeltaS) = Finite(kPi * s.Value(P::DO) * s.Value(P::RN) * s.Value(P::RM));
    s.Line(kMemoAndReport, [&] {
        return "  " + s.Delta() + "S = " + s.Pi() + " x DO x 1/RN = " + s.ValueWithUnit(P::DeltaS);
    });
    TravelPerPulse(s);
}

void Inertia(RunContext& s) {
    s.RunValue(P::JF) =
        Finite(std::pow(s.Value(P::DeltaS) * kPerRadian, 2) * (s.Value(P::ML) + s.Value(P::MC)));
    s.RunValue(P::JW) = Finite((std::pow(s.Value(P::DO), 2) + std::pow(s.Value(P::DI), 2)) *
                               (s.Value(P::MW) * 0.125) * s.Value(P::WN));
    s.RunValue(P::JL) =
        Finite(std::pow(s.Value(P::RM), 2) * (std::pow(s.Value(P::RN), 2) * s.Value(P::JW) +
                                              (s.Value(P::JS) + s.Value(P::JR) + s.Value(P::JC))) +
               s.Value(P::JF));
    s.Line(kMemoAndReport, [&] {
        return "  JF = ( MC + ML ) x ( " + s.Delta() + "S/2" + s.Pi() + ")^2 = " + s.ValueWithUnit(P::JF);
    });
    s.Line(kMemoAndReport, [&] { return "  JW = MW/8 x ( DO^2 + DI^2 ) x WN = " + s.ValueWithUnit(P::JW); });
    s.Line(kMemoAndReport,
           [&] { return "  JL = JF + ( JS + JR + JC + JW x (1/RN)^2) = " + s.ValueWithUnit(P::JL); });
}

void LoadTorque(RunContext& s) {
    // Friction on the weight of cart and load at the axles (g on kg in SI,
    // the lbf of a lb under the same g in MI). The friction force mu x W
    // acts on the running surface of the axle, so its lever arm is the axle
    // radius DP/2.
    const bool si = s.unitSystem() == UnitSystem::SI;
    const double friction = (s.Value(P::MC) + s.Value(P::ML)) * s.Value(P::Mu) * WeightFactor(si);
    s.RunValue(P::TL) =
        Div(Finite(friction * s.Value(P::DP) * 0.5 * s.Value(P::RN) * s.Value(P::RM)), s.Value(P::Eta));
    s.Line(kMemoAndReport, [&] {
        return "  TL = " + s.Mu() +
               (si ? " x ( MC + ML ) x g x DP/2 x 1/RN x 1/" : " x ( MC + ML )  x DP/2 x 1/RN x 1/") +
               s.Eta() + " = " + s.ValueWithUnit(P::TL);
    });
}

}  // namespace

const MechanismCalculation& WheelCartCalculation() {
    static const MechanismCalculation mechanism{
        MechanismVariant{
            .number = 5,
            .titleDefault = "自走車",
            .titleSuffix = " Calculation 3-Wheel Cart",
            .errorDefault = "Calculate 3-wheel cart Error!",
        },
        &Travel,
        &Inertia,
        &LoadTorque,
        nullptr,
    };
    return mechanism;
}

}  // namespace harvel

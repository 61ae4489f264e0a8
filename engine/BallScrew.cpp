// Mechanism 1, the ball screw: a table with its load moved by a lead screw
// that the motor turns through the reducer (1/RN) and the gearbox (1/RM).

#include <cmath>

#include "engine/CheckedMath.h"
#include "engine/EngineConstants.h"
#include "engine/Mechanisms.h"
#include "engine/MotorTemplate.h"
#include "engine/RunContext.h"
#include "model/NumberText.h"

namespace harvel {

namespace {

// RN and RM are reductions written as 1/ratio, so the lead is multiplied by them: a lead of 10
// with RN 0.5 and RM 1 gives 5 per motor turn. Inertia and LoadTorque both read DeltaS, so this
// step has to run before them.
void Travel(RunContext& s) {
    s.RunValue(P::DeltaS) = Finite(s.Value(P::PB) * s.Value(P::RN) * s.Value(P::RM));
    s.Line(kMemoAndReport,
           [&] { return "  " + s.Delta() + "S = PB x 1/RN  = " + s.ValueWithUnit(P::DeltaS); });
    TravelPerPulse(s);
}

void Inertia(RunContext& s) {
    // A solid cylinder about its axis; 0.03125 is the 1/32 of the printed formula.
    s.RunValue(P::JB) =
        Finite(std::pow(s.Value(P::DB), 4) * (kPi * s.Value(P::LB) * s.Value(P::Rho)) * 0.03125);
    // The moved masses act at the travel per radian. DeltaS already contains RN and RM, so JF is
    // at the motor and is not reduced again below.
    s.RunValue(P::JF) =
        Finite(std::pow(s.Value(P::DeltaS) * kPerRadian, 2) * (s.Value(P::ML) + s.Value(P::MT)));
    // The screw lies behind both reductions and the other three inertias behind RM alone. With RN
    // 0.5 and RM 1, a quarter of JB reaches the motor.
    s.RunValue(P::JL) = Finite(s.Value(P::JF) + (s.Value(P::JS) + s.Value(P::JR) + s.Value(P::JC) +
                                                 s.Value(P::JB) * std::pow(s.Value(P::RN), 2)) *
                                                    std::pow(s.Value(P::RM), 2));
    if (!s.Texts()) {
        return;
    }
    const std::string pi = s.Pi();
    s.Line(kMemoAndReport, [&] {
        return "  JB = " + pi + " x LB x " + s.Rho() + " x DB^4 / 32 = " + s.ValueWithUnit(P::JB);
    });
    s.Line(kMemoAndReport, [&] {
        return "  JF = ( ML + MT ) x (" + s.Delta() + "S/2" + pi + ")^2 = " + s.ValueWithUnit(P::JF);
    });
    s.Line(kMemoAndReport,
           [&] { return "  JL = JF + ( JS + JR + JC + JB x (1/RN)^2 ) = " + s.ValueWithUnit(P::JL); });
}

void LoadTorque(RunContext& s) {
    const bool si = s.unitSystem() == UnitSystem::SI;
    // The weight: g on kg in SI, the lbf of a lb under the same g in MI.
    const double force = (s.Value(P::MT) + s.Value(P::ML)) * s.Value(P::Mu) * WeightFactor(si);
    // Force times travel per radian is the torque at the motor, raised by the losses. An
    // efficiency of zero throws a fault here instead of giving an infinite torque.
    s.RunValue(P::TL) = Div((force + s.Value(P::F)) * s.Value(P::DeltaS) * kPerRadian, s.Value(P::Eta));
    s.Line(kMemoAndReport, [&] {
        return "  TL = ( F + " + s.Mu() + (si ? " x ( MT + ML ) x g ) x " : " x ( MT + ML ) ) x ") +
               s.Delta() + "S/2" + s.Pi() + " x 1/" + s.Eta() + " = " + s.ValueWithUnit(P::TL);
    });
}

}  // namespace

const MechanismCalculation& BallScrewCalculation() {
    // Built once at the first call; callers share it through the const reference.
    static const MechanismCalculation mechanism{
        MechanismVariant{
            .number = 1,
            .titleDefault = "滾珠導螺桿傳動裝置",
            .titleSuffix = "  Calculation Result of Ball Screw",
            .errorDefault = "Calculate Ball Screw Error!",
            .speedLineShowsMaxRpm = true,
            .warnWhenNoMotorFastEnough = true,
            .totalDefault = kTotalEnglish,
            .setsDefault = kSetsEnglish,
            .selectHeadingDefault = kSelectEnglish,
            .rmsFormula = kRmsFormula,
            .rmsErrorCode = kMemoAndReport,
        },
        &Travel,
        &Inertia,
        &LoadTorque,
        nullptr,
    };
    return mechanism;
}

}  // namespace harvel

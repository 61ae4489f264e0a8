// Mechanism 2, the rack and pinion: a table with its load driven along a rack
// by a pinion (diameter DG, length LG) that the motor turns through the
// reducer (1/RN) and the gearbox (1/RM). The moving masses and the load torque
// count as for the ball screw; the pinion takes the place of the screw.

#include <cmath>

#include "engine/CheckedMath.h"
#include "engine/EngineConstants.h"
#include "engine/Mechanisms.h"
#include "engine/MotorTemplate.h"
#include "engine/RunContext.h"

namespace harvel {

namespace {

void Travel(RunContext& s) {
    s.RunValue(P::DeltaS) = Finite(kPi * s.Value(P::DG) * s.Value(P::RN) * s.Value(P::RM));
    s.Line(kMemoAndReport, [&] {
        return "  " + s.Delta() + "S = " + s.Pi() + " x DG x 1/RN x 1/RM = " + s.ValueWithUnit(P::DeltaS);
    });
    TravelPerPulse(s);
}

void Inertia(RunContext& s) {
    // The pinion as a solid cylinder, turning behind the reducer; the
    // reducer's own inertia JR counts at the motor side like JS and JC.
    s.RunValue(P::JG) =
        Finite(std::pow(s.Value(P::DG), 4) * (kPi * s.Value(P::LG) * s.Value(P::Rho)) * 0.03125);
    s.RunValue(P::JF) =
        Finite(std::pow(s.Value(P::DeltaS) * kPerRadian, 2) * (s.Value(P::ML) + s.Value(P::MT)));
    s.RunValue(P::JL) = Finite(s.Value(P::JF) + (s.Value(P::JS) + s.Value(P::JR) + s.Value(P::JC) +
                                                 s.Value(P::JG) * std::pow(s.Value(P::RN), 2)) *
                                                    std::pow(s.Value(P::RM), 2));
    if (!s.Texts()) {
        return;
    }
    const std::string pi = s.Pi();
    s.Line(kMemoAndReport, [&] {
        return "  JG = " + pi + " x LG x " + s.Rho() + " x DG^4 / 32 = " + s.ValueWithUnit(P::JG);
    });
    s.Line(kMemoAndReport, [&] {
        return "  JF = ( ML + MT ) x (" + s.Delta() + "S/2" + pi + ")^2 = " + s.ValueWithUnit(P::JF);
    });
    s.Line(kMemoAndReport,
           [&] { return "  JL = JF + ( JS + JR + JC + JG x (1/RN)^2 ) = " + s.ValueWithUnit(P::JL); });
}

}  // namespace

const MechanismCalculation& RackAndPinionCalculation() {
    static const MechanismCalculation mechanism{
        MechanismVariant{
            .number = 2,
            .titleDefault = "齒條傳動裝置",
            .titleSuffix = "    Calculation Result of Rack and Pinion",
            .errorDefault = "Calculate Rack and Pinion Error!",
            .literalScreeningTotal = true,
            .screeningTotalCode = kMemoAndReport,
            .blankLineAfterTD = false,
            .rmsDetailSeparator = kIndentedSeparator,
            .rmsFormula = kRmsFormula,
        },
        &Travel,
        &Inertia,
        // The load torque is the ball screw's: friction and external force
        // at the pinion's radius, ΔS / 2π.
        BallScrewCalculation().loadTorque,
        nullptr,
    };
    return mechanism;
}

}  // namespace harvel

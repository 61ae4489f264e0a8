// Mechanism 7, the elevator: a vertical lead screw, turned through the
// reducer, lifts and lowers a platform (MT) with its load (ML); a third mass
// MC moves with them and its weight counteracts theirs. One duty cycle is an
// upward and a downward stroke with the same motion profile, so the load
// torque has two values (TUP going up, TDN going down), every motor four peak
// torques, an RMS torque with the holding of the weight during the settling
// and stop times, and six energies. The elevator screens the motors itself,
// against TUP and TDN.

#include <cmath>
#include <optional>

#include "engine/CheckedMath.h"
#include "engine/DutyCycle.h"
#include "engine/EngineConstants.h"
#include "engine/Mechanisms.h"
#include "engine/MotorTemplate.h"
#include "engine/ProcessMessages.h"
#include "engine/RunContext.h"
#include "model/NumberText.h"

namespace harvel {

namespace {

void Travel(RunContext& s) {
    s.RunValue(P::DeltaS) = Finite(s.Value(P::PB) * s.Value(P::RN) * s.Value(P::RM));
    s.Line(kMemoAndReport,
           [&] { return "  " + s.Delta() + "S = PB x 1/RN = " + s.ValueWithUnit(P::DeltaS); });
    TravelPerPulse(s);
}

void Inertia(RunContext& s) {
    s.RunValue(P::JB) =
        Finite(std::pow(s.Value(P::DB), 4) * (kPi * s.Value(P::LB) * s.Value(P::Rho)) * 0.03125);
    s.RunValue(P::JF) = Finite(std::pow(s.Value(P::DeltaS) * kPerRadian, 2) *
                               (s.Value(P::ML) + s.Value(P::MT) + s.Value(P::MC)));
    s.RunValue(P::JL) =
        Finite(std::pow(s.Value(P::RM), 2) * (std::pow(s.Value(P::RN), 2) * s.Value(P::JB) +
                                              (s.Value(P::JS) + s.Value(P::JR) + s.Value(P::JC))) +
               s.Value(P::JF));
    if (!s.Texts()) {
        return;
    }
    const std::string pi = s.Pi();
    s.Line(kMemoAndReport, [&] {
        return "  JB = ( " + pi + " x LB x " + s.Rho() + " x DB^4 ) / 32 = " + s.ValueWithUnit(P::JB);
    });
    s.Line(kMemoAndReport, [&] {
        return "  JF = ( MT + ML + MC ) x (" + s.Delta() + "S/2" + pi + ")^2 = " + s.ValueWithUnit(P::JF);
    });
    s.Line(kMemoAndReport,
           [&] { return "  JL  = JF + ( JS + JR +JC + JB x (1/RN)^2) = " + s.ValueWithUnit(P::JL); });
}

void LoadTorque(RunContext& s) {
    // F acts in the direction of the weight; the weights are g on kg in
    // SI, the lbf of a lb under the same g in MI.
    const bool si = s.unitSystem() == UnitSystem::SI;
    const double g = WeightFactor(si);
    const double dS = s.Value(P::DeltaS);
    const double MT = s.Value(P::MT);
    const double ML = s.Value(P::ML);
    const double MC = s.Value(P::MC);
    const double F = s.Value(P::F);
    const double eta = s.Value(P::Eta);
    s.RunValue(P::TW) = Finite(((MT + ML - MC) * g + F) * dS * kPerRadian);
    s.RunValue(P::TF) = Finite(((MT + ML + MC) * g + F) * s.Value(P::Mu) * dS * kPerRadian);
    const double TW = s.Value(P::TW);
    const double TF = s.Value(P::TF);
    s.RunValue(P::TUP) = Div(Finite(TW + TF), eta);
    // Going down, gravity drives when it outweighs the friction; the motor
    // then brakes and the efficiency works the other way.
    const double D = Finite(TF - TW);
    const bool motorDrivesDown = D > 0;
    s.RunValue(P::TDN) = motorDrivesDown ? Div(D, eta) : Finite(D * eta);

    if (!s.Texts()) {
        return;
    }
    const std::string lever = s.Delta() + "S/2" + s.Pi() + " = ";
    const std::string mu = s.Mu();
    const std::string etaText = s.Eta();
    if (si) {
        s.Line(kMemoAndReport,
               [&] { return "  TW = ( F + ( MT + ML - MC ) x g ) x " + lever + s.ValueWithUnit(P::TW); });
        s.Line(kMemoAndReport, [&] {
            return "  TF  = " + mu + " x ( F + ( MT + ML + MC ) x g ) x " + lever + s.ValueWithUnit(P::TF);
        });
    } else {
        s.Line(kMemoAndReport,
               [&] { return "  TW = ( F + ( MT + ML - MC ) ) x " + lever + s.ValueWithUnit(P::TW); });
        s.Line(kMemoAndReport, [&] {
            return "  TF  = " + mu + " x ( F + ( MT + ML + MC ) ) x " + lever + s.ValueWithUnit(P::TF);
        });
    }
    s.Line(kMemoAndReport, [&] {
        return "  " + s.Msg(kMsgElevatorUp, "上升") + " TUP  = ( TW + TF ) x 1/" + etaText + " = " +
               s.ValueWithUnit(P::TUP);
    });
    if (motorDrivesDown) {
        s.Line(kMemoAndReport, [&] {
            return "  " + s.Msg(kMsgElevatorDown, "下降") + " TDN (TD>0) = ( -TW + TF ) x 1/" + etaText +
                   " = " + s.ValueWithUnit(P::TDN);
        });
    } else {
        s.Line(kMemoAndReport, [&] {
            return "  " + s.Msg(kMsgElevatorDown, "下降") + " TDN (TD<0) = ( -TW + TF ) x " + etaText +
                   "   = " + s.ValueWithUnit(P::TDN);
        });
    }
}

void Heading(RunContext& s, int message, std::string_view defaultText) {
    s.Line(kMemo, [&] { return std::string(kSeparator); });
    s.Line(kMemo, [&] { return s.Msg(message, defaultText); });
}

void MotorHeading(RunContext& s, int motor, const std::string& heading) {
    s.MotorLine(motor, kDetailOnly, [] { return std::string(kSeparator); });
    s.MotorLine(motor, kDetailOnly, [&] { return heading; });
}

std::string Once(const RunContext& s, int message, std::string_view defaultText) {
    return s.Texts() ? s.Msg(message, defaultText) : std::string();
}

// A bound of the inertia-ratio range as read (`bound`, typed as `text`); a
// text that is not a number ends the calculation like any other fault.
double RatioBound(const std::optional<double>& bound, const std::string& text) {
    if (!bound) {
        throw CalculationFault("'" + std::string(TrimBlanks(text)) + "' is not a valid floating point value");
    }
    return *bound;
}

// The elevator's own first screening: both load torques and the inertia ratio.
void Screening(RunContext& s) {
    const std::string heading = Once(s, 76, "6. 挑選馬達");
    Heading(s, 76, "6. 挑選馬達");
    s.Line(kMemo, [&] { return s.Msg(67, "   第一階段篩選符合"); });
    s.Line(kMemo, [] { return std::string("                      Ttyp > TL"); });
    s.Line(kMemo, [&] { return s.RangeLine(); });

    const double JL = s.Value(P::JL);
    const double TUP = s.Value(P::TUP);
    const double TDN = s.Value(P::TDN);
    for (int i = 0; i < s.MotorCount(); ++i) {
        const CMOTORSPC& c = s.Motor(i);
        MotorFigures& m = s.RunMotor(i);
        MotorHeading(s, i, heading);
        const bool upOk = c.dTtyp > TUP;
        if (!upOk) {
            m.nPass = 0;
        }
        const bool downOk = c.dTtyp > TDN;
        if (!downOk) {
            m.nPass = 0;
        }
        m.dM = Div(JL, c.dJM);
        // -1 below the range, 0 inside, 1 above.
        int verdict = 0;
        double maxM = kDefaultMaxRatio;
        double minM = 0;
        if (s.ratioRange().assigned) {
            maxM = RatioBound(s.ratioRange().max, s.properties().edMaxM);
            minM = RatioBound(s.ratioRange().min, s.properties().edMinM);
            if (m.dM > maxM) {
                m.nPass = 0;
                verdict = 1;
            } else if (m.dM >= minM) {
                verdict = 0;
            } else {
                m.nPass = 0;
                verdict = -1;
            }
        } else if (m.dM > kDefaultMaxRatio) {
            m.nPass = 0;
            verdict = 1;
        }
        if (!s.MotorTexts(i)) {
            continue;
        }
        const std::string mText = FormatNumber(m.dM);
        s.MotorLine(i, kDiagnostic,
                    [&] { return "   " + c.asModel + (m.nPass == 1 ? " => (V)" : " => (X)"); });
        s.MotorLine(i, kDiagnostic,
                    [&] { return std::string(upOk ? "      (V) Ttyp > TUP" : "      (X) Ttyp <= TUP"); });
        s.MotorLine(i, kDiagnostic,
                    [&] { return std::string(downOk ? "      (V) Ttyp > TDN" : "      (X) Ttyp <= TDN"); });
        s.MotorLine(i, kDiagnostic, [&] { return RatioVerdictLine(verdict, mText, maxM, minM); });
    }

    const int n = ScreeningListing(s);
    s.Line(kMemo, [&] { return s.Msg(69, kTotalChinese) + FormatInteger(n) + s.Msg(59, kSetsChinese); });
}

// Four peak torques of every motor, candidate or not.
void PeakTorques(RunContext& s) {
    const std::string heading = Once(s, 77, "7. 馬達加減速度最大扭矩計算");
    Heading(s, 77, "7. 馬達加減速度最大扭矩計算");
    const bool mi = s.unitSystem() == UnitSystem::MI;
    const double JL = s.Value(P::JL);
    const double N = s.Value(P::NV);
    // The move as made (a short move's tA' and tD'); a shaped ramp's peak
    // acceleration is kJ times the mean one.
    const MoveShape& move = s.run().move;
    const double tA = move.tA;
    const double tD = move.tD;
    const double kJ = move.PeakAccelerationFactor();
    const std::string shape = std::string(move.triangle ? "'" : "") + (move.jerk > 0 ? " x kJ" : "");
    const double TUP = s.Value(P::TUP);
    const double TDN = s.Value(P::TDN);
    const char* factor = mi ? "0.00325" : "0.1047";
    for (int i = 0; i < s.MotorCount(); ++i) {
        const CMOTORSPC& c = s.Motor(i);
        MotorFigures& m = s.RunMotor(i);
        MotorHeading(s, i, heading);
        double accelerate = Div((c.dJM + JL) * kSpeedFactor * N, tA);
        double decelerate = Div((c.dJM + JL) * (-kSpeedFactor) * N, tD);
        if (mi) {
            accelerate = Finite(accelerate * kTorqueFactorMI);
            decelerate = Finite(decelerate * kTorqueFactorMI);
        }
        accelerate = Finite(accelerate * kJ);
        decelerate = Finite(decelerate * kJ);
        m.dTMAU = Finite(accelerate + TUP);
        m.dTMAD = Finite(decelerate + TUP);
        m.dTMDU = Finite(accelerate + TDN);
        m.dTMDD = Finite(decelerate + TDN);
        const std::string& unit = c.asNowUnit;
        s.MotorLine(i, kDiagnostic, [&] {
            return std::string("  TMAU =  ") + factor + " x ( JM + JL) x N/tA" + shape +
                   "  +  TUP = " + FormatNumber(m.dTMAU) + unit;
        });
        s.MotorLine(i, kDiagnostic, [&] {
            return std::string("  TMAD = -") + factor + " x ( JM + JL) x N/tD" + shape +
                   "  +  TUP = " + FormatNumber(m.dTMAD) + unit;
        });
        s.MotorLine(i, kDiagnostic, [&] {
            return std::string("  TMDU =  ") + factor + " x ( JM + JL) x N/tA" + shape +
                   "  +  TDN = " + FormatNumber(m.dTMDU) + unit;
        });
        s.MotorLine(i, kDiagnostic, [&] {
            return std::string("  TMDD = -") + factor + " x ( JM + JL) x N/tD" + shape +
                   "  +  TDN = " + FormatNumber(m.dTMDD) + unit;
        });
        s.MotorLine(i, kDiagnostic, [] { return std::string(" "); });
    }
}

// RMS torque over the up and down strokes of the candidates, with the weight
// held during the settling and stop times of both strokes.
void RmsTorque(RunContext& s) {
    const std::string heading = Once(s, 78, "8. 單一行程扭力均方根值");
    Heading(s, 78, "8. 單一行程扭力均方根值");
    const double tP = s.Value(P::tP);
    const CycleLoads loads = CycleLoadsOf(s.mechanism(), s.run().move, s.run().values);
    for (int i = 0; i < s.MotorCount(); ++i) {
        const CMOTORSPC& c = s.Motor(i);
        MotorFigures& m = s.RunMotor(i);
        MotorHeading(s, i, heading);
        if (m.nPass != 1) {
            continue;
        }
        try {
            // The square of the torque over the phases of both moves and
            // their rests.
            double sum = 0;
            VisitMotorCycle(loads, m,
                            [&sum](const CyclePhase& phase) { sum += SquaredTorqueIntegral(phase); });
            m.dTrms = Sqrt(Div(Finite(sum), tP));
            s.MotorLine(i, kDiagnostic, [&] {
                return "    " + c.asModel +
                       "  Trms = √( ( ( TMAU^2 + TMDU^2 ) x tA + ( TMAD^2 + TMDD^2 ) x tD + ( TUP^2+TDN^2 ) "
                       "x "
                       "tE + TW^2 x ( 2 x tR + 2 x tS ) ) / tP) = " +
                       FormatNumber(m.dTrms) + c.asNowUnit;
            });
        } catch (const CalculationFault&) {
            // Its RMS torque is unknown, so the motor cannot be offered.
            m.nPass = 0;
            s.MotorLine(i, kMemo,
                        [&] { return "    " + c.asModel + " Trms " + s.Msg(70, "Calculation Error!"); });
        }
    }
}

// Six energies of every motor, the regenerative energy ER and power Pr.
void Regeneration(RunContext& s) {
    const std::string heading = Once(s, 79, "9. 伺服回生能量計算");
    Heading(s, 79, "9. 伺服回生能量計算");
    const bool mi = s.unitSystem() == UnitSystem::MI;
    const double k = mi ? kEnergyFactorMI : 1.0;
    const double tP = s.Value(P::tP);
    const double etaM = s.Value(P::EtaM);
    const CycleLoads loads = CycleLoadsOf(s.mechanism(), s.run().move, s.run().values);
    const bool texts = s.Texts();
    struct EnergyText {
        int message;
        const char* defaultText;
        const char* formula;  // after the factor
    };
    static constexpr EnergyText kTexts[6] = {
        {81, "上升加速", " x N/2 x TMAU x tA = "}, {82, "上升減速", " x N/2 x TMAD x tD = "},
        {83, "上升定速", " x N x TUP x tE ="},     {84, "下降加速", " x N/2 x TMDU x tA = "},
        {85, "下降減速", " x N/2 x TMDD x tD = "}, {86, "下降定速", " x N x TDN x tE ="},
    };
    static constexpr const char* kNames[6] = {
        " EAU = ", " EAD = ", " EAE = ", " EDU = ", " EDD = ", " EDE = "};
    std::string labels[6];
    std::string erText;
    std::string prText;
    if (texts) {
        const std::string factor = mi ? "0.14195" : "0.1047";
        for (int e = 0; e < 6; ++e) {
            labels[e] = "  \t\t" + s.Msg(kTexts[e].message, kTexts[e].defaultText) + kNames[e] + factor +
                        kTexts[e].formula;
        }
        erText = "  \t\t" + s.Msg(80, "ER 取 EAU、EAD、EAE、EDU、EDD和EDE負值合的絕對值= ");
        prText = "  \t\tPr = ( " + s.Eta() + "m x ER - EC ) / tP = ";
    }

    for (int i = 0; i < s.MotorCount(); ++i) {
        const CMOTORSPC& c = s.Motor(i);
        MotorFigures& m = s.RunMotor(i);
        MotorHeading(s, i, heading);
        // The work of each stretch of both moves, the integral of T x n
        // over its phases.
        StretchWork stretches;
        VisitMotorCycle(loads, m,
                        [&stretches](const CyclePhase& phase) { stretches.Add(phase, kSpeedFactor); });
        auto work = [&](int stroke, PhaseKind kind) {
            return Finite(Finite(stretches.Of(stroke, kind)) * k);
        };
        m.dEAU = work(0, PhaseKind::Accelerate);
        m.dEAD = work(0, PhaseKind::Decelerate);
        m.dEAE = work(0, PhaseKind::Constant);
        m.dEDU = work(1, PhaseKind::Accelerate);
        m.dEDD = work(1, PhaseKind::Decelerate);
        m.dEDE = work(1, PhaseKind::Constant);
        const double energies[6] = {m.dEAU, m.dEAD, m.dEAE, m.dEDU, m.dEDD, m.dEDE};
        try {
            double sum = 0;
            for (double e : energies) {
                if (e < 0) {
                    sum += e;
                }
            }
            m.dER = Finite(std::fabs(sum));
        } catch (const CalculationFault&) {
            // dER keeps its earlier value; the motor's lines still follow.
            s.ShowMessage([&] {
                return s.Msg(kMsgElevatorRegenerationError, "Mode7 伺服回生能量計算 錯誤! At Item=") +
                       FormatInteger(i);
            });
        }
        m.dPr = Div(etaM * m.dER - c.dEP, tP);
        if (!s.MotorTexts(i)) {
            continue;
        }
        s.MotorLine(i, kDiagnostic, [&] { return "    " + c.asModel; });
        for (int e = 0; e < 6; ++e) {
            s.MotorLine(i, kDiagnostic, [&] { return labels[e] + FormatNumber(energies[e]) + " (J)"; });
        }
        s.MotorLine(i, kDiagnostic, [&] { return erText + FormatNumber(m.dER) + " (J)"; });
        s.MotorLine(i, kDiagnostic, [&] { return prText + RegenerativePowerText(s, m.dPr); });
    }
}

void MotorSections(RunContext& s, const MechanismVariant&) {
    Screening(s);
    PeakTorques(s);
    RmsTorque(s);
    Regeneration(s);
}

}  // namespace

const MechanismCalculation& ElevatorCalculation() {
    static const MechanismCalculation mechanism{
        MechanismVariant{
            .number = 7,
            .titleDefault = "電梯傳送裝置",
            .titleSuffix = " Calculation Elevator",
            .errorDefault = "Calculate Elevator Error!",
            .errorTail = ErrorTail::FaultText,
            .rmsFormula = {},
            .fourPeakTorques = true,
        },
        &Travel,
        &Inertia,
        &LoadTorque,
        &MotorSections,
    };
    return mechanism;
}

}  // namespace harvel

#include "engine/MotorTemplate.h"

#include <cmath>
#include <string>

#include "engine/CheckedMath.h"
#include "engine/EngineConstants.h"
#include "engine/ProcessMessages.h"
#include "engine/SizingSession.h"
#include "model/NumberText.h"

namespace harvel {

namespace {

std::string Sep() {
    return std::string(kSeparator);
}

void Heading(SizingSession& s, int code, int message, std::string_view defaultText) {
    s.AddProcessLine(code, Sep());
    s.AddProcessLine(code, s.Msg(message, defaultText));
}

// Every motor gets the separator and the heading in its detail.
void MotorHeading(SizingSession& s, int motor, std::string_view separator, const std::string& heading) {
    s.AddMotorLine(motor, kDetailOnly, std::string(separator));
    s.AddMotorLine(motor, kDetailOnly, heading);
}

std::string TotalLine(const SizingSession& s, const MechanismVariant& v, int n) {
    return s.Msg(69, v.totalDefault) + FormatInteger(n) + s.Msg(59, v.setsDefault);
}

}  // namespace

bool RunMechanism(SizingSession& s, const MechanismCalculation& mechanism) {
    const MechanismVariant& v = mechanism.variant;
    auto showError = [&](const char* faultText) {
        std::string text = s.Msg(v.number, v.errorDefault);
        switch (v.errorTail) {
            case ErrorTail::CalculationError:
                text += s.Msg(70, "Calculation Error!");
                break;
            case ErrorTail::FaultText:
                // Without a table message 70 adds nothing, as the built-in
                // error text says already that the calculation failed; a
                // table's mechanism name needs it.
                text += s.Msg(70, "") + " \n\n" + s.FaultText(faultText);
                break;
        }
        s.dialogs().ShowMessage(text);
    };
    if (!mechanism.Complete()) {
        showError("This mechanism has no calculation.");
        return false;
    }

    s.ClearProcessMemo();
    s.AddProcessLine(kMemoAndReport,
                     s.Msg(v.number, v.titleDefault) + s.Msg(kMsgTitleSuffix + v.number, v.titleSuffix));
    s.AddProcessLine(kMemoAndReport, Sep());
    try {
        if (!s.CheckInput()) {
            return false;
        }
        Heading(s, kMemoAndReport, 71, "1. 馬達選轉一圈導螺桿前進距離");
        mechanism.travel(s);
        if (!s.CalcMotionTimes()) {
            return false;
        }
        Heading(s, kMemoAndReport, 73, "3. 負載端相對於馬達端之轉動慣量計算");
        mechanism.inertia(s);
        Heading(s, kMemoAndReport, 74, "4. 外力與摩擦力換算成馬達端等效力矩");
        mechanism.loadTorque(s);
        MotorSpeedSection(s, v);
        if (mechanism.motorSections != nullptr) {
            mechanism.motorSections(s, v);
        } else {
            ScreeningSection(s, v);
            PeakTorqueSection(s, v);
            RmsSection(s, v);
            RegenerationSection(s, v);
        }
        s.DrawMotionProfile(ProfileTimes{.tA = s.Value(P::tA),
                                         .tE = s.Value(P::tE),
                                         .tD = s.Value(P::tD),
                                         .tR = s.Value(P::tR),
                                         .tS = s.Value(P::tS)});
        return true;
    } catch (const CalculationFault& fault) {
        showError(fault.what());
        return false;
    }
}

void TravelPerPulse(SizingSession& s) {
    s.RunValue(P::DeltaP) = Finite(0.0001 * s.Value(P::DeltaS));
    s.AddProcessLine(kMemoAndReport,
                     "  " + s.Delta() + "P = " + s.Delta() + "S / 10000= " + s.ValueWithUnit(P::DeltaP));
}

void MotorSpeedSection(SizingSession& s, const MechanismVariant& v) {
    Heading(s, kMemo, 75, "5. 馬達最高轉速");
    s.RunValue(P::NV) = Div(s.Value(P::V), s.Value(P::DeltaS));
    s.AddProcessLine(kMemo, "  NV = V / " + s.Delta() + "S = " + s.ValueWithUnit(P::NV));
    s.CheckMotorMaxRPM();
    int n = 0;
    for (const CMOTORSPC& m : s.motors()) {
        if (m.nPass != 1) {
            continue;
        }
        ++n;
        std::string line = "    (V)" + FormatInteger(n) + " : " + m.asModel;
        if (v.speedLineShowsMaxRpm) {
            line += ", " + FormatNumber(m.dNmax) + "RPM";
        }
        s.AddProcessLine(kMemo, line);
    }
    s.AddProcessLine(kMemo, TotalLine(s, v, n));
    if (n < 1 && v.warnWhenNoMotorFastEnough) {
        const std::string warning = s.Msg(kMsgMotorTooFast, "Motor max RPM is too high!");
        s.AddProcessLine(kMemo, warning);
        s.dialogs().ShowMessage(warning);
    }
}

int ScreeningListing(SizingSession& s) {
    int n = 0;
    for (const CMOTORSPC& m : s.motors()) {
        if (m.nPass == 1) {
            ++n;
            s.AddProcessLine(kMemo,
                             "    " + FormatInteger(n) + " : " + m.asModel + ", m=" + FormatNumber(m.dM));
        } else if (s.properties().cbShowNoMatchM) {
            s.AddProcessLine(kMemo, "    (x) : " + m.asModel + ", m=" + FormatNumber(m.dM));
        }
    }
    return n;
}

void ScreeningSection(SizingSession& s, const MechanismVariant& v) {
    Heading(s, kMemo, 76, v.selectHeadingDefault);
    s.AddProcessLine(kMemo, s.Msg(67, "   第一階段篩選符合"));
    s.AddProcessLine(kMemo, "                      Ttyp > TL");
    s.AddProcessLine(kMemo, s.RangeLine());
    s.FirstCheckMotor(s.Value(P::JL), s.Value(P::TL));
    const int n = ScreeningListing(s);
    if (v.literalScreeningTotal) {
        s.AddProcessLine(v.screeningTotalCode, s.Msg(kMsgRackScreeningTotal, "     共") + FormatInteger(n) +
                                                   s.Msg(kMsgRackScreeningSets, "組"));
    } else {
        s.AddProcessLine(v.screeningTotalCode, TotalLine(s, v, n));
    }
}

void PeakTorqueSection(SizingSession& s, const MechanismVariant& v) {
    const std::string heading = s.Msg(77, "7. 馬達加減速度最大扭矩計算");
    Heading(s, kMemo, 77, "7. 馬達加減速度最大扭矩計算");
    const double JL = s.Value(P::JL);
    const double TL = s.Value(P::TL);
    const double N = s.Value(P::NV);
    const double tA = s.Value(P::tA);
    const double tD = s.Value(P::tD);
    const bool si = s.unitSystem() == UnitSystem::SI;
    const bool mi = s.unitSystem() == UnitSystem::MI;
    for (int i = 0; i < kMotorCount; ++i) {
        CMOTORSPC& m = s.RunMotor(i);
        MotorHeading(s, i, kSeparator, heading);
        if (m.nPass != 1) {
            continue;
        }
        if (si) {
            m.dTA = Finite(Div((m.dJM + JL) * kSpeedFactor * N, tA) + TL);
            m.dTD = Finite(Div((m.dJM + JL) * (-kSpeedFactor) * N, tD) + TL);
        } else if (mi) {
            m.dTA = Finite(Div((m.dJM + JL) * kSpeedFactor * N, tA) * kTorqueFactorMI + TL);
            m.dTD = Finite(Div((m.dJM + JL) * (-kSpeedFactor) * N, tD) * kTorqueFactorMI + TL);
        }
        s.AddMotorLine(i, kDiagnostic,
                       "    " + m.asModel +
                           (mi ? " TA =  0.00325 x ( JM + JL) x N/tA  +  TL = "
                               : " TA =  0.1047 x ( JM + JL) x N/tA  +  TL = ") +
                           FormatNumber(m.dTA) + m.asNowUnit);
        s.AddMotorLine(i, kDiagnostic,
                       "    " + m.asModel +
                           (mi ? " TD = -0.00325 x ( JM + JL) x N/tD  +  TL = "
                               : " TD = -0.1047 x ( JM + JL) x N/tD  +  TL = ") +
                           FormatNumber(m.dTD) + m.asNowUnit);
        if (v.blankLineAfterTD) {
            s.AddMotorLine(i, kDiagnostic, " ");
        }
    }
}

void RmsSection(SizingSession& s, const MechanismVariant& v) {
    const std::string heading = s.Msg(78, "8. 單一行程扭力均方根值");
    Heading(s, kMemo, 78, "8. 單一行程扭力均方根值");
    const double TL = s.Value(P::TL);
    const double TF = s.Value(P::TF);
    const double tA = s.Value(P::tA);
    const double tE = s.Value(P::tE);
    const double tD = s.Value(P::tD);
    const double tP = s.Value(P::tP);
    for (int i = 0; i < kMotorCount; ++i) {
        CMOTORSPC& m = s.RunMotor(i);
        MotorHeading(s, i, v.rmsDetailSeparator, heading);
        if (m.nPass != 1) {
            continue;
        }
        try {
            double sum = std::pow(m.dTA, 2) * tA + std::pow(TL, 2) * tE + std::pow(m.dTD, 2) * tD;
            if (v.rmsFrictionTerm) {
                sum += std::pow(TF, 2) * tA;
            }
            m.dTrms = Sqrt(Div(Finite(sum), tP));
            s.AddMotorLine(
                i, kDiagnostic,
                "    " + m.asModel + std::string(v.rmsFormula) + FormatNumber(m.dTrms) + m.asNowUnit);
        } catch (const CalculationFault&) {
            // Its RMS torque is unknown, so the motor cannot be offered.
            m.nPass = 0;
            s.AddMotorLine(i, v.rmsErrorCode,
                           "    " + m.asModel + " Trms " + s.Msg(70, "Calculation Error!"));
        }
    }
}

void RegenerationSection(SizingSession& s, const MechanismVariant&) {
    const std::string heading = s.Msg(79, "9. 伺服回生能量計算");
    Heading(s, kMemo, 79, "9. 伺服回生能量計算");
    const double TL = s.Value(P::TL);
    const double N = s.Value(P::NV);
    const double tA = s.Value(P::tA);
    const double tE = s.Value(P::tE);
    const double tD = s.Value(P::tD);
    const double tP = s.Value(P::tP);
    const double etaM = s.Value(P::EtaM);
    const bool si = s.unitSystem() == UnitSystem::SI;
    const bool mi = s.unitSystem() == UnitSystem::MI;
    const std::string factorText = mi ? "0.14197" : "0.1047";
    const std::string erText = s.Msg(80, " ER (取EA、ED和EE當中為負的值之合，再取其合絕對值) = ");
    const std::string prText = " Pr = ( " + s.Eta() + "m x ER - EC ) / tP = ";
    for (int i = 0; i < kMotorCount; ++i) {
        CMOTORSPC& m = s.RunMotor(i);
        MotorHeading(s, i, kSeparator, heading);
        if (m.nPass != 1) {
            continue;
        }
        if (si || mi) {
            const double c = mi ? kEnergyFactorMI : 1.0;
            m.dEA = Finite(N * 0.5 * m.dTA * kSpeedFactor * tA);
            m.dED = Finite(N * 0.5 * m.dTD * kSpeedFactor * tD);
            m.dEE = Finite(N * TL * kSpeedFactor * tE);
            if (mi) {
                m.dEA = Finite(m.dEA * c);
                m.dED = Finite(m.dED * c);
                m.dEE = Finite(m.dEE * c);
            }
            const double a = m.dEA < 0 ? m.dEA : 0;
            const double b = m.dED < 0 ? m.dED : 0;
            const double e = m.dEE < 0 ? m.dEE : 0;
            m.dER = Finite(std::fabs(a + b + e));
            m.dPr = Div(etaM * m.dER - m.dEP, tP);
        }
        const std::string head = "    " + m.asModel;
        s.AddMotorLine(i, kDiagnostic,
                       head + " EA = " + factorText + " x N/2 x TA x tA = " + FormatNumber(m.dEA) + " (J)");
        s.AddMotorLine(i, kDiagnostic,
                       head + " ED = " + factorText + " x N/2 x TD x tD = " + FormatNumber(m.dED) + " (J)");
        s.AddMotorLine(i, kDiagnostic,
                       head + " EE = " + factorText + " x N x TL x tE   = " + FormatNumber(m.dEE) + " (J)");
        s.AddMotorLine(i, kDiagnostic, head + erText + FormatNumber(m.dER) + " (J)");
        s.AddMotorLine(i, kDiagnostic, head + prText + FormatNumber(m.dPr) + " (W)");
        s.AddMotorLine(i, kDiagnostic, " ");
    }
}

}  // namespace harvel

// Steps that every mechanism calculation shares: the input check with the
// unit normalisation, the motion times, the maximum speed check and the first
// screening of the motors_.

#include <cmath>
#include <optional>
#include <string>

#include "engine/CheckedMath.h"
#include "engine/EngineConstants.h"
#include "engine/ProcessMessages.h"
#include "engine/SizingSession.h"
#include "model/NumberText.h"

namespace harvel {

namespace {}  // namespace

bool SizingSession::CheckInput() {
    int errors = 0;
    auto checkGrid = [&](TextGrid& grid) {
        for (int r = 1; r < grid.RowCount(); ++r) {
            const int j = grid.ItemAt(r);
            if (j < 0) {
                continue;
            }
            CSIZEITEM& item = items_[static_cast<size_t>(j)];
            const std::string& text = grid.Cell(1, r);
            const std::optional<double> number = ParseInput(text);
            if (number) {
                item.dV = *number;
            }
            // A number outside what the quantity can be (a negative mass, an
            // efficiency above 1) is refused like a text that is no number.
            const std::optional<ValueRange> range = InputRange(j);
            if (number && (!range || range->Contains(*number))) {
                item.iErCode = 1;
            } else {
                item.iErCode = -1;
                ++errors;
                const bool comma = CheckInputText(j, text) == InputProblem::Comma;
                AddProcessLine(
                    kMemo, item.Abbr + "  " + Msg(92, "Input Error!") + " => " + text +
                               (number  ? "  (" + Msg(kMsgAllowed, "allowed:") + " " + RangeText(*range) + ")"
                                : comma ? "  (" +
                                              Msg(kMsgInputComma,
                                                  "use a point as the decimal separator (0.2, not 0,2)") +
                                              ")"
                                        : std::string()));
            }
        }
    };
    checkGrid(sgPar1_);
    checkGrid(sgAll_);
    if (errors > 0) {
        AddProcessLine(kMemo, Msg(92, "Input Error!") + Msg(93, " Please Check again!"));
        inputCheckPassed_ = false;
        return false;
    }
    for (CSIZEITEM& item : items_) {
        item.KeepTyped();
    }
    NormaliseUnits();
    for (CSIZEITEM& item : items_) {
        item.UseBase();
    }
    AddProcessLine(kMemo, Msg(kMsgInputOk, "Input OK!"));
    for (const std::string& warning : RatioWarnings()) {
        AddProcessLine(kMemoAndReport, "  " + warning);
    }
    inputCheckPassed_ = true;
    return true;
}

void SizingSession::NormaliseUnits() {
    // Every entered value, in the input grid or among the other parameters,
    // goes into the calculation in its base unit.
    for (const TextGrid* grid : {&sgPar1_, &sgAll_}) {
        for (int r = 1; r < grid->RowCount(); ++r) {
            const int j = grid->ItemAt(r);
            if (j >= 0) {
                items_[static_cast<size_t>(j)].ToBaseUnit(unitSystem_, grid->Cell(2, r));
            }
        }
    }
}

bool SizingSession::CalcMotionTimes() {
    // The elevator's cycle is one way up and one way down.
    const bool twoWay = mechanism_ == Mechanism::Elevator;
    AddProcessLine(kMemoAndReport, std::string(kSeparator));
    AddProcessLine(kMemoAndReport, Msg(72, "2. 加減速度時間計算"));

    const double tA = Value(P::tA);
    const double tD = Value(P::tD);
    const double tS = Value(P::tS);
    RunValue(P::tR) = kSettlingTime;
    const double tR = Value(P::tR);
    const double tE = Finite(Div(Value(P::S), Value(P::V)) * 60 - (tA + tD) * 0.5);
    RunValue(P::tE) = tE;
    const double tM = Finite(tA + tE + tD + tR);
    RunValue(P::tM) = tM;
    const double tP = Finite(twoWay ? (tM + tS) * 2 : tM + tS);
    RunValue(P::tP) = tP;

    AddProcessLine(kMemoAndReport, "  tR = 3 / KP = " + FormatNumber(tR) + " (s)");
    AddProcessLine(kMemoAndReport, "  tE = S/V - (tA+tD)/2 = " + FormatNumber(tE) + " (s)");
    AddProcessLine(kMemoAndReport, "  tM = tA + tE + tD + tR = " + FormatNumber(tM) + " (s)");
    AddProcessLine(kMemoAndReport,
                   (twoWay ? "  tP = (tM + tS) x 2 = " : "  tP = tM + tS = ") + FormatNumber(tP) + " (s)");
    if (tE < 0) {
        const std::string text = Msg(61, "馬達定轉速時間計算結果:") + items_[P::tE].Name + "(" +
                                 FormatNumber(tE) + " <0  )  " + Msg(62, "請確定輸入值是否合理!");
        AddProcessLine(kMemoAndReport, text);
        dialogs_.ShowMessage(text);
        return false;
    }
    return true;
}

bool SizingSession::CheckMotorMaxRPM() {
    const double nv = Value(P::NV);
    const std::string nvText = FormatNumber(nv);
    const std::string heading = Msg(75, "5. 馬達最高轉速判斷");
    const std::string nvLine = " NV = V / " + Delta() + "S = " + nvText + Unit(P::NV);
    const std::string maxSpeed = Msg(65, "最高轉速");
    const std::string tooFast = Msg(64, "超過最高轉速!");
    for (int i = 0; i < kMotorCount; ++i) {
        CMOTORSPC& m = motors_[static_cast<size_t>(i)];
        m.vsDetail.emplace_back(kSeparator);
        m.vsDetail.push_back(heading);
        m.vsDetail.push_back(nvLine);
        std::string verdict;
        if (m.dNmax >= nv) {
            verdict = "      (V) NV(" + nvText + ") <= " + maxSpeed + "(" + FormatNumber(m.dNmax) + ")";
        } else {
            m.nPass = 0;
            verdict = "      (X) " + tooFast + "=> NV(" + nvText + ") > " + maxSpeed + "(" +
                      FormatNumber(m.dNmax) + ")";
        }
        AddMotorLine(i, kDiagnostic, "   " + m.asModel + (m.nPass == 1 ? " => (V)" : " => (X)"));
        AddMotorLine(i, kDiagnostic, verdict);
    }
    return true;
}

std::string SizingSession::RangeLine() const {
    if (properties_.cbAssignMrange) {
        return "                      m=JL/JM , (" + properties_.edMinM + "~" + properties_.edMaxM + ")";
    }
    return "                      max m > JL/JM  (max m=" + FormatNumber(kDefaultMaxRatio) + ":" +
           Msg(68, "馬達慣量比") + ")";
}

bool SizingSession::FirstCheckMotor(double JL, double TL) {
    // Both bounds are read once. A bound that is not a number leaves the
    // ratio test out for every motor; the torque test still judges them all.
    bool judgeRatio = true;
    double maxM = kDefaultMaxRatio;
    double minM = 0;
    bool succeeded = true;
    if (properties_.cbAssignMrange) {
        const std::optional<double> maxBound = ParseNumber(properties_.edMaxM);
        const std::optional<double> minBound = ParseNumber(properties_.edMinM);
        if (!maxBound || !minBound) {
            const std::string& bad = !maxBound ? properties_.edMaxM : properties_.edMinM;
            dialogs_.ShowMessage(
                FillIn(Msg(kMsgScreeningFailed, "FirstCheckMotor() Failed! at Item=%1 "), {"0"}) + "\n\"" +
                std::string(TrimBlanks(bad)) + "\" " +
                Msg(kMsgRatioBoundNotNumber, "is not a valid number for the inertia ratio range."));
            judgeRatio = false;
            succeeded = false;
        } else {
            maxM = *maxBound;
            minM = *minBound;
        }
    }

    const std::string tlText = FormatNumber(TL);
    const std::string heading = Msg(76, "6. 挑選馬達");
    const std::string passes = Msg(67, "   第一階段篩選符合");
    const std::string rangeLine = RangeLine();
    for (int i = 0; i < kMotorCount; ++i) {
        CMOTORSPC& m = motors_[static_cast<size_t>(i)];
        m.vsDetail.emplace_back(kSeparator);
        m.vsDetail.push_back(heading);
        m.vsDetail.push_back(passes);
        m.vsDetail.emplace_back("                      Ttyp > TL");
        m.vsDetail.push_back(rangeLine);
        try {
            m.dM = Div(JL, m.dJM);
        } catch (const CalculationFault& fault) {
            // A motor that cannot be judged is no candidate, nor is any
            // motor after it.
            dialogs_.ShowMessage(FillIn(Msg(kMsgScreeningFailed, "FirstCheckMotor() Failed! at Item=%1 "),
                                        {FormatInteger(i)}) +
                                 "\n" + FaultText(fault.what()));
            for (int k = i; k < kMotorCount; ++k) {
                motors_[static_cast<size_t>(k)].nPass = 0;
            }
            return false;
        }
        const std::string mText = FormatNumber(m.dM);

        std::string torqueLine;
        if (m.dTtyp > TL) {
            torqueLine = "      (V) Ttyp(" + FormatNumber(m.dTtyp) + ") >  TL(" + tlText + ")";
        } else {
            m.nPass = 0;
            torqueLine = "      (X) Ttyp(" + FormatNumber(m.dTtyp) + ") <= TL(" + tlText + ")";
        }

        std::string ratioLine;
        if (judgeRatio) {
            if (m.dM > maxM) {
                m.nPass = 0;
                ratioLine = "      (X) m=JL/JM=" + mText + " > max m=" + FormatNumber(maxM);
            } else if (!properties_.cbAssignMrange || m.dM >= minM) {
                ratioLine = "      (V) m=JL/JM=" + mText + " <= max m=" + FormatNumber(maxM);
            } else {
                m.nPass = 0;
                ratioLine = "      (X) m=JL/JM=" + mText + " < min m=" + FormatNumber(minM);
            }
        }

        AddMotorLine(i, kDiagnostic,
                     "   " + m.asModel + (m.nPass == 1 ? " => (V) m=" : " => (X) m=") + mText);
        AddMotorLine(i, kDiagnostic, torqueLine);
        if (judgeRatio) {
            AddMotorLine(i, kDiagnostic, ratioLine);
        }
    }
    return succeeded;
}

}  // namespace harvel

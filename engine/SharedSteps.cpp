// Steps that every mechanism calculation shares: the input check with the
// unit normalisation, the motion times, the maximum speed check and the first
// screening of the motors_.

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/CheckedMath.h"
#include "engine/EngineConstants.h"
#include "engine/ProcessMessages.h"
#include "engine/RunContext.h"
#include "engine/SizingSession.h"
#include "model/NumberText.h"
#include "text/LanguageTables.h"

namespace harvel {

namespace {}  // namespace

// Finds where an item is shown by asking the two input grids in turn, so an item with a row in
// both gets its Par1 cell. Row 0 is the heading, which is why only a row above 0 counts as found;
// an item in neither grid gives nullopt.
std::optional<CellRef> SizingSession::InputCellOf(int item) const {
    for (GridId id : {GridId::Par1, GridId::All}) {
        const int row = Grid(id).RowOfItem(item);
        if (row > 0) {
            return CellRef{id, row};
        }
    }
    return std::nullopt;
}

// Reads the cells without changing the session: typed holds each number that could be parsed,
// refused holds the cells that fail the check, and inputs is filled only when nothing was refused.
// CheckInput and SizingInputsNow both build on this, so the two judge the cells by the same rules.
InputReading SizingSession::ReadInputs() const {
    InputReading reading;
    for (GridId id : {GridId::Par1, GridId::All}) {
        const TextGrid& grid = Grid(id);
        for (int r = 1; r < grid.RowCount(); ++r) {
            const int j = grid.ItemAt(r);
            // A negative item marks a row that carries no parameter; without this skip it would
            // become a huge index into typed.
            if (j < 0) {
                continue;
            }
            const std::string& text = grid.Cell(1, r);
            reading.typed[static_cast<size_t>(j)] = ParseInput(text);
            // A number outside what the quantity can be (a negative mass, an
            // efficiency above 1) is refused like a text that is no number.
            const InputProblem problem = CheckInputText(j, text);
            if (problem != InputProblem::None) {
                reading.refused.push_back(RefusedInput{id, r, j, problem, text});
            }
        }
    }
    if (!reading.Refused()) {
        // The conversion works on a copy, so a mere reading leaves the session's items alone. An
        // item without a typed number goes in with the value it already had.
        ParameterItems items = items_;
        for (size_t j = 0; j < items.size(); ++j) {
            if (reading.typed[j]) {
                items[j].dV = *reading.typed[j];
            }
        }
        // The typed numbers must be in dV before the units are normalised, and FillSizingInputs is
        // told to take dV_U, so it has to come after the conversion.
        NormaliseUnits(items);
        reading.inputs.emplace();
        FillSizingInputs(*reading.inputs, items, true);
    }
    return reading;
}

// Takes the readings into the session's items, reports each refused cell and, when there is none,
// switches the items to base units for the run. On a refusal it returns false before the switch,
// so the items still hold values in the units typed.
bool SizingSession::CheckInput() {
    const InputReading reading = ReadInputs();
    // Every usable number is the item's value now, a refused one included;
    // the items of refused cells are marked.
    for (size_t j = 0; j < items_.size(); ++j) {
        // Marks each parsed item as good first; the loop over the refused cells then overwrites
        // the mark with -1. In the other order a number out of range would end up marked as good.
        if (reading.typed[j]) {
            items_[j].dV = *reading.typed[j];
            items_[j].iErCode = 1;
        }
    }
    for (const RefusedInput& refused : reading.refused) {
        CSIZEITEM& item = items_[static_cast<size_t>(refused.item)];
        item.iErCode = -1;
        // The allowed range is added only when the item has one and the number lies outside it; a
        // wrong comma gets a hint of its own, and other problems show just the text entered.
        const std::optional<ValueRange> range = InputRange(refused.item);
        std::string why;
        if (refused.problem == InputProblem::OutOfRange && range) {
            why = "  (" + Msg(kMsgAllowed, "allowed:") + " " + RangeText(*range) + ")";
        } else if (refused.problem == InputProblem::Comma) {
            why = "  (" + Msg(kMsgInputComma, "use a point as the decimal separator (0.2, not 0,2)") + ")";
        }
        AddProcessLine(kMemo, item.Abbr + "  " + Msg(92, "Input Error!") + " => " + refused.text + why);
    }
    if (reading.Refused()) {
        AddProcessLine(kMemo, Msg(92, "Input Error!") + Msg(93, " Please Check again!"));
        inputCheckPassed_ = false;
        return false;
    }
    // The run computes in base units; the values as typed come back when it
    // ends (RefreshGridValues).
    for (size_t j = 0; j < items_.size(); ++j) {
        // ReadInputs has filled reading.inputs, because nothing was refused. RunInputs later reads
        // dV and not dV_U, so every item has to pass through this loop before a calculation step
        // starts.
        items_[j].KeepTyped();
        items_[j].dV_U = reading.inputs->values[j];
        items_[j].UseBase();
    }
    AddProcessLine(kMemo, Msg(kMsgInputOk, "Input OK!"));
    for (const std::string& warning : RatioWarnings()) {
        AddProcessLine(kMemoAndReport, "  " + warning);
    }
    inputCheckPassed_ = true;
    return true;
}

// Converts in place, and only the items that have a row in one of the two grids; the others keep
// the dV_U they came with. Column 2 of the row gives the unit text that goes with the number in
// column 1.
void SizingSession::NormaliseUnits(ParameterItems& items) const {
    // Every entered value, in the input grid or among the other parameters,
    // goes into the calculation in its base unit.
    for (const TextGrid* grid : {&sgPar1_, &sgAll_}) {
        for (int r = 1; r < grid->RowCount(); ++r) {
            const int j = grid->ItemAt(r);
            if (j >= 0) {
                items[static_cast<size_t>(j)].ToBaseUnit(unitSystem_, grid->Cell(2, r));
            }
        }
    }
}

// Works out the times of one move and its cycle, and stores tR, tE, tM, tP and the shape of the
// move in the run. False means the move was refused: tE then holds the negative time that caused
// it, and tM and tP are not written.
bool MotionTimes(RunContext& s) {
    // The elevator's cycle is one way up and one way down.
    const bool twoWay = s.mechanism() == Mechanism::Elevator;
    s.Line(kMemoAndReport, [] { return std::string(kSeparator); });
    s.Line(kMemoAndReport, [&] { return s.Msg(72, "2. 加減速度時間計算"); });

    const double tA = s.Value(P::tA);
    const double tD = s.Value(P::tD);
    const double S = s.Value(P::S);
    const double V = s.Value(P::V);
    // tR is a fixed time and not an input, so it is written to the run first and then read back
    // like the other values.
    s.RunValue(P::tR) = kSettlingTime;
    const double tR = s.Value(P::tR);
    // V is per minute and the times are in seconds, hence the 60. With S = 1, V = 60 and tA = tD =
    // 0.2 the move takes 1 s at full speed, less half of 0.4 s, so tE = 0.8 s.
    const double tEntered = Finite(Div(S, V) * 60 - (tA + tD) * 0.5);
    // JK is entered in percent and kept as a fraction: 50 becomes 0.5.
    MoveShape move{.tA = tA, .tE = tEntered, .tD = tD, .jerk = s.Value(P::JK) / 100};
    if (tEntered < 0) {
        // Too short to reach V with the times entered. At the acceleration
        // and deceleration rates a = V/tA and d = V/tD the move peaks at
        // v_p = sqrt(2 S a d / (a + d)) = sqrt(2 S V / (tA + tD)) (V per
        // second), reached after tA' = v_p / a = tA x v_p / V.
        const double share = Sqrt(Div(2 * S * 60, V * (tA + tD)));
        // A short move is refused when the properties ask for it, and a stroke of 0 is refused in
        // either case, since its share is 0. Written as !(share > 0), the test also catches a
        // share that is not a number.
        if (s.properties().cbStopShortMove || !(share > 0)) {
            s.RunValue(P::tE) = tEntered;
            // The texts are composed only for a run that writes them; tE and the return value are
            // the same with or without them.
            if (s.Texts()) {
                // What the stop always said, then the cells and the speed
                // the move can reach.
                const std::string reachable = s.InputValueWithUnit(P::V, V * share);
                const std::string why =
                    !(share > 0)
                        ? s.Msg(kMsgZeroStroke, "S = 0: there is no move to size; enter the stroke S.")
                        : FillIn(s.Msg(kMsgShortMoveRefused,
                                       "The move is too short to reach V = %1 with tA = %2 and tD = %3 "
                                       "over S = %4: it reaches %5 at most. Enter a longer S, shorter tA "
                                       "and tD, or a lower V (at most %5)."),
                                 {s.InputValueWithUnit(P::V), s.InputValueWithUnit(P::tA),
                                  s.InputValueWithUnit(P::tD), s.InputValueWithUnit(P::S), reachable});
                const std::string text = s.Msg(61, "馬達定轉速時間計算結果:") + s.ItemName(P::tE) + "(" +
                                         FormatNumber(tEntered) + " <0  )  " +
                                         s.Msg(62, "請確定輸入值是否合理!") + " " + why;
                s.Line(kMemoAndReport,
                       [&] { return "  tE = S/V - (tA+tD)/2 = " + FormatNumber(tEntered) + " (s)"; });
                s.Line(kMemoAndReport, [&] { return text; });
                s.ShowMessage([&] { return text; });
            }
            return false;
        }
        // Both times shrink by the same share as the speed, so the rates V/tA and V/tD stay as
        // entered. The jerk share is carried over, because the new shape replaces the old one
        // whole.
        move = MoveShape{.tA = Finite(tA * share),
                         .tE = 0,
                         .tD = Finite(tD * share),
                         .speedShare = share,
                         .jerk = move.jerk,
                         .triangle = true};
    }
    // The shape and tE belong together: WithRunContext takes a computed tE as the sign that the
    // move is to be kept for later steps, and the final checks build their cycle from it.
    s.run().move = move;
    s.RunValue(P::tE) = move.tE;
    const double tM = Finite(move.tA + move.tE + move.tD + tR);
    s.RunValue(P::tM) = tM;
    // With tM = 1.5 s and tS = 0.5 s the cycle lasts 2 s, and 4 s for the elevator, which dwells
    // after each way.
    const double tP = Finite(twoWay ? (tM + s.Value(P::tS)) * 2 : tM + s.Value(P::tS));
    s.RunValue(P::tP) = tP;

    s.Line(kMemoAndReport, [&] { return "  tR = 3 / KP = " + FormatNumber(tR) + " (s)"; });
    // The value as entered is printed here even when it is negative; the lines of the triangle
    // that follow explain why the move itself uses tE = 0.
    s.Line(kMemoAndReport, [&] { return "  tE = S/V - (tA+tD)/2 = " + FormatNumber(tEntered) + " (s)"; });
    if (move.triangle) {
        s.Line(kMemoAndReport, [&] {
            return "  2.1 " + s.Msg(kMsgShortMove,
                                    "The move is too short to reach V: it is made as a triangle at the same "
                                    "acceleration and deceleration rates (tE = 0).");
        });
        s.Line(kMemoAndReport, [&] {
            return "      Vp = √( 2 x S x V / (tA + tD) ) = " + FormatNumber(V * move.speedShare) +
                   s.Unit(P::V);
        });
        s.Line(kMemoAndReport, [&] {
            return "      tA' = tA x Vp/V = " + FormatNumber(move.tA) +
                   " (s), tD' = tD x Vp/V = " + FormatNumber(move.tD) + " (s), tE = 0 (s)";
        });
    }
    if (move.jerk > 0) {
        s.Line(kMemoAndReport, [&] {
            return "  2.2 " + FillIn(s.Msg(kMsgJerk,
                                           "Jerk limitation JK = %1 %: that share of tA and tD changes the "
                                           "acceleration, whose peak is the mean one times kJ."),
                                     {FormatNumber(move.jerk * 100)});
        });
        // For JK = 50 the printed formula gives 1 / (1 - 0.25) = 1.33, so the peak acceleration is
        // a third above the mean one.
        s.Line(kMemoAndReport, [&] {
            return "      kJ = 1 / (1 - JK/200) = " + FormatNumber(move.PeakAccelerationFactor());
        });
    }
    s.Line(kMemoAndReport, [&] {
        return (move.triangle ? "  tM = tA' + tE + tD' + tR = " : "  tM = tA + tE + tD + tR = ") +
               FormatNumber(tM) + " (s)";
    });
    s.Line(kMemoAndReport, [&] {
        return (twoWay ? "  tP = (tM + tS) x 2 = " : "  tP = tM + tS = ") + FormatNumber(tP) + " (s)";
    });
    return true;
}

// Strikes out each motor whose maximum speed is below NV; a motor that just reaches NV passes. The
// check can clear nPass but never sets it, so a motor rejected earlier stays rejected.
void MaxSpeedCheck(RunContext& s) {
    const double nv = s.Value(P::NV);
    // What is the same for every motor is formatted once, ahead of the loop, and left empty when
    // the run writes no texts.
    const bool texts = s.Texts();
    const std::string nvText = texts ? FormatNumber(nv) : std::string();
    const std::string heading = texts ? s.Msg(75, "5. 馬達最高轉速判斷") : std::string();
    const std::string nvLine =
        texts ? " NV = V / " + s.Delta() + "S = " + nvText + s.Unit(P::NV) : std::string();
    const std::string maxSpeed = texts ? s.Msg(65, "最高轉速") : std::string();
    const std::string tooFast = texts ? s.Msg(64, "超過最高轉速!") : std::string();
    for (int i = 0; i < s.MotorCount(); ++i) {
        const CMOTORSPC& c = s.Motor(i);
        MotorFigures& m = s.RunMotor(i);
        const bool fastEnough = c.dNmax >= nv;
        if (!fastEnough) {
            m.nPass = 0;
        }
        // The verdict is stored before this skip, so leaving out a motor's lines cannot change its
        // figures. The same order is kept in FirstScreening.
        if (!s.MotorTexts(i)) {
            continue;
        }
        s.MotorLine(i, kDetailOnly, [] { return std::string(kSeparator); });
        s.MotorLine(i, kDetailOnly, [&] { return heading; });
        s.MotorLine(i, kDetailOnly, [&] { return nvLine; });
        // This mark shows nPass, which also carries earlier rejections, so it can read (X) above a
        // speed line that reads (V).
        s.MotorLine(i, kDiagnostic,
                    [&] { return "   " + c.asModel + (m.nPass == 1 ? " => (V)" : " => (X)"); });
        s.MotorLine(i, kDiagnostic, [&] {
            if (fastEnough) {
                return "      (V) NV(" + nvText + ") <= " + maxSpeed + "(" + FormatNumber(c.dNmax) + ")";
            }
            return "      (X) " + tooFast + "=> NV(" + nvText + ") > " + maxSpeed + "(" +
                   FormatNumber(c.dNmax) + ")";
        });
    }
}

// Shows the assigned bounds as the user typed them and not as parsed numbers, so the line can be
// written even when a bound is unreadable.
std::string SizingSession::RangeLine(const Properties& properties) const {
    if (properties.cbAssignMrange) {
        return "                      m=JL/JM , (" + properties.edMinM + "~" + properties.edMaxM + ")";
    }
    return "                      max m > JL/JM  (max m=" + FormatNumber(kDefaultMaxRatio) + ":" +
           Msg(68, "馬達慣量比") + ")";
}

// Takes the verdict codes of FirstScreening: 1 above the range, 0 inside, and anything else is
// worded as below it. The ratio comes as ready text, so that this line and the motor's heading
// line show the same figure.
std::string RatioVerdictLine(int verdict, const std::string& ratioText, double maxM, double minM) {
    switch (verdict) {
        case 1:
            return "      (X) m=JL/JM=" + ratioText + " > max m=" + FormatNumber(maxM);
        case 0:
            return "      (V) m=JL/JM=" + ratioText + " <= max m=" + FormatNumber(maxM);
        default:
            return "      (X) m=JL/JM=" + ratioText + " < min m=" + FormatNumber(minM);
    }
}

// Sets each motor's inertia ratio dM = JL / JM and clears nPass where the torque or the ratio does
// not fit. With JL = 0.01 and JM = 0.002 the ratio is 5, inside a range of 1 to 10. False reports
// an unreadable bound or a motor without a usable ratio; the remaining motors have been judged
// even so.
bool FirstScreening(RunContext& s, double JL, double TL) {
    // Both bounds are read once. A bound that is not a number leaves the
    // ratio test out for every motor; the torque test still judges them all.
    const Properties& properties = s.properties();
    bool judgeRatio = true;
    double maxM = kDefaultMaxRatio;
    double minM = 0;
    bool succeeded = true;
    const RatioRange& range = s.ratioRange();
    if (range.assigned) {
        if (!range.Readable()) {
            s.ShowMessage([&] {
                // When neither bound can be read, the message names the upper one.
                const std::string& bad = !range.max ? properties.edMaxM : properties.edMinM;
                return FillIn(s.Msg(kMsgScreeningFailed, "FirstCheckMotor() Failed! at Item=%1 "), {"0"}) +
                       "\n\"" + std::string(TrimBlanks(bad)) + "\" " +
                       s.Msg(kMsgRatioBoundNotNumber, "is not a valid number for the inertia ratio range.");
            });
            judgeRatio = false;
            succeeded = false;
        } else {
            maxM = *range.max;
            minM = *range.min;
        }
    }

    // Kept apart from succeeded, which an unreadable bound may already have made false; the first
    // motor that faults must still be reported.
    bool faulted = false;
    const bool texts = s.Texts();
    const std::string tlText = texts ? FormatNumber(TL) : std::string();
    const std::string heading = texts ? s.Msg(76, "6. 挑選馬達") : std::string();
    const std::string passes = texts ? s.Msg(67, "   第一階段篩選符合") : std::string();
    const std::string rangeLine = texts ? s.RangeLine() : std::string();
    for (int i = 0; i < s.MotorCount(); ++i) {
        const CMOTORSPC& c = s.Motor(i);
        MotorFigures& m = s.RunMotor(i);
        s.MotorLine(i, kDetailOnly, [] { return std::string(kSeparator); });
        s.MotorLine(i, kDetailOnly, [&] { return heading; });
        s.MotorLine(i, kDetailOnly, [&] { return passes; });
        s.MotorLine(i, kDetailOnly, [] { return std::string("                      Ttyp > TL"); });
        s.MotorLine(i, kDetailOnly, [&] { return rangeLine; });
        // The fault is caught for each motor inside the loop; caught outside, one bad inertia
        // would leave all the motors after it unjudged.
        try {
            m.dM = Div(JL, c.dJM);
        } catch (const CalculationFault& fault) {
            // A motor that cannot be judged is no candidate; the others are
            // judged all the same. The first such motor is named.
            m.nPass = 0;
            // A ratio beyond the range of numbers is beyond every limit too;
            // otherwise (JM of 0) no ratio could be formed.
            m.dM = std::string_view(fault.what()) == kFaultOverflow
                       ? std::numeric_limits<double>::infinity()
                       : std::numeric_limits<double>::quiet_NaN();
            if (!faulted) {
                s.ShowMessage([&] {
                    return FillIn(s.Msg(kMsgScreeningFailed, "FirstCheckMotor() Failed! at Item=%1 "),
                                  {FormatInteger(i)}) +
                           "\n" + s.FaultText(fault.what());
                });
            }
            faulted = true;
            succeeded = false;
            s.MotorLine(i, kDiagnostic,
                        [&] { return "   " + c.asModel + " => (X) " + s.FaultText(fault.what()); });
            // The torque is not judged for this motor, as its nPass is already 0.
            continue;
        }

        // The torque must be strictly greater than TL, whereas a ratio equal to either bound is
        // accepted.
        const bool torqueOk = c.dTtyp > TL;
        if (!torqueOk) {
            m.nPass = 0;
        }
        // -1 below the range, 0 inside, 1 above; judged only with both bounds.
        int ratioVerdict = 0;
        if (judgeRatio) {
            // The lower bound counts only when the user assigned a range; with the default limit a
            // ratio is tested against the maximum alone.
            if (m.dM > maxM) {
                m.nPass = 0;
                ratioVerdict = 1;
            } else if (!properties.cbAssignMrange || m.dM >= minM) {
                ratioVerdict = 0;
            } else {
                m.nPass = 0;
                ratioVerdict = -1;
            }
        }
        if (!s.MotorTexts(i)) {
            continue;
        }
        const std::string mText = FormatNumber(m.dM);
        s.MotorLine(i, kDiagnostic,
                    [&] { return "   " + c.asModel + (m.nPass == 1 ? " => (V) m=" : " => (X) m=") + mText; });
        s.MotorLine(i, kDiagnostic, [&] {
            return torqueOk ? "      (V) Ttyp(" + FormatNumber(c.dTtyp) + ") >  TL(" + tlText + ")"
                            : "      (X) Ttyp(" + FormatNumber(c.dTtyp) + ") <= TL(" + tlText + ")";
        });
        // Without usable bounds the verdict is still its initial 0, which would read as a pass, so
        // no ratio line is written.
        if (judgeRatio) {
            s.MotorLine(i, kDiagnostic, [&] { return RatioVerdictLine(ratioVerdict, mText, maxM, minM); });
        }
    }
    return succeeded;
}

namespace {

// The final checks of the limits of a candidate's cycle: its envelope where
// the catalogue gives one, its drive's peak time and its heating where
// rated, each passed within its limit (a fraction of 1 or less).
void CycleLimitChecks(RunContext& s, int i, MotorFigures& m, const std::array<LimitUse, kLimitCount>& uses) {
    // Ties a limit to the two lines that can be written for it, so one loop serves all the limits.
    struct Check {
        Limit limit;
        const char* within;  // the line of a check passed
        const char* beyond;  // of a check failed
    };
    // The order of the rows is the order of the lines in the detail. The uses are looked up by
    // limit and not by position, so a row can be moved without mixing up the figures.
    static constexpr Check kChecks[] = {
        {Limit::Envelope, " (V) Tenv(n) >= |T|", " (X) Tenv(n) <  |T|"},
        {Limit::PeakTime, " (V) tallow >= tpk", " (X) tallow <  tpk"},
        {Limit::Heating, " (V) 1 >= xmax", " (X) 1 <  xmax"},
    };
    for (const Check& check : kChecks) {
        const LimitUse& use = uses[static_cast<std::size_t>(check.limit)];
        // The envelope counts as given when it is not estimated, the other limits when the motor
        // is rated for them; a limit not given neither rejects the motor nor writes a line.
        const bool given = check.limit == Limit::Envelope ? !use.estimated : use.rated;
        if (!given) {
            continue;
        }
        // A figure that is no number cannot show the motor within its limit.
        if (CycleLimitRejects(check.limit, use) || !use.judged) {
            m.nPass = 0;
            s.MotorLine(i, kDiagnostic, [&] { return std::string(check.beyond); });
        } else {
            s.MotorLine(i, kDiagnostic, [&] { return std::string(check.within); });
        }
    }
}

}  // namespace

// Judges the motors that are still candidates on rated torque, peak torques and cycle limits. A
// failed check clears nPass but does not end the motor's checks, so the detail shows every reason.
// The caller may hand in limit uses already worked out; they are used only if there is one entry
// for each motor.
void FinalMotorChecks(RunContext& s, bool fourPeakTorques,
                      const std::vector<std::array<LimitUse, kLimitCount>>* limits) {
    const bool limitsGiven = limits != nullptr && limits->size() == static_cast<std::size_t>(s.MotorCount());
    std::optional<CycleLoads> loads;
    std::array<LimitUse, kLimitCount> uses{};
    for (int i = 0; i < s.MotorCount(); ++i) {
        const CMOTORSPC& c = s.Motor(i);
        MotorFigures& m = s.RunMotor(i);
        if (m.nPass != 1) {
            continue;
        }
        s.MotorLine(i, kDiagnostic, [] { return std::string("---------------------"); });
        s.MotorLine(i, kDiagnostic, [&] { return c.asModel; });
        // A Trms equal to the rated torque fails, and so does one that is not a number, because
        // the comparison is then false.
        if (c.dTtyp > m.dTrms) {
            s.MotorLine(i, kDiagnostic, [] { return std::string(" (V) Ttyp > Trms"); });
        } else {
            m.nPass = 0;
            s.MotorLine(i, kDiagnostic, [] { return std::string(" (X) Ttyp <= Trms"); });
        }
        // Compares the size of the torque, as a braking torque can be negative: -9.6 fails against
        // a Tmax of 9.5. Equality fails as well.
        auto peak = [&](double torque, const char* name) {
            if (std::fabs(torque) < c.dTmax) {
                s.MotorLine(i, kDiagnostic, [&] { return std::string(" (V)Tmax  >   |") + name + "|"; });
            } else {
                m.nPass = 0;
                s.MotorLine(i, kDiagnostic, [&] { return std::string(" (X)Tmax  <=  |") + name + "|"; });
            }
        };
        if (fourPeakTorques) {
            peak(m.dTMAU, "TMAU");
            peak(m.dTMAD, "TMAD");
            peak(m.dTMDU, "TMDU");
            peak(m.dTMDD, "TMDD");
        } else {
            peak(m.dTA, "TA");
            peak(m.dTD, "TD");
        }
        if (HasRejectingCycleLimits(c)) {
            if (limitsGiven) {
                CycleLimitChecks(s, i, m, (*limits)[static_cast<std::size_t>(i)]);
            } else {
                // The loads come from the run's move and values and not from the motor, so they
                // are worked out once, when the first motor needs them, and reused for the rest.
                if (!loads) {
                    loads = CycleLoadsOf(s.mechanism(), s.run().move, s.run().values);
                }
                // The array is shared by all motors of the loop and is cleared so that no figure
                // of the previous one can remain.
                uses.fill({});
                WriteCycleLimitUses(uses, c, MotorCycle(*loads, m));
                CycleLimitChecks(s, i, m, uses);
            }
        }
        // Set for each motor that entered these checks, including one that has just failed;
        // needing the resistor does not reject a motor.
        m.bNeedRes = m.dPr > c.dPbr;
    }
}

// ---------------------------------------------------------------- the session's run state

SizingInputs SizingSession::RunInputs() const {
    SizingInputs inputs;
    FillSizingInputs(inputs, items_, false);
    return inputs;
}

void SizingSession::FillSizingInputs(SizingInputs& inputs, const ParameterItems& items,
                                     bool normalised) const {
    inputs.mechanism = mechanism_;
    inputs.unitSystem = unitSystem_;
    for (int j = 0; j < kParameterCount; ++j) {
        const CSIZEITEM& item = items[static_cast<size_t>(j)];
        // Items just converted by NormaliseUnits have their base value in dV_U; during a run dV
        // itself is the value to take.
        inputs.values[static_cast<size_t>(j)] = normalised ? item.dV_U : item.dV;
    }
    inputs.properties = properties_;
    inputs.ratioRange = RatioRangeOf(properties_);
    // Only a pointer to the session's motors is stored, so the inputs must not outlive the
    // session.
    inputs.motors = &motors_;
}

// Runs one step on a copy of the values and motor figures, then writes the results back to the
// session. The write-back sits in a destructor, so it also happens when the step throws; the
// exception then goes on to the caller. A details list that is too short is lengthened to one
// entry per motor, and null is accepted.
void SizingSession::WithRunContext(const std::function<void(RunContext&)>& step, MotorDetails* details) {
    const SizingInputs inputs = RunInputs();
    if (details != nullptr && details->size() < motors_.size()) {
        details->resize(motors_.size());
    }
    // The figures start as the motors hold them, so that a motor the run
    // does not reach keeps what it showed.
    auto run = std::make_unique<NumericRun>();
    run->values = inputs.values;
    // The move as the motion times made it, which the final checks' cycles
    // read (a step in a context of its own after the motion times).
    run->move = runMove_;
    run->motors.assign(motors_.begin(), motors_.end());
    {
        RunContext context(inputs, *run, *this, *this, details);
        // The values and figures worked out so far are kept even when the
        // step ends with a fault; the result knows which they are.
        struct StoreBack {
            SizingSession& session;
            const NumericRun& run;
            ~StoreBack() {
                for (size_t j = 0; j < session.items_.size(); ++j) {
                    // Values the step did not compute are left alone, so the inputs in the items
                    // are not written again.
                    if (run.computed[j]) {
                        session.items_[j].dV = run.values[j];
                    }
                }
                // Added to the earlier marks and not assigned, because a run passes through
                // several contexts and the result needs the figures of all of them.
                session.runComputed_ |= run.computed;
                if (run.computed[P::tE]) {
                    session.runMove_ = run.move;
                }
                for (size_t i = 0; i < session.motors_.size(); ++i) {
                    // The cast limits the assignment to the figures of the motor; its catalogue
                    // data stays untouched.
                    static_cast<MotorFigures&>(session.motors_[i]) = run.motors[i];
                }
            }
        } storeBack{*this, *run};
        step(context);
    }
}

// Runs the screening in a context of its own; the ratios and pass marks are in motors_ by the time
// it returns. JL and TL must be in the units of the motors' dJM and dTtyp.
bool SizingSession::FirstCheckMotor(double JL, double TL, MotorDetails* details) {
    bool succeeded = false;
    WithRunContext([&](RunContext& s) { succeeded = FirstScreening(s, JL, TL); }, details);
    return succeeded;
}

void SizingSession::FinalChecks(bool fourPeakTorques, MotorDetails* details) {
    WithRunContext([&](RunContext& s) { FinalMotorChecks(s, fourPeakTorques); }, details);
    // Noted only after the checks have ended without a fault. ComposeDetailLines relies on this:
    // with the note it may run a few motors by themselves, without it the whole run is repeated up
    // to the point where it stopped.
    NoteFinalChecks(fourPeakTorques);
}

// Gives the inputs as the cells read now, in base units. When a cell is refused it returns false
// and leaves the caller's inputs as they were.
bool SizingSession::SizingInputsNow(SizingInputs& inputs) const {
    InputReading reading = ReadInputs();
    if (!reading.inputs) {
        return false;
    }
    inputs = *reading.inputs;
    return true;
}

}  // namespace harvel

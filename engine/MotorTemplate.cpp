/*
 * Runs a mechanism's sizing calculation from the input check to the regeneration figures, and
 * turns a fault into a message that names the input behind it. RunMechanism is the outer frame: it
 * writes the title, has the sections run and translates how they ended into a RunEnd. RunSections
 * sets the order of the sections, which pass results on through the RunContext: the mechanism's
 * values, the move as made, and a MotorFigures record for each motor. The motor sections work down
 * the same motor list and skip a motor whose nPass is not 1. Text is handed over as lambdas, so a
 * numeric run gets the same figures without building any line.
 */
#include "engine/MotorTemplate.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/CheckedMath.h"
#include "engine/DutyCycle.h"
#include "engine/EngineConstants.h"
#include "engine/Evaluation.h"
#include "engine/ProcessMessages.h"
#include "engine/RunContext.h"
#include "engine/SizingSession.h"
#include "model/NumberText.h"
#include "text/LanguageTables.h"

namespace harvel {

namespace {

std::string Sep() {
    return std::string(kSeparator);
}

// Both lines go to the same outputs, chosen by `code`. The default text is passed along with the
// message number for the lookup in Msg.
void Heading(RunContext& s, int code, int message, std::string_view defaultText) {
    s.Line(code, [] { return Sep(); });
    s.Line(code, [&] { return s.Msg(message, defaultText); });
}

// Every motor gets the separator and the heading in its detail (a numeric
// run, which writes no line, only asks whether it writes lines).
void WriteMotorHeading(RunContext& s, int motor, std::string_view separator, const std::string& heading);
// The test on Texts() stays inline and the writing sits in a separate function, so a numeric run
// pays for one test per motor here and builds no strings.
inline void MotorHeading(RunContext& s, int motor, std::string_view separator, const std::string& heading) {
    if (s.Texts()) {
        WriteMotorHeading(s, motor, separator, heading);
    }
}
void WriteMotorHeading(RunContext& s, int motor, std::string_view separator, const std::string& heading) {
    s.MotorLine(motor, kDetailOnly, [&] { return std::string(separator); });
    s.MotorLine(motor, kDetailOnly, [&] { return heading; });
}

// The count stands between two looked-up texts, messages 69 and 59, each with the variant's own
// default wording.
std::string TotalLine(const RunContext& s, const MechanismVariant& v, int n) {
    return s.Msg(69, v.totalDefault) + FormatInteger(n) + s.Msg(59, v.setsDefault);
}

// A text the per-motor lines repeat, looked up once; empty when no text is
// written.
std::string Once(const RunContext& s, int message, std::string_view defaultText) {
    return s.Texts() ? s.Msg(message, defaultText) : std::string();
}

// Shared by the six divisor entries in FaultCause that make the travel per turn 0; %1 is filled
// with the symbol of the input concerned.
constexpr std::string_view kZeroTravel =
    "%1 = 0 makes the travel per motor turn ΔS 0, and the motor speed NV = V / ΔS divides by it. Enter a "
    "value above 0.";

// Why the calculation faulted, in words: the input found to cause it, or
// empty where no single input does. A 0 that a step divides by is named
// with the step, the first in the order the calculation reaches them;
// otherwise the input whose change to 1 lets the calculation end, the most
// extreme value tried first (a value so large or small that a figure leaves
// the range of numbers).
std::string FaultCause(const SizingSession& s, std::string_view fault) {
    // The inputs are read afresh here, after the run has ended with a fault. If they cannot be
    // read as a whole there is nothing to test, and the caller gets an empty cause.
    const InputReading reading = s.ReadInputs();
    if (!reading.inputs) {
        return {};
    }
    const SizingInputs& inputs = *reading.inputs;
    auto value = [&](int item) { return inputs.values[static_cast<std::size_t>(item)]; };
    // An item without an input cell cannot be named to the user. `say` dereferences the cell
    // without a test, so every call to it has to come after `shown` has returned true for that
    // item.
    auto shown = [&](int item) { return s.InputCellOf(item).has_value(); };
    auto say = [&](int item, int message, std::string_view defaultText) {
        const CellRef cell = *s.InputCellOf(item);
        // The message quotes the cell's own text rather than the parsed number, so the user finds
        // the value as it stands in the grid. FillIn receives the symbol, this text and the
        // fault's words, the %1, %2 and %3 of the messages.
        const std::string text(TrimBlanks(s.Grid(cell.grid).Cell(1, cell.row)));
        return FillIn(s.Msg(message, defaultText),
                      {s.items()[static_cast<std::size_t>(item)].Abbr, text, s.FaultText(fault)});
    };

    // The divisors among the inputs: the speed (tE = S / V), the roller's
    // diameter (8 JRO / DR^2), the efficiency (the load torque), what makes
    // ΔS (NV = V / ΔS), the acceleration and deceleration times (TA, TD).
    const bool rollFeed = s.mechanism() == Mechanism::RollFeed;
    struct Divisor {
        int item;
        int message;
        std::string_view text;
    };
    // The order decides which zero is named when several inputs are 0. DR stands here twice: for a
    // roll feed the roller entry comes first and wins, while for any other mechanism that entry
    // has item -1 and is skipped, so a DR of 0 is reported through the travel per turn.
    const Divisor divisors[] = {
        {P::V, kMsgCauseZeroSpeed,
         "%1 = 0: the constant-speed time divides the stroke by the speed (S / V). Enter a speed above 0."},
        {rollFeed ? P::DR : -1, kMsgCauseZeroRoller,
         "%1 = 0: the roller's mass 8 x JRO / DR^2 divides by its diameter. Enter a diameter above 0."},
        {P::Eta, kMsgCauseZeroEfficiency,
         "%1 = 0: the load torque is divided by the efficiency. Enter an efficiency above 0 (at most 1)."},
        {P::PB, kMsgCauseZeroTravel, kZeroTravel},
        {P::DG, kMsgCauseZeroTravel, kZeroTravel},
        {P::DR, kMsgCauseZeroTravel, kZeroTravel},
        {P::DO, kMsgCauseZeroTravel, kZeroTravel},
        {P::RN, kMsgCauseZeroTravel, kZeroTravel},
        {P::RM, kMsgCauseZeroTravel, kZeroTravel},
        {P::tA, kMsgCauseZeroAcceleration,
         "%1 = 0: the acceleration torque divides by it ((JM + JL) x N / tA). Enter a time above 0."},
        {P::tD, kMsgCauseZeroDeceleration,
         "%1 = 0: the deceleration torque divides by it ((JM + JL) x N / tD). Enter a time above 0."},
    };
    for (const Divisor& d : divisors) {
        // The value is compared with exactly 0. A tiny divisor such as 1E-300 passes this loop and
        // is left to the trial of candidates below.
        if (d.item >= 0 && shown(d.item) && value(d.item) == 0) {
            return say(d.item, d.message, d.text);
        }
    }

    std::vector<int> candidates;
    // Row 0 is left out and a negative item marks a row without an input. Zeros must stay out
    // because the ranking below takes a logarithm, and values that are not finite could not be
    // ranked either.
    for (GridId id : {GridId::Par1, GridId::All}) {
        const TextGrid& grid = s.Grid(id);
        for (int r = 1; r < grid.RowCount(); ++r) {
            const int item = grid.ItemAt(r);
            if (item >= 0 && value(item) != 0 && std::isfinite(value(item))) {
                candidates.push_back(item);
            }
        }
    }
    // The distance from 1 in powers of ten, in either direction: 1E-300 gives 300, 1E5 gives 5 and
    // 1 gives 0, so 1E-300 is tried before 1E5.
    auto extremeness = [&](int item) { return std::fabs(std::log10(std::fabs(value(item)))); };
    // A stable sort keeps inputs of equal rank in grid order, Par1 before All, so the same inputs
    // lead to the same order of trial.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](int a, int b) { return extremeness(a) > extremeness(b); });
    const std::optional<int> item = FaultingInput(inputs, candidates);
    if (!item || !shown(*item)) {
        return {};
    }
    if (fault == kFaultOverflow) {
        // The size of the value tells the two directions of an overflow apart: 1E300 is reported
        // as too large, 1E-300 as too small because something is divided by it.
        if (std::fabs(value(*item)) >= 1) {
            return say(*item, kMsgCauseTooLarge,
                       "%1 = %2 is too large: a figure worked out from it goes beyond the largest number a "
                       "calculation can hold (about 1.8E308). Enter a smaller value.");
        }
        return say(
            *item, kMsgCauseTooSmall,
            "%1 = %2 is too small: a figure divided by it goes beyond the largest number a calculation "
            "can hold (about 1.8E308). Enter a larger value.");
    }
    return say(*item, kMsgCauseOther, "%1 = %2: the calculation cannot be carried out with this value (%3).");
}

}  // namespace

// The order is part of the calculation: the speed section divides by the travel per turn and uses
// the move as made, and the motor sections then read JL, TL and the speed from the shared values.
// False means that MotionTimes ended the run early; a fault leaves as an exception instead.
bool RunSections(RunContext& s, const MechanismCalculation& mechanism) {
    const MechanismVariant& v = mechanism.variant;
    Heading(s, kMemoAndReport, 71, "1. 馬達選轉一圈導螺桿前進距離");
    mechanism.travel(s);
    if (!MotionTimes(s)) {
        return false;
    }
    Heading(s, kMemoAndReport, 73, "3. 負載端相對於馬達端之轉動慣量計算");
    mechanism.inertia(s);
    Heading(s, kMemoAndReport, 74, "4. 外力與摩擦力換算成馬達端等效力矩");
    mechanism.loadTorque(s);
    MotorSpeedSection(s, v);
    // A mechanism with its own motor sections replaces all four standard ones, screening included,
    // so it has to do its own selection of motors. The speed section above runs in both cases.
    if (mechanism.motorSections != nullptr) {
        mechanism.motorSections(s, v);
    } else {
        ScreeningSection(s, v);
        PeakTorqueSection(s, v);
        RmsSection(s, v);
        RegenerationSection(s, v);
    }
    return true;
}

// An incomplete mechanism is turned away before the memo is cleared, so the earlier text stays.
// The title is written before the input check, so a refused run still shows which mechanism it was
// for. Only a CalculationFault is caught here; any other exception passes on to the caller.
RunEnd RunMechanism(SizingSession& s, const MechanismCalculation& mechanism) {
    const MechanismVariant& v = mechanism.variant;
    // `cause`: the words that name the input behind the fault, if found.
    auto showError = [&](const std::string& faultText, const std::string& cause) {
        std::string text = s.Msg(v.number, v.errorDefault);
        // The two tails differ when no cause is found: CalculationError stops at its general
        // words, while FaultText falls back on the text of the fault itself.
        switch (v.errorTail) {
            case ErrorTail::CalculationError:
                text += s.Msg(70, "Calculation Error!");
                if (!cause.empty()) {
                    text += "\n\n" + cause;
                }
                break;
            case ErrorTail::FaultText:
                // Without a table message 70 adds nothing, as the built-in
                // error text says already that the calculation failed; a
                // table's mechanism name needs it.
                text += s.Msg(70, "") + " \n\n" + (cause.empty() ? s.FaultText(faultText) : cause);
                break;
        }
        s.ShowRunMessage(text);
    };
    if (!mechanism.Complete()) {
        showError("This mechanism has no calculation.", {});
        return RunEnd::Failed;
    }

    s.ClearProcessMemo();
    // The title's message number is the mechanism's own number, and its suffix lies
    // kMsgTitleSuffix further on. A new mechanism therefore needs both numbers free in the
    // language tables.
    s.AddProcessLine(kMemoAndReport,
                     s.Msg(v.number, v.titleDefault) + s.Msg(kMsgTitleSuffix + v.number, v.titleSuffix));
    s.AddProcessLine(kMemoAndReport, Sep());
    if (!s.CheckInput()) {
        return RunEnd::Refused;
    }
    // The text doubles as the flag for a fault, so a CalculationFault must carry a non-empty one;
    // with an empty text the run would be reported as Stopped, since `calculated` is still false.
    std::string fault;
    bool calculated = false;
    try {
        calculated = s.RunCalculationSections(mechanism);
    } catch (const CalculationFault& f) {
        fault = f.what();
    }
    if (!fault.empty()) {
        // The search for the cause starts after the exception has been handled, because it may
        // have to try the calculation again with changed inputs.
        showError(fault, FaultCause(s, fault));
        return RunEnd::Failed;
    }
    if (!calculated) {
        return RunEnd::Stopped;
    }
    // Reached only after the sections have run to their end, so a refused, failed or stopped run
    // does not get this far.
    s.RecordMotionProfile();
    return RunEnd::Succeeded;
}

// A negative power means that the energy fed back is less than what dEP takes off in
// RegenerationSection. Exactly 0 is still written as a power.
std::string RegenerativePowerText(const RunContext& s, double pr) {
    if (pr < 0) {
        return s.Msg(kMsgNoRegeneration, "no regeneration");
    }
    return FormatNumber(pr) + " (W)";
}

void TravelPerPulse(RunContext& s) {
    // The factor 0.0001 is the division by 10000 shown in the text: a travel of 10 per turn gives
    // 0.001 per pulse.
    s.RunValue(P::DeltaP) = Finite(0.0001 * s.Value(P::DeltaS));
    s.Line(kMemoAndReport, [&] {
        return "  " + s.Delta() + "P = " + s.Delta() + "S / 10000= " + s.ValueWithUnit(P::DeltaP);
    });
}

void MotorSpeedSection(RunContext& s, const MechanismVariant& v) {
    Heading(s, kMemo, 75, "5. 馬達最高轉速");
    // A short move peaks below V: at the share of V it reaches.
    const MoveShape& move = s.run().move;
    // With V = 300, a travel of 10 and a speedShare of 0.5 the motor speed is 15, not the 30 of
    // the full speed. The line below then writes Vp in place of V when the move is a triangle.
    s.RunValue(P::NV) = Div(s.Value(P::V) * move.speedShare, s.Value(P::DeltaS));
    s.Line(kMemo, [&] {
        return (move.triangle ? "  NV = Vp / " : "  NV = V / ") + s.Delta() + "S = " + s.ValueWithUnit(P::NV);
    });
    // NV is stored before this call, and the loop below reads nPass after it; keep that order.
    MaxSpeedCheck(s);
    int n = 0;
    for (int i = 0; i < s.MotorCount(); ++i) {
        if (s.RunMotor(i).nPass != 1) {
            continue;
        }
        // Counted outside the lambda: a numeric run writes no line, yet the test for no motor
        // after the loop needs the right count.
        ++n;
        s.Line(kMemo, [&] {
            const CMOTORSPC& m = s.Motor(i);
            std::string line;
            line.reserve(48);
            line += "    (V)";
            AppendInteger(line, n);
            line += " : ";
            line += m.asModel;
            if (v.speedLineShowsMaxRpm) {
                line += ", ";
                AppendNumber(line, m.dNmax);
                line += "RPM";
            }
            return line;
        });
    }
    s.Line(kMemo, [&] { return TotalLine(s, v, n); });
    // The warning does not end the run; the sections that follow are still carried out.
    if (n < 1 && v.warnWhenNoMotorFastEnough) {
        s.Line(kMemo, [&] { return s.Msg(kMsgMotorTooFast, "Motor max RPM is too high!"); });
        s.ShowMessage([&] { return s.Msg(kMsgMotorTooFast, "Motor max RPM is too high!"); });
    }
}

// Only motors that pass get a number. With a pass, a failure and a pass the list reads 1, (x), 2
// and the result is 2; the (x) line appears only if the property asks for motors that do not
// match.
int ScreeningListing(RunContext& s) {
    int n = 0;
    for (int i = 0; i < s.MotorCount(); ++i) {
        const MotorFigures& m = s.RunMotor(i);
        if (m.nPass == 1) {
            ++n;
            s.Line(kMemo, [&] {
                std::string line;
                line.reserve(48);
                line += "    ";
                AppendInteger(line, n);
                line += " : ";
                line += s.Motor(i).asModel;
                line += ", m=";
                AppendNumber(line, m.dM);
                return line;
            });
        } else if (s.properties().cbShowNoMatchM) {
            s.Line(kMemo, [&] {
                std::string line;
                line.reserve(48);
                line += "    (x) : ";
                line += s.Motor(i).asModel;
                line += ", m=";
                AppendNumber(line, m.dM);
                return line;
            });
        }
    }
    return n;
}

void ScreeningSection(RunContext& s, const MechanismVariant& v) {
    Heading(s, kMemo, 76, v.selectHeadingDefault);
    s.Line(kMemo, [&] { return s.Msg(67, "   第一階段篩選符合"); });
    s.Line(kMemo, [] { return std::string("                      Ttyp > TL"); });
    s.Line(kMemo, [&] { return s.RangeLine(); });
    // Has to come before the listing, which reads each motor's nPass and dM and works out neither
    // itself.
    FirstScreening(s, s.Value(P::JL), s.Value(P::TL));
    const int n = ScreeningListing(s);
    // Both branches write the same count; they differ in the messages used, and the variant's
    // screeningTotalCode decides where the line goes.
    if (v.literalScreeningTotal) {
        s.Line(v.screeningTotalCode, [&] {
            return s.Msg(kMsgRackScreeningTotal, "     共") + FormatInteger(n) +
                   s.Msg(kMsgRackScreeningSets, "組");
        });
    } else {
        s.Line(v.screeningTotalCode, [&] { return TotalLine(s, v, n); });
    }
}

// Works out the torque while accelerating and decelerating for each motor still in the running. A
// fault in this loop is not caught per motor, unlike in RmsSection, so it ends the section for all
// of them.
void PeakTorqueSection(RunContext& s, const MechanismVariant& v) {
    const std::string heading = Once(s, 77, "7. 馬達加減速度最大扭矩計算");
    Heading(s, kMemo, 77, "7. 馬達加減速度最大扭矩計算");
    const double JL = s.Value(P::JL);
    const double TL = s.Value(P::TL);
    // The speed stored by MotorSpeedSection is already the lower peak of a short move, so it
    // belongs with the ramp times taken from the same move below.
    const double N = s.Value(P::NV);
    // The times of the move as made (a short move's tA' and tD'); a shaped
    // ramp's peak acceleration is kJ times the mean one, and only the
    // inertial part of the torque grows with it.
    const MoveShape& move = s.run().move;
    const double tA = move.tA;
    const double tD = move.tD;
    const double kJ = move.PeakAccelerationFactor();
    const bool shaped = move.jerk > 0;
    const bool si = s.unitSystem() == UnitSystem::SI;
    const bool mi = s.unitSystem() == UnitSystem::MI;
    for (int i = 0; i < s.MotorCount(); ++i) {
        const CMOTORSPC& c = s.Motor(i);
        MotorFigures& m = s.RunMotor(i);
        MotorHeading(s, i, kSeparator, heading);
        if (m.nPass != 1) {
            continue;
        }
        if (si) {
            // Taking the speed factor as the 0.1047 of the text, an inertia sum of 0.01, N = 3000
            // and tA = 0.1 give 31.41. With TL = 2 the torque is 33.41 for a straight ramp and
            // 64.82 for kJ = 2, because kJ must not multiply TL.
            m.dTA = Finite(Div((c.dJM + JL) * kSpeedFactor * N, tA) * kJ + TL);
            // Only the inertial part changes sign; TL keeps its own. With the same figures and a
            // straight ramp TD is -31.41 + 2 = -29.41, and a negative torque here is what can
            // later count as regenerated energy.
            m.dTD = Finite(Div((c.dJM + JL) * (-kSpeedFactor) * N, tD) * kJ + TL);
        } else if (mi) {
            // The code multiplies by two factors, for speed and for torque, where the written
            // formula shows the single figure 0.00325.
            m.dTA = Finite(Div((c.dJM + JL) * kSpeedFactor * N, tA) * kTorqueFactorMI * kJ + TL);
            m.dTD = Finite(Div((c.dJM + JL) * (-kSpeedFactor) * N, tD) * kTorqueFactorMI * kJ + TL);
        }
        s.MotorLine(i, kDiagnostic, [&] {
            return "    " + c.asModel +
                   (mi ? " TA =  0.00325 x ( JM + JL) x N/tA" : " TA =  0.1047 x ( JM + JL) x N/tA") +
                   (move.triangle ? "'" : "") + (shaped ? " x kJ" : "") + "  +  TL = " + FormatNumber(m.dTA) +
                   c.asNowUnit;
        });
        s.MotorLine(i, kDiagnostic, [&] {
            return "    " + c.asModel +
                   (mi ? " TD = -0.00325 x ( JM + JL) x N/tD" : " TD = -0.1047 x ( JM + JL) x N/tD") +
                   (move.triangle ? "'" : "") + (shaped ? " x kJ" : "") + "  +  TL = " + FormatNumber(m.dTD) +
                   c.asNowUnit;
        });
        if (v.blankLineAfterTD) {
            s.MotorLine(i, kDiagnostic, [] { return std::string(" "); });
        }
    }
}

// Takes the square root of the mean squared torque over the cycle time tP. The visit to the cycle
// is given the motor's figures, so the peak torques have to be stored first.
void RmsSection(RunContext& s, const MechanismVariant& v) {
    const std::string heading = Once(s, 78, "8. 單一行程扭力均方根值");
    Heading(s, kMemo, 78, "8. 單一行程扭力均方根值");
    const double tP = s.Value(P::tP);
    // The loads depend on the mechanism and the move but not on the motor, so they are worked out
    // once and used for the whole list.
    const CycleLoads loads = CycleLoadsOf(s.mechanism(), s.run().move, s.run().values);
    for (int i = 0; i < s.MotorCount(); ++i) {
        const CMOTORSPC& c = s.Motor(i);
        MotorFigures& m = s.RunMotor(i);
        MotorHeading(s, i, v.rmsDetailSeparator, heading);
        if (m.nPass != 1) {
            continue;
        }
        // The try block lies inside the loop, so a fault costs one motor its place and the others
        // are still calculated.
        try {
            // The square of the torque over the cycle's phases (the roll
            // feed's cycle holds its TF for tA: the formula's TF^2 x tA).
            double sum = 0;
            VisitMotorCycle(loads, m,
                            [&sum](const CyclePhase& phase) { sum += SquaredTorqueIntegral(phase); });
            // A torque of 3 held for 1 s in a cycle of 4 s gives a sum of 9, then 9 / 4 = 2.25 and
            // an RMS torque of 1.5. The time at rest adds nothing to the sum but counts in tP.
            m.dTrms = Sqrt(Div(Finite(sum), tP));
            s.MotorLine(i, kDiagnostic, [&] {
                return "    " + c.asModel + std::string(v.rmsFormula) + FormatNumber(m.dTrms) + c.asNowUnit;
            });
        } catch (const CalculationFault&) {
            // Its RMS torque is unknown, so the motor cannot be offered.
            m.nPass = 0;
            // With nPass at 0, RegenerationSection skips the motor as well. The variant's
            // rmsErrorCode chooses where this line goes, unlike the kDiagnostic of the normal
            // result.
            s.MotorLine(i, v.rmsErrorCode,
                        [&] { return "    " + c.asModel + " Trms " + s.Msg(70, "Calculation Error!"); });
        }
    }
}

// Gets the energy of the three stretches of the move, adds up what flows back and spreads the
// usable part over the cycle time. The figures are stored whether or not text is written.
void RegenerationSection(RunContext& s, const MechanismVariant&) {
    const std::string heading = Once(s, 79, "9. 伺服回生能量計算");
    Heading(s, kMemo, 79, "9. 伺服回生能量計算");
    const double tP = s.Value(P::tP);
    const double etaM = s.Value(P::EtaM);
    const CycleLoads loads = CycleLoadsOf(s.mechanism(), s.run().move, s.run().values);
    const bool shaped = loads.move.jerk > 0;
    const char* prime = loads.move.triangle ? "'" : "";
    const bool si = s.unitSystem() == UnitSystem::SI;
    const bool mi = s.unitSystem() == UnitSystem::MI;
    const bool texts = s.Texts();
    // Used in the text only. The MI figure is one number where the calculation applies
    // kSpeedFactor and then kEnergyFactorMI.
    const std::string factorText = !texts ? std::string() : mi ? "0.14195" : "0.1047";
    const std::string erText = Once(s, 80, " ER (取EA、ED和EE當中為負的值之合，再取其合絕對值) = ");
    const std::string prText = texts ? " Pr = ( " + s.Eta() + "m x ER - EC ) / tP = " : std::string();
    for (int i = 0; i < s.MotorCount(); ++i) {
        const CMOTORSPC& c = s.Motor(i);
        MotorFigures& m = s.RunMotor(i);
        MotorHeading(s, i, kSeparator, heading);
        if (m.nPass != 1) {
            continue;
        }
        if (si || mi) {
            const double k = mi ? kEnergyFactorMI : 1.0;
            // The work of each stretch of the move, the integral of T x n
            // over its phases: a shaped ramp does the same work as a
            // straight one (the same kinetic energy, the same way).
            StretchWork work;
            VisitMotorCycle(loads, m, [&work](const CyclePhase& phase) { work.Add(phase, kSpeedFactor); });
            m.dEA = Finite(work.Of(0, PhaseKind::Accelerate));
            m.dED = Finite(work.Of(0, PhaseKind::Decelerate));
            m.dEE = Finite(work.Of(0, PhaseKind::Constant));
            // The work is checked with Finite before the conversion and again after it, as the
            // product can leave the range of numbers even when the work did not.
            if (mi) {
                m.dEA = Finite(m.dEA * k);
                m.dED = Finite(m.dED * k);
                m.dEE = Finite(m.dEE * k);
            }
            // Stretches in which the motor does work count as 0 and must not offset the others: EA
            // = 50, ED = -30 and EE = -10 give ER = 40, not 10.
            const double a = m.dEA < 0 ? m.dEA : 0;
            const double b = m.dED < 0 ? m.dED : 0;
            const double e = m.dEE < 0 ? m.dEE : 0;
            m.dER = Finite(std::fabs(a + b + e));
            // With ER = 40, an efficiency of 0.8, dEP = 12 and tP = 2 this is (32 - 12) / 2 = 10
            // W. With dEP = 40 it is -4, which RegenerativePowerText writes as no regeneration.
            m.dPr = Div(etaM * m.dER - c.dEP, tP);
        }
        // Comes after the figures are stored and before the first string is built, so leaving here
        // saves the text work without losing a result.
        if (!s.MotorTexts(i)) {
            continue;
        }
        const std::string head = "    " + c.asModel;
        // For a shaped ramp the formula takes kJ back out of the inertial part, as the work
        // follows the mean acceleration: TA = 64.82 with TL = 2 and kJ = 2 becomes 62.82 / 2 + 2 =
        // 33.41, the torque of the straight ramp.
        s.MotorLine(i, kDiagnostic, [&] {
            return head + " EA = " + factorText + " x N/2 x " + (shaped ? "((TA - TL)/kJ + TL)" : "TA") +
                   " x tA" + prime + " = " + FormatNumber(m.dEA) + " (J)";
        });
        s.MotorLine(i, kDiagnostic, [&] {
            return head + " ED = " + factorText + " x N/2 x " + (shaped ? "((TD - TL)/kJ + TL)" : "TD") +
                   " x tD" + prime + " = " + FormatNumber(m.dED) + " (J)";
        });
        s.MotorLine(i, kDiagnostic, [&] {
            return head + " EE = " + factorText + " x N x TL x tE   = " + FormatNumber(m.dEE) + " (J)";
        });
        s.MotorLine(i, kDiagnostic, [&] { return head + erText + FormatNumber(m.dER) + " (J)"; });
        s.MotorLine(i, kDiagnostic, [&] { return head + prText + RegenerativePowerText(s, m.dPr); });
        s.MotorLine(i, kDiagnostic, [] { return std::string(" "); });
    }
}

}  // namespace harvel

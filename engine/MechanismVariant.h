#pragma once
// What sets one mechanism calculation apart from the others.
//
// Every mechanism runs the same frame (title, input check, sections 1 to 9,
// motion profile) and the same per-motor template (sections 5 to 9). The
// template's small textual differences between the mechanisms are data in a
// MechanismVariant; the mechanism's own formulas (travel per revolution,
// inertias, load torque) are the three step functions of a MechanismCalculation. A
// mechanism whose motor evaluation departs from the template as a whole (the
// elevator screens by itself and has four peak torques) supplies its own
// sections 6 to 9 in `motorSections`.

#include <string_view>

namespace harvel {

class RunContext;

// Texts shared by several variants.
inline constexpr std::string_view kSeparator = "---------------------------------------------------------";
inline constexpr std::string_view kIndentedSeparator =
    " ---------------------------------------------------------";
inline constexpr std::string_view kRmsFormula = " Trms =  √(( TA^2 x tA + TL^2 x tE + TD^2 x tD ) / tP) = ";
inline constexpr std::string_view kRmsFormulaWide =
    " Trms =  √(( TA^2 x tA + TL^2 x tE + TD^2 x tD  ) / tP) = ";
inline constexpr std::string_view kTotalEnglish = "     Total";
inline constexpr std::string_view kSetsEnglish = "Sets";
inline constexpr std::string_view kTotalChinese = "     共";
inline constexpr std::string_view kSetsChinese = "組";
inline constexpr std::string_view kSelectEnglish = "6. Select Motors";
inline constexpr std::string_view kSelectChinese = "6. 挑選馬達";

// What the error box adds after the mechanism's own error text.
enum class ErrorTail {
    CalculationError,  // message 70 "Calculation Error!", joined without a blank
    FaultText,         // message 70 (no built-in text), " \n\n" and the fault's own description
};

// The fields default to what most mechanisms share; a mechanism's record
// names only where it differs.
struct MechanismVariant {
    int number = 0;  // 1 to 7; also the message number of its title and error text

    // Title line: message `number` (default `titleDefault`) + `titleSuffix`.
    std::string_view titleDefault;
    std::string_view titleSuffix;

    // Error box: message `number` (default `errorDefault`) + the tail.
    std::string_view errorDefault;
    ErrorTail errorTail = ErrorTail::CalculationError;

    // Section 5, motor speed.
    bool speedLineShowsMaxRpm = false;              // "    (V)n : model, 5000RPM" or "    (V)n : model"
    bool warnWhenNoMotorFastEnough = false;         // "Motor max RPM is too high!" line and box
    std::string_view totalDefault = kTotalChinese;  // message 69 of the total lines
    std::string_view setsDefault = kSetsChinese;    // message 59 of the total lines

    // Section 6, first screening.
    std::string_view selectHeadingDefault = kSelectChinese;  // message 76 as the memo heading
    bool literalScreeningTotal = false;  // messages 300 + n + 301 instead of messages 69 and 59
    int screeningTotalCode = 10;

    // Section 7, peak torques.
    bool blankLineAfterTD = true;

    // Section 8, RMS torque.
    std::string_view rmsDetailSeparator = kSeparator;  // the separator written into each motor's detail
    std::string_view rmsFormula = kRmsFormulaWide;     // text between the model and the value
    bool rmsFrictionTerm = false;                      // adds TF^2 x tA under the root
    int rmsErrorCode = 10;                             // routing of the per-motor error line

    // Final checks: the four peak torques of the elevator instead of TA and TD.
    bool fourPeakTorques = false;
};

// One mechanism calculation: its variant and its own steps. The step
// functions compute on a RunContext, store their results with RunValue and
// write their lines through it (composed only when Calculate runs); they
// report arithmetic faults by throwing CalculationFault.
struct MechanismCalculation {
    MechanismVariant variant;
    // Section 1, after heading 71: travel per revolution ΔS and per pulse ΔP.
    void (*travel)(RunContext&) = nullptr;
    // Section 3, after heading 73: the inertias and JL.
    void (*inertia)(RunContext&) = nullptr;
    // Section 4, after heading 74: the load torque.
    void (*loadTorque)(RunContext&) = nullptr;
    // Sections 6 to 9 in place of the shared template; null for the template.
    void (*motorSections)(RunContext&, const MechanismVariant&) = nullptr;

    bool Complete() const { return travel && inertia && loadTorque; }
};

}  // namespace harvel

// Mechanisms whose own steps (travel, inertia, load torque) are not built
// yet. Their variants are complete; a calculation of one of them shows its
// error box and lists no matches. Each moves to its own file once its steps
// exist.

#include "engine/Mechanisms.h"

namespace harvel {

namespace {

// The template as the mechanisms 3 to 6 use it: Chinese totals, the motor
// model alone in the speed listing, no warning, RMS error line to the memo.
constexpr MechanismVariant ChineseListing(int number, std::string_view title, std::string_view suffix,
                                          std::string_view error) {
    return MechanismVariant{
        .number = number,
        .titleDefault = title,
        .titleSuffix = suffix,
        .errorDefault = error,
        .errorTail = ErrorTail::None,
        .speedLineShowsMaxRpm = false,
        .warnWhenNoMotorFastEnough = false,
        .totalDefault = kTotalChinese,
        .setsDefault = kSetsChinese,
        .selectHeadingDefault = kSelectChinese,
        .literalScreeningTotal = false,
        .screeningTotalCode = 10,
        .blankLineAfterTD = true,
        .rmsDetailSeparator = kSeparator,
        .rmsFormula = kRmsFormulaWide,
        .rmsFrictionTerm = false,
        .rmsErrorCode = 10,
        .fourPeakTorques = false,
    };
}

}  // namespace

const Mechanism& RackAndPinion() {
    static const Mechanism mechanism{[] {
        MechanismVariant v = ChineseListing(2, "齒條傳動裝置", "    Calculation Result of Rack and Pinion",
                                            "Calculate Rack and Pinion Error!");
        v.errorTail = ErrorTail::CalculationError;
        v.literalScreeningTotal = true;
        v.screeningTotalCode = 110;
        v.blankLineAfterTD = false;
        v.rmsDetailSeparator = kIndentedSeparator;
        v.rmsFormula = kRmsFormula;
        return v;
    }()};
    return mechanism;
}

const Mechanism& RollFeed() {
    static const Mechanism mechanism{[] {
        MechanismVariant v =
            ChineseListing(3, "Calculation Result of Roll Feed", "", "Calculate Roll Feed Error!");
        v.blankLineAfterTD = false;
        v.rmsFormula = " Trms =  √(( TA^2 x tA + TL^2 x tE + TD^2 x tD + TF^2 x tA ) / tP) = ";
        v.rmsFrictionTerm = true;
        return v;
    }()};
    return mechanism;
}

const Mechanism& RotaryTable() {
    static const Mechanism mechanism{ChineseListing(4, "分度加工裝置", "Calculation Result of Ratary Table",
                                                    "Calculate Ratary Table Error!")};
    return mechanism;
}

const Mechanism& WheelCart() {
    static const Mechanism mechanism{
        ChineseListing(5, "自走車", " Calculation 3-Wheel Cart", "Calculate 3-wheel cart Error!")};
    return mechanism;
}

const Mechanism& Conveyor() {
    static const Mechanism mechanism{
        ChineseListing(6, "傳送帶運輸裝置", " Calculation Conveytor", "Calculate Conveytor Error!")};
    return mechanism;
}

const Mechanism& Elevator() {
    static const Mechanism mechanism{[] {
        MechanismVariant v =
            ChineseListing(7, "電梯傳送裝置", " Calculation Elevator", "Calculate Elevator Error!");
        v.errorTail = ErrorTail::FaultText;
        v.fourPeakTorques = true;
        return v;
    }()};
    return mechanism;
}

}  // namespace harvel

#include "model/ParameterCatalogue.h"

#include <initializer_list>
#include <limits>

#include "model/NumberText.h"

namespace harvel {

namespace {

// Mask with bit n set for each mechanism number n.
constexpr int16_t Mech(std::initializer_list<int> numbers) {
    int mask = 0;
    for (int n : numbers) {
        mask |= 1 << n;
    }
    return static_cast<int16_t>(mask);
}
constexpr int16_t kAll = Mech({1, 2, 3, 4, 5, 6, 7});  // 254
constexpr int16_t kNone = 0;

constexpr const char* kLength = "[mm][cm]";
constexpr const char* kInch = "[inch]";
constexpr const char* kTime = "[sec][min]";
constexpr const char* kSec = "[sec]";
constexpr const char* kMass = "[kg][g]";
constexpr const char* kLb = "[lb]";
constexpr const char* kInertia = "[kg*m^2][kg*cm^2]";
constexpr const char* kInertiaMI = "[lb*ft^2]";
constexpr const char* kTorque = "[N.m]";
constexpr const char* kTorqueMI = "[lb*ft]";
constexpr const char* kPure = "[]";

struct Row {
    int16_t model;
    int16_t result;
    const char* abbr;
    double value;
    const char* unitsSI;
    const char* unitsMI;
    const char* name;
};

// The catalogue in index order. The density default is steel (7870 kg/m^3),
// the material of the default screw whose inertia JB defaults to.
const Row kRows[kParameterCount] = {
    {kNone, kAll, "ΔS", 5, "[m/rev]", "[ft/rev]", "馬達旋轉一圈螺桿前進距離"},
    {kNone, kAll, "ΔP", 0, "[m/pulse]", "[ft/pulse]", "精度"},
    {kAll, kNone, "1/RN", 1, kPure, kPure, "JR 減速比"},
    {kNone, kNone, "1/RM", 1, kPure, kPure, "減速機減速比"},
    {kAll, kNone, "V", 10, "[m/min][m/sec][cm/min][cm/sec]", "[ft/min]", "平台移動速度"},
    {kAll, kNone, "S", 200, kLength, kInch, "單一行程移動距離 "},
    {kNone, kAll, "NV", 2400, "[rpm]", "[rpm]", "馬達轉速"},
    {Mech({1, 2, 3, 7}), kNone, "F", 0, "[N]", kLb, "外力"},
    {Mech({3}), kNone, "FP", 0, "[N]", kLb, "滾輪擠壓工件造成之反力"},
    {Mech({1, 2, 4, 5, 7}), kNone, "ρ", 7870, "[kg/m^3][kg/cm^3]", "[lb/inch^3]", "比重"},
    {Mech({6}), kNone, "θ", 0, "[°]", "[°]", "傳動端滾輪上升之角度"},
    {kAll, kNone, "μ", 0.1, kPure, kPure, "滑軌摩擦係數"},
    {kAll, kNone, "η", 0.85, kPure, kPure, "由馬達至導螺桿的傳動效"},
    {kNone, kNone, "ηm", 0.9, kPure, kPure, "回生能量效率"},
    {kAll, kNone, "tA", 0.257, kTime, kSec, "馬達加速時間"},
    {kNone, kAll, "tE", 0.8431, kTime, kSec, "馬達定轉速時間"},
    {kAll, kNone, "tD", 0.257, kTime, kSec, "馬達減速時間"},
    {kNone, kAll, "tR", 0.3 / 7, kTime, kSec, "整定時間"},
    {kNone, kAll, "tM", 1.5, kTime, kSec, "定位所需時間 "},
    {kAll, kNone, "tS", 0, kTime, kSec, "停止時間"},
    {kNone, kAll, "tP", 1.5, kTime, kSec, "單一行程所需時間"},
    {Mech({1, 2, 4, 5, 6, 7}), kNone, "ML", 5, kMass, kLb, "負載重量"},
    {Mech({1, 2, 4, 7}), kNone, "MT", 5, kMass, kLb, "移動平台重量"},
    {Mech({5, 7}), kNone, "MC", 50, kMass, kLb, "車子重量"},
    {Mech({5}), kNone, "MW", 2, kMass, kLb, "輪子重量"},
    {Mech({6}), kNone, "MB", 20, kMass, kLb, "鋁帶重量"},
    {Mech({1, 7}), kNone, "PB", 5, kLength, kInch, "導螺桿節距"},
    {Mech({4}), kNone, "LS", 200, kLength, kInch, "支撐軸長度"},
    {Mech({2}), kNone, "LG", 50, kLength, kInch, "齒條長度"},
    {Mech({1, 7}), kNone, "LB", 500, kLength, kInch, "導螺桿長度"},
    {Mech({1, 7}), kNone, "DB", 20, kLength, kInch, "導螺桿直徑"},
    {Mech({2}), kNone, "DG", 200, kLength, kInch, "齒條直徑"},
    {Mech({5}), kNone, "DI", 100, kLength, kInch, "輪子內徑"},
    {Mech({4}), kNone, "DF", 300, kLength, kInch, "摩擦點至中心距離"},
    {Mech({4}), kNone, "DT", 1000, kLength, kInch, "馬圓桌直徑"},
    {Mech({5}), kNone, "DO", 200, kLength, kInch, "輪子外徑"},
    {Mech({5}), kNone, "DP", 20, kLength, kInch, "軸徑"},
    {Mech({3, 6}), kNone, "DR", 200, kLength, kInch, "滾筒直徑"},
    {Mech({3, 4}), kNone, "DS", 100, kLength, kInch, "軸承直徑"},
    {Mech({4}), kNone, "DL", 0, kLength, kInch, "負載偏心距離"},
    {kNone, kNone, "JM", 0.000108, kInertia, kInertiaMI, "馬達慣量"},
    {kNone, Mech({1, 2, 5, 6, 7}), "JF", 0.0001, kInertia, kInertiaMI, "載具移動等效於馬達慣量"},
    {Mech({3, 6}), kNone, "JRO", 0, kInertia, kInertiaMI, "滾輪慣量"},
    {kNone, Mech({1, 7}), "JB", 0.0000618, kInertia, kInertiaMI, "導螺桿慣量"},
    {kNone, kAll, "JL", 0.0009738, kInertia, kInertiaMI, "負載端總慣量"},
    {kAll, kNone, "JR", 0, kInertia, kInertiaMI, "減速機慣量"},
    {kAll, kNone, "JC", 0, kInertia, kInertiaMI, "聯軸接器慣量"},
    {kAll, kNone, "JS", 0, kInertia, kInertiaMI, "聯軸器銜接軸慣量"},
    {kNone, Mech({4}), "JSH", 0, kInertia, kInertiaMI, "支撐桿慣量"},
    {kNone, Mech({5}), "JW", 0, kInertia, kInertiaMI, "輪子慣量"},
    {kNone, Mech({2, 7}), "JG", 0, kInertia, kInertiaMI, "載齒條慣量"},
    {kNone, Mech({4}), "JT", 0, kInertia, kInertiaMI, "圓桌慣量"},
    {kNone, Mech({4}), "JML", 0, kInertia, kInertiaMI, "負載偏心慣量"},
    {Mech({4}), kNone, "JLI", 0, kInertia, kInertiaMI, "負載對軸心慣量"},
    {kNone, Mech({3}), "TRO", 0, kTorque, kTorqueMI, "馬達運轉滾輪所需扭矩"},
    {kNone, Mech({1, 2, 3, 4, 5, 6}), "TL", 0.225, kTorque, kTorqueMI, "摩擦力與外力等效於馬達力矩"},
    {kNone, Mech({3, 6, 7}), "TF", 0, kTorque, kTorqueMI, "摩擦力等效力矩"},
    {kNone, Mech({6, 7}), "TW", 0, kTorque, kTorqueMI, "重力等效力矩"},
    {kNone, Mech({7}), "TUP", 0, kTorque, kTorqueMI, "上升所需力矩"},
    {kNone, Mech({7}), "TDN", 0, kTorque, kTorqueMI, "下降所需力矩"},
    {Mech({5}), kNone, "WN", 4, kPure, kPure, "輪子數量"},
    {Mech({6}), kNone, "WRN", 2, kPure, kPure, "滾筒數量"},
    {kAll, kNone, "JK", 0, "[%]", "[%]", "加加速度限制"},
};

// What a user may enter. Nothing physical of these can be negative: masses
// and the density, lengths, diameters and distances, the stroke, the speed,
// the times, the pressing force of the rollers, the inertias entered, the
// friction coefficient, the ratios and the counts; the efficiencies lie
// between 0 and 1. A value of exactly 0 stays allowed: where a calculation
// cannot take it (η = 0, tA = 0) it takes its own error path. F and θ have no
// bound (an assisting force, a falling conveyor); results are never checked.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();
struct RangeRow {
    const char* abbr;
    ValueRange range;
};
constexpr ValueRange kNotNegative{0, kNoLimit};
constexpr ValueRange kFraction{0, 1};
const RangeRow kInputRanges[] = {
    {"1/RN", kNotNegative}, {"1/RM", kNotNegative}, {"V", kNotNegative},   {"S", kNotNegative},
    {"FP", kNotNegative},   {"ρ", kNotNegative},    {"μ", kNotNegative},   {"η", kFraction},
    {"ηm", kFraction},      {"tA", kNotNegative},   {"tD", kNotNegative},  {"tS", kNotNegative},
    {"ML", kNotNegative},   {"MT", kNotNegative},   {"MC", kNotNegative},  {"MW", kNotNegative},
    {"MB", kNotNegative},   {"PB", kNotNegative},   {"LS", kNotNegative},  {"LG", kNotNegative},
    {"LB", kNotNegative},   {"DB", kNotNegative},   {"DG", kNotNegative},  {"DI", kNotNegative},
    {"DF", kNotNegative},   {"DT", kNotNegative},   {"DO", kNotNegative},  {"DP", kNotNegative},
    {"DR", kNotNegative},   {"DS", kNotNegative},   {"DL", kNotNegative},  {"JM", kNotNegative},
    {"JRO", kNotNegative},  {"JR", kNotNegative},   {"JC", kNotNegative},  {"JS", kNotNegative},
    {"JLI", kNotNegative},  {"WN", kNotNegative},   {"WRN", kNotNegative}, {"JK", {0, 100}},
};

struct InertiaRow {
    const char* abbr;
    const char* name;
    const char* units;
    double value;
    int16_t model;
    int16_t model2;
    int16_t modelM;
    int16_t result;
};

// G2 counts the teeth of the load gear, and R0 and RI are the radii the
// formulas take; their names say so. The defaults describe parts of the size
// an axis has: a steel roller of 50 mm radius and 200 mm length (its mass
// that of carbon steel, 7850 kg/m^3), a 30 mm bore, and a steel pinion of
// 40 mm with 20 teeth on a 120 mm wheel with 60 teeth, both 20 mm wide.
const InertiaRow kInertiaRows[kInertiaItemCount] = {
    {"I", "慣量", "[kg*m^2]", 0, 0, 0, 0, 224},
    {"m", "重量", "[kg]", 12.3, 0, 6, 0, 0},
    {"L", "長度", "[m]", 0.2, 24, 24, 6, 0},
    {"ρ", "比重", "[kg/m^3]", 7850, 24, 24, 230, 0},
    {"R0", "外半徑", "[m]", 0.05, 30, 30, 6, 0},
    {"RI", "內半徑", "[m]", 0.03, 20, 20, 4, 0},
    {"D1", "傳動端齒輪直徑", "[m]", 0.04, 0, 224, 224, 0},
    {"D2", "負載齒輪直徑", "[m]", 0.12, 0, 224, 224, 0},
    {"G1", "傳動端齒輪齒數", "[]", 20, 160, 160, 0, 0},
    {"G2", "負載齒輪齒數", "[]", 60, 160, 160, 0, 0},
    {"W", "輪寬", "[m]", 0.02, 224, 0, 224, 0},
    {"m1", "傳動輪重", "[kg]", 0.2, 0, 224, 0, 0},
    {"m2", "負載輪重", "[kg]", 1.8, 0, 224, 0, 0},
    {"I1", "傳動端慣量", "[kg*m^2]", 0, 0, 0, 0, 0},
    {"I2", "負載輪慣量", "[kg*m^2]", 0, 0, 0, 0, 0},
};

}  // namespace

ParameterItems MakeParameterCatalogue() {
    ParameterItems items;
    for (int i = 0; i < kParameterCount; ++i) {
        const Row& r = kRows[i];
        items[i] = CSIZEITEM(static_cast<int16_t>(i), r.model, r.result, r.abbr, r.value, r.unitsSI,
                             r.unitsMI, r.name);
    }
    return items;
}

InertiaItems MakeInertiaItems() {
    InertiaItems items;
    for (int i = 0; i < kInertiaItemCount; ++i) {
        const InertiaRow& r = kInertiaRows[i];
        items[i] = CSIZEITEM(static_cast<int16_t>(i), r.model, r.model2, r.result, r.modelM, r.abbr, r.value,
                             r.units, r.name);
    }
    return items;
}

int FindItemByAbbr(const ParameterItems& items, std::string_view abbr) {
    for (const CSIZEITEM& item : items) {
        if (item.Abbr == abbr) {
            return item.nIdx;
        }
    }
    return -1;
}

ItemLabels BuiltInLabels(int itemIndex) {
    const Row& r = kRows[itemIndex];
    return {r.name, r.unitsSI, r.unitsMI};
}

std::string ValueRange::Text() const {
    return FormatNumber(min) + (max == kNoLimit ? " or more" : " to " + FormatNumber(max));
}

std::optional<ValueRange> InputRange(int itemIndex) {
    if (itemIndex < 0 || itemIndex >= kParameterCount) {
        return std::nullopt;
    }
    const std::string_view abbr = kRows[itemIndex].abbr;
    for (const RangeRow& r : kInputRanges) {
        if (abbr == r.abbr) {
            return r.range;
        }
    }
    return std::nullopt;
}

std::string_view UnitListFor(int itemIndex, Mechanism mechanism, UnitSystem unitSystem) {
    if (itemIndex < 0 || itemIndex >= kParameterCount ||
        (unitSystem != UnitSystem::SI && unitSystem != UnitSystem::MI)) {
        return {};
    }
    if (mechanism == Mechanism::RotaryTable) {
        if (itemIndex == P::DeltaS || itemIndex == P::S) {
            return "[deg]";
        }
        if (itemIndex == P::V) {
            return "[deg/min]";
        }
    }
    const Row& r = kRows[itemIndex];
    return unitSystem == UnitSystem::SI ? r.unitsSI : r.unitsMI;
}

}  // namespace harvel

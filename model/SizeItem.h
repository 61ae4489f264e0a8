#pragma once
// CSIZEITEM: one sizing quantity (an input, a result or an internal value)
// with its value, default, abbreviation, name, unit lists and mechanism masks.
//
// The item itself only relabels when the unit system or the shown unit
// changes (SetUnitType); the session converts the value with
// ConvertQuantity. Conversion to the base unit happens at the start of a
// calculation (ToBaseUnit), and the value life cycle around a run is
// KeepTyped -> ToBaseUnit -> UseBase -> (calculation) -> RestoreTyped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harvel {

// The exact factors between the unit systems (the international yard and
// pound): every conversion between SI and MI is made of these.
inline constexpr double kFootInMetres = 0.3048;
inline constexpr double kInchInMetres = 0.0254;
inline constexpr double kPoundInKilograms = 0.45359237;
inline constexpr double kPoundForceInNewtons = 4.4482216152605;  // 1 lb x 9.80665 m/s^2

// Unit systems, numbered as stored in project files.
enum class UnitSystem : int { SI = 1, MI = 2 };

// The unit system stored as `number` (1 or 2); nullopt for any other number.
std::optional<UnitSystem> UnitSystemFromNumber(long long number);
inline int NumberOf(UnitSystem u) {
    return static_cast<int>(u);
}

// Factor that turns a value shown in `unitText` into the base unit of
// `unitSystem`; std::nullopt when the unit is already a base unit (factor 1)
// or the unit system has no table. The comparison is exact (case as written).
std::optional<double> BaseUnitFactor(UnitSystem unitSystem, std::string_view unitText);

// What an item measures, as far as the unit systems differ in it. Each has a
// base unit in each system (SI: m, m/min, kg, N, kg/m^3, kg*m^2, N.m; MI:
// ft, ft/min, lb, lb (weight), lb/ft^3, lb*ft^2, lb*ft); times, angles,
// speeds in rpm and pure numbers are the same in both.
enum class Quantity { Same, Length, Speed, Mass, Force, Density, Inertia, Torque };

// The quantity of an item from its SI unit list ("[mm][cm]" -> Length).
Quantity QuantityOfUnits(std::string_view unitListSI);

// `value` shown in `fromUnit` of `fromSystem` as the same quantity in
// `toUnit` of `toSystem`: through the base units and, between the systems,
// the exact factors (1 ft = 0.3048 m, 1 lb = 0.45359237 kg, 1 lbf =
// 4.4482216152605 N and the inertia, torque and density factors made of them).
double ConvertQuantity(double value, Quantity quantity, UnitSystem fromSystem, std::string_view fromUnit,
                       UnitSystem toSystem, std::string_view toUnit);

// The first unit of a list such as "[mm][cm]" ("mm"); nullopt without "[".
std::optional<std::string> FirstUnitOf(std::string_view unitList);

// The units of a list in order, without brackets: "[]" gives one empty
// choice, "" gives none.
std::vector<std::string> UnitListChoices(std::string_view unitList);

// The shown unit without enclosing parentheses: "(mm)" -> "mm", "mm" -> "mm".
std::string StripUnitParentheses(std::string_view shownUnit);
// A unit as the grids' unit cells show every unit: in parentheses, "cm"
// and "(cm)" -> "(cm)"; none for a pure number.
std::string ShownUnitText(std::string_view unit);

struct CSIZEITEM {
    int16_t nIdx = 0;
    int16_t FModel = 0;   // input mask: bit n = input of mechanism n
    int16_t FModel2 = 0;  // inertia calculator only
    int16_t FModelM = 0;  // inertia calculator only
    int16_t FRltFlg = 0;  // result mask: bit n = result of mechanism n
    double dV = 0;        // current value
    double dV_U = 0;      // value in the base unit of the current unit system
    double dV_O = 0;      // value as typed, kept across a calculation
    double dDefV = 0;     // default, in the first unit of the SI list
    std::string Abbr;
    std::string asUnit;     // unit list of the current unit system
    std::string asUnit_SI;  // e.g. "[m/min][m/sec][cm/min][cm/sec]"
    std::string asUnit_MI;  // e.g. "[ft/min]"
    std::string asNowUnit;  // unit shown now: "mm" after construction, "(mm)" after SetUnitType
    std::string Name;
    int32_t iErCode = 0;    // 0 not checked, 1 parsed at the last input check, -1 failed
    int32_t nUnitType = 0;  // 1 SI, 2 MI, 0 before the first SetUnitType

    CSIZEITEM() = default;

    // Main catalogue constructor.
    CSIZEITEM(int16_t idx, int16_t model, int16_t resultFlags, std::string abbr, double defaultValue,
              std::string unitsSI, std::string unitsMI, std::string name);

    // Inertia calculator constructor: a single unit list, four masks.
    CSIZEITEM(int16_t idx, int16_t model, int16_t model2, int16_t resultFlags, int16_t modelM,
              std::string abbr, double defaultValue, std::string units, std::string name);

    // Switches to unit system n and shows its first unit in parentheses; the
    // value is relabelled, not converted. A number that names no unit system
    // (only a damaged caller can pass one) leaves no unit list.
    void SetUnitType(UnitSystem n);

    // The units of asUnit, in order, without brackets.
    std::vector<std::string> UnitChoices() const;

    // dV_U := dV x factor of the shown unit in `unitSystem`. The shown unit is
    // asNowUnit unless the caller passes the unit cell's text.
    void ToBaseUnit(UnitSystem unitSystem);
    void ToBaseUnit(UnitSystem unitSystem, std::string_view shownUnit);

    void KeepTyped() { dV_O = dV; }
    void UseBase() { dV = dV_U; }
    void RestoreTyped() { dV = dV_O; }
    void ResetToDefault() { dV = dDefV; }

    bool IsInputOf(int mechanismIndex) const { return (FModel & MechanismBit(mechanismIndex)) != 0; }
    bool IsResultOf(int mechanismIndex) const { return (FRltFlg & MechanismBit(mechanismIndex)) != 0; }

    // Bit of a mechanism index 0-6 (mechanism number 1-7) in the masks.
    static int MechanismBit(int mechanismIndex) { return 1 << (mechanismIndex + 1); }
};

}  // namespace harvel

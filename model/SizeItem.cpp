/*
 * Converts the values of sizing items between shown units, base units and the two unit systems,
 * and builds and relabels the items themselves. A shown unit loses its parentheses and is looked
 * up in a factor table; a miss counts as factor 1, so base units need no entry. A conversion
 * between systems runs from the shown unit to the source base, then to the target base, then to
 * the target unit. Unit lists are bracketed texts such as "[mm][cm]", and an item shows the first
 * unit after a switch. ToBaseUnit writes dV_U and leaves dV alone, so the caller decides when the
 * calculation value replaces the typed one.
 */
#include "model/SizeItem.h"

#include <utility>

#include "model/DensityTable.h"
#include "model/MotorCatalogue.h"

namespace harvel {

namespace {

// A shown value times factor gives the base unit: 250 mm x 0.001 = 0.25 m, and 2 m/sec x 60 = 120
// m/min, because the speed base is per minute.
struct UnitFactor {
    std::string_view unit;
    double factor;
};

// Units that are not already base units, per unit system. Every other unit
// text has factor 1.
constexpr UnitFactor kFactorsSI[] = {
    {"mm", 0.001},    {"cm", 0.01},    {"g", 0.001},         {"min", 60},         {"m/sec", 60},
    {"cm/min", 0.01}, {"cm/sec", 0.6}, {"kg/cm^3", 1000000}, {"kg*cm^2", 0.0001},
};
// The MI length base is the foot, so 6 inch x 1/12 = 0.5 ft. A density per cubic inch grows by 12
// x 12 x 12 = 1728 when it is given per cubic foot.
constexpr UnitFactor kFactorsMI[] = {
    {"inch", 1.0 / 12.0},
    {"lb/inch^3", 1728},
};

}  // namespace

std::optional<UnitSystem> UnitSystemFromNumber(long long number) {
    if (number == 1) {
        return UnitSystem::SI;
    }
    if (number == 2) {
        return UnitSystem::MI;
    }
    return std::nullopt;
}

std::optional<double> BaseUnitFactor(UnitSystem unitSystem, std::string_view unitText) {
    // Generic because the two tables are arrays of different length and so of different type.
    auto find = [unitText](const auto& table) -> std::optional<double> {
        for (const UnitFactor& f : table) {
            if (f.unit == unitText) {
                return f.factor;
            }
        }
        return std::nullopt;
    };
    if (unitSystem == UnitSystem::SI) {
        return find(kFactorsSI);
    }
    if (unitSystem == UnitSystem::MI) {
        return find(kFactorsMI);
    }
    return std::nullopt;
}

Quantity QuantityOfUnits(std::string_view unitListSI) {
    // The first unit alone decides, so the order within a list matters. "[sec][min]" starts with
    // "sec", which has no row, and gives Same.
    const std::string first = FirstUnitOf(unitListSI).value_or(std::string());
    struct Row {
        std::string_view unit;
        Quantity quantity;
    };
    static constexpr Row kRows[] = {
        {"m/rev", Quantity::Length},   {"m/pulse", Quantity::Length}, {"mm", Quantity::Length},
        {"m/min", Quantity::Speed},    {"kg", Quantity::Mass},        {"N", Quantity::Force},
        {"kg/m^3", Quantity::Density}, {"kg*m^2", Quantity::Inertia}, {"N.m", Quantity::Torque},
    };
    for (const Row& row : kRows) {
        if (row.unit == first) {
            return row.quantity;
        }
    }
    return Quantity::Same;
}

namespace {

// SI base unit -> MI base unit.
double SItoMI(Quantity quantity) {
    switch (quantity) {
        case Quantity::Length:
        // Speed shares the length factor because both systems count minutes: 10 m/min / 0.3048 =
        // 32.81 ft/min.
        case Quantity::Speed:
            return 1.0 / kFootInMetres;
        case Quantity::Mass:
            return 1.0 / kPoundInKilograms;
        case Quantity::Force:
            return 1.0 / kPoundForceInNewtons;
        case Quantity::Density:
            return kDensitySItoMI * kCubicInchesPerCubicFoot;
        case Quantity::Inertia:
            return kInertiaSItoMI;
        case Quantity::Torque:
            return kTorqueSItoMI;
        case Quantity::Same:
            break;
    }
    return 1.0;
}

}  // namespace

double ConvertQuantity(double value, Quantity quantity, UnitSystem fromSystem, std::string_view fromUnit,
                       UnitSystem toSystem, std::string_view toUnit) {
    // 100 mm to inch: 100 x 0.001 = 0.1 m, / 0.3048 = 0.32808 ft, / (1/12) = 3.937 inch.
    double base = value * BaseUnitFactor(fromSystem, StripUnitParentheses(fromUnit)).value_or(1.0);
    if (fromSystem != toSystem) {
        base = toSystem == UnitSystem::MI ? base * SItoMI(quantity) : base / SItoMI(quantity);
    }
    return base / BaseUnitFactor(toSystem, StripUnitParentheses(toUnit)).value_or(1.0);
}

std::optional<std::string> FirstUnitOf(std::string_view unitList) {
    const size_t open = unitList.find('[');
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    const size_t close = unitList.find(']');
    // Without a usable closing bracket the rest of the text counts as the unit: "[mm" gives "mm".
    if (close == std::string_view::npos || close < open) {
        return std::string(unitList.substr(open + 1));
    }
    return std::string(unitList.substr(open + 1, close - open - 1));
}

std::vector<std::string> UnitListChoices(std::string_view unitList) {
    std::vector<std::string> choices;
    std::string_view rest = unitList;
    while (rest.find('[') != std::string_view::npos) {
        const size_t open = rest.find('[');
        const size_t close = rest.find(']');
        if (close == std::string_view::npos) {
            choices.emplace_back(rest.substr(open + 1));
            break;
        }
        if (close > open) {
            choices.emplace_back(rest.substr(open + 1, close - open - 1));
        } else {
            // A "]" ahead of the "[" counts as an empty choice: "][mm]" gives "" and then "mm".
            choices.emplace_back();
        }
        // Cutting through the "]" shortens the rest on each pass, which ends the loop.
        rest.remove_prefix(close + 1);
    }
    return choices;
}

std::string StripUnitParentheses(std::string_view shownUnit) {
    const size_t open = shownUnit.find('(');
    if (open == std::string_view::npos) {
        return std::string(shownUnit);
    }
    const size_t close = shownUnit.find(')');
    if (close == std::string_view::npos || close < open) {
        return std::string(shownUnit.substr(open + 1));
    }
    return std::string(shownUnit.substr(open + 1, close - open - 1));
}

std::string ShownUnitText(std::string_view unit) {
    const std::string bare = StripUnitParentheses(unit);
    return bare.empty() ? std::string() : "(" + bare + ")";
}

// Members are initialised in the order of their declaration, so asUnit copies unitsSI before
// asUnit_SI moves from it. Swapping the two declarations would leave asUnit with a moved-from
// text.
CSIZEITEM::CSIZEITEM(int16_t idx, int16_t model, int16_t resultFlags, std::string abbr, double defaultValue,
                     std::string unitsSI, std::string unitsMI, std::string name)
    : nIdx(idx),
      FModel(model),
      FRltFlg(resultFlags),
      dV(defaultValue),
      dV_U(defaultValue),
      dDefV(defaultValue),
      Abbr(std::move(abbr)),
      asUnit(unitsSI),
      asUnit_SI(std::move(unitsSI)),
      asUnit_MI(std::move(unitsMI)),
      Name(std::move(name)),
      nUnitType(NumberOf(UnitSystem::SI)) {
    asNowUnit = FirstUnitOf(asUnit_SI).value_or(std::string());
}

// Leaves dV_U at 0, asNowUnit empty and nUnitType at 0, unlike the main constructor.
CSIZEITEM::CSIZEITEM(int16_t idx, int16_t model, int16_t model2, int16_t resultFlags, int16_t modelM,
                     std::string abbr, double defaultValue, std::string units, std::string name)
    : nIdx(idx),
      FModel(model),
      FModel2(model2),
      FModelM(modelM),
      FRltFlg(resultFlags),
      dV(defaultValue),
      dDefV(defaultValue),
      Abbr(std::move(abbr)),
      asUnit(std::move(units)),
      Name(std::move(name)) {}

void CSIZEITEM::SetUnitType(UnitSystem n) {
    nUnitType = NumberOf(n);
    asUnit = n == UnitSystem::SI ? asUnit_SI : n == UnitSystem::MI ? asUnit_MI : std::string();
    const std::optional<std::string> first = FirstUnitOf(asUnit);
    asNowUnit = first && !first->empty() ? "(" + *first + ")" : std::string();
}

std::vector<std::string> CSIZEITEM::UnitChoices() const {
    return UnitListChoices(asUnit);
}

void CSIZEITEM::ToBaseUnit(UnitSystem unitSystem) {
    ToBaseUnit(unitSystem, asNowUnit);
}

void CSIZEITEM::ToBaseUnit(UnitSystem unitSystem, std::string_view shownUnit) {
    if (unitSystem != UnitSystem::SI && unitSystem != UnitSystem::MI) {
        return;
    }
    const std::optional<double> factor = BaseUnitFactor(unitSystem, StripUnitParentheses(shownUnit));
    // No factor means the shown unit is taken as the base unit, so dV passes through unchanged.
    dV_U = factor ? dV * *factor : dV;
}

}  // namespace harvel

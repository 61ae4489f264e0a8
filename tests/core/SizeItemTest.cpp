/*
 * Checks how a sizing item keeps its typed value dV, its shown unit asNowUnit and its base-unit
 * value dV_U apart. Two helpers build a fresh item for each use, so no test sees another's
 * changes. The tests then drive one step at a time: choosing the unit text, splitting a bracketed
 * list into choices, converting dV into dV_U, and moving the base value into dV and back.
 * Switching the unit system changes the labels and leaves dV as typed.
 */
#include <gtest/gtest.h>

#include "model/ParameterCatalogue.h"
#include "model/SizeItem.h"

using namespace harvel;

namespace {
CSIZEITEM Length() {
    return CSIZEITEM(5, 254, 0, "S", 200, "[mm][cm]", "[inch]", "stroke");
}
CSIZEITEM Speed() {
    return CSIZEITEM(4, 254, 0, "V", 10, "[m/min][m/sec][cm/min][cm/sec]", "[ft/min]", "v");
}
}  // namespace

TEST(SizeItem, ConstructorShowsFirstUnitWithoutParentheses) {
    const CSIZEITEM s = Length();
    EXPECT_EQ(s.asNowUnit, "mm");
    EXPECT_EQ(s.asUnit, "[mm][cm]");
    EXPECT_EQ(s.dV, 200);
    EXPECT_EQ(s.dV_U, 200);
    EXPECT_EQ(s.dV_O, 0);
    EXPECT_EQ(CSIZEITEM(2, 254, 0, "1/RN", 1, "[]", "[]", "r").asNowUnit, "");
    EXPECT_EQ(CSIZEITEM(2, 254, 0, "X", 1, "", "", "r").asNowUnit, "");
}

TEST(SizeItem, SetUnitTypeRelabelsWithoutConverting) {
    CSIZEITEM s = Length();
    // SetUnitType wraps the first unit in parentheses, unlike the constructor, so later steps meet
    // both "mm" and "(mm)".
    s.SetUnitType(UnitSystem::SI);
    EXPECT_EQ(s.asNowUnit, "(mm)");
    s.SetUnitType(UnitSystem::MI);
    EXPECT_EQ(s.asNowUnit, "(inch)");
    EXPECT_EQ(s.asUnit, "[inch]");
    EXPECT_EQ(s.dV, 200);
    EXPECT_EQ(s.nUnitType, 2);
    s.SetUnitType(static_cast<UnitSystem>(0));
    EXPECT_EQ(s.asUnit, "");
    EXPECT_EQ(s.asNowUnit, "");

    // An empty first unit must stay "" and not turn into "()".
    CSIZEITEM pure(2, 254, 0, "1/RN", 1, "[]", "[]", "r");
    pure.SetUnitType(UnitSystem::SI);
    EXPECT_EQ(pure.asNowUnit, "");
    pure.SetUnitType(UnitSystem::MI);
    EXPECT_EQ(pure.asNowUnit, "");
}

TEST(SizeItem, UnitChoices) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Speed().UnitChoices(), (V{"m/min", "m/sec", "cm/min", "cm/sec"}));
    EXPECT_EQ(UnitListChoices("[]"), (V{""}));
    EXPECT_EQ(UnitListChoices(""), (V{}));
    EXPECT_EQ(UnitListChoices("[rpm]"), (V{"rpm"}));
}

TEST(SizeItem, ToBaseUnitConvertsByTheShownUnit) {
    struct Case {
        UnitSystem system;
        const char* unit;
        double typed;
        double expected;
    };
    // Units match with or without parentheses, but case counts: "CM" is unknown and 20 stays 20,
    // as does a unit of the other system. Examples: 10 cm/sec is 10 * 60 / 100 = 6 m/min, 10
    // kg*cm^2 is 10 / 10^4 = 0.001, and 0.25 lb/inch^3 is 0.25 * 12^3 = 432.
    const Case cases[] = {
        {UnitSystem::SI, "cm/sec", 10, 6},
        {UnitSystem::SI, "(cm/sec)", 10, 6},
        {UnitSystem::SI, "(m/min)", 10, 10},
        {UnitSystem::SI, "m/sec", 2, 120},
        {UnitSystem::SI, "cm/min", 500, 5},
        {UnitSystem::SI, "mm", 200, 0.2},
        {UnitSystem::SI, "(cm)", 20, 0.2},
        {UnitSystem::SI, "CM", 20, 20},
        {UnitSystem::SI, "g", 500, 0.5},
        {UnitSystem::SI, "min", 0.5, 30},
        {UnitSystem::SI, "kg/cm^3", 0.00787, 7870},
        {UnitSystem::SI, "kg*cm^2", 10, 0.001},
        {UnitSystem::SI, "(deg)", 90, 90},
        {UnitSystem::SI, "(deg/min)", 90, 90},
        {UnitSystem::MI, "(inch)", 24, 2},
        {UnitSystem::MI, "(ft/min)", 10, 10},
        {UnitSystem::MI, "lb/inch^3", 0.25, 432},
        {UnitSystem::MI, "mm", 200, 200},
        {UnitSystem::SI, "inch", 12, 12},
        {UnitSystem::SI, "", 3, 3},
    };
    for (const Case& c : cases) {
        CSIZEITEM item = Length();
        item.dV = c.typed;
        item.ToBaseUnit(c.system, c.unit);
        EXPECT_DOUBLE_EQ(item.dV_U, c.expected) << c.unit << " in system " << NumberOf(c.system);
        EXPECT_EQ(item.dV, c.typed);
    }
    CSIZEITEM mi = Length();
    mi.SetUnitType(UnitSystem::MI);
    mi.dV = 24;
    // Without a unit argument the item's own label "(inch)" decides: 24 / 12 = 2.
    mi.ToBaseUnit(UnitSystem::MI);
    EXPECT_EQ(mi.dV_U, 2);

    // Dimensionless items never convert; an unknown system leaves dV_U alone.
    CSIZEITEM pure(2, 254, 0, "1/RN", 1, "[]", "[]", "r");
    pure.dV = 3;
    pure.ToBaseUnit(UnitSystem::SI);
    EXPECT_EQ(pure.dV_U, 3);
    CSIZEITEM s = Length();
    s.dV = 7;
    s.ToBaseUnit(static_cast<UnitSystem>(3));
    // 200 is still the constructor's value, although dV is now 7.
    EXPECT_EQ(s.dV_U, 200);
}

TEST(SizeItem, ValueLifeCycle) {
    CSIZEITEM s = Length();
    s.dV = 20;
    s.asNowUnit = "cm";
    // KeepTyped has to come before UseBase, which overwrites dV with 0.2; otherwise the typed 20
    // could not be restored.
    s.KeepTyped();
    s.ToBaseUnit(UnitSystem::SI);
    s.UseBase();
    EXPECT_DOUBLE_EQ(s.dV, 0.2);
    s.RestoreTyped();
    EXPECT_EQ(s.dV, 20);
    s.ResetToDefault();
    EXPECT_EQ(s.dV, 200);
}

TEST(SizeItem, DefaultsShownInTheirFirstUnit) {
    const ParameterItems items = MakeParameterCatalogue();
    EXPECT_EQ(items[P::Rho].asNowUnit, "kg/m^3");
    EXPECT_EQ(items[P::S].asNowUnit, "mm");
    EXPECT_EQ(items[P::S].dV, 200);
    EXPECT_EQ(items[P::V].asNowUnit, "m/min");
    EXPECT_EQ(items[P::V].dV, 10);
    EXPECT_EQ(items[P::Theta].asNowUnit, "°");
}

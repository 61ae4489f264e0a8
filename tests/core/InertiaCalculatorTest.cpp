// The inertia calculator without its window: formulas of the seven modes
// (checked against the defaults and against independently derived textbook
// formulas), the grids built from the three masks, the result and formula
// texts, the in-place editing and the material list.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/InertiaCalculator.h"
#include "engine/SizingSession.h"
#include "model/DensityTable.h"
#include "model/NumberText.h"
#include "text/LanguageTables.h"

using namespace harvel;

namespace {

constexpr double kPi = 3.141592653589793;

class InertiaCalculatorTest : public ::testing::Test {
protected:
    void SetUp() override { std::setlocale(LC_ALL, "C"); }

    // Selects mode `index` as the dialog does (formula, calculation, grids).
    void SetMode(int index, bool calWeight = false) {
        calc.ModeIndex = index;
        calc.CalWeight = calWeight;
        ASSERT_FALSE(calc.ModeChange().has_value());
    }

    // Row of the item `abbr` in a grid, or -1.
    static int RowOf(const InertiaGridRows& grid, const std::string& abbr) {
        for (int row = 1; row < static_cast<int>(grid.size()); ++row) {
            if (grid[row][0] == abbr) {
                return row;
            }
        }
        return -1;
    }

    static std::vector<std::string> Abbrs(const InertiaGridRows& grid) {
        std::vector<std::string> out;
        for (size_t row = 1; row + 1 < grid.size(); ++row) {
            out.push_back(grid[row][0]);
        }
        return out;
    }

    double V(int item) const { return calc.Items[item].dV; }
    void Set(int item, double value) { calc.Items[item].dV = value; }

    InertiaCalculator calc;
};

TEST_F(InertiaCalculatorTest, EveryModeWithTheDefaultValues) {
    // Defaults, steel parts of an axis: m 12.3 kg, L 0.2 m, ρ 7850 kg/m³,
    // R0 0.05 m, RI 0.03 m, D1 0.04 m, D2 0.12 m, G1 20, G2 60, W 0.02 m,
    // m1 0.2 kg, m2 1.8 kg.
    struct Case {
        int mode;
        double inertia;
    };
    const Case cases[] = {
        {1, 0.015375},          // 0.05² × 12.3 / 2
        {2, 0.02091},           // (0.0025 + 0.0009) × 12.3 / 2
        {3, 9.8125e-4 * kPi},   // 0.05⁴ × π × 0.2 × 7850 / 10
        {4, 2.26237e-3 * kPi},  // πρL/10 × (R0⁵ - RI⁵) / (R0 - RI) = 157π × 2.882e-7 / 0.02
        {5, 0.0004},  // I1 = 0.0016 × 0.2 / 8 = 4e-5, I2 = 0.0144 × 1.8 / 8 = 0.00324, I1 + I2 / 9
        {6, 0.0004},  // (0.04/0.12)² = (20/60)²
        {7, 0.0004},  // as mode 5
    };
    for (const Case& c : cases) {
        calc.Items = MakeInertiaItems();
        SetMode(c.mode - 1);
        EXPECT_NEAR(calc.Result(), c.inertia, 1e-9 * c.inertia) << "mode " << c.mode;
        if (c.mode >= 5) {
            EXPECT_NEAR(V(IX::I1), 4e-5, 1e-15);
            EXPECT_NEAR(V(IX::I2), 0.00324, 1e-15);
        }
    }
}

TEST_F(InertiaCalculatorTest, WeightStepOfEveryModeWithTheDefaultValues) {
    SetMode(0);
    ASSERT_FALSE(calc.CalculateWeight().has_value());
    EXPECT_DOUBLE_EQ(V(IX::m), 3.925 * kPi);   // 0.05² × π × 0.2 × 7850 = 12.33075 kg
    EXPECT_EQ(calc.stMrlt, "m = 12.3308 kg");  // six significant digits and the unit

    calc.Items = MakeInertiaItems();
    SetMode(1);
    ASSERT_FALSE(calc.CalculateWeight().has_value());
    EXPECT_DOUBLE_EQ(V(IX::m), 2.512 * kPi);  // (0.0025 - 0.0009) × π × 0.2 × 7850

    for (int mode : {5, 6, 7}) {
        calc.Items = MakeInertiaItems();
        SetMode(mode - 1);
        ASSERT_FALSE(calc.CalculateWeight().has_value());
        EXPECT_DOUBLE_EQ(V(IX::m1), 0.0628 * kPi) << mode;  // 0.04² × π × 0.02 × 7850 / 4
        EXPECT_DOUBLE_EQ(V(IX::m2), 0.5652 * kPi) << mode;  // 0.12² × π × 0.02 × 7850 / 4
        EXPECT_EQ(calc.stMrlt, "m1 = 0.197292 kg\nm2 = 1.77563 kg") << mode;
    }

    for (int mode : {3, 4}) {
        calc.Items = MakeInertiaItems();
        SetMode(mode - 1);
        calc.stMrlt = "old";
        ASSERT_FALSE(calc.CalculateWeight().has_value());
        EXPECT_EQ(calc.stMrlt, "");
        EXPECT_EQ(V(IX::m), 12.3);
    }
}

TEST_F(InertiaCalculatorTest, WeightStepNeitherRecalculatesNorRebuilds) {
    SetMode(0);
    calc.CalWeight = true;  // ticked without a recalculation
    calc.RebuildGrids();
    const InertiaGridRows before = calc.sgInertia;
    ASSERT_FALSE(calc.CalculateWeight().has_value());
    EXPECT_DOUBLE_EQ(calc.Result(), 0.015375);
    EXPECT_EQ(calc.sgInertia, before);
    ASSERT_FALSE(calc.Calculate().has_value());
    EXPECT_DOUBLE_EQ(calc.Result(), 0.0025 * 3.925 * kPi * 0.5);
}

// Worked examples checked by hand and against the textbook forms of each
// shape (I = m r²/2, I = πρL(R⁵ - r⁵)/(10(R - r)), I = 3mR²/10, disc πρWD⁴/32).
TEST_F(InertiaCalculatorTest, SteelPartsAgainstTextbookFormulas) {
    // Steel shaft, radius 20 mm, 0.5 m long: m = 0.0004 π × 0.5 × 7870 = 4.94487 kg,
    // I = m × 0.0004 / 2 = 9.8897e-4 kg·m².
    SetMode(0);
    Set(IX::R0, 0.02);
    Set(IX::L, 0.5);
    Set(IX::Rho, 7870);
    ASSERT_FALSE(calc.CalculateWeight().has_value());
    EXPECT_NEAR(V(IX::m), 4.94487, 1e-5);
    ASSERT_FALSE(calc.Calculate().has_value());
    EXPECT_NEAR(calc.Result(), 9.8897e-4, 1e-8);

    // Steel tube 50/30 mm radii, 0.2 m: m = π(R² - r²)Lρ, I = m(R² + r²)/2.
    SetMode(1);
    Set(IX::R0, 0.05);
    Set(IX::RI, 0.03);
    Set(IX::L, 0.2);
    ASSERT_FALSE(calc.CalculateWeight().has_value());
    const double tubeMass = kPi * (0.0025 - 0.0009) * 0.2 * 7870;
    EXPECT_NEAR(V(IX::m), tubeMass, 1e-12);
    ASSERT_FALSE(calc.Calculate().has_value());
    EXPECT_NEAR(calc.Result(), tubeMass * (0.0025 + 0.0009) / 2, 1e-15);

    // Cone: I = 3/10 m R², m = πR²Lρ/3.
    SetMode(2);
    const double coneMass = kPi * 0.0025 * 0.2 * 7870 / 3;
    EXPECT_NEAR(calc.Result(), 0.3 * coneMass * 0.0025, 1e-15);

    // Truncated cone, radii 50 and 30 mm: 0.00712555 kg·m².
    SetMode(3);
    EXPECT_NEAR(calc.Result(), kPi * 7870 * 0.2 / 10 * (std::pow(0.05, 5) - std::pow(0.03, 5)) / 0.02, 1e-15);
    EXPECT_NEAR(calc.Result(), 0.00712555, 1e-8);

    // Steel pinion 40 mm with 20 teeth driving a 120 mm wheel with 60 teeth,
    // both 20 mm wide: I = πρW(D1⁴ + D2⁴/9)/32 = 3.95589e-4 kg·m².
    SetMode(4, true);
    Set(IX::D1, 0.04);
    Set(IX::D2, 0.12);
    Set(IX::W, 0.02);
    Set(IX::G1, 20);
    Set(IX::G2, 60);
    ASSERT_FALSE(calc.CalculateWeight().has_value());
    ASSERT_FALSE(calc.Calculate().has_value());
    const double disc1 = kPi * 7870 * 0.02 * std::pow(0.04, 4) / 32;
    const double disc2 = kPi * 7870 * 0.02 * std::pow(0.12, 4) / 32;
    EXPECT_NEAR(V(IX::I1), disc1, 1e-15);
    EXPECT_NEAR(V(IX::I2), disc2, 1e-15);
    EXPECT_NEAR(calc.Result(), disc1 + disc2 / 9, 1e-15);
    EXPECT_NEAR(calc.Result(), 3.95589e-4, 1e-9);

    // Mode 6 takes the ratio from the diameters (the same here), mode 7 from
    // the teeth, and mode 7's weight step works as mode 5's.
    SetMode(5);
    EXPECT_NEAR(calc.Result(), disc1 + disc2 / 9, 1e-15);
    SetMode(6, true);
    Set(IX::m1, 0);
    Set(IX::m2, 0);
    ASSERT_FALSE(calc.CalculateWeight().has_value());
    EXPECT_NEAR(V(IX::m1), kPi * 0.0016 * 0.02 * 7870 / 4, 1e-15);
    ASSERT_FALSE(calc.Calculate().has_value());
    EXPECT_NEAR(calc.Result(), disc1 + disc2 / 9, 1e-15);
}

TEST_F(InertiaCalculatorTest, GridRowsFollowTheThreeMasks) {
    struct Case {
        int mode;
        bool calWeight;
        std::vector<std::string> weight;
        std::vector<std::string> inertia;
    };
    const Case cases[] = {
        {1, false, {"L", "ρ", "R0"}, {"m", "R0"}},
        {1, true, {"L", "ρ", "R0"}, {"R0"}},
        {2, false, {"L", "ρ", "R0", "RI"}, {"m", "R0", "RI"}},
        {2, true, {"L", "ρ", "R0", "RI"}, {"R0", "RI"}},
        {3, false, {}, {"L", "ρ", "R0"}},
        {3, true, {}, {"L", "ρ", "R0"}},
        {4, false, {}, {"L", "ρ", "R0", "RI"}},
        {4, true, {}, {"L", "ρ", "R0", "RI"}},
        {5, false, {"ρ", "D1", "D2", "W"}, {"D1", "D2", "G1", "G2", "m1", "m2"}},
        {5, true, {"ρ", "D1", "D2", "W"}, {"G1", "G2", "W"}},
        {6, false, {"ρ", "D1", "D2", "W"}, {"D1", "D2", "m1", "m2"}},
        {6, true, {"ρ", "D1", "D2", "W"}, {"W"}},
        {7, false, {"ρ", "D1", "D2", "W"}, {"D1", "D2", "G1", "G2", "m1", "m2"}},
        {7, true, {"ρ", "D1", "D2", "W"}, {"G1", "G2", "W"}},
    };
    for (const Case& c : cases) {
        SetMode(c.mode - 1, c.calWeight);
        EXPECT_EQ(Abbrs(calc.sgWeight), c.weight) << "mode " << c.mode << " calWeight " << c.calWeight;
        EXPECT_EQ(Abbrs(calc.sgInertia), c.inertia) << "mode " << c.mode << " calWeight " << c.calWeight;
        EXPECT_EQ(calc.sgWeight.back(), InertiaGridRow{});
        EXPECT_EQ(calc.sgInertia.back(), InertiaGridRow{});
    }
}

TEST_F(InertiaCalculatorTest, GridCellsAndHeadings) {
    SetMode(5);  // mode 6, weight entered: D1, D2, m1, m2
    const InertiaGridRow headings{"", "參數值", "單位", "說明", ""};
    EXPECT_EQ(calc.sgInertia[0], headings);
    EXPECT_EQ(calc.sgWeight[0], headings);
    EXPECT_EQ(calc.sgInertia[1], (InertiaGridRow{"D1", "0.04", "m", "傳動端齒輪直徑", "1, IDX=6"}));
    EXPECT_EQ(calc.sgInertia[3], (InertiaGridRow{"m1", "0.2", "kg", "傳動輪重", "3, IDX=11"}));
    EXPECT_EQ(calc.sgWeight[1], (InertiaGridRow{"ρ", "7850", "kg/m³", "比重", "1, IDX=3"}));
    EXPECT_EQ(calc.sgInertia.size(), 6u);  // headings, four items, empty row

    SetMode(4);  // G2 is named after the load gear; a teeth count counts teeth
    const int g2 = RowOf(calc.sgInertia, "G2");
    EXPECT_EQ(calc.sgInertia[g2][2], "teeth");
    EXPECT_EQ(calc.sgInertia[g2][3], "負載齒輪齒數");
    EXPECT_EQ(InertiaCalculator::ItemOfRow(calc.sgInertia, g2), IX::G2);
    EXPECT_EQ(InertiaCalculator::ItemOfRow(calc.sgInertia, 0), -1);
    EXPECT_EQ(InertiaCalculator::ItemOfRow(calc.sgInertia, static_cast<int>(calc.sgInertia.size()) - 1), -1);
}

TEST_F(InertiaCalculatorTest, ResultTextsOfEachMode) {
    // Every result with its unit, to six significant digits.
    SetMode(0);
    EXPECT_EQ(calc.stMrlt, "m = 12.3 kg");
    EXPECT_EQ(calc.stIrlt, "I = 0.015375 kg·m²");
    SetMode(2);
    EXPECT_EQ(calc.stMrlt, "");
    EXPECT_EQ(calc.stIrlt, "I = 0.00308269 kg·m²");  // 9.8125e-4 π = 0.0030826852
    SetMode(5);
    EXPECT_EQ(calc.stMrlt, "m1 = 0.2 kg\nm2 = 1.8 kg");
    EXPECT_EQ(calc.stIrlt, "I1 = 4E-5 kg·m²\nI2 = 0.00324 kg·m²\nI = 0.0004 kg·m²");
    Set(IX::I, 2.0 / 3.0);
    calc.RebuildGrids();
    EXPECT_EQ(calc.stIrlt.substr(calc.stIrlt.rfind('\n') + 1), "I = 0.666667 kg·m²");
    EXPECT_EQ(calc.Result(), 2.0 / 3.0);  // handed back with every digit
    calc.ModeIndex = -1;
    calc.ModeChange();
    EXPECT_EQ(calc.stFormula, "");
    EXPECT_EQ(calc.stIrlt, "");
    EXPECT_EQ(calc.sgInertia.size(), 2u);
}

TEST_F(InertiaCalculatorTest, FormulaTexts) {
    SetMode(0);
    // The radii are written R0 as in the grids and pictures.
    EXPECT_EQ(calc.stFormula, " I = m * R0^2 /2 ,  m = π * R0^2 * L * ρ");
    SetMode(1);
    EXPECT_EQ(calc.stFormula, " I = m/2 * (R0^2 + RI^2 ),  m = π * (R0^2 - RI^2) * L * ρ");
    SetMode(2);
    EXPECT_EQ(calc.stFormula, " I = 1/10 * π * ρ * R0^4 * L");
    SetMode(3);
    EXPECT_EQ(calc.stFormula,
              " I = π * ρ * L/2 * (RI^4 + 2* RI^3 *(R0 - RI) + 2 * RI^2 * (RI-R0)^2 + RI *(R0-RI)^3 + "
              "((R0-RI)^4)/5)");
    const std::string gearLines =
        " m1 = π * ρ * D1^2 * W /4 \n"
        " m2 = π * ρ * D2^2 * W /4 \n"
        " 傳動齒輪慣量 I1 = m1 * D1^2 / 8 \n"
        " 負載齒輪慣量 I2 = m2 * D2^2 / 8 \n"
        " 換算至馬達端總慣量";
    SetMode(4);
    EXPECT_EQ(calc.stFormula, gearLines + "  I = I1 + I2 * (G1/G2)^2");
    SetMode(6);
    EXPECT_EQ(calc.stFormula, gearLines + "  I = I1 + I2 * (G1/G2)^2");
    SetMode(5);
    EXPECT_EQ(calc.stFormula, gearLines + " I  = I1 + I2 * (D1/D2)^2");
}

TEST_F(InertiaCalculatorTest, CellSelectionChoosesTheEditor) {
    using Editor = InertiaCellAction::Editor;
    SetMode(0, true);
    EXPECT_EQ(calc.SelectCell(InertiaGridId::Inertia, 0, 1).editor, Editor::Hide);
    EXPECT_EQ(calc.SelectCell(InertiaGridId::Inertia, 1, 1).editor, Editor::Value);
    EXPECT_EQ(calc.SelectedGrid, InertiaGridId::Inertia);
    EXPECT_EQ(calc.SelectedRow, 1);
    const int rho = RowOf(calc.sgWeight, "ρ");
    EXPECT_EQ(calc.SelectCell(InertiaGridId::Weight, 1, rho).editor, Editor::MaterialList);
    // The empty row after the last item has nothing to edit.
    const int last = static_cast<int>(calc.sgWeight.size()) - 1;
    EXPECT_EQ(calc.SelectCell(InertiaGridId::Weight, 1, last).editor, Editor::Hide);
    EXPECT_EQ(calc.EditValue("5"), InertiaEditResult::NoItem);
    EXPECT_EQ(calc.sgWeight[last], InertiaGridRow{});
}

TEST_F(InertiaCalculatorTest, InnerRadiusAboveOuterWarnsInModes2And4) {
    Set(IX::RI, 7);
    Set(IX::R0, 6);
    for (int mode : {2, 4}) {
        SetMode(mode - 1, true);
        for (InertiaGridId grid : {InertiaGridId::Weight, InertiaGridId::Inertia}) {
            if (calc.Grid(grid).size() <= 2) {
                continue;  // mode 4 has no weight rows
            }
            const InertiaCellAction action = calc.SelectCell(grid, 1, 1);
            ASSERT_TRUE(action.warning.has_value()) << mode;
            EXPECT_EQ(*action.warning, "內半徑 !> 外半徑");
        }
        EXPECT_FALSE(calc.SelectCell(InertiaGridId::Inertia, 0, 1).warning.has_value());
    }
    SetMode(0);
    EXPECT_FALSE(calc.SelectCell(InertiaGridId::Inertia, 1, 1).warning.has_value());
    SetMode(1);
    Set(IX::RI, 6);
    EXPECT_FALSE(calc.SelectCell(InertiaGridId::Inertia, 1, 1).warning.has_value());
}

TEST_F(InertiaCalculatorTest, TypingKeepsTheLastNumberUntilTheTextIsOne) {
    SetMode(0);
    const int r0 = RowOf(calc.sgInertia, "R0");
    ASSERT_EQ(calc.SelectCell(InertiaGridId::Inertia, 1, r0).editor, InertiaCellAction::Editor::Value);
    struct Step {
        const char* text;
        InertiaEditResult result;
        double value;
    };
    // Typing "-1e-3" key by key, then clearing and typing "0.5".
    const Step steps[] = {
        {"-", InertiaEditResult::NotANumber, 0.05},   {"-1", InertiaEditResult::Stored, -1},
        {"-1e", InertiaEditResult::NotANumber, -1},   {"-1e-", InertiaEditResult::NotANumber, -1},
        {"-1e-3", InertiaEditResult::Stored, -1e-3},  {"", InertiaEditResult::Blank, -1e-3},
        {"  ", InertiaEditResult::Blank, -1e-3},      {".", InertiaEditResult::NotANumber, -1e-3},
        {"0.5", InertiaEditResult::Stored, 0.5},      {"inf", InertiaEditResult::NotANumber, 0.5},
        {"nan", InertiaEditResult::NotANumber, 0.5},  {"1e999", InertiaEditResult::NotANumber, 0.5},
        {"0.5x", InertiaEditResult::NotANumber, 0.5},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(calc.EditValue(s.text), s.result) << s.text;
        EXPECT_EQ(V(IX::R0), s.value) << s.text;
        EXPECT_EQ(calc.sgInertia[r0][1], s.text);
    }
    EXPECT_EQ(calc.EditValue("2"), InertiaEditResult::Stored);
    // Leaving without "Calculate" hands back the inertia from before the edits.
    EXPECT_DOUBLE_EQ(calc.Result(), 0.015375);
    ASSERT_FALSE(calc.Calculate().has_value());
    EXPECT_DOUBLE_EQ(calc.Result(), 24.6);  // 2² × 12.3 / 2
    EXPECT_EQ(calc.sgInertia[r0][1], "2");
}

TEST_F(InertiaCalculatorTest, CalculateWithTheWeightComputedTakesTheWeightOfTheDimensions) {
    // A steel disc: R0 0.05 m, L 0.1 m, ρ 7870 kg/m³, so
    // m = π × 0.05² × 0.1 × 7870 = 6.18108 kg and I = m × 0.05² / 2 = 0.0077264 kg·m²
    // (with the stale m = 3 it would be 0.00375).
    SetMode(0, false);
    Set(IX::R0, 0.05);
    Set(IX::L, 0.1);
    Set(IX::Rho, 7870);
    calc.CalWeight = true;
    ASSERT_FALSE(calc.Calculate().has_value());
    EXPECT_NEAR(V(IX::m), 6.18108, 1e-5);
    EXPECT_NEAR(calc.Result(), 0.0077264, 1e-7);
    // Gear pair (mode 6): m1 = π/4 × 0.1² × 0.02 × 7870 = 1.23622 kg, m2 for D2 0.2 m = 4.94487 kg;
    // I1 = m1 × 0.1² / 8 = 0.00154527, I2 = m2 × 0.2² / 8 = 0.0247243, I = I1 + I2 × (0.1/0.2)².
    SetMode(5, true);
    Set(IX::D1, 0.1);
    Set(IX::D2, 0.2);
    Set(IX::W, 0.02);
    ASSERT_FALSE(calc.Calculate().has_value());
    EXPECT_NEAR(V(IX::m1), 1.23622, 1e-5);
    EXPECT_NEAR(V(IX::m2), 4.94487, 1e-5);
    EXPECT_NEAR(calc.Result(), 0.00154527 + 0.0247243 / 4, 1e-7);
    // Without the box the entered weights count.
    calc.CalWeight = false;
    Set(IX::m1, 1);
    Set(IX::m2, 1);
    ASSERT_FALSE(calc.Calculate().has_value());
    EXPECT_NEAR(calc.Result(), 0.01 / 8 + 0.04 / 8 / 4, 1e-12);
}

TEST_F(InertiaCalculatorTest, CellsThatCannotBeUsedAreNamed) {
    struct Case {
        bool calWeight;
        InertiaGridId grid;
        const char* abbr;
        const char* text;
        const char* says;  // empty: the cell is fine
    };
    const Case cases[] = {
        {false, InertiaGridId::Inertia, "R0", "1,5", "not a number"},
        {false, InertiaGridId::Inertia, "m", "", "not a number"},
        {false, InertiaGridId::Inertia, "m", "-3", "must not be negative"},
        {false, InertiaGridId::Inertia, "R0", "0", ""},
        {false, InertiaGridId::Inertia, "R0", "1e-3", ""},
        {true, InertiaGridId::Weight, "ρ", "-7850", "must not be negative"},
        {true, InertiaGridId::Weight, "L", "abc", "not a number"},
        {true, InertiaGridId::Weight, "L", "inf", "not a number"},
        {true, InertiaGridId::Weight, "L", "2", ""},
        // The weight grid is not in use without the box: its cells do not count.
        {false, InertiaGridId::Weight, "L", "abc", ""},
    };
    for (const Case& c : cases) {
        calc = InertiaCalculator();
        SetMode(0, c.calWeight);
        const int row = RowOf(calc.Grid(c.grid), c.abbr);
        ASSERT_GE(row, 1) << c.abbr;
        calc.SelectCell(c.grid, 1, row);
        calc.EditValue(c.text);
        const std::optional<InertiaInputProblem> problem = calc.CheckInputs();
        if (std::string(c.says).empty()) {
            EXPECT_FALSE(problem.has_value()) << c.abbr << " " << c.text;
            continue;
        }
        ASSERT_TRUE(problem.has_value()) << c.abbr << " " << c.text;
        EXPECT_EQ(problem->grid, c.grid);
        EXPECT_EQ(problem->row, row);
        EXPECT_EQ(problem->message.rfind(std::string(c.abbr) + " (", 0), 0u) << problem->message;
        EXPECT_NE(problem->message.find(std::string("\"") + c.text + "\""), std::string::npos);
        EXPECT_NE(problem->message.find(c.says), std::string::npos) << problem->message;
    }
}

TEST_F(InertiaCalculatorTest, AnItemInBothGridsShowsTheSameValue) {
    SetMode(0, true);  // R0 is in both grids
    const int weightRow = RowOf(calc.sgWeight, "R0");
    const int inertiaRow = RowOf(calc.sgInertia, "R0");
    calc.SelectCell(InertiaGridId::Weight, 1, weightRow);
    ASSERT_EQ(calc.EditValue("1.50"), InertiaEditResult::Stored);
    EXPECT_EQ(calc.sgWeight[weightRow][1], "1.50");
    EXPECT_EQ(calc.sgInertia[inertiaRow][1], "1.5");
    ASSERT_EQ(calc.EditValue("1.5e"), InertiaEditResult::NotANumber);
    EXPECT_EQ(calc.sgInertia[inertiaRow][1], "1.5");
}

TEST_F(InertiaCalculatorTest, MaterialListFillsTheDensity) {
    // One entry per row of the density table; headings choose nothing.
    const std::vector<std::string> choices = calc.MaterialChoices();
    ASSERT_EQ(choices.size(), kDensityRows.size());
    EXPECT_EQ(choices[0], "Steels and irons");
    EXPECT_EQ(choices[4], "Carbon steel (S235, C45)7850");
    const int iron = DensityRowOfMessage(41) - 1;
    EXPECT_EQ(choices[static_cast<size_t>(iron)], "鐵[iron]7870");

    SetMode(2);  // ρ is in the inertia grid
    const int rho = RowOf(calc.sgInertia, "ρ");
    EXPECT_FALSE(calc.ChooseMaterial(iron));  // nothing selected yet
    calc.SelectCell(InertiaGridId::Inertia, 1, RowOf(calc.sgInertia, "L"));
    EXPECT_FALSE(calc.ChooseMaterial(iron));  // not the density row
    EXPECT_EQ(V(IX::Rho), 7850);
    ASSERT_EQ(calc.SelectCell(InertiaGridId::Inertia, 1, rho).editor,
              InertiaCellAction::Editor::MaterialList);
    EXPECT_FALSE(calc.ChooseMaterial(static_cast<int>(kDensityRows.size())));
    EXPECT_FALSE(calc.ChooseMaterial(DensityRowOfMessage(kMsgDensityPlastics) - 1));
    EXPECT_FALSE(calc.DensityChosen);
    ASSERT_TRUE(calc.ChooseMaterial(iron));
    EXPECT_EQ(calc.sgInertia[rho][1], "7870");
    EXPECT_EQ(V(IX::Rho), 7870);
    EXPECT_TRUE(calc.DensityChosen);
}

TEST_F(InertiaCalculatorTest, TheProjectsDensityIsTheDefaultUntilOneIsChosenHere) {
    SetMode(2);
    calc.UseProjectDensity(2700);
    ASSERT_FALSE(calc.ModeChange().has_value());  // as the opening does
    EXPECT_EQ(calc.sgInertia[RowOf(calc.sgInertia, "ρ")][1], "2700");
    EXPECT_NEAR(calc.Result(), 0.05 * 0.05 * 0.05 * 0.05 * kPi * 0.2 * 2700 * 0.1, 1e-15);
    // No usable density keeps the one there is.
    for (double bad : {0.0, -5.0, std::nan(""), HUGE_VAL}) {
        calc.UseProjectDensity(bad);
        EXPECT_EQ(V(IX::Rho), 2700);
    }
    // Typed here, the user's density stays over the project's.
    const int rho = RowOf(calc.sgInertia, "ρ");
    calc.SelectCell(InertiaGridId::Inertia, 1, rho);
    ASSERT_EQ(calc.EditValue("1410"), InertiaEditResult::Stored);
    calc.UseProjectDensity(7850);
    EXPECT_EQ(V(IX::Rho), 1410);
}

TEST_F(InertiaCalculatorTest, ResultsThatAreNotFiniteAreRefused) {
    SetMode(4);
    Set(IX::G2, 0);
    std::optional<std::string> error = calc.Calculate();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, "Calculation Error!\n請確定輸入值是否合理!");
    EXPECT_DOUBLE_EQ(calc.Result(), 0.0004);
    EXPECT_DOUBLE_EQ(V(IX::I1), 4e-5);

    SetMode(0);
    calc.CalWeight = true;
    Set(IX::R0, 1e200);
    EXPECT_TRUE(calc.CalculateWeight().has_value());
    EXPECT_EQ(V(IX::m), 12.3);
    EXPECT_TRUE(calc.Calculate().has_value());
    EXPECT_DOUBLE_EQ(calc.Result(), 0.015375);
    EXPECT_NE(calc.stIrlt.find("0.015375"), std::string::npos);
}

TEST_F(InertiaCalculatorTest, PictureFiles) {
    EXPECT_EQ(InertiaCalculator::PictureFile(1), "icons/Inertia001.jpg");
    EXPECT_EQ(InertiaCalculator::PictureFile(7), "icons/Inertia007.jpg");
}

// Names, symbols and headings come from the message table when it has them.
TEST_F(InertiaCalculatorTest, LookedUpTexts) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "harvel_inertia_texts";
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        std::ofstream out(folder / "HarvelMessage.ini", std::ios::binary);
        out << "[Harvel_Inertia_F]\n30.0=Load gear teeth\n25.0=Outer radius\n14.0=Value\n"
               "13.0=Total inertia\n470.0=teeth (z)\n[ABB]\n1009.0=rho\n998.0=pi\n[Harvel_F]\n41.0=Iron \n";
    }
    LanguageTables texts(folder.string());
    texts.LanguageIndex = 0;
    texts.LoadLanguageTables();
    calc.SetTexts(&texts);
    calc.ApplyItemNames();
    EXPECT_EQ(calc.Items[IX::G2].Name, "Load gear teeth");
    EXPECT_EQ(calc.Items[IX::R0].Name, "Outer radius");
    EXPECT_EQ(calc.Items[IX::RI].Name, "內半徑");

    SetMode(2);
    EXPECT_EQ(calc.sgInertia[0][1], "Value");
    EXPECT_EQ(calc.stFormula, " I = 1/10 * pi * rho * R0^4 * L");
    const int rho = RowOf(calc.sgInertia, "rho");
    ASSERT_GT(rho, 0);
    EXPECT_EQ(calc.SelectCell(InertiaGridId::Inertia, 1, rho).editor,
              InertiaCellAction::Editor::MaterialList);
    // The table trims blanks around values.
    EXPECT_EQ(calc.MaterialChoices()[static_cast<size_t>(DensityRowOfMessage(41) - 1)], "Iron7870");
    EXPECT_EQ(calc.UnitText(IX::G1), "teeth (z)");
    SetMode(5);
    EXPECT_NE(calc.stFormula.find(" Total inertia I  = I1"), std::string::npos);
    fs::remove_all(folder);
}

}  // namespace

// Each hot spot's part keeps its own shape and values; the first opening of
// a part gives a shape and sizes of such a part, steel, its mass from its
// size. The inertias are worked out here from the textbook formulas.
TEST_F(InertiaCalculatorTest, EachPartOpensWithItsOwnShapeAndValues) {
    struct Case {
        InertiaTarget part;
        int mode;
        double inertia;  // kg·m²
    };
    const double steel = 7850;
    // A solid shaft of 20 mm, 200 mm long: m = π r² L ρ, I = m r² / 2.
    const double shaftMass = kPi * 0.01 * 0.01 * 0.2 * steel;
    // A coupling of 32 mm with a 10 mm bore, 40 mm long: I = m (R² + r²) / 2.
    const double couplingMass = kPi * (0.016 * 0.016 - 0.005 * 0.005) * 0.04 * steel;
    // A roller of 60 mm, 40 mm inside, 300 mm long.
    const double rollerMass = kPi * (0.03 * 0.03 - 0.02 * 0.02) * 0.3 * steel;
    // Gears of 30 and 60 mm, 15 mm wide, 20 and 40 teeth: I = I1 + (20/40)² I2, Ik = mk Dk² / 8.
    const double m1 = kPi * 0.03 * 0.03 / 4 * 0.015 * steel;
    const double m2 = kPi * 0.06 * 0.06 / 4 * 0.015 * steel;
    const double gears = m1 * 0.03 * 0.03 / 8 + 0.25 * m2 * 0.06 * 0.06 / 8;
    const std::vector<Case> cases = {
        {InertiaTarget::JR, 4, gears},
        {InertiaTarget::JS, 0, shaftMass * 0.01 * 0.01 / 2},
        {InertiaTarget::JC, 1, couplingMass * (0.016 * 0.016 + 0.005 * 0.005) / 2},
        {InertiaTarget::JRO, 1, rollerMass * (0.03 * 0.03 + 0.02 * 0.02) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.part));
        calc.OpenFor(c.part);
        ASSERT_FALSE(calc.ModeChange().has_value());  // as the opening does
        EXPECT_EQ(calc.ModeIndex, c.mode);
        EXPECT_TRUE(calc.CalWeight);
        EXPECT_NEAR(calc.Result(), c.inertia, c.inertia * 1e-12);
        // A part's inertia is a part's: from a few 1e-6 to a few 1e-3 kg·m²,
        // not the 0.015 of the 12.3 kg cylinder of no part.
        EXPECT_LT(calc.Result(), 5e-3);
        EXPECT_GT(calc.Result(), 1e-6);
    }
    // The coupling is changed; the reducer comes back as it was left, the
    // coupling too.
    calc.OpenFor(InertiaTarget::JC);
    calc.ModeIndex = 0;
    Set(IX::R0, 0.02);
    calc.OpenFor(InertiaTarget::JR);
    EXPECT_EQ(calc.ModeIndex, 4);
    EXPECT_EQ(V(IX::D1), 0.03);
    calc.OpenFor(InertiaTarget::JC);
    EXPECT_EQ(calc.ModeIndex, 0);
    EXPECT_EQ(V(IX::R0), 0.02);
    // A density chosen for one part stays that part's.
    calc.DensityChosen = true;
    Set(IX::Rho, 2700);
    calc.OpenFor(InertiaTarget::JS);
    EXPECT_FALSE(calc.DensityChosen);
    calc.UseProjectDensity(7870);
    EXPECT_EQ(V(IX::Rho), 7870);
    calc.OpenFor(InertiaTarget::JC);
    calc.UseProjectDensity(7870);
    EXPECT_EQ(V(IX::Rho), 2700);
}

// In an imperial project the grids ask and show inches, pounds, lb/in³ and
// lb·ft²; the items and the value handed back stay SI.
TEST_F(InertiaCalculatorTest, ImperialProjectsShowImperialUnits) {
    calc.OpenFor(InertiaTarget::JS);
    calc.Units = UnitSystem::MI;
    ASSERT_FALSE(calc.ModeChange().has_value());
    const int r0 = RowOf(calc.sgWeight, "R0");
    const int rho = RowOf(calc.sgWeight, "ρ");
    ASSERT_GT(r0, 0);
    ASSERT_GT(rho, 0);
    EXPECT_EQ(calc.sgWeight[r0][2], "inch");
    EXPECT_EQ(calc.sgWeight[rho][2], "lb/in³");
    // 10 mm = 0.393700787401575 inch; 7850 kg/m³ = 0.283599... lb/in³.
    EXPECT_NEAR(*ParseNumber(calc.sgWeight[r0][1]), 0.01 / 0.0254, 1e-13);
    EXPECT_NEAR(*ParseNumber(calc.sgWeight[rho][1]), 7850 * 0.0254 * 0.0254 * 0.0254 / 0.45359237, 1e-13);
    // A radius of 0.5 inch typed is 12.7 mm.
    calc.SelectCell(InertiaGridId::Weight, 1, r0);
    ASSERT_EQ(calc.EditValue("0.5"), InertiaEditResult::Stored);
    EXPECT_NEAR(V(IX::R0), 0.0127, 1e-15);
    ASSERT_FALSE(calc.Calculate().has_value());
    calc.RebuildGrids();
    const double m = kPi * 0.0127 * 0.0127 * 0.2 * 7850;
    const double I = m * 0.0127 * 0.0127 / 2;
    EXPECT_NEAR(calc.Result(), I, I * 1e-12);
    // Shown as lb·ft² (1 lb·ft² = 0.45359237 kg × 0.3048² m²) and lb.
    EXPECT_EQ(calc.stIrlt, calc.ResultLine(IX::I));
    EXPECT_NE(calc.stIrlt.find(" lb·ft²"), std::string::npos);
    EXPECT_NEAR(calc.ShownValue(IX::I), I / (0.45359237 * 0.3048 * 0.3048), 1e-12);
    EXPECT_NEAR(calc.ShownValue(IX::m), m / 0.45359237, 1e-12);
    // A material from the list: kg/m³ in the item, lb/in³ in the cell.
    calc.SelectCell(InertiaGridId::Weight, 1, rho);
    ASSERT_TRUE(calc.ChooseMaterial(DensityRowOfMessage(41) - 1));  // iron, 7870 kg/m³
    EXPECT_EQ(V(IX::Rho), 7870);
    const double lbIn3 = 7870 * 0.0254 * 0.0254 * 0.0254 / 0.45359237;
    EXPECT_NEAR(*ParseNumber(calc.sgWeight[rho][1]), lbIn3, lbIn3 * 1e-14);
}

// A gear pair is held to the project's 1/RN: its ratio (G1/G2, D1/D2 for
// mode 6) with a note where it differs, none where it agrees.
TEST_F(InertiaCalculatorTest, AGearPairsRatioIsComparedWithTheProjectsRatio) {
    struct Case {
        int mode;
        double g1, g2, d1, d2;
        std::optional<double> project;
        std::string note;
    };
    const std::vector<Case> cases = {
        {4, 20, 40, 0.03, 0.06, 0.5, ""},
        {4, 20, 40, 0.03, 0.06, 1.0,
         "Note: the gear pair's ratio G1/G2 = 0.5 differs from the project's 1/RN = 1."},
        {6, 24, 72, 0.03, 0.06, 1.0 / 3, ""},  // 0.333333333333333 typed is 1/3
        {5, 20, 40, 0.03, 0.09, 0.5,
         "Note: the gear pair's ratio D1/D2 = 0.333333 differs from the project's 1/RN = 0.5."},
        {5, 20, 40, 0.03, 0.06, 0.5, ""},
        {4, 20, 40, 0.03, 0.06, std::nullopt, ""},  // no project ratio: nothing to compare
        {0, 20, 40, 0.03, 0.06, 1.0, ""},           // not a gear pair
        {4, 20, 0, 0.03, 0.06, 1.0, ""},            // no ratio to compare
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        calc.ModeIndex = c.mode;
        Set(IX::G1, c.g1);
        Set(IX::G2, c.g2);
        Set(IX::D1, c.d1);
        Set(IX::D2, c.d2);
        calc.ProjectRatio = c.project;
        EXPECT_EQ(calc.RatioNote(), c.note);
    }
}

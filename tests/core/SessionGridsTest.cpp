// The parameter grids, motor and density tables, unit systems and in-place
// edits of the sizing session.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionHarness.h"
#include "model/DensityTable.h"
#include "model/NumberText.h"

using namespace harvel;
using harvel::test::SessionHarness;

namespace {

// Checks what the session's grids, tables and items hold after an operation such as choosing a
// mechanism, switching units, typing a value or picking a density. Tests that need a session build
// their own harness, so nothing carries over between them, while the density table is also checked
// directly, without a session. Cells are read as column, then row, with row 0 as the heading row.
// Input rows are mostly looked up by item, because an item's row depends on the chosen mechanism.
struct GridShape {
    Mechanism mechanism;
    int inputs, results, others;
    const char* firstInput;
    const char* lastInput;
};

}  // namespace

// The counts leave out the heading row. In every shape the three add up to 63, for example 19 + 11
// + 33 or 17 + 11 + 35, so a new count that breaks the sum hints at an item lost or listed twice.
TEST(SessionGrids, RowsPerMechanism) {
    const GridShape shapes[] = {
        {Mechanism::BallScrew, 19, 11, 33, "1/RN", "JS"},    {Mechanism::RollFeed, 17, 11, 35, "1/RN", "JS"},
        {Mechanism::RotaryTable, 21, 12, 30, "1/RN", "JLI"}, {Mechanism::WheelCart, 20, 11, 32, "1/RN", "WN"},
        {Mechanism::Conveyor, 18, 12, 33, "1/RN", "WRN"},
    };
    // One session runs through all the shapes, so each selection must also remove what the one
    // before left: the inputs go from 19 rows to 17, then up to 21.
    SessionHarness h;
    for (const GridShape& s : shapes) {
        SCOPED_TRACE(IndexOf(s.mechanism));
        h.session.SelectMechanism(s.mechanism);
        const SizingSession& ss = h.session;
        EXPECT_EQ(ss.sgPar1().RowCount() - 1, s.inputs);
        EXPECT_EQ(ss.sgPar3().RowCount() - 1, s.results);
        EXPECT_EQ(ss.sgAll().RowCount() - 1, s.others);
        EXPECT_EQ(ss.sgPar1().Cell(0, 1), s.firstInput);
        EXPECT_EQ(ss.sgPar1().Cell(0, ss.sgPar1().RowCount() - 1), s.lastInput);
        for (const TextGrid* g : {&ss.sgPar1(), &ss.sgPar3(), &ss.sgAll()}) {
            EXPECT_EQ(g->Cell(1, 0), "Value");
            EXPECT_EQ(g->Cell(2, 0), "Unit");
            EXPECT_EQ(g->Cell(3, 0), "Description");
            // The heading row belongs to no item, which the grid reports as -1.
            EXPECT_EQ(g->ItemAt(0), -1);
        }
    }
}

// In index order, but for the jerk limitation, which stands beside the
// acceleration and deceleration times it shapes.
TEST(SessionGrids, BallScrewRowsShowItemsInIndexOrder) {
    SessionHarness h;
    const TextGrid& g = h.session.sgPar1();
    const int expected[] = {P::RN, P::V,  P::S,  P::F,  P::Rho, P::Mu, P::Eta, P::tA, P::tD, P::JK,
                            P::tS, P::ML, P::MT, P::PB, P::LB,  P::DB, P::JR,  P::JC, P::JS};
    // Must stop the test on a mismatch: the loop below indexes the array by grid row, and a longer
    // grid would read past its end.
    ASSERT_EQ(g.RowCount() - 1, static_cast<int>(std::size(expected)));
    for (int r = 1; r < g.RowCount(); ++r) {
        EXPECT_EQ(g.ItemAt(r), expected[r - 1]);
    }
    const int v = h.Row(P::V);
    EXPECT_EQ(g.Cell(1, v), "10");
    EXPECT_EQ(g.Cell(2, v), "(m/min)");
    EXPECT_EQ(g.Cell(3, v), "平台移動速度");
    EXPECT_EQ(g.Cell(0, h.Row(P::Rho)), "ρ");
    EXPECT_EQ(g.Cell(1, h.Row(P::Rho)), "7870");
    EXPECT_EQ(g.Cell(2, h.Row(P::Eta)), "");  // dimensionless: no unit
    EXPECT_EQ(h.session.sgPar3().Cell(0, 1), "ΔS");
    // Nothing calculated yet: the result cells show no figure (not the
    // items' defaults).
    EXPECT_EQ(h.session.sgPar3().Cell(1, h.session.sgPar3().RowOfItem(P::tR)), "");
    EXPECT_EQ(h.session.stModeName(), "滾珠導螺桿傳動裝置");
}

// Goes from the table to the cart while MI is active, then back to SI, so that units and names
// left over from the rotary table would show up in either system.
TEST(SessionGrids, RotaryTableRelabelsAndRestores) {
    SessionHarness h;
    SizingSession& s = h.session;
    s.SelectMechanism(Mechanism::RotaryTable);
    // The reference stays in use across the mechanism and unit changes below, which relies on the
    // session refilling the same grid object. The rows are looked up anew each time, since they
    // can move.
    const TextGrid& g = s.sgPar1();
    EXPECT_EQ(g.Cell(2, g.RowOfItem(P::S)), "(deg)");
    EXPECT_EQ(g.Cell(2, g.RowOfItem(P::V)), "(deg/min)");
    EXPECT_EQ(g.Cell(3, g.RowOfItem(P::V)), "平台轉動速度");
    EXPECT_EQ(s.sgPar3().Cell(2, s.sgPar3().RowOfItem(P::DeltaS)), "(deg)");
    EXPECT_EQ(s.items()[P::DeltaS].Name, "馬達旋轉一圈平台轉動角度");
    EXPECT_EQ(s.items()[P::S].Name, "單一行程轉動角度");
    EXPECT_EQ(s.stModeName(), "分度加工裝置");
    // Angles have no second unit, so the speed must stay in degrees per minute under MI.
    s.SetUnitSystem(UnitSystem::MI);
    EXPECT_EQ(g.Cell(2, g.RowOfItem(P::V)), "(deg/min)");

    s.SelectMechanism(Mechanism::WheelCart);
    EXPECT_EQ(g.Cell(2, g.RowOfItem(P::S)), "(inch)");
    EXPECT_EQ(g.Cell(2, g.RowOfItem(P::V)), "(ft/min)");
    EXPECT_EQ(s.sgPar3().Cell(2, s.sgPar3().RowOfItem(P::DeltaS)), "(ft/rev)");
    EXPECT_EQ(s.items()[P::V].Name, "平台移動速度");
    EXPECT_EQ(s.items()[P::DeltaS].Name, "馬達旋轉一圈螺桿前進距離");
    s.SetUnitSystem(UnitSystem::SI);
    EXPECT_EQ(g.Cell(2, g.RowOfItem(P::S)), "(mm)");
    EXPECT_EQ(g.Cell(2, g.RowOfItem(P::V)), "(m/min)");
    EXPECT_EQ(s.sgPar3().Cell(2, s.sgPar3().RowOfItem(P::DeltaS)), "(m/rev)");
    // The list of units to choose from must come back too, not just the unit shown.
    EXPECT_EQ(s.items()[P::V].asUnit_SI, "[m/min][m/sec][cm/min][cm/sec]");
}

TEST(SessionGrids, UnitSystemSwitchConvertsItemsAndSwitchesMotors) {
    SessionHarness h;
    SizingSession& s = h.session;
    // 254 is typed because it converts to a round figure: 254 / 25.4 = 10.
    h.Type(P::S, "254");
    s.SetUnitSystem(UnitSystem::MI);
    // 254 mm = 10 inch: the same stroke in the other units.
    EXPECT_EQ(s.sgPar1().Cell(2, h.Row(P::S)), "(inch)");
    EXPECT_NEAR(s.items()[P::S].dV, 10, 1e-12);
    EXPECT_EQ(s.sgMotor().Cell(3, 0), "JM 額定慣量(lb.ft^2)");
    // The expected text goes through FormatNumber as well, so both sides are rounded alike.
    EXPECT_EQ(s.sgMotor().Cell(4, 1), FormatNumber(0.318 * kTorqueSItoMI));
    const int iron = DensityRowOfMessage(41);
    EXPECT_EQ(s.sgDensity().Cell(1, iron), FormatNumber(7870 * kDensitySItoMI));
    EXPECT_EQ(s.sgDensity().Cell(2, iron), "lb/in³");

    s.SetUnitSystem(UnitSystem::SI);
    // Compared exactly, unlike the converted value above: a rounding error left by converting
    // there and back would fail here.
    EXPECT_EQ(s.items()[P::S].dV, 254);  // back: the typed value and text
    EXPECT_EQ(s.sgPar1().Cell(1, h.Row(P::S)), "254");
    EXPECT_EQ(s.sgPar1().Cell(2, h.Row(P::S)), "(mm)");
    EXPECT_EQ(s.sgMotor().Cell(3, 0), "JM 額定慣量(Kg.m^2)");
    EXPECT_EQ(s.sgMotor().Cell(4, 1), "0.318");
    EXPECT_EQ(s.motors()[0].dTtyp, 0.318);
}

TEST(SessionGrids, MotorAndDensityTables) {
    SessionHarness h;
    const SizingSession& s = h.session;
    // 90 motors and the heading row, so motor row r is entry r - 1 of the catalogue.
    ASSERT_EQ(s.sgMotor().RowCount(), 91);
    ASSERT_EQ(s.sgMotor().ColCount(), 16);
    const char* head[] = {"",
                          "馬達",
                          "瓦特數(W)",
                          "JM 額定慣量(Kg.m^2)",
                          "Ttyp 額定扭矩(N.m)",
                          "Tmax 最大扭矩(N.m)",
                          "EP 電容儲存能量(J)",
                          "最高轉速(rpm)",
                          "Trms",
                          "TA",
                          "TD",
                          "Pr",
                          "EA",
                          "ED",
                          "EE",
                          "ER"};
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(s.sgMotor().Cell(c, 0), head[c]);
    }
    const char* row90[] = {"Kelvo-T5", "QM-174", "900", "0.001118", "8.59", "21.48", "18", "2000"};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(s.sgMotor().Cell(c, 90), row90[c]);
    }
    // Very small figures are shown in short exponent form.
    EXPECT_EQ(s.sgMotor().Cell(3, 1), "3E-6");

    // Headings, the engineering materials, and the elements last.
    ASSERT_EQ(s.sgDensity().RowCount(), 43);
    // A heading row carries only its name; the density and unit cells stay empty.
    const std::vector<std::string> row1 = {"Steels and irons", "", ""};
    const std::vector<std::string> row5 = {"Carbon steel (S235, C45)", "7850", "kg/m³"};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(s.sgDensity().Cell(c, 1), row1[c]);
        EXPECT_EQ(s.sgDensity().Cell(c, 5), row5[c]);
    }
    EXPECT_EQ(s.sgDensity().Cell(0, 26), "Elements");
    EXPECT_EQ(s.sgDensity().Cell(0, 31), "鐵[iron]");
    EXPECT_EQ(s.sgDensity().Cell(1, 31), "7870");
    // One choice per row, so a choice's index is its row minus one.
    ASSERT_EQ(s.cbCBX().size(), 42u);
    EXPECT_EQ(s.cbCBX()[0], "Steels and irons");
    // A choice's text is the name with the density joined straight on, without a space. Index 4 is
    // row 5 of the table above.
    EXPECT_EQ(s.cbCBX()[4], "Carbon steel (S235, C45)7850");
    EXPECT_EQ(s.cbCBX()[41], "鋨[osmium]22660");
}

TEST(DensityTable, HeadingsGroupMaterialsSortedByDensity) {
    // Each heading is followed by at least one material, and the materials
    // under a heading are sorted by density, lightest first.
    ASSERT_TRUE(kDensityRows.front().IsHeading());
    double previous = 0;
    int materials = 0;
    for (int row = 1; row <= kDensityRowCount; ++row) {
        const DensityRow& entry = kDensityRows[static_cast<size_t>(row - 1)];
        EXPECT_EQ(IsDensityHeadingRow(row), entry.IsHeading());
        if (entry.IsHeading()) {
            // Counts the materials since the previous heading, so two headings in a row fail at
            // the second. Row 1 is exempt because nothing comes before it.
            EXPECT_TRUE(row == 1 || materials > 0) << entry.name;
            EXPECT_EQ(DensityMaterialAt(row), nullptr);
            // The order starts afresh under each heading, so a light material may follow a heavy
            // one from the group before.
            previous = 0;
            materials = 0;
            continue;
        }
        EXPECT_GE(entry.densitySI, previous) << entry.name;
        // Compares addresses: the lookup must return the table's own entry, not an equal one.
        EXPECT_EQ(DensityMaterialAt(row), &entry);
        previous = entry.densitySI;
        ++materials;
    }
    // No heading follows the last group to trigger the check inside the loop, so it is made here.
    EXPECT_GT(materials, 0);
    EXPECT_EQ(DensityMaterialAt(0), nullptr);
    EXPECT_EQ(DensityMaterialAt(kDensityRowCount + 1), nullptr);
    // Nominal handbook densities at 20 °C of the parts an axis is made of.
    struct Known {
        int message;
        double density;
    };
    for (const Known& k : {Known{438, 7850}, Known{439, 7900}, Known{436, 7200}, Known{441, 2700},
                           Known{444, 8470}, Known{452, 1410}, Known{453, 2170}, Known{41, 7870}}) {
        const DensityRow* material = DensityMaterialAt(DensityRowOfMessage(k.message));
        ASSERT_NE(material, nullptr) << k.message;
        EXPECT_EQ(material->densitySI, k.density) << material->name;
    }
}

TEST(SessionGrids, TypedValuesAndChosenUnits) {
    SessionHarness h;
    SizingSession& s = h.session;
    const int v = h.Row(P::V);
    EXPECT_TRUE(s.TypeValue(GridId::Par1, v, "12"));
    EXPECT_EQ(s.items()[P::V].dV, 12);
    // The cell and the item may differ after bad input: the cell keeps "12x" while the item stays
    // at 12.
    EXPECT_FALSE(s.TypeValue(GridId::Par1, v, "12x"));  // kept as typed, value unchanged
    EXPECT_EQ(s.sgPar1().Cell(1, v), "12x");
    EXPECT_EQ(s.items()[P::V].dV, 12);
    EXPECT_FALSE(s.TypeValue(GridId::Par1, v, "  "));
    EXPECT_EQ(s.items()[P::V].dV, 12);
    EXPECT_FALSE(s.TypeValue(GridId::Par3, 1, "5"));  // results are not edited
    EXPECT_FALSE(s.TypeValue(GridId::Par1, 0, "5"));  // nor is the header

    // Puts a valid number back in the cell, which was last given blanks, before the unit change
    // converts it.
    s.TypeValue(GridId::Par1, v, "12");
    s.ChooseUnit(GridId::Par1, v, "cm/sec");
    // Shown as every unit is, in parentheses; kept as the list gives it.
    EXPECT_EQ(s.sgPar1().Cell(2, v), "(cm/sec)");
    EXPECT_EQ(s.items()[P::V].asNowUnit, "cm/sec");
    // 12 m/min = 0.2 m/s = 20 cm/s: the same speed in the chosen unit.
    EXPECT_NEAR(s.items()[P::V].dV, 20, 1e-12);
    EXPECT_EQ(s.sgPar1().Cell(1, v), "20");

    const int rm = s.sgAll().RowOfItem(P::JM);
    s.ChooseUnit(GridId::All, rm, "kg*cm^2");
    EXPECT_EQ(s.items()[P::JM].asNowUnit, "kg*cm^2");
    EXPECT_EQ(s.sgAll().Cell(2, rm), "(kg*cm^2)");
    // Back to the first unit: the same form as before any choice.
    s.ChooseUnit(GridId::All, rm, "(kg*m^2)");
    EXPECT_EQ(s.sgAll().Cell(2, rm), "(kg*m^2)");
}

TEST(SessionGrids, DensityChoiceFillsTheValueCell) {
    SessionHarness h;
    SizingSession& s = h.session;
    // A choice's index is its density table row minus one.
    const int iron = DensityRowOfMessage(41) - 1;
    ASSERT_TRUE(s.PickDensity(iron));
    EXPECT_EQ(s.sgPar1().Cell(1, h.Row(P::Rho)), "7870");
    ASSERT_TRUE(s.PickDensity(DensityRowOfMessage(441) - 1));  // aluminium alloy: the cell and the value
    EXPECT_EQ(s.sgPar1().Cell(1, h.Row(P::Rho)), "2700");
    // A refused pick must leave the 2700 of the aluminium alloy in place.
    EXPECT_FALSE(s.PickDensity(DensityRowOfMessage(kMsgDensitySteels) - 1));  // a heading
    EXPECT_EQ(s.items()[P::Rho].dV, 2700);
    EXPECT_EQ(s.items()[P::Rho].dV, 2700);
    // In the unit ρ shows: 2700 kg/m^3 = 0.0027 kg/cm^3.
    s.ChooseUnit(GridId::Par1, h.Row(P::Rho), "kg/cm^3");
    ASSERT_TRUE(s.PickDensity(iron));
    // The pick is converted from the table's kg/m^3 to the unit on show: 7870 / 10^6 = 0.00787.
    EXPECT_NEAR(s.items()[P::Rho].dV, 0.00787, 1e-15);
    s.ChooseUnit(GridId::Par1, h.Row(P::Rho), "kg/m^3");
    s.SetUnitSystem(UnitSystem::MI);
    ASSERT_TRUE(s.PickDensity(iron));
    // Cubic metres to cubic inches, then kilograms to pounds, which gives about 0.284 lb/in³.
    EXPECT_EQ(s.sgPar1().Cell(1, h.Row(P::Rho)), FormatNumber(7870 * 0.0254 * 0.0254 * 0.0254 / 0.45359237));
    // Valid choices run from 0 to kDensityRowCount - 1, so this is the first index past the end.
    EXPECT_FALSE(s.PickDensity(kDensityRowCount));
    EXPECT_FALSE(s.PickDensity(-1));
    s.SelectMechanism(Mechanism::RollFeed);  // the roll feed has no density input
    // With no input cell to fill, the pick is refused. ReplaceDensity differs: it writes to the
    // hidden grid's ρ instead.
    EXPECT_FALSE(s.PickDensity(iron));
}

TEST(SessionGrids, ClearResultsEmptiesResultViews) {
    SessionHarness h;
    SizingSession& s = h.session;
    // A full run and an opened detail come first, so that every view checked below has something
    // to lose.
    ASSERT_TRUE(s.bbCalculateClick());
    ASSERT_GT(s.sgMotorRlt().RowCount(), 1);
    ASSERT_TRUE(s.OpenMatchDetail(1));
    s.ClearResults();
    EXPECT_TRUE(s.moRlt().empty());
    EXPECT_TRUE(s.meSingleRlt().empty());
    for (int r = 1; r < s.sgMotorRlt().RowCount(); ++r) {
        for (int c = 0; c < 7; ++c) {
            EXPECT_EQ(s.sgMotorRlt().Cell(c, r), "");
        }
        // With its match gone, a row must not lead to a motor any more; -1 stands for none.
        EXPECT_EQ(s.MatchMotorRow(r), -1);
    }
    EXPECT_EQ(s.sgMotorRlt().Cell(0, 0), "Servo");
    for (int r = 1; r < s.sgPar3().RowCount(); ++r) {
        EXPECT_EQ(s.sgPar3().Cell(1, r), "");
        // Only the figures go; the result labels stay.
        EXPECT_NE(s.sgPar3().Cell(0, r), "");
    }
    const RecordingCanvas painted = h.Painted();
    const auto fills = painted.All(RecordingCanvas::Kind::Fill);
    // A cleared profile is exactly two background fills. The size is asserted first because both
    // are indexed next.
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].colour, (Rgb{222, 217, 188}));
    EXPECT_EQ(fills[1].colour, (Rgb{219, 232, 221}));
    EXPECT_EQ(painted.ops.size(), 2u);
}

TEST(SessionGrids, LookedUpTextsComeFromTheTables) {
    SessionHarness h;
    h.folder.Write("HarvelMessage.ini",
                   "[Harvel_F]\n104.0=Table speed\n1.0=Ball screw drive\n[ABB]\n999.0=D\n1009.0=rho\n");
    // The harness loaded the tables when its folder was still empty, so they must be read again
    // now that the file exists.
    h.tables.LoadLanguageTables();
    SizingSession& s = h.session;
    // Reloading the tables is followed by an activation, so that the session takes up the new
    // texts.
    s.Activate();
    s.SelectMechanism(Mechanism::BallScrew);
    EXPECT_EQ(s.items()[P::V].Name, "Table speed");
    // The file gives only "D" for this entry, which replaces the Δ; the S that follows it is kept.
    EXPECT_EQ(s.items()[P::DeltaS].Abbr, "DS");
    EXPECT_EQ(s.stModeName(), "Ball screw drive");
    EXPECT_EQ(s.sgPar1().Cell(0, h.Row(P::Rho)), "rho");
    // The looked-up "rho" appears in the grid cell only, while the item keeps its own symbol.
    EXPECT_EQ(s.items()[P::Rho].Abbr, "ρ");
}

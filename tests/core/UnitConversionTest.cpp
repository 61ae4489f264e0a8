// The unit systems and the unit cells keep the physical quantity: a switch
// shows the same machine in other units, and switching back gives back what
// was typed.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "SessionHarness.h"
#include "files/SessionFiles.h"
#include "model/NumberText.h"

using namespace harvel;
using harvel::test::Example;
using harvel::test::SessionHarness;

namespace {

// The matches of a run: the catalogue rows in grid order.
std::vector<int> Matches(const SizingSession& s) {
    std::vector<int> rows;
    for (int r = 1; r < s.sgMotorRlt().RowCount(); ++r) {
        rows.push_back(s.MatchMotorRow(r));
    }
    return rows;
}

}  // namespace

TEST(UnitConversion, SwitchingToImperialShowsTheSameQuantities) {
    SessionHarness h;
    SizingSession& s = h.session;
    h.Type(P::S, "400");
    h.Type(P::V, "20");
    h.Type(P::ML, "50");
    h.Type(P::Rho, "7870");
    h.Type(P::tD, "0.20");
    s.SetUnitSystem(UnitSystem::MI);
    // By hand: 400 mm / 25.4 = 15.748 inch; 20 m/min / 0.3048 = 65.617 ft/min;
    // 50 kg / 0.45359237 = 110.231 lb; 7870 kg/m^3 is the density table's
    // 7870 / 27679.9047 = 0.28432 lb/inch^3 (1 lb/inch^3 = 0.45359237 kg / 0.0254^3 m^3).
    const struct {
        int item;
        double value;
        const char* unit;
    } expected[] = {
        {P::S, 400 / 25.4, "(inch)"},
        {P::V, 20 / 0.3048, "(ft/min)"},
        {P::ML, 50 / 0.45359237, "(lb)"},
        {P::Rho, 7870 * 0.0254 * 0.0254 * 0.0254 / 0.45359237, "(lb/inch^3)"},
        {P::tA, 0.257, "(sec)"},  // times are the same in both
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(s.items()[static_cast<size_t>(e.item)].Abbr);
        EXPECT_NEAR(s.items()[static_cast<size_t>(e.item)].dV, e.value, 1e-12 * e.value);
        EXPECT_EQ(s.sgPar1().Cell(1, h.Row(e.item)), FormatNumber(s.items()[static_cast<size_t>(e.item)].dV));
        EXPECT_EQ(s.sgPar1().Cell(2, h.Row(e.item)), e.unit);
    }

    // Back in SI: the texts as typed, even "0.20".
    s.ChooseUnit(GridId::Par1, h.Row(P::S), "cm");  // no unit of S in MI: nothing changes
    EXPECT_EQ(s.sgPar1().Cell(2, h.Row(P::S)), "(inch)");
    s.SetUnitSystem(UnitSystem::SI);
    EXPECT_EQ(s.sgPar1().Cell(1, h.Row(P::S)), "400");
    EXPECT_EQ(s.sgPar1().Cell(1, h.Row(P::ML)), "50");
    EXPECT_EQ(s.sgPar1().Cell(1, h.Row(P::tD)), "0.20");
    EXPECT_EQ(s.items()[P::Rho].dV, 7870);
}

TEST(UnitConversion, AUnitCellConvertsItsValue) {
    SessionHarness h;
    SizingSession& s = h.session;
    h.Type(P::S, "400");
    s.ChooseUnit(GridId::Par1, h.Row(P::S), "cm");
    EXPECT_NEAR(s.items()[P::S].dV, 40, 1e-12);  // 400 mm = 40 cm
    EXPECT_EQ(s.sgPar1().Cell(1, h.Row(P::S)), "40");
    EXPECT_EQ(s.sgPar1().Cell(2, h.Row(P::S)), "(cm)");
    h.Type(P::ML, "2.5");
    s.ChooseUnit(GridId::Par1, h.Row(P::ML), "g");
    EXPECT_NEAR(s.items()[P::ML].dV, 2500, 1e-9);
    // A refused text stays as typed; only its unit changes.
    h.Type(P::MT, "abc");
    s.ChooseUnit(GridId::Par1, h.Row(P::MT), "g");
    EXPECT_EQ(s.sgPar1().Cell(1, h.Row(P::MT)), "abc");
    EXPECT_EQ(s.sgPar1().Cell(2, h.Row(P::MT)), "(g)");
}

// Every example sized in its own units and in the other ones: the same
// motors, the same motor speed; back again, the same texts.
TEST(UnitConversion, EveryExampleSizesTheSameInBothSystems) {
    for (const char* name : {"ballscrew.vzt", "rackpinion.vzt", "rollfeed.vzt", "rotarytable.vzt",
                             "wheelcart.vzt", "conveyor.vzt", "elevator.vzt", "elevator-imperial.vzt"}) {
        SCOPED_TRACE(name);
        SessionHarness h;
        SizingSession& s = h.session;
        ASSERT_TRUE(OpenProjectFile(s, Example(name)));
        const InputState opened = s.CurrentInputs();
        ASSERT_TRUE(s.bbCalculateClick());
        const std::vector<int> matches = Matches(s);
        const double nv = s.items()[P::NV].dV;
        ASSERT_FALSE(matches.empty());

        const UnitSystem own = s.unitSystem();
        const UnitSystem other = own == UnitSystem::SI ? UnitSystem::MI : UnitSystem::SI;
        s.SetUnitSystem(other);
        EXPECT_EQ(s.resultState(), ResultState::Stale);
        ASSERT_TRUE(s.bbCalculateClick());
        EXPECT_EQ(Matches(s), matches);
        EXPECT_NEAR(s.items()[P::NV].dV, nv, 1e-9 * nv);

        s.SetUnitSystem(own);
        const InputState back = s.CurrentInputs();
        for (int j = 0; j < kParameterCount; ++j) {
            if (!s.items()[static_cast<size_t>(j)].IsResultOf(s.mechanismIndex())) {
                EXPECT_EQ(back.items[static_cast<size_t>(j)].text, opened.items[static_cast<size_t>(j)].text)
                    << s.items()[static_cast<size_t>(j)].Abbr;
                EXPECT_EQ(back.items[static_cast<size_t>(j)].unit, opened.items[static_cast<size_t>(j)].unit);
            }
        }
    }
}

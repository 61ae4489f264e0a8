// The operations a window calls on the session: what each changes and what
// it tells the observer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionHarness.h"
#include "model/DensityTable.h"
#include "model/NumberText.h"

using namespace harvel;
using harvel::test::SessionHarness;
using Kind = RecordingCanvas::Kind;

namespace {

struct RecordingObserver : SessionObserver {
    void SessionChanged(Changes changes) override { calls.push_back(changes); }
    Changes Last() const { return calls.empty() ? Changed::None : calls.back(); }
    std::vector<Changes> calls;
};

struct Operations : SessionHarness {
    RecordingObserver observer;
    Operations() { session.SetObserver(&observer); }
};

bool Has(Changes changes, Changes bits) {
    return (changes & bits) == bits;
}

}  // namespace

TEST(SessionOperations, EachOperationTellsWhatItChanged) {
    Operations o;
    SizingSession& s = o.session;
    EXPECT_FALSE(s.modified());  // a new project has nothing to save

    s.SelectMechanism(Mechanism::RotaryTable);
    EXPECT_TRUE(Has(o.observer.Last(), Changed::Mechanism | Changed::Grids | Changed::Texts));
    s.SetUnitSystem(UnitSystem::MI);
    EXPECT_TRUE(Has(o.observer.Last(), Changed::UnitSystem | Changed::InputGrids | Changed::MotorTable));
    s.TypeValue(GridId::Par1, o.Row(P::tA), "0.3");
    EXPECT_EQ(o.observer.Last(),
              Changed::InputGrids | Changed::Project | Changed::ResultState | Changed::History);
    EXPECT_TRUE(s.modified());
    ASSERT_TRUE(s.bbCalculateClick());
    EXPECT_TRUE(
        Has(o.observer.Last(), Changed::Memo | Changed::Matches | Changed::Status | Changed::Profile));
    s.ToggleDiagnostics();
    EXPECT_EQ(o.observer.Last(), Changed::Diagnostics);

    // One call per operation, however many steps it takes inside.
    o.observer.calls.clear();
    s.Activate();
    EXPECT_EQ(o.observer.calls.size(), 1u);
}

// Activation after a run shows the values as they are now, not the values
// typed before that run (a project opened since, an edit since).
TEST(SessionOperations, ActivationKeepsTheCurrentValues) {
    Operations o;
    SizingSession& s = o.session;
    s.TypeValue(GridId::Par1, o.Row(P::tA), "0.3");
    ASSERT_TRUE(s.bbCalculateClick());
    s.TypeValue(GridId::Par1, o.Row(P::tA), "0.5");
    s.Activate();
    EXPECT_EQ(s.items()[P::tA].dV, 0.5);
    EXPECT_EQ(s.sgPar1().Cell(1, o.Row(P::tA)), "0.5");
}

TEST(SessionOperations, DetailOfAMatchShowsTheMotorListedInItsRow) {
    Operations o;
    SizingSession& s = o.session;
    ASSERT_TRUE(s.bbCalculateClick());
    ASSERT_GE(s.sgMotorRlt().RowCount(), 4) << "the default ball screw lists at least three matches";

    for (int row = 1; row < s.sgMotorRlt().RowCount(); ++row) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(s.OpenMatchDetail(row));
        const std::string model = s.sgMotorRlt().Cell(1, row);
        ASSERT_FALSE(s.meSingleRlt().empty());
        EXPECT_EQ(s.meSingleRlt().front(), model);
        // Model, the run's report lines, then that motor's own lines, which
        // name it ("(V) ... model" lines of the screening and the checks).
        const CMOTORSPC& motor = s.motors()[static_cast<size_t>(s.MatchMotorRow(row))];
        EXPECT_EQ(motor.asModel, model);
        const std::vector<std::string>& detail = s.MotorDetail(s.MatchMotorRow(row));
        EXPECT_EQ(s.meSingleRlt().size(), 1 + s.vsReport().size() + detail.size());
        EXPECT_EQ(s.meSingleRlt().back(), detail.back());
    }
    EXPECT_TRUE(s.detailTabVisible());
    EXPECT_EQ(s.lowerPage(), kPageDetail);
    EXPECT_TRUE(Has(o.observer.Last(), Changed::Detail | Changed::LowerPage));

    const std::vector<std::string> shown = s.meSingleRlt();
    EXPECT_FALSE(s.OpenMatchDetail(0));  // the heading row
    EXPECT_FALSE(s.OpenMatchDetail(s.sgMotorRlt().RowCount()));
    EXPECT_EQ(s.meSingleRlt(), shown);
}

TEST(SessionOperations, StoredInertiaIsConvertedToTheShownUnit) {
    // 1 kg·m² = 10^4 kg·cm² = 23.7303 lb·ft² (1 lb·ft² = 0.0421401 kg·m²).
    struct Case {
        UnitSystem system;
        const char* unit;
        InertiaTarget target;
        int item;
        double expected;
    };
    const Case cases[] = {
        {UnitSystem::SI, "", InertiaTarget::JR, P::JR, 0.0012},
        {UnitSystem::SI, "kg*cm^2", InertiaTarget::JC, P::JC, 12},
        {UnitSystem::SI, "kg*cm^2", InertiaTarget::JS, P::JS, 12},
        {UnitSystem::MI, "", InertiaTarget::JR, P::JR, 0.0012 / 0.0421401},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        Operations o;
        SizingSession& s = o.session;
        s.SetUnitSystem(c.system);
        if (*c.unit != '\0') {
            s.ChooseUnit(GridId::Par1, o.Row(c.item), c.unit);
        }
        s.StoreInertia(c.target, 0.0012);
        EXPECT_NEAR(s.items()[c.item].dV, c.expected, c.expected * 1e-5);
        // The grid shows it at once.
        EXPECT_EQ(s.sgPar1().Cell(1, o.Row(c.item)), FormatNumber(s.items()[c.item].dV));
    }

    // The roller inertia of the roll feed; the hot spot's tag names it.
    Operations o;
    o.session.SelectMechanism(Mechanism::RollFeed);
    const auto target = InertiaTargetOfTag(314);
    ASSERT_TRUE(target.has_value());
    o.session.StoreInertia(*target, 0.5);
    EXPECT_EQ(o.session.items()[P::JRO].dV, 0.5);
    EXPECT_FALSE(InertiaTargetOfTag(122).has_value());  // the gearbox ratio spot
}

TEST(SessionOperations, ReplacedDensityIsConvertedToTheShownUnit) {
    // Iron among the elements: 7870 kg/m³ = 0.00787 kg/cm³; in MI the density
    // exact factor (1 lb/in³ = 0.45359237 kg / 0.0254³ m³ = 27679.9047 kg/m³).
    const int kIron = DensityRowOfMessage(41);
    {
        Operations o;
        SizingSession& s = o.session;
        s.TypeValue(GridId::Par1, o.Row(P::Rho), "1");
        ASSERT_TRUE(s.ReplaceDensity(kIron));
        EXPECT_EQ(s.items()[P::Rho].dV, 7870);
        EXPECT_EQ(s.sgPar1().Cell(1, o.Row(P::Rho)), "7870");
        s.ChooseUnit(GridId::Par1, o.Row(P::Rho), "kg/cm^3");
        ASSERT_TRUE(s.ReplaceDensity(kIron));
        EXPECT_NEAR(s.items()[P::Rho].dV, 0.00787, 1e-12);
        EXPECT_NEAR(s.DensitySI(), 7870, 1e-9);  // what the inertia calculator starts from
        s.SetUnitSystem(UnitSystem::MI);
        ASSERT_TRUE(s.ReplaceDensity(kIron));
        EXPECT_NEAR(s.items()[P::Rho].dV, 7870 / 27679.9047102, 1e-12);
        EXPECT_NEAR(s.DensitySI(), 7870, 1e-9);
        EXPECT_EQ(s.sgPar1().Cell(1, o.Row(P::Rho)), s.sgDensity().Cell(1, kIron));
        EXPECT_FALSE(s.ReplaceDensity(0));  // no row chosen
        EXPECT_FALSE(s.ReplaceDensity(kDensityRowCount + 1));
        // A heading is no material: nothing changes and nothing is recorded.
        const double before = s.items()[P::Rho].dV;
        ASSERT_TRUE(s.Undo());  // the last replace
        const double undone = s.items()[P::Rho].dV;
        EXPECT_FALSE(s.ReplaceDensity(DensityRowOfMessage(kMsgDensityPlastics)));
        EXPECT_EQ(s.items()[P::Rho].dV, undone);
        EXPECT_TRUE(s.CanRedo());  // no step was recorded over the undone one
        ASSERT_TRUE(s.Redo());
        EXPECT_EQ(s.items()[P::Rho].dV, before);
    }
    {
        // The roll feed enters no density: the hidden grid's ρ takes it.
        Operations o;
        SizingSession& s = o.session;
        s.SelectMechanism(Mechanism::RollFeed);
        ASSERT_LT(o.Row(P::Rho), 0);
        ASSERT_TRUE(s.ReplaceDensity(DensityRowOfMessage(441)));  // aluminium alloy 6061
        EXPECT_EQ(s.items()[P::Rho].dV, 2700);
        EXPECT_EQ(s.sgAll().Cell(1, s.sgAll().RowOfItem(P::Rho)), "2700");
    }
}

TEST(SessionOperations, LanguageChangeRelabelsEverything) {
    Operations o;
    o.folder.Write("HarvelMessage_6.ini", "[Harvel_F]\n1.6=Kugelgewindetrieb\n11.6=Motor\n105.6=Hub\n");
    SizingSession& s = o.session;
    s.ChangeLanguage(6);
    EXPECT_EQ(o.tables.LanguageIndex, 6);
    EXPECT_EQ(s.stModeName(), "Kugelgewindetrieb");
    EXPECT_EQ(s.items()[P::S].Name, "Hub");
    EXPECT_EQ(s.sgPar1().Cell(3, o.Row(P::S)), "Hub");
    EXPECT_TRUE(Has(o.observer.Last(), Changed::Texts | Changed::Grids | Changed::MotorTable));
    // Back to a language without entries: the last texts stay (defaults are
    // the texts shown now).
    s.ChangeLanguage(0);
    EXPECT_EQ(s.items()[P::S].Name, "Hub");
}

TEST(SessionOperations, DiagnosticsToggleAndDetailLines) {
    Operations o;
    SizingSession& s = o.session;
    s.ToggleDiagnostics();
    EXPECT_TRUE(s.DiagnosticsOn());
    ASSERT_TRUE(s.bbCalculateClick());
    EXPECT_GT(o.CountMemoLines("(V) Ttyp > Trms"), 0);
    s.ToggleDiagnostics();
    EXPECT_FALSE(s.DiagnosticsOn());
    ASSERT_TRUE(s.bbCalculateClick());
    EXPECT_EQ(o.CountMemoLines("(V) Ttyp > Trms"), 0);
}

TEST(SessionOperations, ProfileRepaintsAsItStands) {
    Operations o;
    SizingSession& s = o.session;
    RecordingCanvas before;
    s.PaintProfile(before);
    EXPECT_EQ(before.All(Kind::Fill).size(), 2u);  // the cleared picture
    EXPECT_TRUE(before.All(Kind::Line).empty());

    ASSERT_TRUE(s.bbCalculateClick());
    RecordingCanvas again;
    s.PaintProfile(again);
    RecordingCanvas twice;
    s.PaintProfile(twice);
    EXPECT_EQ(again.ops.size(), twice.ops.size());
    EXPECT_EQ(again.All(Kind::Line).size(), twice.All(Kind::Line).size());
    EXPECT_FALSE(again.All(Kind::Line).empty());

    s.ClearResults();
    RecordingCanvas cleared;
    s.PaintProfile(cleared);
    EXPECT_TRUE(cleared.All(Kind::Line).empty());
}

TEST(SessionOperations, MechanismTableAgreesWithTheItemMasks) {
    for (Mechanism m : kAllMechanisms) {
        const MechanismInfo& info = InfoOf(m);
        EXPECT_EQ(info.mechanism, m);
        EXPECT_EQ(info.number, IndexOf(m) + 1);
        EXPECT_EQ(info.bit, CSIZEITEM::MechanismBit(info.index));
        EXPECT_EQ(MechanismFromIndex(info.index), m);
        EXPECT_TRUE(info.calculation().Complete());
    }
    EXPECT_FALSE(MechanismFromIndex(7).has_value());
    EXPECT_FALSE(MechanismFromIndex(-1).has_value());
}

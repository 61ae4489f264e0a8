// Results always belong to the inputs on show: any change of what a
// calculation reads makes them stale, a report is never written from stale
// results, and undo keeps track of every input change.

#include <gtest/gtest.h>

#include <filesystem>

#include "SessionHarness.h"
#include "engine/Utilisation.h"
#include "files/SessionFiles.h"
#include "model/DensityTable.h"

using namespace harvel;
using harvel::test::Example;
using harvel::test::SessionHarness;

namespace {

struct CountingObserver : SessionObserver {
    void SessionChanged(Changes changes) override { calls.push_back(changes); }
    std::vector<Changes> calls;
};

}  // namespace

TEST(ResultState, EveryInputChangeMakesTheResultsStale) {
    SessionHarness h;
    SizingSession& s = h.session;
    EXPECT_EQ(s.resultState(), ResultState::None);
    ASSERT_TRUE(s.bbCalculateClick());
    EXPECT_EQ(s.resultState(), ResultState::Current);

    h.Type(P::ML, "500");
    EXPECT_EQ(s.resultState(), ResultState::Stale);
    h.Type(P::ML, "5.0");  // the same mass again, typed otherwise
    EXPECT_EQ(s.resultState(), ResultState::Current);

    s.ChooseUnit(GridId::Par1, h.Row(P::S), "cm");   // 200 mm = 20 cm: the same stroke...
    EXPECT_EQ(s.resultState(), ResultState::Stale);  // ...but shown otherwise; calculate again
    s.Undo();
    EXPECT_EQ(s.resultState(), ResultState::Current);

    Properties p = s.properties();
    p.cbAssignMrange = true;
    s.SetProperties(p);
    EXPECT_EQ(s.resultState(), ResultState::Stale);
    s.Undo();

    // SI to MI and back without a calculation: the same inputs, current again.
    s.SetUnitSystem(UnitSystem::MI);
    EXPECT_EQ(s.resultState(), ResultState::Stale);
    s.SetUnitSystem(UnitSystem::SI);
    EXPECT_EQ(s.resultState(), ResultState::Current);
    EXPECT_EQ(s.sgMotorRlt().Cell(4, 1), "0.64");  // the first match's Ttyp, in SI again

    // Another mechanism: the ball screw's results go.
    s.SelectMechanism(Mechanism::Conveyor);
    EXPECT_EQ(s.resultState(), ResultState::None);
    EXPECT_TRUE(s.moRlt().empty());
    EXPECT_EQ(s.MatchMotorRow(1), -1);
    EXPECT_EQ(s.sgPar3().Cell(1, 1), "");
}

TEST(ResultState, AReportIsWrittenOnlyFromCurrentResults) {
    SessionHarness h;
    SizingSession& s = h.session;
    ASSERT_TRUE(s.bbCalculateClick());
    h.Type(P::ML, "500");
    const std::string path = h.folder.File("report.txt");

    // Cancelled: nothing written, nothing calculated.
    h.dialogs.fileAnswers.push_back(path);
    h.dialogs.yesNoAnswers.push_back(false);
    EXPECT_FALSE(SaveResultReport(s, ReportSelection::Everything(3)));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(s.resultState(), ResultState::Stale);
    ASSERT_EQ(h.dialogs.questions.size(), 1u);
    EXPECT_NE(h.dialogs.questions[0].find("belong to earlier inputs"), std::string::npos);

    // Calculate and save: the report holds 500 kg and the results of 500 kg.
    h.dialogs.fileAnswers.push_back(path);
    h.dialogs.yesNoAnswers.push_back(true);
    ASSERT_TRUE(SaveResultReport(s, ReportSelection::Everything(3)));
    EXPECT_EQ(s.resultState(), ResultState::Current);
    const std::string report = h.folder.Read("report.txt");
    EXPECT_NE(report.find("500"), std::string::npos);
    for (const std::string& line : s.vsReport()) {
        EXPECT_NE(report.find(line), std::string::npos) << line;
    }
}

TEST(ResultState, ALanguageChangeRecalculatesCurrentResults) {
    SessionHarness h;
    h.folder.Write("HarvelMessage_6.ini", "[Harvel_F]\n58.6=Vorschläge gesamt\n");
    SizingSession& s = h.session;
    ASSERT_TRUE(s.bbCalculateClick());
    ASSERT_TRUE(s.OpenMatchDetail(2));
    s.ChangeLanguage(6);
    EXPECT_EQ(s.resultState(), ResultState::Current);
    EXPECT_EQ(s.statusText().rfind("Vorschläge gesamt", 0), 0u) << s.statusText();
    EXPECT_EQ(s.moRlt().back(), s.statusText());
    EXPECT_TRUE(s.detailTabVisible());  // the match opened before stays open
    // Stale results stay as they are.
    h.Type(P::ML, "500");
    const std::vector<std::string> memo = s.moRlt();
    s.ChangeLanguage(0);
    EXPECT_EQ(s.moRlt(), memo);
    EXPECT_EQ(s.resultState(), ResultState::Stale);
}

TEST(ResultState, OpeningAProjectIsOneNotice) {
    SessionHarness h;
    CountingObserver observer;
    h.session.SetObserver(&observer);
    ASSERT_TRUE(OpenProjectFile(h.session, Example("ballscrew.vzt")));
    EXPECT_EQ(observer.calls.size(), 1u);
    EXPECT_FALSE(h.session.CanUndo());
    EXPECT_FALSE(h.session.modified());
}

TEST(ResultState, TenPercentLeftIsAmberTen) {
    // 9 N.m of 10 N.m: (10 - 9) / 10 = 10 % left, amber.
    const LimitUse use{true, 9, 10};
    EXPECT_EQ(use.Margin(), 0.1);
    EXPECT_EQ(BandOf(use.Margin()), MarginBand::Amber);
    EXPECT_EQ(MarginPercentText(use.Margin()), "10 %");
    const LimitUse over{true, 9.01, 10};
    EXPECT_EQ(BandOf(over.Margin()), MarginBand::Red);
    EXPECT_EQ(MarginPercentText(over.Margin()), "9 %");
}

TEST(Undo, EveryInputChangeIsAStep) {
    SessionHarness h;
    SizingSession& s = h.session;
    EXPECT_FALSE(s.CanUndo());
    // Typing 5, 50, 500 into one cell is one step.
    h.Type(P::ML, "5");
    h.Type(P::ML, "50");
    h.Type(P::ML, "500");
    s.EndTyping();
    h.Type(P::ML, "600");  // the editor was closed: a new step
    s.ChooseUnit(GridId::Par1, h.Row(P::S), "cm");
    s.SetUnitSystem(UnitSystem::MI);
    s.SelectMechanism(Mechanism::Elevator);
    s.StoreInertia(InertiaTarget::JR, 0.01);
    ASSERT_TRUE(s.ReplaceDensity(DensityRowOfMessage(44)));  // aluminium
    EXPECT_TRUE(s.modified());

    ASSERT_TRUE(s.Undo());  // the density
    EXPECT_NEAR(s.items()[P::Rho].dV, 7870 * 0.0254 * 0.0254 * 0.0254 / 0.45359237, 1e-15);
    ASSERT_TRUE(s.Undo());  // the inertia
    EXPECT_EQ(s.items()[P::JR].dV, 0);
    ASSERT_TRUE(s.Undo());  // the mechanism
    EXPECT_EQ(s.mechanism(), Mechanism::BallScrew);
    ASSERT_TRUE(s.Undo());  // the unit system
    EXPECT_EQ(s.unitSystem(), UnitSystem::SI);
    EXPECT_EQ(s.sgPar1().Cell(1, h.Row(P::ML)), "600");
    EXPECT_EQ(s.sgMotor().Cell(4, 1), "0.318");
    ASSERT_TRUE(s.Undo());  // the unit of S
    EXPECT_EQ(s.sgPar1().Cell(1, h.Row(P::S)), "200");
    EXPECT_EQ(s.sgPar1().Cell(2, h.Row(P::S)), "(mm)");
    ASSERT_TRUE(s.Undo());
    EXPECT_EQ(s.items()[P::ML].dV, 500);
    ASSERT_TRUE(s.Undo());
    EXPECT_EQ(s.items()[P::ML].dV, 5);  // the default again: the project as new
    EXPECT_FALSE(s.CanUndo());
    EXPECT_FALSE(s.modified());

    ASSERT_TRUE(s.Redo());
    EXPECT_EQ(s.sgPar1().Cell(1, h.Row(P::ML)), "500");
    EXPECT_TRUE(s.modified());
    // A new change drops what could be redone.
    h.Type(P::MT, "7");
    EXPECT_FALSE(s.CanRedo());
}

TEST(Undo, TheUnsavedMarkFollowsTheHistory) {
    SessionHarness h;
    SizingSession& s = h.session;
    h.Type(P::ML, "50");
    s.EndTyping();
    h.dialogs.fileAnswers.push_back(h.folder.File("axis.vzt"));
    ASSERT_TRUE(SaveProject(s));
    EXPECT_FALSE(s.modified());
    h.Type(P::ML, "60");
    EXPECT_TRUE(s.modified());
    s.Undo();
    EXPECT_FALSE(s.modified());  // back at what was saved
    s.Undo();
    EXPECT_TRUE(s.modified());
    s.Redo();
    EXPECT_FALSE(s.modified());
    // Opening starts a new history.
    ASSERT_TRUE(OpenProjectFile(s, Example("conveyor.vzt")));
    EXPECT_FALSE(s.CanUndo());
    EXPECT_FALSE(s.CanRedo());
}

// A result is a value: it is shown and written only beside the inputs it
// came from, a run that does not finish shows the figures it worked out and
// no others, and every operation tells its observer once.
//
// The figures are worked out by hand from examples/ballscrew.vzt: PB = 10 mm
// gives ΔS = 0.01 m/rev, V = 20 m/min gives NV = V / ΔS = 2000 rpm.

#include <gtest/gtest.h>

#include <filesystem>

#include "SessionHarness.h"
#include "files/CatalogueFiles.h"
#include "files/SessionFiles.h"

using namespace harvel;
using harvel::test::Example;
using harvel::test::SessionHarness;

namespace {

struct Observer : SessionObserver {
    explicit Observer(const SizingSession& s) : session(s) {}
    void SessionChanged(Changes changes) override {
        calls.push_back(changes);
        // What the notice reports must already stand when it is heard.
        canUndo.push_back(session.CanUndo());
        canRedo.push_back(session.CanRedo());
        modified.push_back(session.modified());
    }
    const SizingSession& session;
    std::vector<Changes> calls;
    std::vector<bool> canUndo, canRedo, modified;
};

struct BallScrewExample : SessionHarness {
    BallScrewExample() { EXPECT_TRUE(OpenProjectFile(session, Example("ballscrew.vzt"))); }
    std::string ResultCell(int item) const {
        return session.sgPar3().Cell(1, session.sgPar3().RowOfItem(item));
    }
};

}  // namespace

TEST(SizingResult, AReportAfterAMechanismSwitchIsOfTheMechanismOnShow) {
    BallScrewExample h;
    SizingSession& s = h.session;
    ASSERT_TRUE(s.bbCalculateClick());
    s.SelectMechanism(Mechanism::WheelCart);
    EXPECT_EQ(s.result(), nullptr);
    const std::string path = h.folder.File("report.txt");

    // No result of the cart: the question, and Cancel writes nothing.
    h.dialogs.fileAnswers.push_back(path);
    h.dialogs.yesNoAnswers.push_back(false);
    EXPECT_FALSE(SaveResultReport(s, ReportSelection::Everything(3)));
    ASSERT_EQ(h.dialogs.questions.size(), 1u);
    EXPECT_NE(h.dialogs.questions[0].find("no results of the inputs on show"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(s.sgPar3().Cell(1, 1), "");

    // Calculate and save: the cart's report with the cart's results.
    h.dialogs.yesNoAnswers.push_back(true);
    ASSERT_TRUE(SaveResultReport(s, ReportSelection::Everything(3)))
        << (h.dialogs.messages.empty() ? std::string() : h.dialogs.messages.back());
    ASSERT_NE(s.result(), nullptr);
    EXPECT_EQ(s.result()->inputs.mechanism, Mechanism::WheelCart);
    const std::string report = h.folder.Read("report.txt");
    EXPECT_EQ(report.rfind(s.stModeName() + "\r\n", 0), 0u);
    EXPECT_EQ(report.find(s.result()->memo.front()) != std::string::npos, true);
    // The ball screw's NV of 2000 rpm is nowhere in the cart's results.
    EXPECT_EQ(report.find("NV = V / ΔS = 2000"), std::string::npos);
}

TEST(SizingResult, RefusedInputsGiveNoReport) {
    BallScrewExample h;
    SizingSession& s = h.session;
    ASSERT_TRUE(s.bbCalculateClick());
    h.Type(P::V, "abc");
    h.Type(P::ML, "-50");
    EXPECT_FALSE(s.bbCalculateClick());
    ASSERT_NE(s.result(), nullptr);
    EXPECT_EQ(s.result()->end, RunEnd::Refused);
    EXPECT_EQ(s.result()->refused.size(), 2u);
    // Nothing of the earlier run stays in the result grid.
    EXPECT_EQ(h.ResultCell(P::NV), "");
    EXPECT_EQ(h.ResultCell(P::JL), "");

    const std::string path = h.folder.File("report.txt");
    h.dialogs.fileAnswers.push_back(path);
    EXPECT_FALSE(SaveResultReport(s, ReportSelection::Everything(3)));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(h.dialogs.questions.empty());
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    const std::string& message = h.dialogs.messages[0];
    EXPECT_EQ(message.rfind("The report was not written", 0), 0u) << message;
    EXPECT_NE(message.find("\nV: "), std::string::npos) << message;
    EXPECT_NE(message.find("\nML: "), std::string::npos) << message;
    // The file choice was never asked for.
    EXPECT_EQ(h.dialogs.fileAnswers.size(), 1u);
}

// A run that stops after the input check shows what it worked out before
// the stop and leaves the rest empty: never the project's stored figures
// (NV = 2400, TL = 0.225, JL = 0.0009738) or a default.
TEST(SizingResult, ARunThatStopsShowsOnlyWhatItWorkedOut) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, const char*>> typed;
        RunEnd end;
        std::vector<int> present;  // worked out before the stop
        std::vector<int> absent;
    };
    const std::vector<Case> cases = {
        // η = 0: the load torque of section 4 divides by it; travel, times
        // and inertia come before.
        {"efficiency 0", {{P::Eta, "0"}}, RunEnd::Failed, {P::DeltaS, P::tE, P::JL}, {P::TL, P::NV}},
        // S = 0 at 20 m/min: tE = 0 - (0.1 + 0.1) / 2 = -0.1 s, no move to
        // make, stops the motion times; only section 1 and tE stand.
        {"no stroke",
         {{P::S, "0"}, {P::ML, "500"}},
         RunEnd::Stopped,
         {P::DeltaS, P::tE},
         {P::JL, P::TL, P::NV}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BallScrewExample h;
        SizingSession& s = h.session;
        for (const auto& [item, text] : c.typed) {
            h.Type(item, text);
        }
        EXPECT_FALSE(s.bbCalculateClick());
        ASSERT_NE(s.result(), nullptr);
        EXPECT_EQ(s.result()->end, c.end);
        EXPECT_FALSE(s.result()->failure.empty());
        EXPECT_EQ(s.statusText().rfind("Not calculated: ", 0), 0u) << s.statusText();
        EXPECT_EQ(h.ResultCell(P::DeltaS), "0.01");
        for (int item : c.present) {
            EXPECT_TRUE(s.result()->Figure(item).has_value()) << item;
            EXPECT_NE(h.ResultCell(item), "") << item;
        }
        for (int item : c.absent) {
            EXPECT_FALSE(s.result()->Figure(item).has_value()) << item;
            EXPECT_EQ(h.ResultCell(item), "") << item;
        }
        if (c.end == RunEnd::Stopped) {
            EXPECT_NEAR(*s.result()->Figure(P::tE), -0.1, 1e-12);
        }
        // The motor table shows no figure of a run that did not finish.
        EXPECT_EQ(s.sgMotor().Cell(8, 1), "");

        // Its report says so and holds the same figures.
        const std::string path = h.folder.File("report.txt");
        h.dialogs.fileAnswers.push_back(path);
        ASSERT_TRUE(SaveResultReport(s, ReportSelection::Everything(0)));
        const std::string report = h.folder.Read("report.txt");
        EXPECT_NE(report.find("The calculation did not finish"), std::string::npos);
        EXPECT_EQ(report.find("2400"), std::string::npos);
        EXPECT_EQ(report.find("0.225"), std::string::npos);
        EXPECT_EQ(report.find("0.0009738"), std::string::npos);
    }
}

TEST(SizingResult, TheStatusBelongsToTheResultOnShow) {
    BallScrewExample h;
    SizingSession& s = h.session;
    ASSERT_TRUE(s.bbCalculateClick());
    EXPECT_EQ(s.statusText().rfind("Suggest Maches : Total", 0), 0u);
    // A stale result that succeeded keeps its count beside its greyed views.
    h.Type(P::ML, "60");
    EXPECT_EQ(s.statusText().rfind("Suggest Maches : Total", 0), 0u);
    s.Undo();
    // Another mechanism: no count of matches that are gone.
    s.SelectMechanism(Mechanism::Conveyor);
    EXPECT_EQ(s.statusText(), "");
    s.Undo();
    EXPECT_EQ(s.mechanism(), Mechanism::BallScrew);
    EXPECT_EQ(s.statusText(), "");

    // A refusal names the cells until they are mended.
    h.Type(P::V, "abc");
    EXPECT_FALSE(s.bbCalculateClick());
    EXPECT_EQ(s.statusText().rfind("Not calculated, refused inputs: ", 0), 0u) << s.statusText();
    s.Undo();
    EXPECT_EQ(s.statusText(), "");
}

TEST(SizingResult, UndoRedoAndOpenAreOneNoticeEach) {
    BallScrewExample h;
    SizingSession& s = h.session;
    // A unit system switch and a mechanism switch: undoing them changes the
    // most at once.
    s.SetUnitSystem(UnitSystem::MI);
    s.SelectMechanism(Mechanism::Elevator);
    Observer observer(s);
    s.SetObserver(&observer);

    ASSERT_TRUE(s.Undo());
    ASSERT_EQ(observer.calls.size(), 1u);
    EXPECT_TRUE(observer.canUndo[0]);
    EXPECT_TRUE(observer.canRedo[0]);
    ASSERT_TRUE(s.Undo());
    ASSERT_EQ(observer.calls.size(), 2u);
    EXPECT_FALSE(observer.canUndo[1]);
    EXPECT_FALSE(observer.modified[1]);  // back at the state opened

    ASSERT_TRUE(s.Redo());
    ASSERT_EQ(observer.calls.size(), 3u);
    EXPECT_TRUE(observer.canUndo[2]);
    EXPECT_TRUE(observer.modified[2]);
    EXPECT_TRUE(observer.canRedo[2]);

    // Open of a project that names a catalogue the session does not use.
    const std::string csv = h.folder.File("mine.csv");
    h.dialogs.fileAnswers.push_back(csv);
    ASSERT_TRUE(ExportCatalogue(s));
    ASSERT_TRUE(OpenCatalogueFile(s, csv));
    h.dialogs.fileAnswers.push_back(h.folder.File("mine.vzt"));
    ASSERT_TRUE(SaveProjectAs(s));
    s.UseBuiltInCatalogue();
    observer.calls.clear();
    CatalogueLookup lookup;
    lookup.follow = true;
    lookup.recent = {csv};
    ASSERT_TRUE(OpenProjectFile(s, h.folder.File("mine.vzt"), nullptr, lookup));
    EXPECT_EQ(observer.calls.size(), 1u);
    EXPECT_EQ(s.catalogueName(), "mine.csv");
    EXPECT_FALSE(s.modified());
}

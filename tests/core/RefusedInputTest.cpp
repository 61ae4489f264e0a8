// Inputs the calculation refuses are named where the user looks, a comma is
// a decimal separator only where the language writes one, Save writes only
// what the grids show, and a ratio above 1 is pointed out.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "SessionHarness.h"
#include "files/SessionFiles.h"
#include "model/NumberText.h"

using namespace harvel;
using harvel::test::SessionHarness;

TEST(RefusedInput, EachCellSaysWhyItIsRefused) {
    const struct {
        int item;
        const char* text;
        InputProblem problem;
        const char* reason;
    } cases[] = {
        {P::V, "abc", InputProblem::NotANumber, "\"abc\" is not a number"},
        {P::V, "  ", InputProblem::Blank, "a value is needed here"},
        {P::ML, "-50", InputProblem::OutOfRange, "\"-50\" is outside the allowed range: 0 or more"},
        {P::ML, "-5e307", InputProblem::OutOfRange, "\"-5e307\" is outside the allowed range: 0 or more"},
        {P::ML, "-5e308", InputProblem::NotANumber, "\"-5e308\" is not a number"},  // beyond any double
        {P::Eta, "NaN", InputProblem::NotANumber, "\"NaN\" is not a number"},
        {P::Eta, "1.5", InputProblem::OutOfRange, "\"1.5\" is outside the allowed range: 0 to 1"},
        {P::tA, "0,2", InputProblem::Comma, "\"0,2\": use a point as the decimal separator (0.2, not 0,2)"},
        {P::ML, "1,500", InputProblem::Comma,
         "\"1,500\": use a point as the decimal separator (0.2, not 0,2)"},
        {P::ML, "1e999", InputProblem::NotANumber, "\"1e999\" is not a number"},
        {P::F, "-5", InputProblem::None, ""},  // an assisting force may be negative
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SessionHarness h;
        SizingSession& s = h.session;
        h.Type(c.item, c.text);
        const std::vector<RefusedInput> refused = s.RefusedInputs();
        if (c.problem == InputProblem::None) {
            EXPECT_TRUE(refused.empty());
            continue;
        }
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0].item, c.item);
        EXPECT_EQ(refused[0].problem, c.problem);
        EXPECT_EQ(s.RefusalReason(refused[0]), c.reason);
        // Calculate refuses it too, names it in the status and leaves no results.
        EXPECT_FALSE(s.bbCalculateClick());
        EXPECT_EQ(s.statusText(),
                  "Not calculated, refused inputs: " + s.sgPar1().Cell(0, h.Row(c.item)) + " " + c.reason);
        EXPECT_EQ(s.sgMotorRlt().RowCount(), 1);
        EXPECT_EQ(s.lowerPage(), kPageCalculation);
    }
}

TEST(RefusedInput, ACommaIsADecimalSeparatorInGermanAndTurkish) {
    for (int language : {3, 6}) {
        SessionHarness h;
        h.tables.LanguageIndex = language;
        h.tables.LoadLanguageTables();
        h.Type(P::tA, "0,2");
        EXPECT_EQ(h.session.items()[P::tA].dV, 0.2);
        h.Type(P::tD, "0.25");  // a point stays one
        EXPECT_EQ(h.session.items()[P::tD].dV, 0.25);
        EXPECT_TRUE(h.session.RefusedInputs().empty());
        EXPECT_TRUE(h.session.bbCalculateClick());
    }
    SessionHarness english;
    english.Type(P::tA, "0,2");
    EXPECT_EQ(english.session.items()[P::tA].dV, 0.257);  // never read as 0.2, nor as 2
}

TEST(RefusedInput, SaveWritesWhatTheGridsShowOrNothing) {
    SessionHarness h;
    SizingSession& s = h.session;
    const std::string path = h.folder.File("axis.vzt");
    h.Type(P::ML, "-5e308");
    h.Type(P::Eta, "NaN");
    h.dialogs.fileAnswers.push_back(path);
    EXPECT_FALSE(SaveProject(s));
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_EQ(h.dialogs.messages[0],
              "The project was not saved: these cells hold no usable number.\n"
              "η: \"NaN\" is not a number\n"
              "ML: \"-5e308\" is not a number");

    h.Type(P::ML, "500");
    h.Type(P::Eta, "0.8");
    h.dialogs.fileAnswers.push_back(path);
    EXPECT_TRUE(SaveProject(s));
    const std::string file = h.folder.Read("axis.vzt");
    EXPECT_NE(file.find("ML=500[(kg)]"), std::string::npos) << file;
    EXPECT_NE(file.find("η=0.8[]"), std::string::npos) << file;
}

TEST(RefusedInput, ARatioAboveOneIsNamedAsASpeedUp) {
    SessionHarness h;
    SizingSession& s = h.session;
    s.SelectMechanism(Mechanism::Conveyor);
    h.Type(P::RN, "20");
    s.bbCalculateClick();
    const std::string note =
        "Note: 1/RN = 20 is above 1, a speed-up: the load turns 20 times faster than the motor. A 20:1 "
        "reducer is "
        "entered as 1/RN = 0.05.";
    EXPECT_EQ(h.CountMemoLines("  " + note), 1);
    EXPECT_NE(s.statusText().find(note), std::string::npos) << s.statusText();
    EXPECT_NE(std::find(s.vsReport().begin(), s.vsReport().end(), "  " + note), s.vsReport().end());
    // A warning, not a refusal.
    EXPECT_TRUE(s.inputCheckPassed());

    EXPECT_EQ(s.RatioTip(P::RN, "0.05"), "i = 20 : 1");
    EXPECT_EQ(s.RatioTip(P::RN, "20"), "i = 1 : 20");
    EXPECT_EQ(s.RatioTip(P::V, "0.05"), "");
    h.Type(P::RN, "0.05");
    s.bbCalculateClick();
    EXPECT_EQ(h.CountMemoLines("speed-up"), 0);
    EXPECT_EQ(s.statusText().find("speed-up"), std::string::npos);
}

// The same note as the ratio is typed, before any Calculate; none for a
// reducer, a ratio of 1, a text that is no number, another item.
TEST(RefusedInput, ARatioAboveOneHasItsNoteAsItIsTyped) {
    SessionHarness h;
    const SizingSession& s = h.session;
    struct Case {
        int item;
        const char* text;
        bool note;
    };
    for (const Case& c : {Case{P::RN, "20", true}, Case{P::RN, "1.5", true}, Case{P::RM, "2", true},
                          Case{P::RN, "1", false}, Case{P::RN, "0.05", false}, Case{P::RN, "abc", false},
                          Case{P::RN, "", false}, Case{P::RN, "-3", false}, Case{P::V, "20", false}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(!s.InputNote(c.item, c.text).empty(), c.note);
    }
    EXPECT_EQ(s.InputNote(P::RM, "2"),
              "Note: 1/RM = 2 is above 1, a speed-up: the load turns 2 times faster than the motor. A 2:1 "
              "reducer is entered as 1/RM = 0.5.");
}

// The calculation run and its shared steps: line routing, input check, motion
// times, screening, final checks, suggested matches and the error paths.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "SessionHarness.h"
#include "engine/CheckedMath.h"
#include "files/SessionFiles.h"
#include "model/NumberText.h"

using namespace harvel;
using harvel::test::SessionHarness;

namespace {

const std::vector<std::string> kClosingNoMatch = {
    "  ", "==================================  ", "Suggest Maches : Total  0 Sets"};

std::vector<std::string> Tail(const std::vector<std::string>& lines, size_t n) {
    return {lines.end() - static_cast<std::ptrdiff_t>(std::min(n, lines.size())), lines.end()};
}

// The process line written just before the closing lines.
std::string LastLineBeforeClosing(const SizingSession& s) {
    return s.moRlt().size() > 3 ? s.moRlt()[s.moRlt().size() - 4] : std::string();
}

void ExpectNoMatches(const SizingSession& s) {
    EXPECT_EQ(s.sgMotorRlt().RowCount(), 1);
    EXPECT_TRUE(SessionInternals::MatchRows(s).empty());
    // A run that ended lists no match; one that did not says why.
    ASSERT_NE(s.result(), nullptr);
    const std::string& failure = s.result()->failure;
    EXPECT_EQ(s.statusText(), s.result()->Succeeded()
                                  ? "Suggest Maches : Total  0 Sets"
                                  : "Not calculated: " + failure.substr(0, failure.find('\n')));
    EXPECT_EQ(Tail(s.moRlt(), 3), kClosingNoMatch);
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(Run, LineRouterCodes) {
    SessionHarness h;
    SizingSession& s = h.session;
    SessionInternals::Memo(s).clear();
    s.AddProcessLine(0, "zero");
    s.AddProcessLine(1, "one");
    s.AddProcessLine(10, "ten");
    s.AddProcessLine(110, "hundred ten");
    s.AddProcessLine(100, "hundred");
    s.AddProcessLine(1110, "thousand");
    EXPECT_EQ(s.moRlt(), (std::vector<std::string>{"ten", "hundred ten", "thousand"}));
    EXPECT_EQ(s.vsReport(), (std::vector<std::string>{"hundred ten", "hundred", "thousand"}));
    // A motor's line belongs to its detail; the process text gets it by its
    // code, a diagnostic line only while diagnostics are on.
    auto motorLines = [&](int code, const char* text) {
        return SessionInternals::WithDetails(
            s, [&](RunContext& r) { r.MotorLine(7, code, [&] { return std::string(text); }); })[7];
    };
    EXPECT_EQ(motorLines(0, "detail"), std::vector<std::string>{"detail"});
    EXPECT_EQ(motorLines(1, "quiet"), std::vector<std::string>{"quiet"});
    EXPECT_EQ(s.moRlt().back(), "thousand");
    s.SetDiagnostics(true);
    EXPECT_EQ(motorLines(1, "diag"), std::vector<std::string>{"diag"});
    EXPECT_EQ(s.moRlt().back(), "diag");
}

TEST(Run, InputErrorsStopTheRunAndKeepWhatWasTyped) {
    SessionHarness h;
    SizingSession& s = h.session;
    ASSERT_TRUE(s.bbCalculateClick());
    ASSERT_GT(s.sgMotorRlt().RowCount(), 1);

    h.Type(P::V, "12,5");  // a comma is no decimal separator here
    h.Type(P::ML, "abc");
    h.Type(P::S, "300");
    EXPECT_FALSE(s.bbCalculateClick());
    const std::vector<std::string> memo = {"滾珠導螺桿傳動裝置  Calculation Result of Ball Screw",
                                           std::string(57, '-'),
                                           "V  Input Error! => 12,5  (use a point as the decimal separator "
                                           "(0.2, not 0,2))",
                                           "ML  Input Error! => abc",
                                           "Input Error! Please Check again!",
                                           "  ",
                                           "==================================  ",
                                           "Suggest Maches : Total  0 Sets"};
    EXPECT_EQ(s.moRlt(), memo);
    EXPECT_EQ(s.vsReport(), (std::vector<std::string>{memo[0], memo[1]}));
    EXPECT_EQ(s.sgMotorRlt().RowCount(), 1);  // the matches of the earlier inputs are gone
    // The status names the refused cells and why.
    EXPECT_EQ(
        s.statusText(),
        "Not calculated, refused inputs: V \"12,5\": use a point as the decimal separator (0.2, not 0,2); "
        "ML \"abc\" is not a number");
    EXPECT_EQ(s.lowerPage(), kPageCalculation);
    EXPECT_TRUE(h.dialogs.messages.empty());
    EXPECT_EQ(s.items()[P::V].iErCode, -1);
    EXPECT_EQ(s.items()[P::S].iErCode, 1);
    EXPECT_EQ(s.items()[P::S].dV, 300);  // rows that parsed keep their value
    EXPECT_EQ(s.sgPar1().Cell(1, h.Row(P::V)), "12,5");
    EXPECT_EQ(s.sgPar1().Cell(1, h.Row(P::ML)), "abc");
    EXPECT_EQ(s.sgPar1().Cell(1, h.Row(P::S)), "300");

    h.Type(P::V, "12.5");
    h.Type(P::ML, "5");
    EXPECT_TRUE(s.bbCalculateClick());
    EXPECT_EQ(s.items()[P::NV].dV, 12.5 / 0.005);
    EXPECT_EQ(s.sgPar1().Cell(1, h.Row(P::V)), "12.5");
}

TEST(Run, OtherParametersAreCheckedForSyntaxOnly) {
    SessionHarness h;
    SizingSession& s = h.session;
    const int row = s.sgAll().RowOfItem(P::JM);
    s.TypeValue(GridId::All, row, "x1");
    EXPECT_FALSE(s.bbCalculateClick());
    EXPECT_TRUE(Has(s.moRlt(), "JM  Input Error! => x1"));
    EXPECT_EQ(s.sgAll().Cell(1, row), "x1");

    s.TypeValue(GridId::All, row, "0.5");
    ASSERT_TRUE(s.bbCalculateClick());
    // What was typed stays what the cell shows and the item holds.
    EXPECT_EQ(s.items()[P::JM].dV, 0.5);
    EXPECT_EQ(s.sgAll().Cell(1, row), "0.5");
}

TEST(Run, ImpossibleValuesAreRefusedWithTheirRange) {
    // What cannot be negative: masses and the density, lengths, diameters
    // and distances, inertias a user enters, stroke, speed, times, the
    // pressing force, friction, efficiencies, ratios and counts.
    const std::vector<std::string> notNegative = {
        "ML", "MT", "MC", "MW", "MB", "ρ",  "PB", "LS",   "LG",   "LB", "DB",  "DG",  "DI", "DO",
        "DP", "DR", "DS", "DT", "DF", "DL", "JM", "JRO",  "JR",   "JC", "JS",  "JLI", "S",  "V",
        "tA", "tD", "tS", "FP", "μ",  "η",  "ηm", "1/RN", "1/RM", "WN", "WRN", "JK"};
    const std::vector<std::string> fractions = {"η", "ηm"};
    const std::vector<std::string> percents = {"JK"};
    auto listed = [](const std::vector<std::string>& list, const std::string& abbr) {
        return std::find(list.begin(), list.end(), abbr) != list.end();
    };
    std::vector<std::string> seen;
    for (Mechanism mechanism : kAllMechanisms) {
        SessionHarness h;
        SizingSession& s = h.session;
        s.SelectMechanism(mechanism);
        for (GridId id : {GridId::Par1, GridId::All}) {
            const TextGrid* grid = &s.Grid(id);
            for (int row = 1; row < grid->RowCount(); ++row) {
                const int item = grid->ItemAt(row);
                const std::string abbr = s.items()[static_cast<std::size_t>(item)].Abbr;
                const std::string before = grid->Cell(1, row);
                for (const char* text : {"-1", "-0.001", "1.5", "0"}) {
                    SCOPED_TRACE(std::to_string(IndexOf(mechanism)) + " " + abbr + " = " + text);
                    const double value = std::stod(text);
                    const bool refused =
                        (value < 0 && listed(notNegative, abbr)) || (value > 1 && listed(fractions, abbr));
                    SessionInternals::Memo(s).clear();
                    s.TypeValue(id, row, text);
                    EXPECT_EQ(s.CheckInput(), !refused);
                    EXPECT_EQ(s.items()[static_cast<std::size_t>(item)].iErCode, refused ? -1 : 1);
                    if (refused) {
                        const std::string range = listed(fractions, abbr)  ? "0 to 1"
                                                  : listed(percents, abbr) ? "0 to 100"
                                                                           : "0 or more";
                        EXPECT_TRUE(Has(s.moRlt(),
                                        abbr + "  Input Error! => " + text + "  (allowed: " + range + ")"));
                        seen.push_back(abbr);
                    }
                }
                s.TypeValue(id, row, before);
            }
        }
    }
    for (const std::string& abbr : notNegative) {
        EXPECT_TRUE(listed(seen, abbr)) << abbr << " was never refused";
    }
}

TEST(Run, NegativeForceAndAngleStillCalculate) {
    // An assisting force on the ball screw, a falling conveyor.
    SessionHarness ballScrew;
    ballScrew.Type(P::F, "-10");
    EXPECT_TRUE(ballScrew.session.bbCalculateClick());
    EXPECT_EQ(ballScrew.session.items()[P::F].iErCode, 1);
    SessionHarness conveyor;
    conveyor.session.SelectMechanism(Mechanism::Conveyor);
    conveyor.Type(P::Theta, "-5");
    EXPECT_TRUE(conveyor.session.CheckInput());
    // Exactly 0 passes the check; ArithmeticFaultsTakeTheErrorPath follows
    // η = 0, tA = 0 and the others to the mechanism's error box.
}

TEST(Run, UnitsAreNormalisedRowByRow) {
    SessionHarness h;
    SizingSession& s = h.session;
    h.Type(P::JS, "10", "kg*cm^2");  // the last input row
    h.Type(P::S, "20", "(cm)");
    s.DeclareUnit(GridId::Par1, h.Row(P::LB), "CM");  // not a unit of the table: taken as it stands
    h.Type(P::LB, "50");
    ASSERT_TRUE(s.CheckInput());
    EXPECT_DOUBLE_EQ(s.items()[P::JS].dV, 0.001);
    EXPECT_DOUBLE_EQ(s.items()[P::S].dV, 0.2);
    EXPECT_EQ(s.items()[P::LB].dV, 50);
    EXPECT_EQ(s.items()[P::JS].dV_O, 10);
    EXPECT_EQ(s.moRlt().back(), "Input OK!");
}

// A move too short to reach V is made as a triangle; with "Stop when the
// speed is not reached" it stops, naming the cells and the speed it can
// reach: S = 1 mm at V = 10 m/min with tA = tD = 0.257 s gives tE = 0.006 -
// 0.257 = -0.251 s, and Vp = sqrt(2 S V / (tA + tD)) = sqrt(2 x 0.001 x 10 x
// 60 / 0.514) = 1.52795... m/min.
TEST(Run, ShortMoveStopsOnlyWhenAsked) {
    SessionHarness h;
    SizingSession& s = h.session;
    h.Type(P::S, "1");
    EXPECT_TRUE(s.bbCalculateClick());
    EXPECT_EQ(s.items()[P::tE].dV, 0);
    EXPECT_TRUE(h.dialogs.messages.empty());
    EXPECT_EQ(h.CountMemoLines("  2.1 The move is too short to reach V"), 1);

    s.SetProperties({.cbStopShortMove = true});
    EXPECT_FALSE(s.bbCalculateClick());
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    const std::string& text = h.dialogs.messages[0];
    EXPECT_TRUE(
        text.starts_with("馬達定轉速時間計算結果:馬達定轉速時間(-0.251 <0  )  請確定輸入值是否合理! "
                         "The move is too short to reach V = 10(m/min) with tA = 0.257(sec) and "
                         "tD = 0.257(sec) over S = 1(mm): it reaches 1.52794972"))
        << text;
    EXPECT_EQ(LastLineBeforeClosing(s), text);
    EXPECT_EQ(s.vsReport().back(), text);
    EXPECT_DOUBLE_EQ(s.items()[P::tE].dV, -0.251);  // the computed time stays
    ExpectNoMatches(s);

    // tE = 1.2 - 1.201 is just below 0 and stops; exactly 0 passes.
    h.Type(P::S, "200");
    h.Type(P::tA, "1.201");
    h.Type(P::tD, "1.201");
    EXPECT_FALSE(s.bbCalculateClick());
    h.Type(P::S, "300");
    h.Type(P::V, "18");
    h.Type(P::tA, "1");
    h.Type(P::tD, "1");
    h.dialogs.messages.clear();
    EXPECT_TRUE(s.bbCalculateClick());
    EXPECT_EQ(s.items()[P::tE].dV, 0);
    EXPECT_TRUE(Has(s.moRlt(), "  tE = S/V - (tA+tD)/2 = 0 (s)"));
    EXPECT_EQ(h.CountMemoLines("  2.1 "), 0);
    EXPECT_TRUE(h.dialogs.messages.empty());
}

// Each box names the cell behind the fault and why, in words.
TEST(Run, ArithmeticFaultsTakeTheErrorPath) {
    struct Case {
        int item;
        const char* text;
        const char* lastLine;  // where the calculation stopped
        const char* cause;
    };
    const Case cases[] = {
        {P::Eta, "0", "4. 外力與摩擦力換算成馬達端等效力矩",
         "η = 0: the load torque is divided by the efficiency. Enter an efficiency above 0 (at most 1)."},
        {P::PB, "0", "5. 馬達最高轉速",
         "PB = 0 makes the travel per motor turn ΔS 0, and the motor speed NV = V / ΔS divides by it. Enter "
         "a "
         "value above 0."},
        {P::RN, "0", "5. 馬達最高轉速",
         "1/RN = 0 makes the travel per motor turn ΔS 0, and the motor speed NV = V / ΔS divides by it. "
         "Enter "
         "a value above 0."},
        {P::tA, "0", "7. 馬達加減速度最大扭矩計算",
         "tA = 0: the acceleration torque divides by it ((JM + JL) x N / tA). Enter a time above 0."},
        {P::tD, "0", "7. 馬達加減速度最大扭矩計算",
         "tD = 0: the deceleration torque divides by it ((JM + JL) x N / tD). Enter a time above 0."},
        {P::V, "0", "2. 加減速度時間計算",
         "V = 0: the constant-speed time divides the stroke by the speed (S / V). Enter a speed above 0."},
        // JB = pi LB rho DB^4 / 32 goes beyond 1.8E308.
        {P::DB, "1e100", "3. 負載端相對於馬達端之轉動慣量計算",
         "DB = 1e100 is too large: a figure worked out from it goes beyond the largest number a "
         "calculation can hold (about 1.8E308). Enter a smaller value."},
        // (JM + JL) x N / tD beyond 1.8E308.
        {P::tD, "1e-320", "7. 馬達加減速度最大扭矩計算",
         "tD = 1e-320 is too small: a figure divided by it goes beyond the largest number a calculation can "
         "hold (about 1.8E308). Enter a larger value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::to_string(c.item));
        SessionHarness h;
        SizingSession& s = h.session;
        ASSERT_TRUE(s.bbCalculateClick());
        h.Type(c.item, c.text);
        EXPECT_FALSE(s.bbCalculateClick());
        EXPECT_EQ(h.dialogs.messages,
                  std::vector<std::string>{std::string("Calculate Ball Screw Error!Calculation Error!\n\n") +
                                           c.cause});
        EXPECT_EQ(LastLineBeforeClosing(s), c.lastLine);
        ExpectNoMatches(s);
        EXPECT_EQ(ParseNumber(s.sgPar1().Cell(1, h.Row(c.item))), ParseNumber(c.text));
    }
}

TEST(Run, ErrorTextFollowsTheMessageTable) {
    SessionHarness h;
    h.folder.Write("HarvelMessage.ini", "[Harvel_F]\n1.0=Ball screw\n70.0=\" failed\"\n");
    h.tables.LoadLanguageTables();
    h.Type(P::Eta, "0");
    EXPECT_FALSE(h.session.bbCalculateClick());
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_EQ(h.dialogs.messages[0].rfind("Ball screw failed\n\nη = 0: ", 0), 0u) << h.dialogs.messages[0];
    EXPECT_EQ(h.session.moRlt()[0], "Ball screw  Calculation Result of Ball Screw");
}

// With the shipped message table, messages 3 to 6 are the mechanisms' names;
// the box goes on with message 70 so that it says what went wrong.
TEST(Run, ErrorBoxOfMechanismsThreeToSixNamesTheCalculationError) {
    const std::pair<Mechanism, std::string> cases[] = {{Mechanism::RollFeed, "Roll Feed"},
                                                       {Mechanism::RotaryTable, "Rotary Indexing Table "},
                                                       {Mechanism::WheelCart, "Self-Propelled Cart"},
                                                       {Mechanism::Conveyor, "Belt Conveyor"}};
    for (const auto& [mechanism, name] : cases) {
        SCOPED_TRACE(name);
        SessionHarness h;
        h.folder.Write("HarvelMessage.ini",
                       "[Harvel_F]\n3.0=Roll Feed\n4.0=\"Rotary Indexing Table \"\n5.0=Self-Propelled Cart\n"
                       "6.0=Belt Conveyor\n70.0=\" Calculation error!\"\n");
        h.tables.LoadLanguageTables();
        h.session.SelectMechanism(mechanism);
        h.Type(P::Eta, "0");
        EXPECT_FALSE(h.session.bbCalculateClick());
        ASSERT_EQ(h.dialogs.messages.size(), 1u);
        EXPECT_EQ(h.dialogs.messages[0].rfind(name + " Calculation error!\n\nη = 0: ", 0), 0u);
    }
}

// The other mechanisms name the cell and why as well, the elevator in place
// of the fault's technical name; the shipped tables say it in every
// language.
TEST(Run, EveryMechanismNamesTheCauseOfAFault) {
    struct Case {
        const char* example;
        int item;
        const char* text;
        const char* cause;
    };
    const Case cases[] = {
        {"conveyor.vzt", P::tA, "0", "tA = 0: the acceleration torque divides by it"},
        {"conveyor.vzt", P::Eta, "0", "η = 0: the load torque is divided by the efficiency."},
        {"rotarytable.vzt", P::Eta, "0", "η = 0: the load torque is divided by the efficiency."},
        {"rotarytable.vzt", P::RN, "0", "1/RN = 0 makes the travel per motor turn ΔS 0"},
        {"rotarytable.vzt", P::tA, "0", "tA = 0: the acceleration torque divides by it"},
        {"rollfeed.vzt", P::DR, "0", "DR = 0: the roller's mass 8 x JRO / DR^2 divides by its diameter."},
        {"wheelcart.vzt", P::RN, "1e300", "1/RN = 1e300 is too large"},
        {"elevator.vzt", P::tD, "0", "tD = 0: the deceleration torque divides by it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.example) + " " + c.text);
        SessionHarness h;
        ASSERT_TRUE(OpenProjectFile(h.session, harvel::test::Example(c.example)));
        h.Type(c.item, c.text);
        h.dialogs.messages.clear();
        EXPECT_FALSE(h.session.bbCalculateClick());
        ASSERT_EQ(h.dialogs.messages.size(), 1u);
        const std::string& box = h.dialogs.messages[0];
        EXPECT_NE(box.find(std::string("\n\n") + c.cause), std::string::npos) << box;
        EXPECT_EQ(box.find("Floating point"), std::string::npos) << box;
    }
    // German, from the shipped table.
    SessionHarness h;
    h.tables.LanguageIndex = 6;
    h.tables.setFolder(HARVEL_SOURCE_DIR "/data");
    h.tables.LoadLanguageTables();
    ASSERT_TRUE(OpenProjectFile(h.session, harvel::test::Example("conveyor.vzt")));
    h.Type(P::tA, "0");
    EXPECT_FALSE(h.session.bbCalculateClick());
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_NE(h.dialogs.messages[0].find("tA = 0: Das Beschleunigungsmoment wird durch diesen Wert geteilt"),
              std::string::npos)
        << h.dialogs.messages[0];
}

TEST(Run, NoMotorFastEnough) {
    SessionHarness h;
    SizingSession& s = h.session;
    h.Type(P::V, "100");  // 20000 rpm
    h.Type(P::S, "2000");
    EXPECT_TRUE(s.bbCalculateClick());
    EXPECT_EQ(h.dialogs.messages, std::vector<std::string>{"Motor max RPM is too high!"});
    const auto total = std::find(s.moRlt().begin(), s.moRlt().end(), "     Total0Sets");
    ASSERT_NE(total, s.moRlt().end());
    EXPECT_EQ(*(total + 1), "Motor max RPM is too high!");
    EXPECT_EQ(s.MotorDetail(0)[4], "      (X) 超過最高轉速!=> NV(20000) > 最高轉速(5000)");
    ExpectNoMatches(s);
}

TEST(Run, MotorWithoutRmsTorqueIsRejected) {
    // An acceleration time so short that the square of the peak torque TA
    // leaves the double range for the motors with the larger inertias only:
    // their RMS torque cannot be evaluated. (A negative time, which would
    // make the sum under the root negative, is refused by the input check.)
    SessionHarness h;
    SizingSession& s = h.session;
    h.Type(P::tA, "1E-154");
    ASSERT_TRUE(s.bbCalculateClick());
    const double JL = s.items()[P::JL].dV;
    const double N = s.items()[P::NV].dV;
    const double TL = s.items()[P::TL].dV;
    const double largestSquarable = std::sqrt(std::numeric_limits<double>::max());
    int failedCount = 0;
    int evaluatedCount = 0;
    for (int i = 0; i < kBuiltInMotorCount; ++i) {
        const CMOTORSPC& m = SessionInternals::Motors(s)[static_cast<size_t>(i)];
        const std::string line = "    " + m.asModel + " Trms Calculation Error!";
        const std::vector<std::string>& detail = s.MotorDetail(i);
        const bool failed = Has(detail, line);
        const bool evaluated = failed || std::any_of(detail.begin(), detail.end(), [&](const auto& l) {
                                   return l.starts_with("    " + m.asModel + " Trms =");
                               });
        if (!evaluated) {
            continue;
        }
        ++evaluatedCount;
        const double TA = (m.dJM + JL) * 0.1047 * N / 1E-154 + TL;
        EXPECT_EQ(failed, TA > largestSquarable) << m.asModel;
        if (failed) {
            ++failedCount;
            EXPECT_EQ(m.nPass, 0);
            EXPECT_TRUE(Has(s.vsReport(), line));
            EXPECT_TRUE(Has(s.moRlt(), line));
        }
    }
    EXPECT_GT(failedCount, 0);
    EXPECT_LT(failedCount, evaluatedCount);
}

class Screening : public ::testing::Test {
protected:
    void SetUp() override {
        for (CMOTORSPC& m : SessionInternals::Motors(s)) {
            m.nPass = 1;
        }
    }
    // The first screening on the session's motors, every motor's detail kept.
    bool Screen(double JL, double TL) {
        d = {};
        return s.FirstCheckMotor(JL, TL, &d);
    }
    std::string RatioLine(int i) const { return d[static_cast<size_t>(i)][7]; }

    MotorDetails d;

    SessionHarness h;
    SizingSession& s = h.session;
};

TEST_F(Screening, RatioBoundsAreInclusive) {
    SessionInternals::PropertiesOf(s).cbAssignMrange = true;
    SessionInternals::PropertiesOf(s).edMinM = " 10";
    SessionInternals::PropertiesOf(s).edMaxM = "35 ";
    SessionInternals::Motors(s)[0].dJM = 1;             // m = 35
    SessionInternals::Motors(s)[1].dJM = 1.75;          // m = 20
    SessionInternals::Motors(s)[2].dJM = 35 / 35.0001;  // m = 35.0001
    SessionInternals::Motors(s)[3].dJM = 3.5;           // m = 10
    SessionInternals::Motors(s)[4].dJM = 7;             // m = 5
    EXPECT_TRUE(Screen(35, 0.1));
    EXPECT_EQ(RatioLine(0), "      (V) m=JL/JM=35 <= max m=35");
    EXPECT_EQ(RatioLine(1), "      (V) m=JL/JM=20 <= max m=35");
    EXPECT_EQ(RatioLine(2), "      (X) m=JL/JM=35.0001 > max m=35");
    EXPECT_EQ(RatioLine(3), "      (V) m=JL/JM=10 <= max m=35");
    EXPECT_EQ(RatioLine(4), "      (X) m=JL/JM=5 < min m=10");
    EXPECT_EQ(d[0][4], "                      m=JL/JM , ( 10~35 )");
    const int expected[] = {1, 1, 0, 1, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(SessionInternals::Motors(s)[static_cast<size_t>(i)].nPass, expected[i]) << i;
    }
}

TEST_F(Screening, DefaultMaximumRatioAndTorqueTie) {
    SessionInternals::Motors(s)[0].dJM = 1;          // m = 15
    SessionInternals::Motors(s)[1].dJM = 15 / 15.5;  // m = 15.5
    const double TL = SessionInternals::Motors(s)[3].dTtyp;
    EXPECT_TRUE(Screen(15, TL));
    EXPECT_EQ(RatioLine(0), "      (V) m=JL/JM=15 <= max m=15");
    EXPECT_EQ(RatioLine(1), "      (X) m=JL/JM=15.5 > max m=15");
    EXPECT_EQ(d[0][4], "                      max m > JL/JM  (max m=15:馬達慣量比)");
    EXPECT_EQ(SessionInternals::Motors(s)[1].nPass, 0);
    // Ttyp equal to TL fails, even with the ratio in range.
    SessionInternals::Motors(s)[3].dJM = 15;
    for (CMOTORSPC& m : SessionInternals::Motors(s)) {
        m.nPass = 1;
    }
    Screen(15, TL);
    EXPECT_EQ(d[3][6], "      (X) Ttyp(2.39) <= TL(2.39)");
    EXPECT_EQ(d[3][5], "   QM-104 => (X) m=1");
    EXPECT_EQ(SessionInternals::Motors(s)[3].nPass, 0);
    EXPECT_EQ(d[4][6], "      (V) Ttyp(3.3) >  TL(2.39)");
}

TEST_F(Screening, BadBoundSkipsOnlyTheRatioTest) {
    SessionInternals::PropertiesOf(s).cbAssignMrange = true;
    SessionInternals::PropertiesOf(s).edMaxM = "3S";
    const double TL = 1.0;
    EXPECT_FALSE(Screen(0.5, TL));
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_EQ(h.dialogs.messages[0].rfind("FirstCheckMotor() Failed! at Item=0 \n", 0), 0u);
    for (int i = 0; i < kBuiltInMotorCount; ++i) {
        const CMOTORSPC& m = SessionInternals::Motors(s)[static_cast<size_t>(i)];
        ASSERT_EQ(d[static_cast<size_t>(i)].size(), 7u) << m.asModel;  // heading, verdict and torque line
        EXPECT_EQ(m.nPass, m.dTtyp > TL ? 1 : 0) << m.asModel;
    }
}

// A motor whose inertia ratio cannot be formed is no candidate; every other
// motor is judged as ever, and the first such motor is named once.
TEST_F(Screening, ArithmeticFaultRejectsOnlyThatMotor) {
    SessionInternals::Motors(s)[5].dJM = 0;
    SessionInternals::Motors(s)[9].dJM = 0;
    EXPECT_FALSE(Screen(0.001, 0.01));
    EXPECT_EQ(h.dialogs.messages, std::vector<std::string>{"FirstCheckMotor() Failed! at Item=5 \n" +
                                                           std::string(kFaultDivisionByZero)});
    for (int i = 0; i < kBuiltInMotorCount; ++i) {
        const CMOTORSPC& m = SessionInternals::Motors(s)[static_cast<size_t>(i)];
        if (i == 5 || i == 9) {
            EXPECT_EQ(m.nPass, 0) << i;
            EXPECT_TRUE(std::isnan(m.dM)) << i;
        } else {
            EXPECT_EQ(d[static_cast<size_t>(i)].size(), 8u) << i;
            EXPECT_EQ(m.nPass, m.dTtyp > 0.01 && 0.001 / m.dJM <= 15 ? 1 : 0) << i;
        }
    }
}

// A ratio beyond the range of numbers (a rotor inertia far below what a
// catalogue file may hold) is beyond every limit: that motor fails on its
// inertia ratio, the others are judged as ever.
TEST_F(Screening, ARatioThatOverflowsFailsThatMotorsInertiaRatio) {
    SessionInternals::Motors(s)[4].dJM = 1e-320;
    EXPECT_FALSE(Screen(1, 0.01));
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_EQ(h.dialogs.messages[0].rfind("FirstCheckMotor() Failed! at Item=4 \n", 0), 0u);
    const CMOTORSPC& faulted = SessionInternals::Motors(s)[4];
    EXPECT_EQ(faulted.nPass, 0);
    EXPECT_EQ(faulted.dM, std::numeric_limits<double>::infinity());
    for (int i = 0; i < kBuiltInMotorCount; ++i) {
        if (i != 4) {
            EXPECT_EQ(d[static_cast<size_t>(i)].size(), 8u) << i;
        }
    }
    // The utilisation judges it beyond the inertia ratio's bound.
    LimitUse use;
    std::array<LimitUse, kLimitCount> uses;
    WriteLimitUses(uses, faulted, faulted, 1000, 15.0, false);
    use = uses[static_cast<std::size_t>(Limit::InertiaRatio)];
    EXPECT_TRUE(use.judged);
    EXPECT_GT(use.Fraction(), 1);
}

TEST(Run, BadRangeBoundStillRunsTheCalculation) {
    SessionHarness h;
    SizingSession& s = h.session;
    SessionInternals::PropertiesOf(s).cbAssignMrange = true;
    SessionInternals::PropertiesOf(s).edMinM = "zero";
    EXPECT_TRUE(s.bbCalculateClick());
    EXPECT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_TRUE(Has(s.moRlt(), "                      m=JL/JM , (zero~35)"));
    EXPECT_EQ(SessionInternals::Motors(s)[0].nPass, 1);  // m = 22.7, not judged without a range
}

TEST(Run, FinalChecksRunEveryTest) {
    SessionHarness h;
    SizingSession& s = h.session;
    for (CMOTORSPC& m : SessionInternals::Motors(s)) {
        m.nPass = 0;
    }
    CMOTORSPC& a = SessionInternals::Motors(s)[0];
    a.nPass = 1;
    a.dTrms = a.dTtyp;  // fails: Ttyp must exceed Trms
    a.dTA = -a.dTmax;   // fails on its magnitude
    a.dTD = 0;
    a.dPr = a.dPbr;  // equal: no resistor needed
    CMOTORSPC& b = SessionInternals::Motors(s)[1];
    b.nPass = 1;
    b.dTrms = 0;
    b.dTA = b.dTD = 0;
    b.dPr = b.dPbr + 0.001;
    MotorDetails d;
    SessionInternals::FinalChecks(s, false, &d);
    EXPECT_EQ(Tail(d[0], 5), (std::vector<std::string>{"---------------------", "QM-101", " (X) Ttyp <= Trms",
                                                       " (X)Tmax  <=  |TA|", " (V)Tmax  >   |TD|"}));
    EXPECT_EQ(a.nPass, 0);
    EXPECT_FALSE(a.bNeedRes);
    EXPECT_EQ(b.nPass, 1);
    EXPECT_TRUE(b.bNeedRes);

    b.dTMAU = b.dTMAD = b.dTMDU = 0;
    b.dTMDD = b.dTmax;
    d = {};
    SessionInternals::FinalChecks(s, true, &d);
    EXPECT_EQ(Tail(d[1], 5),
              (std::vector<std::string>{" (V) Ttyp > Trms", " (V)Tmax  >   |TMAU|", " (V)Tmax  >   |TMAD|",
                                        " (V)Tmax  >   |TMDU|", " (X)Tmax  <=  |TMDD|"}));
    EXPECT_EQ(b.nPass, 0);
}

TEST(Run, SuggestedMatchesPerSeries) {
    SessionHarness h;
    SizingSession& s = h.session;
    auto listWith = [&](std::initializer_list<int> passing) {
        for (CMOTORSPC& m : SessionInternals::Motors(s)) {
            m.nPass = 0;
        }
        for (int i : passing) {
            SessionInternals::Motors(s)[static_cast<size_t>(i)].nPass = 1;
        }
        const int n = SessionInternals::ListSuggestedMatches(s);
        EXPECT_EQ(n + 1, s.sgMotorRlt().RowCount());
        EXPECT_EQ(s.MatchMotorRow(1),
                  SessionInternals::MatchRows(s).empty() ? -1 : SessionInternals::MatchRows(s)[0]);
        return SessionInternals::MatchRows(s);
    };
    EXPECT_EQ(listWith({0, 1, 2, 3, 4, 5}), (std::vector<int>{0, 1, 2}));
    // "Kelvo-R+" needs an earlier listed match of 2 kW or more; unlisted, it
    // still takes one of its three places.
    EXPECT_EQ(listWith({0, 42, 43, 79}), (std::vector<int>{0, 79}));
    EXPECT_EQ(listWith({5, 42, 43}), (std::vector<int>{5, 42, 43}));
    EXPECT_EQ(listWith({36, 42}), (std::vector<int>{36}));  // 1500 W is not enough
    // The same model under two series: each row names its own motor.
    EXPECT_EQ(listWith({12, 28}), (std::vector<int>{12, 28}));
    EXPECT_EQ(s.sgMotorRlt().Cell(0, 2), "Kelvo-T");
    EXPECT_EQ(s.sgMotorRlt().Cell(1, 2), "QM-113");
    EXPECT_EQ(s.sgMotorRlt().Cell(5, 2), "4.5");
}

TEST(Run, StatusTextAndHeadingsFollowTheTables) {
    SessionHarness h;
    h.folder.Write("HarvelMessage.ini", "[Harvel_F]\n58.0=Matches\n59.0=pcs\n10.0=Drive\n");
    h.tables.LoadLanguageTables();
    h.Type(P::V, "100");
    h.Type(P::S, "2000");
    EXPECT_TRUE(h.session.bbCalculateClick());
    EXPECT_EQ(h.session.statusText(), "Matches  0 pcs");
    EXPECT_EQ(h.session.sgMotorRlt().Cell(0, 0), "Drive");
    EXPECT_EQ(h.session.sgMotorRlt().fixedRows, 0);
}

// A motor's detail is composed when it is first read; it must be the run's,
// whatever changed after the run and before the reading.
TEST(Run, MotorDetailsAreTheRunsWhenReadLater) {
    auto calculated = [](SessionHarness& h) {
        h.Type(P::ML, "25");
        EXPECT_TRUE(h.session.bbCalculateClick());
    };
    SessionHarness reference;
    calculated(reference);
    const int shown = reference.session.MatchMotorRow(1);
    ASSERT_GE(shown, 0);
    const std::vector<std::string> expected = reference.session.MotorDetail(shown);
    ASSERT_GT(expected.size(), 20u);
    const MotorUtilisation& expectedUse = reference.session.Utilisation(shown);
    ASSERT_TRUE(expectedUse.SmallestMargin());
    auto sameUtilisation = [&](const MotorUtilisation& u) {
        EXPECT_EQ(u.SmallestMargin(), expectedUse.SmallestMargin());
        EXPECT_EQ(u.Governing(), expectedUse.Governing());
        EXPECT_EQ(u.chart.torqueUnit, "N.m");
        EXPECT_EQ(u.chart.points.size(), expectedUse.chart.points.size());
        EXPECT_EQ(u.torqueTime.stretches.size(), expectedUse.torqueTime.stretches.size());
    };

    SessionHarness h;
    calculated(h);
    // Other units and another inertia-ratio range, both read by the lines.
    h.session.SetUnitSystem(UnitSystem::MI);
    Properties ranged = h.session.properties();
    ranged.cbAssignMrange = true;
    ranged.edMinM = "1";
    ranged.edMaxM = "9";
    h.session.SetProperties(ranged);
    EXPECT_EQ(h.session.MotorDetail(shown), expected);
    sameUtilisation(h.session.Utilisation(shown));
    EXPECT_TRUE(h.dialogs.messages.empty());
    h.session.Undo();
    h.session.Undo();
    EXPECT_EQ(h.session.MotorDetail(shown), expected);
    EXPECT_TRUE(h.session.MotorDetail(-1).empty());
    EXPECT_TRUE(h.session.MotorDetail(kBuiltInMotorCount).empty());

    // A new run composes anew; a refused input leaves no details.
    h.Type(P::ML, "abc");
    EXPECT_FALSE(h.session.bbCalculateClick());
    EXPECT_TRUE(h.session.MotorDetail(shown).empty());
}

// With diagnostics on, the process text holds every motor's diagnostic
// lines as they are written; each motor's detail, composed later, holds the
// same lines in the same order.
TEST(Run, MotorDetailsAgreeWithTheDiagnosticLinesOfTheRun) {
    for (const char* example : {"ballscrew.vzt", "elevator.vzt"}) {
        SessionHarness h;
        SizingSession& s = h.session;
        ASSERT_TRUE(OpenProjectFile(s, harvel::test::Example(example)));
        s.SetDiagnostics(true);
        ASSERT_TRUE(s.bbCalculateClick());
        for (int i : {0, 3, 40, 89}) {
            const std::string& model = s.motors()[static_cast<size_t>(i)].asModel;
            // The motor's own lines: those that name it (another series may
            // share the model, so compare the order of what is found).
            std::vector<std::string> inDetail;
            for (const std::string& line : s.MotorDetail(i)) {
                if (line.find(model) != std::string::npos) {
                    inDetail.push_back(line);
                }
            }
            ASSERT_FALSE(inDetail.empty()) << example << " " << model;
            auto at = s.moRlt().begin();
            for (const std::string& line : inDetail) {
                at = std::find(at, s.moRlt().end(), line);
                ASSERT_NE(at, s.moRlt().end()) << example << " " << model << ": " << line;
                ++at;
            }
        }
    }
}

// The motors' detail lines read a batch at a time (as harvel-cli writes
// them, none kept) are the lines each motor's detail shows alone and the
// lines of every motor composed at once: for every example, and for runs
// that fail or stop part-way.
TEST(Run, MotorDetailsReadInBatchesAreEachMotorsOwn) {
    struct Case {
        const char* project;
        const char* edit;  // "abbr=text", or "" for none
    };
    const Case cases[] = {
        {"ballscrew.vzt", ""},    {"rackpinion.vzt", ""},        {"rollfeed.vzt", ""},
        {"rotarytable.vzt", ""},  {"wheelcart.vzt", ""},         {"conveyor.vzt", ""},
        {"elevator.vzt", ""},     {"elevator-imperial.vzt", ""}, {"ballscrew.vzt", "tA=0"},
        {"conveyor.vzt", "tD=0"}, {"elevator.vzt", "tA=5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.project) + " " + c.edit);
        auto calculated = [&](SessionHarness& h) {
            ASSERT_TRUE(OpenProjectFile(h.session, harvel::test::Example(c.project)));
            const std::string edit = c.edit;
            if (!edit.empty()) {
                const std::size_t equals = edit.find('=');
                const int item = FindItemByAbbr(h.session.items(), edit.substr(0, equals));
                const std::optional<CellRef> cell = h.session.InputCellOf(item);
                ASSERT_TRUE(cell.has_value());
                h.session.TypeValue(cell->grid, cell->row, edit.substr(equals + 1));
            }
            h.session.SetDiagnostics(true);
            h.session.bbCalculateClick();
        };
        SessionHarness batches;
        calculated(batches);
        MotorDetails read(static_cast<std::size_t>(batches.session.MotorCount()));
        int next = 0;
        batches.session.VisitMotorDetails(
            [&](int motor, const std::vector<std::string>& lines) {
                EXPECT_EQ(motor, next++);
                read[static_cast<std::size_t>(motor)] = lines;
            },
            7);
        EXPECT_EQ(next, batches.session.MotorCount());
        SessionHarness whole;
        calculated(whole);
        EXPECT_EQ(whole.session.AllMotorDetails(), read);
        for (int motor = 0; motor < batches.session.MotorCount(); motor += 11) {
            SessionHarness alone;
            calculated(alone);
            EXPECT_EQ(alone.session.MotorDetail(motor), read[static_cast<std::size_t>(motor)]) << motor;
        }
        // Read again, they come from what is kept where it is kept.
        batches.session.MotorDetail(3);
        batches.session.VisitMotorDetails([&](int motor, const std::vector<std::string>& lines) {
            EXPECT_EQ(lines, read[static_cast<std::size_t>(motor)]) << motor;
        });
    }
}

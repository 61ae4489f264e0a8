// The ball screw from end to end: the process text of the catalogue defaults
// against the expected text in tests/data, and two realistic axes (SI and MI)
// against the independent reference calculation ballscrew_reference.py.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "SessionHarness.h"
#include "model/NumberText.h"

using namespace harvel;
using harvel::test::SessionHarness;

namespace {

// Runs a complete sizing calculation through a SessionHarness and compares what the session then
// holds: memo and report text, grid cells, status text, item values and figures per motor. A test
// types its inputs, calls bbCalculateClick, and reads results once that call has returned true.
// Text goes through ExpectSameLines or is counted in the memo, and reference numbers go through
// ExpectNear. One parameterised test takes the AxisCase tables, one per unit system, along the
// same path. Motors are named by their zero-based index in s.motors(), while matches in the result
// grid start at row 1, below the headings.
std::vector<std::string> ReadLines(const std::string& name) {
    std::ifstream in(std::string(HARVEL_TEST_DATA_DIR) + "/" + name);
    EXPECT_TRUE(in) << name;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// The shared lines are compared first and the lengths last, so a text that is a correct prefix of
// the other still fails on its size. After a data file that could not be opened the expected list
// is empty, and the size check reports that too. ASSERT_EQ ends this helper at the first
// difference, before one inserted line makes the rest fail as well, but the calling test goes on.
void ExpectSameLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    const size_t n = std::min(actual.size(), expected.size());
    for (size_t i = 0; i < n; ++i) {
        ASSERT_EQ(actual[i], expected[i]) << "line " << i + 1;
    }
    EXPECT_EQ(actual.size(), expected.size());
}

// Relative agreement with the reference calculation: both evaluate the same
// formulas in double precision, possibly in another order.
constexpr double kTolerance = 1e-12;

// The allowed error is 1e-12 times the expected magnitude, with 1e-12 itself as the floor. For NV
// = 3000 that is 3e-9; for JB = 0.0012 it is 1e-12 absolute, a relative error of about 8e-10.
// Without the floor, an expected value near 0 would demand almost exact equality.
void ExpectNear(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, kTolerance * std::max(1.0, std::fabs(expected))) << what;
}

}  // namespace

TEST(BallScrew, DefaultsWriteTheDocumentedProcessText) {
    SessionHarness h;
    SizingSession& s = h.session;
    ASSERT_TRUE(s.bbCalculateClick());
    ExpectSameLines(s.moRlt(), ReadLines("ballscrew_default_memo.txt"));
    ExpectSameLines(s.vsReport(), ReadLines("ballscrew_default_report.txt"));
    EXPECT_TRUE(h.dialogs.messages.empty());
    EXPECT_EQ(s.statusText(), "Suggest Maches : Total  15 Sets");
    EXPECT_EQ(s.lowerPage(), kPageResult);
    EXPECT_FALSE(s.detailTabVisible());
}

TEST(BallScrew, DefaultsSuggestThreeMotorsPerSeries) {
    SessionHarness h;
    SizingSession& s = h.session;
    ASSERT_TRUE(s.bbCalculateClick());
    // Indices into s.motors() in the order of the result grid, five runs of three neighbours. With
    // the heading row they make the 16 rows asserted below. A motor inserted into the catalogue
    // shifts the indices after it.
    const std::vector<int> rows = {1, 2, 3, 12, 13, 14, 28, 29, 30, 45, 46, 47, 72, 73, 74};
    ASSERT_EQ(s.sgMotorRlt().RowCount(), 16);
    EXPECT_EQ(s.sgMotorRlt().fixedRows, 1);
    const char* heads[] = {
        "Servo",           "Motor", "Watt(W)", "JM rated inertia(Kg.m^2)", "Ttyp rated torque(N.m)",
        "電容儲存能量(J)", "Memo"};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(s.sgMotorRlt().Cell(c, 0), heads[c]);
    }
    for (size_t k = 0; k < rows.size(); ++k) {
        const int r = static_cast<int>(k) + 1;
        const CMOTORSPC& m = s.motors()[static_cast<size_t>(rows[k])];
        EXPECT_EQ(s.MatchMotorRow(r), rows[k]);
        EXPECT_EQ(s.sgMotorRlt().Cell(0, r), m.asDrive);
        EXPECT_EQ(s.sgMotorRlt().Cell(1, r), m.asModel);
        EXPECT_EQ(s.sgMotorRlt().Cell(6, r), "");  // no external resistor needed
    }
    const char* first[] = {"Kelvo-R", "QM-102", "200", "1.8E-5", "0.64", "4", ""};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(s.sgMotorRlt().Cell(c, 1), first[c]);
    }
    // Results shown in base units, inputs as typed.
    auto result = [&](int item) { return s.sgPar3().Cell(1, s.sgPar3().RowOfItem(item)); };
    EXPECT_EQ(result(P::DeltaS), "0.005");
    EXPECT_EQ(result(P::DeltaP), "5E-7");
    EXPECT_EQ(result(P::NV), "2000");
    EXPECT_EQ(result(P::JL), "6.81434094370253E-5");
    EXPECT_EQ(s.sgPar1().Cell(1, h.Row(P::S)), "200");
    // dV keeps the number in the unit of the input, 200 like the cell text, although the results
    // above are in base units.
    EXPECT_EQ(s.items()[P::S].dV, 200);
    // QM-102 has motor index 1, which the heading row moves to row 2 of this grid.
    EXPECT_EQ(s.sgMotor().Cell(8, 2), "0.0420719836061854");  // Trms of QM-102 in the motor table
}

TEST(BallScrew, MotorDetailOfACandidate) {
    SessionHarness h;
    SizingSession& s = h.session;
    ASSERT_TRUE(s.bbCalculateClick());
    const std::string sep(57, '-');
    // The figures can be followed from line to line. JL/JM = 6.81434E-5 / 1.8E-5 = 3.7857, within
    // the limit of 15. Of EA, ED and EE just ED is negative, so ER = |ED| = 1.6417 J. Then 0.9 x
    // 1.6417 = 1.4776 J stays below the capacitor energy of 4 J.
    const std::vector<std::string> expected = {
        sep,
        "5. 馬達最高轉速判斷",
        " NV = V / ΔS = 2000(rpm)",
        "   QM-102 => (V)",
        "      (V) NV(2000) <= 最高轉速(5000)",
        sep,
        "6. 挑選馬達",
        "   第一階段篩選符合",
        "                      Ttyp > TL",
        "                      max m > JL/JM  (max m=15:馬達慣量比)",
        "   QM-102 => (V) m=3.78574496872363",
        "      (V) Ttyp(0.64) >  TL(0.00917481436647397)",
        "      (V) m=JL/JM=3.78574496872363 <= max m=15",
        sep,
        "7. 馬達加減速度最大扭矩計算",
        "    QM-102 TA =  0.1047 x ( JM + JL) x N/tA  +  TL = 0.0793632576976533(N.m)",
        "    QM-102 TD = -0.1047 x ( JM + JL) x N/tD  +  TL = -0.0610136289647054(N.m)",
        " ",
        sep,
        "8. 單一行程扭力均方根值",
        "    QM-102 Trms =  √(( TA^2 x tA + TL^2 x tE + TD^2 x tD ) / tP) = 0.0420719836061854(N.m)",
        sep,
        "9. 伺服回生能量計算",
        "    QM-102 EA = 0.1047 x N/2 x TA x tA = 2.13549860180269 (J)",
        "    QM-102 ED = 0.1047 x N/2 x TD x tD = -1.6417486268194 (J)",
        "    QM-102 EE = 0.1047 x N x TL x tE   = 1.81169737902429 (J)",
        "    QM-102 ER (取EA、ED和EE當中為負的值之合，再取其合絕對值) = 1.6417486268194 (J)",
        // 0.9 x 1.64 J - EC is below 0: the capacitors take it all.
        "    QM-102 Pr = ( ηm x ER - EC ) / tP = no regeneration",
        " ",
        "---------------------",
        "QM-102",
        " (V) Ttyp > Trms",
        " (V)Tmax  >   |TA|",
        " (V)Tmax  >   |TD|",
    };
    // The argument is the catalogue index, not the row in the result grid.
    ExpectSameLines(s.MotorDetail(1), expected);

    // A motor rejected for its inertia ratio: headings of 7 to 9 only.
    const std::vector<std::string>& rejected = s.MotorDetail(0);
    // Index 10 is the verdict and 12 the inertia line, as in the list above. The 13 lines of steps
    // 5 and 6, plus a separator and a heading for each of 7, 8 and 9, make the 19.
    EXPECT_EQ(rejected[10], "   QM-101 => (X) m=22.7144698123418");
    EXPECT_EQ(rejected[12], "      (X) m=JL/JM=22.7144698123418 > max m=15");
    EXPECT_EQ(rejected.size(), 19u);
}

TEST(BallScrew, DiagnosticsBringMotorLinesIntoTheMemo) {
    SessionHarness h;
    h.session.SetDiagnostics(true);
    ASSERT_TRUE(h.session.bbCalculateClick());
    // A motor that passes both steps has this text twice: 90 pass the speed check, and 85 of them
    // the torque and inertia screening. Those 85 are the ones that go on to the TA and Trms lines.
    EXPECT_EQ(h.CountMemoLines(" => (V)"), 90 + 85);
    EXPECT_EQ(h.CountMemoLines(" TA =  0.1047"), 85);
    EXPECT_EQ(h.CountMemoLines(" (V) Ttyp > Trms"), 85);
    EXPECT_EQ(h.CountMemoLines("QM-102 Pr = ( ηm x ER - EC ) / tP = no regeneration"), 1);
    EXPECT_EQ(h.session.vsReport().size(), 20u);  // diagnostics never reach the report
}

TEST(BallScrew, GearboxRatioEntersTravelButNotItsLine) {
    SessionHarness h;
    // Not on the input page: typed among the other parameters.
    h.session.TypeValue(GridId::All, h.session.sgAll().RowOfItem(P::RM), "2");
    ASSERT_TRUE(h.session.bbCalculateClick());
    // RM = 2 doubles ΔS from the default 0.005 to 0.01 m, although the printed formula names just
    // RN. The same V then needs half the speed, 1000 instead of 2000 rpm.
    EXPECT_EQ(h.CountMemoLines("  ΔS = PB x 1/RN  = 0.01(m/rev)"), 1);
    EXPECT_EQ(h.session.items()[P::NV].dV, 1000);
}

namespace {

// A motor expected among the matches, by its index in s.motors(), with the figures the calculation
// leaves in its record. Both axes have tA = tD, so TA + TD = 2 x TL is a quick check of an entry:
// 9.317238 - 7.154146 = 2.163092 = 2 x 1.081546. ER is |ED|, here 0.1047 x 3000/2 x 7.154146 x
// 0.15 = 168.53 J.
struct ExpectedMatch {
    int row;
    double TA, TD, Trms, ER, Pr;
};

// The tables fill this by position, so a field added or moved here has to be added or moved in
// both of them. In typed, V must stay the second entry, because the test reads it as typed[1].
struct AxisCase {
    const char* name;
    UnitSystem unitSystem;
    std::vector<std::pair<int, std::pair<const char*, const char*>>> typed;  // item, text, unit
    // Expected item values in base units. On the SI axis ΔS = 20 mm = 0.02 m, NV = 60 m/min / 0.02
    // = 3000 rpm, tE = 1 m / 1 m/s - 0.15 = 0.85 s, tP = tM + tS, and JL = JB + JF + JC with JC =
    // 1.2 kg*cm^2 = 0.00012 kg*m^2.
    double dS, dP, tE, tM, tP, JB, JF, JL, TL, NV;
    // Motors left after the speed check and after the screening. The two numbers must differ
    // within a case, because the test expects one memo line for each.
    int speedPass, screeningPass;
    std::vector<ExpectedMatch> matches;
};

// Numbers from tests/data/ballscrew_reference.py (SI_CASE, MI_CASE).
const AxisCase kSiAxis{
    "SI",
    UnitSystem::SI,
    {{P::PB, {"20", ""}},
     {P::V, {"1", "m/sec"}},
     {P::S, {"100", "cm"}},
     {P::F, {"100", ""}},
     {P::Eta, {"0.9", ""}},
     {P::tA, {"0.15", ""}},
     {P::tD, {"0.15", ""}},
     {P::tS, {"0.2", ""}},
     {P::ML, {"150", ""}},
     {P::MT, {"60", ""}},
     {P::LB, {"1500", ""}},
     {P::DB, {"32", ""}},
     {P::JC, {"1.2", "kg*cm^2"}}},
    0.02,
    2.0000000000000003e-06,
    0.85,
    1.1928571428571428,
    1.3928571428571428,
    0.0012152504737997624,
    0.0021277448564890936,
    0.003462995330288856,
    1.0815462577222577,
    3000.0,
    78,
    52,
    {
        {5, 9.317238479347122, -7.154145963902607, 3.946466656640019, 168.53379354463567, 93.82183582884153},
        {6, 10.762098479347124, -8.59900596390261, 4.598928719614164, 202.5710829946357, 110.78952029396974},
        {7, 9.585270479347123, -7.422177963902609, 4.067058527754585, 174.84795738463572, 100.05560323314924},
        {17, 9.264888479347123, -7.1017959639026085, 3.922941261809889, 167.3005584196357, 93.02497620961077},
        {19, 10.094112479347123, -7.931019963902608, 4.296590901017512, 186.8350027996357,
         107.80107873207231},
        {20, 10.674150479347123, -8.511057963902608, 4.5590635864527895, 200.4992479846357,
         116.63028331314923},
        {33, 9.264888479347123, -7.1017959639026085, 3.922941261809889, 167.3005584196357, 91.94805313268769},
        {35, 10.094112479347123, -7.931019963902608, 4.296590901017512, 186.8350027996357,
         111.03184796284154},
        {36, 10.674150479347123, -8.511057963902608, 4.5590635864527895, 200.4992479846357,
         116.50105254391846},
        {42, 19.83958847934712, -17.676495963902603, 8.760816823827776, 416.4140536696356,
         248.96497826858507},
        {43, 24.613908479347124, -22.450815963902606, 10.965389729454772, 528.8850970696357,
         321.6385755424313},
        {50, 9.264888479347123, -7.1017959639026085, 3.922941261809889, 167.3005584196357, 93.02497620961077},
        {51, 10.246974479347122, -8.083881963902607, 4.365682981739243, 190.43604936463566,
         110.12790882022612},
        {52, 11.658330479347121, -9.495237963902607, 5.006047532118404, 223.68406833463567,
         129.45739800084152},
        {79, 9.264888479347123, -7.1017959639026085, 3.922941261809889, 167.3005584196357, 93.02497620961077},
        {81, 10.094112479347123, -7.931019963902608, 4.296590901017512, 186.8350027996357,
         107.80107873207231},
        {82, 10.674150479347123, -8.511057963902608, 4.5590635864527895, 200.4992479846357,
         116.63028331314923},
    },
};

// ΔS = 0.5 in / 12 = 0.0416667 ft, so NV = 150 ft/min / 0.0416667 = 3600 rpm. The stroke of 20 in
// at 30 in/s takes 0.66667 s, and less tA this gives tE = 0.56667 s.
const AxisCase kMiAxis{
    "MI",
    UnitSystem::MI,
    {{P::PB, {"0.5", ""}},
     {P::V, {"150", ""}},
     {P::S, {"20", ""}},
     {P::F, {"20", ""}},
     {P::Rho, {"0.284", ""}},
     {P::Eta, {"0.9", ""}},
     {P::tA, {"0.1", ""}},
     {P::tD, {"0.1", ""}},
     {P::tS, {"0.2", ""}},
     {P::ML, {"200", ""}},
     {P::MT, {"80", ""}},
     {P::LB, {"40", ""}},
     {P::DB, {"1.25", ""}},
     {P::JC, {"0.0005", ""}}},
    0.041666666666666664,
    4.166666666666667e-06,
    0.5666666666666667,
    0.8095238095238094,
    1.0095238095238095,
    0.01890844373956258,
    0.01231333828986744,
    0.03172178202943002,
    0.35353774884549616,
    3600.0,
    36,
    17,
    {
        {4, 4.792559587458554, -4.0854840897675615, 1.9996811590567767, 104.39124788494995,
         75.23559363328086},
        {5, 5.376363630600287, -4.669288132909295, 2.2567842923345647, 119.30845995694999, 85.56273081067712},
        {6, 7.294576915208837, -6.587501417517845, 3.1047743644620796, 168.32215676495, 122.3249416442243},
        {16, 4.806459683723834, -4.099384186032842, 2.005794432974273, 104.74641960095, 75.55223256877147},
        {17, 5.306863149273891, -4.599787651582899, 2.2261433200563507, 117.53260137695, 83.9795361332243},
        {32, 4.806459683723834, -4.099384186032842, 2.005794432974273, 104.74641960095, 80.0097797385828},
        {33, 5.306863149273891, -4.599787651582899, 2.2261433200563507, 117.53260137695, 82.49368707662053},
        {49, 4.806459683723834, -4.099384186032842, 2.005794432974273, 104.74641960095, 75.55223256877147},
        {50, 5.306863149273891, -4.599787651582899, 2.2261433200563507, 117.53260137695, 83.9795361332243},
        {78, 4.806459683723834, -4.099384186032842, 2.005794432974273, 104.74641960095, 75.55223256877147},
        {79, 5.306863149273891, -4.599787651582899, 2.2261433200563507, 117.53260137695, 83.9795361332243},
    },
};

}  // namespace

class BallScrewAxis : public ::testing::TestWithParam<const AxisCase*> {};

TEST_P(BallScrewAxis, ResultsAndMatchesAgreeWithTheReference) {
    const AxisCase& c = *GetParam();
    SessionHarness h;
    SizingSession& s = h.session;
    // The unit system is set before the inputs, because the typed numbers are meant in it: the PB
    // of 20 is in millimetres, the one of 0.5 in inches.
    s.SetUnitSystem(c.unitSystem);
    for (const auto& [item, entry] : c.typed) {
        h.Type(item, entry.first, entry.second);
    }
    ASSERT_TRUE(s.bbCalculateClick());

    ExpectNear(s.items()[P::DeltaS].dV, c.dS, "ΔS");
    ExpectNear(s.items()[P::DeltaP].dV, c.dP, "ΔP");
    ExpectNear(s.items()[P::tE].dV, c.tE, "tE");
    ExpectNear(s.items()[P::tM].dV, c.tM, "tM");
    ExpectNear(s.items()[P::tP].dV, c.tP, "tP");
    ExpectNear(s.items()[P::JB].dV, c.JB, "JB");
    ExpectNear(s.items()[P::JF].dV, c.JF, "JF");
    ExpectNear(s.items()[P::JL].dV, c.JL, "JL");
    ExpectNear(s.items()[P::TL].dV, c.TL, "TL");
    ExpectNear(s.items()[P::NV].dV, c.NV, "NV");
    EXPECT_EQ(h.CountMemoLines("     Total" + FormatInteger(c.speedPass) + "Sets"), 1);
    EXPECT_EQ(h.CountMemoLines("     Total" + FormatInteger(c.screeningPass) + "Sets"), 1);

    ASSERT_EQ(s.sgMotorRlt().RowCount(), static_cast<int>(c.matches.size()) + 1);
    for (size_t k = 0; k < c.matches.size(); ++k) {
        const ExpectedMatch& e = c.matches[k];
        const int r = static_cast<int>(k) + 1;
        SCOPED_TRACE(e.row);
        ASSERT_EQ(s.MatchMotorRow(r), e.row);
        const CMOTORSPC& m = s.motors()[static_cast<size_t>(e.row)];
        EXPECT_EQ(s.sgMotorRlt().Cell(1, r), m.asModel);
        ExpectNear(m.dTA, e.TA, "TA");
        ExpectNear(m.dTD, e.TD, "TD");
        ExpectNear(m.dTrms, e.Trms, "Trms");
        ExpectNear(m.dER, e.ER, "ER");
        ExpectNear(m.dPr, e.Pr, "Pr");
        // Unlike the defaults, the matches on both axes have a positive Pr, so the Memo cell must
        // ask for the external resistor.
        EXPECT_TRUE(m.bNeedRes);
        EXPECT_EQ(s.sgMotorRlt().Cell(6, r), "需外加回升電阻");
    }
    EXPECT_EQ(s.statusText(),
              "Suggest Maches : Total  " + FormatInteger(static_cast<long long>(c.matches.size())) + " Sets");
    // The input grid shows what was typed, in the units chosen.
    for (const auto& [item, entry] : c.typed) {
        EXPECT_EQ(s.sgPar1().Cell(1, h.Row(item)), entry.first);
    }
    // dV holds the number in the chosen unit, 1 for "1" m/sec, and not the 60 m/min from which NV
    // follows.
    EXPECT_EQ(s.items()[P::V].dV, std::stod(c.typed[1].second.first));
}

// The name becomes the end of the test's name, so it has to be unique and limited to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Axes, BallScrewAxis, ::testing::Values(&kSiAxis, &kMiAxis),
                         [](const auto& p) { return std::string(p.param->name); });

TEST(BallScrew, ImperialLinesNameTheirFactors) {
    SessionHarness h;
    SizingSession& s = h.session;
    s.SetUnitSystem(UnitSystem::MI);
    for (const auto& [item, entry] : kMiAxis.typed) {
        h.Type(item, entry.first, entry.second);
    }
    ASSERT_TRUE(s.bbCalculateClick());
    EXPECT_EQ(h.CountMemoLines("  TL = ( F + μ x ( MT + ML ) ) x ΔS/2π x 1/η = 0.353537748845496(lb*ft)"), 1);
    // Index 4 is QM-105, the first match of the imperial axis. Its record supplies the values,
    // while the factors are spelled out because they are what is tested.
    const std::vector<std::string>& d = s.MotorDetail(4);
    auto has = [&](const std::string& line) { return std::find(d.begin(), d.end(), line) != d.end(); };
    EXPECT_TRUE(has("    QM-105 TA =  0.00325 x ( JM + JL) x N/tA  +  TL = " +
                    FormatNumber(s.motors()[4].dTA) + "(lb.ft)"));
    // 0.14195 is 0.1047 x 1.3558, the joules in one lbf*ft, so the energy comes out in joules
    // although TA is in lb.ft.
    EXPECT_TRUE(has("    QM-105 EA = 0.14195 x N/2 x TA x tA = " + FormatNumber(s.motors()[4].dEA) + " (J)"));
    EXPECT_EQ(s.sgMotorRlt().Cell(3, 0), "JM rated inertia(lb.ft^2)");
    EXPECT_EQ(s.sgMotorRlt().Cell(4, 0), "Ttyp rated torque(lb.ft)");
}

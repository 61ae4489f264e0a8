// The elevator calculation: a vertical screw axis in SI and in MI against the
// independent reference (tests/reference/mechanisms.py, relative tolerance
// 1E-12), its own screening, four peak torques, RMS torque with the holding
// term, six energies, the guard of the regenerative energy, the second cycle
// of the motion profile, and its error paths.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "MechanismCase.h"
#include "model/NumberText.h"

using namespace harvel;
using harvel::test::HasLine;
using harvel::test::MechanismCase;
using harvel::test::Near;
using harvel::test::Typed;

namespace {

// Checks the elevator calculation from typed cells to results. The tests fill a MechanismCase from
// one of the two base lifts, replace single cells where a case needs it, run it and compare items,
// motor figures, report, memo, dialogs or drawing with fixed figures. Inertia range properties and
// message tables are set before Load, so that the run already works with them. Motors are
// addressed by their zero-based row, so a change in the order of the motor catalogue shifts the
// expected rows, names and figures together.
constexpr Mechanism kElevator = Mechanism::Elevator;

// 25 mm screw, 10 mm pitch, 800 mm long, direct drive; 20 kg platform with a
// 30 kg load and no counterweight; 15 m/min over 500 mm.
const std::vector<Typed> kLiftSI = {
    {P::PB, "10"},   {P::RN, "1"},   {P::V, "15"},       {P::S, "500"},  {P::tA, "0.15"},
    {P::tD, "0.15"}, {P::tS, "0.5"}, {P::DB, "25"},      {P::LB, "800"}, {P::Rho, "7870"},
    {P::ML, "30"},   {P::MT, "20"},  {P::MC, "0"},       {P::F, "0"},    {P::Mu, "0.05"},
    {P::Eta, "0.9"}, {P::JR, "0"},   {P::JC, "0.00002"}, {P::JS, "0"},
};

// Round imperial figures of its own, not a conversion of kLiftSI, chosen to give the same motion:
// 0.4 in of pitch is 0.0333 ft a turn, so 50 ft/min is again 1500 rpm, and 20 in take 2 s, less
// 0.15 s for the ramps = 1.85 s at constant speed.
const std::vector<Typed> kLiftMI = {
    {P::PB, "0.4"},  {P::RN, "1"},   {P::V, "50"},      {P::S, "20"},  {P::tA, "0.15"},
    {P::tD, "0.15"}, {P::tS, "0.5"}, {P::DB, "1"},      {P::LB, "32"}, {P::Rho, "0.284"},
    {P::ML, "66"},   {P::MT, "44"},  {P::MC, "0"},      {P::F, "0"},   {P::Mu, "0.05"},
    {P::Eta, "0.9"}, {P::JR, "0"},   {P::JC, "0.0005"}, {P::JS, "0"},
};

// Zero-based motor rows expected in the match list, in this order. The SI and the MI lift are
// compared with the same 15 rows, so a change to either base lift has to keep both lists equal or
// split this constant.
const std::vector<int> kLiftMatches = {2, 3, 4, 13, 14, 15, 29, 30, 31, 46, 47, 48, 73, 74, 75};

// The motor is the zero-based row, not the number in the model name: row 0 is QM-101 and row 3 is
// QM-104.
const std::vector<std::string>& Detail(const MechanismCase& c, int motor) {
    return c.session.MotorDetail(motor);
}

}  // namespace

// The items can be followed by hand: 15 m/min over 0.01 m a turn is NV = 1500 rpm, 0.5 m takes 2
// s, less (0.15 + 0.15) / 2 gives tE = 1.85 s, and tP = (2.192857 + 0.5) x 2 = 5.385714 s covers
// both strokes.
TEST(Elevator, VerticalScrewAxisSI) {
    MechanismCase c;
    c.Load(kElevator, UnitSystem::SI, kLiftSI);
    ASSERT_TRUE(c.Run());
    c.ExpectItems({
        {P::DeltaS, 0.01},
        {P::DeltaP, 1.0000000000000002e-06},
        {P::tR, 0.04285714285714286},
        {P::tE, 1.85},
        {P::tM, 2.1928571428571426},
        {P::tP, 5.385714285714285},
        {P::JB, 0.00024144857601319996},
        {P::JF, 0.00012665147955292225},
        {P::JL, 0.00038810005556612223},
        {P::TW, 0.7798592211502874},
        {P::TF, 0.03899296105751437},
        {P::TUP, 0.9098357580086686},
        {P::TDN, -0.6667796340834957},
        {P::NV, 1500.0},
    });
    // After the row and JL/JM come TMAU, TMAD, TMDU, TMDD, Trms, the energies EAU, EAD, EAE, EDU,
    // EDD, EDE, then ER and Pr. The two motors take different signs: row 3 has a light rotor, so
    // the weight outdoes the inertia and EAD stays positive while EDU is negative. The heavy rotor
    // of row 43 turns both round, and its ER is 89.95 + 108.52 + 193.73 = 392.21 J.
    c.ExpectMotors(
        {
            {3,
             3.5935190330196503,
             {1.4292525161863985, 0.39041899983093853, -0.1473628759057657, -1.1861963922612258,
              0.8127770699843819, 16.83480807503054, 4.5986477942586665, 264.34595572123357,
              -1.7357504745750376, -13.971910755346913, -193.72782183570405, 209.435483065626,
              32.39903297913644},
             true},
            {43,
             0.0499164058605945,
             {9.4566015161864, -7.6369300001690625, 7.879986124094235, -9.213545392261226, 2.9611543127795077,
              111.38694510878054, -89.95348923949135, 264.34595572123357, 92.81638655917496,
              -108.52404778909693, -193.72782183570405, 392.2053588642923, 60.34200957148652},
             true},
        },
        true);
    EXPECT_EQ(c.Matches(), kLiftMatches);
    // The wording is compared letter for letter, spelling and double space included; its 15 is the
    // length of kLiftMatches.
    EXPECT_EQ(c.session.statusText(), "Suggest Maches : Total  15 Sets");
    // A rejected motor still has its peak torques and energies.
    const CMOTORSPC& small = c.session.motors()[0];
    // Row 0 fails the screening, yet TMDD is filled in: -0.1047 x (JM + JL) x 1500 / 0.15 + TDN =
    // -0.4095 - 0.6668 = -1.0763 N.m.
    EXPECT_EQ(small.nPass, 0);
    EXPECT_TRUE(harvel::test::Near(small.dTMDD, -1.0762613922612259));
    EXPECT_TRUE(harvel::test::Near(small.dEDE, -193.72782183570405));
    EXPECT_TRUE(harvel::test::Near(small.dPr, 34.441473297438826));
}

// Runs the same chain on imperial cells. Torques come out in lb.ft, while the energies stay in
// joules and Pr in watts, so the expected EAE is close to the SI one although TUP is a different
// number.
TEST(Elevator, VerticalScrewAxisMI) {
    MechanismCase c;
    c.Load(kElevator, UnitSystem::MI, kLiftMI);
    ASSERT_TRUE(c.Run());
    c.ExpectItems({
        {P::DeltaS, 0.03333333333333333},
        {P::DeltaP, 3.3333333333333333e-06},
        {P::tR, 0.04285714285714286},
        {P::tE, 1.85},
        {P::tM, 2.1928571428571426},
        {P::tP, 5.385714285714285},
        {P::JB, 0.006195918844579867},
        {P::JF, 0.0030959250557380984},
        {P::JL, 0.009791843900317964},
        {P::TW, 0.5831724005413442},
        {P::TF, 0.029158620027067216},
        {P::TUP, 0.6803678006315683},
        {P::TDN, -0.49861240246284927},
        {P::NV, 1500.0},
    });
    c.ExpectMotors(
        {
            {3,
             3.8206424072291676,
             {1.0824121617574085, 0.2783234395057281, -0.09656804133700903, -0.9006567635886895,
              0.6087746267641154, 17.285949750530488, 4.444780980545831, 268.01234568327465,
              -1.5421762328949218, -14.383345002879576, -196.4147619078855, 212.34028314366,
              32.88445049880791},
             true},
            {43,
             0.0530713028914148,
             {7.0030809431961165, -5.642345341932979, 5.824100740101699, -6.821325545027397,
              2.1923131105983362, 111.8380867842805, -90.10735605320417, 268.01234568327465, 93.0099608008551,
              -108.93548203662958, -196.4147619078855, 395.4575999977193, 60.88548753277538},
             true},
        },
        true);
    EXPECT_EQ(c.Matches(), kLiftMatches);
    const std::vector<std::string>& detail = Detail(c, 3);
    // The formula lines carry factors that depend on the unit system, 0.00325 and 0.14195 here
    // against 0.1047 in SI for both, and TW has no g because the cells hold pounds of weight.
    EXPECT_TRUE(HasLine(detail, "  TMAU =  0.00325 x ( JM + JL) x N/tA  +  TUP = 1.08241216175741(lb.ft)"));
    EXPECT_TRUE(HasLine(detail, "  \t\t下降定速 EDE = 0.14195 x N x TDN x tE =-196.414761907885 (J)"));
    EXPECT_TRUE(
        HasLine(c.session.vsReport(), "  TW = ( F + ( MT + ML - MC ) ) x ΔS/2π = 0.583172400541344(lb*ft)"));
}

TEST(Elevator, ReportHoldsTheLoadSectionsOnly) {
    MechanismCase c;
    c.Load(kElevator, UnitSystem::SI, kLiftSI);
    ASSERT_TRUE(c.Run());
    const std::string sep(57, '-');
    const std::vector<std::string> expected = {
        "電梯傳送裝置 Calculation Elevator",
        sep,
        sep,
        "1. 馬達選轉一圈導螺桿前進距離",
        "  ΔS = PB x 1/RN = 0.01(m/rev)",
        "  ΔP = ΔS / 10000= 1E-6(m/pulse)",
        sep,
        "2. 加減速度時間計算",
        "  tR = 3 / KP = 0.0428571428571429 (s)",
        "  tE = S/V - (tA+tD)/2 = 1.85 (s)",
        "  tM = tA + tE + tD + tR = 2.19285714285714 (s)",
        "  tP = (tM + tS) x 2 = 5.38571428571429 (s)",
        sep,
        "3. 負載端相對於馬達端之轉動慣量計算",
        "  JB = ( π x LB x ρ x DB^4 ) / 32 = 0.0002414485760132(kg*m^2)",
        "  JF = ( MT + ML + MC ) x (ΔS/2π)^2 = 0.000126651479552922(kg*m^2)",
        "  JL  = JF + ( JS + JR +JC + JB x (1/RN)^2) = 0.000388100055566122(kg*m^2)",
        sep,
        "4. 外力與摩擦力換算成馬達端等效力矩",
        "  TW = ( F + ( MT + ML - MC ) x g ) x ΔS/2π = 0.779859221150287(N.m)",
        "  TF  = μ x ( F + ( MT + ML + MC ) x g ) x ΔS/2π = 0.0389929610575144(N.m)",
        "  上升 TUP  = ( TW + TF ) x 1/η = 0.909835758008668(N.m)",
        "  下降 TDN (TD<0) = ( -TW + TF ) x η   = -0.666779634083496(N.m)",
    };
    EXPECT_EQ(c.session.vsReport(), expected);
}

// A candidate has to hold its rated torque above both TUP and TDN and keep JL/JM within the limit.
// TDN is negative for this lift, so even the smallest motor passes that line and is rejected on
// the other two.
TEST(Elevator, ScreensAgainstBothLoadTorques) {
    MechanismCase c;
    c.Load(kElevator, UnitSystem::SI, kLiftSI);
    ASSERT_TRUE(c.Run());
    // The screening's lines follow its heading in each motor's detail.
    auto screening = [&](int motor, const std::string& verdict) {
        // After gives the line it was asked for and those behind it, up to the count. The inner
        // call cuts ten lines from the heading on, the outer one takes the verdict and its three
        // reasons, so the verdict must stand within those ten lines.
        return MechanismCase::After(MechanismCase::After(Detail(c, motor), "6. 挑選馬達", 10), verdict, 4);
    };
    const std::vector<std::string> rejected = screening(0, "   QM-101 => (X)");
    EXPECT_EQ(rejected,
              (std::vector<std::string>{"   QM-101 => (X)", "      (X) Ttyp <= TUP", "      (V) Ttyp > TDN",
                                        "      (X) m=JL/JM=129.366685188707 > max m=15"}));
    const std::vector<std::string> passed = screening(3, "   QM-104 => (V)");
    EXPECT_EQ(passed,
              (std::vector<std::string>{"   QM-104 => (V)", "      (V) Ttyp > TUP", "      (V) Ttyp > TDN",
                                        "      (V) m=JL/JM=3.59351903301965 <= max m=15"}));
    const std::vector<std::string>& memo = c.session.moRlt();
    EXPECT_TRUE(HasLine(memo, "                      Ttyp > TL"));
    EXPECT_TRUE(HasLine(memo, "                      max m > JL/JM  (max m=15:馬達慣量比)"));
    // The memo numbers the motors that got through the screening, not the catalogue rows: QM-104
    // is row 3 but second here, as rows 0 and 1 exceed the inertia ratio of 15. Its total of 80
    // therefore differs from the 15 final matches.
    EXPECT_TRUE(HasLine(memo, "    2 : QM-104, m=3.59351903301965"));
    EXPECT_TRUE(HasLine(memo, "     共80組"));
    // Diagnostics are off: the per-motor lines stay in the details.
    EXPECT_FALSE(HasLine(memo, "      (V) Ttyp > TUP"));
}

TEST(Elevator, EveryMotorGetsPeakTorquesAndEnergiesCandidatesTheRmsTorque) {
    MechanismCase c;
    c.Load(kElevator, UnitSystem::SI, kLiftSI);
    ASSERT_TRUE(c.Run());
    // The blank line closing the block is part of the comparison, so the four peak torques must be
    // the only lines in it.
    const std::vector<std::string> peaks = MechanismCase::After(
        Detail(c, 0), "  TMAU =  0.1047 x ( JM + JL) x N/tA  +  TUP = 1.3193175161864(N.m)", 5);
    EXPECT_EQ(peaks, (std::vector<std::string>{
                         "  TMAU =  0.1047 x ( JM + JL) x N/tA  +  TUP = 1.3193175161864(N.m)",
                         "  TMAD = -0.1047 x ( JM + JL) x N/tD  +  TUP = 0.500353999830938(N.m)",
                         "  TMDU =  0.1047 x ( JM + JL) x N/tA  +  TDN = -0.257297875905766(N.m)",
                         "  TMDD = -0.1047 x ( JM + JL) x N/tD  +  TDN = -1.07626139226123(N.m)",
                         " ",
                     }));
    // Trms must be absent in two places: from the memo altogether, and from the detail of row 0,
    // which the screening rejected. Row 3 below shows where the line does belong.
    EXPECT_EQ(c.CountMemoLines("Trms"), 0);
    for (const std::string& line : Detail(c, 0)) {
        EXPECT_EQ(line.find("Trms"), std::string::npos) << line;
    }
    EXPECT_TRUE(HasLine(
        Detail(c, 3),
        "    QM-104  Trms = √( ( ( TMAU^2 + TMDU^2 ) x tA + ( TMAD^2 + TMDD^2 ) x tD + ( TUP^2+TDN^2 ) x "
        "tE + TW^2 x ( 2 x tR + 2 x tS ) ) / tP) = 0.812777069984382(N.m)"));
    // ER sums only the negative energies: 3.0306 + 12.6770 + 193.7278 = 209.4355 J. Row 3 reaches
    // the same ER with another rotor because tA = tD: the inertia parts of TMDU and TMDD cancel as
    // long as both torques are negative.
    const std::vector<std::string> energies = MechanismCase::After(Detail(c, 0), "    QM-101", 9);
    EXPECT_EQ(energies, (std::vector<std::string>{
                            "    QM-101",
                            "  \t\t上升加速 EAU = 0.1047 x N/2 x TMAU x tA = 15.5399111937805 (J)",
                            "  \t\t上升減速 EAD = 0.1047 x N/2 x TMAD x tD = 5.89354467550867 (J)",
                            "  \t\t上升定速 EAE = 0.1047 x N x TUP x tE =264.345955721234 (J)",
                            "  \t\t下降加速 EDU = 0.1047 x N/2 x TMDU x tA = -3.03064735582504 (J)",
                            "  \t\t下降減速 EDD = 0.1047 x N/2 x TMDD x tD = -12.6770138740969 (J)",
                            "  \t\t下降定速 EDE = 0.1047 x N x TDN x tE =-193.727821835704 (J)",
                            "  \t\tER 取 EAU、EAD、EAE、EDU、EDD和EDE負值合的絕對值= 209.435483065626 (J)",
                            "  \t\tPr = ( ηm x ER - EC ) / tP = 34.4414732974388 (W)",
                        }));
    // The final check judges all four peak torques.
    const std::vector<std::string> final = MechanismCase::After(Detail(c, 3), "---------------------", 7);
    EXPECT_EQ(final, (std::vector<std::string>{"---------------------", "QM-104", " (V) Ttyp > Trms",
                                               " (V)Tmax  >   |TMAU|", " (V)Tmax  >   |TMAD|",
                                               " (V)Tmax  >   |TMDU|", " (V)Tmax  >   |TMDD|"}));
}

// The sign of -TW + TF picks the form of TDN: above 0 the motor has to push the load down and the
// efficiency divides, otherwise it multiplies.
TEST(Elevator, DescentTorqueForms) {
    struct Case {
        const char* name;
        std::vector<Typed> overrides;
        const char* line;
    };
    // Balanced: TW comes from 20 + 10 - 10 = 20 kg and TF from 0.5 x 40 kg, so the difference is
    // exactly 0. Counterweighted: TW is 0 and TF = 0.05 x 100 x 9.8 x 0.01 / 2π = 0.07799 N.m,
    // divided by 0.9 = 0.08665.
    const Case cases[] = {
        // Friction equals the weight's pull: D = 0 counts as braking.
        {"balanced",
         {{P::MT, "20"}, {P::ML, "10"}, {P::MC, "10"}, {P::Mu, "0.5"}},
         "  下降 TDN (TD<0) = ( -TW + TF ) x η   = 0(N.m)"},
        // A full counterweight: the motor drives the descent too.
        {"counterweighted",
         {{P::MC, "50"}},
         "  下降 TDN (TD>0) = ( -TW + TF ) x 1/η = 0.0866510245722542(N.m)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MechanismCase c;
        c.Load(kElevator, UnitSystem::SI, kLiftSI, k.overrides);
        ASSERT_TRUE(c.Run());
        // TDN is the last line of the report, so back() finds it without knowing its wording.
        EXPECT_EQ(c.session.vsReport().back(), k.line);
    }
}

// The words of the load torque lines and the texts of both boxes come from
// the message table; the error box then says that the calculation failed.
TEST(Elevator, OwnWordsFollowTheMessageTable) {
    // The file has to be in the case's folder before the tables are loaded, and both must happen
    // before the run. The quotes in the file keep the outer spaces: without them the texts would
    // join as \"axisfailed\" and \"motor0\".
    auto withTable = [](MechanismCase& c) {
        c.folder.Write("HarvelMessage.ini",
                       "[Harvel_F]\n7.0=Lift axis\n70.0=\" failed\"\n302.0=Up\n303.0=Down\n"
                       "304.0=\"Regeneration fault at motor \"\n");
        c.tables.LoadLanguageTables();
    };
    MechanismCase lift;
    withTable(lift);
    lift.Load(kElevator, UnitSystem::SI, kLiftSI);
    ASSERT_TRUE(lift.Run());
    EXPECT_TRUE(HasLine(lift.session.vsReport(), "  Up TUP  = ( TW + TF ) x 1/η = 0.909835758008668(N.m)"));
    EXPECT_TRUE(
        HasLine(lift.session.vsReport(), "  Down TDN (TD<0) = ( -TW + TF ) x η   = -0.666779634083496(N.m)"));

    MechanismCase counterweighted;
    withTable(counterweighted);
    counterweighted.Load(kElevator, UnitSystem::SI, kLiftSI, {{P::MC, "50"}});
    ASSERT_TRUE(counterweighted.Run());
    EXPECT_EQ(counterweighted.session.vsReport().back(),
              "  Down TDN (TD>0) = ( -TW + TF ) x 1/η = 0.0866510245722542(N.m)");

    // One dialog holds the whole failure: the mechanism's name, the failure word, an empty line
    // and the reason. The reason does not come from the five entries written above.
    MechanismCase failed;
    withTable(failed);
    failed.Load(kElevator, UnitSystem::SI, kLiftSI, {{P::Eta, "0"}});
    EXPECT_FALSE(failed.Run());
    EXPECT_EQ(
        failed.dialogs.messages,
        std::vector<std::string>{"Lift axis failed \n\nη = 0: the load torque is divided by the efficiency. "
                                 "Enter an efficiency above 0 (at most 1)."});

    // The force makes the sum of the negative energies overflow, which brings up entry 304 once
    // for each of the 90 motors with its row appended; the run itself still counts as done.
    MechanismCase unsummable;
    withTable(unsummable);
    unsummable.Load(kElevator, UnitSystem::SI, kLiftSI,
                    {{P::PB, "1000"},
                     {P::V, "100"},
                     {P::S, "30000"},
                     {P::tA, "8"},
                     {P::tD, "8"},
                     {P::F, "9.4e306"},
                     {P::Mu, "0"},
                     {P::Eta, "1"}});
    EXPECT_TRUE(unsummable.Run());
    ASSERT_EQ(unsummable.dialogs.messages.size(), 90u);
    EXPECT_EQ(unsummable.dialogs.messages[0], "Regeneration fault at motor 0");
    EXPECT_EQ(unsummable.dialogs.messages[89], "Regeneration fault at motor 89");
}

// An assigned range replaces the default limit of 15 and adds a lower bound. The blanks around the
// 2 do not disturb its reading as a number, but the memo prints the text as typed. Rows 3, 43 and
// 1 show a ratio inside, below and above the range.
TEST(Elevator, AssignedInertiaRange) {
    MechanismCase c;
    c.session.SetProperties({.cbAssignMrange = true, .edMinM = " 2 ", .edMaxM = "10"});
    c.Load(kElevator, UnitSystem::SI, kLiftSI);
    ASSERT_TRUE(c.Run());
    EXPECT_TRUE(HasLine(c.session.moRlt(), "                      m=JL/JM , ( 2 ~10)"));
    EXPECT_TRUE(HasLine(Detail(c, 3), "      (V) m=JL/JM=3.59351903301965 <= max m=10"));
    EXPECT_TRUE(HasLine(Detail(c, 43), "      (X) m=JL/JM=0.0499164058605945 < min m=2"));
    EXPECT_TRUE(HasLine(Detail(c, 1), "      (X) m=JL/JM=21.5611141981179 > max m=10"));

    // With the minimum above the maximum no ratio can satisfy both bounds. That is an empty result
    // and not an error, so the run still succeeds.
    MechanismCase crossed;
    crossed.session.SetProperties({.cbAssignMrange = true, .edMinM = "20", .edMaxM = "10"});
    crossed.Load(kElevator, UnitSystem::SI, kLiftSI);
    EXPECT_TRUE(crossed.Run());
    crossed.ExpectNoMatches();
}

TEST(Elevator, RegenerativeEnergyGuard) {
    // A huge external force: each energy is finite, their negative sum is not.
    MechanismCase c;
    // The energy of an earlier run is what the guard keeps.
    c.Load(kElevator, UnitSystem::SI, kLiftSI);
    ASSERT_TRUE(c.Run());
    // The value must be above 0, or the comparison after the second run could not tell a kept
    // energy from one reset to zero.
    const double earlier = c.session.motors()[7].dER;
    ASSERT_GT(earlier, 0);
    // Clears the list so that the 90 messages counted below belong to the second run alone.
    c.dialogs.messages.clear();
    // The same case is loaded again because the kept energy lives in its motors. N is 100 rpm, tE
    // = 18 - 8 = 10 s and |TDN| = 9.4e306 / 2π = 1.496e306, so EDE is about -1.57e308 and EDU and
    // EDD about -6.3e307 each. Every one fits a double, whose limit is 1.80e308, but the sum of
    // 2.8e308 does not.
    c.Load(kElevator, UnitSystem::SI, kLiftSI,
           {{P::PB, "1000"},
            {P::V, "100"},
            {P::S, "30000"},
            {P::tA, "8"},
            {P::tD, "8"},
            {P::F, "9.4e306"},
            {P::Mu, "0"},
            {P::Eta, "1"}});
    EXPECT_TRUE(c.Run());
    ASSERT_EQ(c.dialogs.messages.size(), 90u);
    EXPECT_EQ(c.dialogs.messages[0], "Mode7 伺服回生能量計算 錯誤! At Item=0");
    EXPECT_EQ(c.dialogs.messages[89], "Mode7 伺服回生能量計算 錯誤! At Item=89");
    const CMOTORSPC& m = c.session.motors()[7];
    EXPECT_EQ(m.dER, earlier);
    // Pr is worked out afresh from the kept energy and the new, longer tP, so it differs from the
    // earlier run although ER does not.
    EXPECT_TRUE(harvel::test::Near(m.dPr, (0.9 * earlier - m.dEP) / c.session.Value(P::tP)));
    EXPECT_TRUE(HasLine(c.session.MotorDetail(7), "  \t\tER 取 EAU、EAD、EAE、EDU、EDD和EDE負值合的絕對值= " +
                                                      FormatNumber(earlier) + " (J)"));
    c.ExpectNoMatches();
}

TEST(Elevator, ProfileDrawsTheDownwardCycle) {
    MechanismCase c;
    c.Load(kElevator, UnitSystem::SI, kLiftSI,
           {{P::tA, "1"}, {P::tD, "1"}, {P::S, "1000"}, {P::V, "30"}, {P::tS, "1"}});
    ASSERT_TRUE(c.Run());
    // tA = tE = tD = 1 s, tR = 3/70 s, tS = 1 s: T = 4.042857 s and k = 240 / T / 2.
    const double k = 240 / (4 + 3.0 / 70) / 2;
    // Both strokes with their rests share 240 pixels from x = 50. Here k is 29.68 pixels a second,
    // so the first ramp ends at 79, the downward move starts at 170 and ends at 259. The cast cuts
    // off the fraction.
    auto x = [k](double t) { return static_cast<int>(50 + t * k); };
    const double T = 4 + 3.0 / 70;
    const std::vector<RecordingCanvas::Op> lines = c.Painted().All(RecordingCanvas::Kind::Line);
    // x within one pixel: a boundary such as X(T) = 170 may truncate to 169.
    auto drawn = [&](int x1, int y1, int x2, int y2) {
        // Only x has a tolerance; y must match exactly, and the end points must come in the order
        // drawn.
        for (const RecordingCanvas::Op& op : lines) {
            if (std::abs(op.x1 - x1) <= 1 && op.y1 == y1 && std::abs(op.x2 - x2) <= 1 && op.y2 == y2) {
                return true;
            }
        }
        return false;
    };
    // Speed 0 lies at y = 160. The upward move rises to 110, the downward one is its mirror image
    // and reaches 210, starting only after the rest that ends the first half of the cycle.
    EXPECT_TRUE(drawn(50, 160, x(1), 110));
    EXPECT_TRUE(drawn(x(T), 160, x(T + 1), 210));
    EXPECT_TRUE(drawn(x(T + 1), 210, x(T + 2), 210));
    EXPECT_TRUE(drawn(x(T + 2), 210, x(T + 3), 160));
}

// No stroke gives tE = 0 - 0.15 s, a negative time at constant speed. The last case differs from
// the others: 60 m/min on a 10 mm pitch asks for 6000 rpm, which is no fault in the input, so no
// message is expected and the list of matches is simply empty.
TEST(Elevator, ErrorPathsListNoMatch) {
    const std::string error = "Calculate Elevator Error! \n\n";
    harvel::test::ExpectErrorPaths(
        kElevator, UnitSystem::SI, kLiftSI,
        {
            {"input not a number", {{P::MC, "none"}}, "", false},
            {"no stroke", {{P::S, "0"}}, "馬達定轉速時間計算結果:", false},
            {"efficiency 0", {{P::Eta, "0"}}, error + "η = 0: the load torque is divided", false},
            {"acceleration time 0", {{P::tA, "0"}}, error + "tA = 0: the acceleration torque divides", false},
            {"screw pitch 0", {{P::PB, "0"}}, error + "PB = 0 makes the travel per motor turn ΔS 0", false},
            {"no motor fast enough", {{P::V, "60"}, {P::S, "5000"}}, "", true},
        });
    // A bound of the inertia range that is not a number ends the calculation.
    MechanismCase c;
    // Only the upper bound is set to text that is no number. It is read during the calculation, so
    // the failure arrives in the elevator's own error box.
    c.session.SetProperties({.cbAssignMrange = true, .edMaxM = "ten"});
    c.Load(kElevator, UnitSystem::SI, kLiftSI);
    EXPECT_FALSE(c.Run());
    EXPECT_EQ(c.dialogs.messages,
              std::vector<std::string>{error + "'ten' is not a valid floating point value"});
    c.ExpectNoMatches();
}

// The elevator's utilisation counts the largest of its four peak torques;
// its chart holds them with TUP, |TDN| and Trms at the mean speed of both
// strokes (tests/reference/utilisation.py).
TEST(Elevator, UtilisationAndChartOfFourPeakTorques) {
    // QM-103 shows that the list of matches and the utilisation judge separately: row 2 is in
    // kLiftMatches, yet its regeneration stands at 1.117 of what the drive takes. The fractions
    // are demand over limit, such as 1500 / 5000 = 0.3 for speed and 1.3518 / 3.82 = 0.354 for the
    // peak, and the largest one governs.
    MechanismCase c;
    c.Load(kElevator, UnitSystem::SI, kLiftSI);
    ASSERT_TRUE(c.Run());

    const MotorUtilisation& r = c.session.utilisation()[2];  // QM-103, Kelvo-R
    EXPECT_EQ(r.peakName, "TMAU");
    EXPECT_TRUE(Near(r.Use(Limit::PeakTorque).Fraction(), 0.3538676743943452));
    EXPECT_TRUE(Near(r.Use(Limit::RmsTorque).Fraction(), 0.635949806032403));
    EXPECT_TRUE(Near(r.Use(Limit::Speed).Fraction(), 0.3));
    EXPECT_TRUE(Near(r.Use(Limit::InertiaRatio).Fraction(), 0.7609805011100437));
    EXPECT_TRUE(Near(r.Use(Limit::Regeneration).Fraction(), 1.1171030444858034));
    EXPECT_EQ(r.Governing(), Limit::Regeneration);

    const TorqueSpeedChart& chart = r.chart;
    EXPECT_EQ(chart.torqueUnit, "N.m");
    EXPECT_DOUBLE_EQ(chart.tmax, 3.82);
    EXPECT_DOUBLE_EQ(chart.ttyp, 1.27);
    EXPECT_DOUBLE_EQ(chart.nmax, 5000);
    // 400 W at 1.27 N.m: 314.96 rad/s.
    EXPECT_TRUE(Near(chart.ratedSpeed, 400 / 1.27 * 60 / (2 * std::numbers::pi)));
    struct Point {
        const char* name;
        double speed, torque;
    };
    // Torques are plotted as magnitudes, and the bars in a name mark those that are negative. Trms
    // sits at the mean speed over the whole cycle, rests included: the two strokes make up 4 s at
    // full speed out of 5.385714 s, so 1500 x 4 / 5.385714 = 1114.06 rpm.
    const Point expected[] = {
        {"TMAU", 1500, 1.3517745161863985},
        {"TMAD", 1500, 0.4678969998309384},
        {"|TMDU|", 1500, 0.22484087590576557},
        {"|TMDD|", 1500, 1.1087183922612256},
        {"TUP", 1500, 0.9098357580086684},
        {"|TDN|", 1500, 0.6667796340834956},
        {"Trms", 1114.0583554376658, 0.8076562536611519},
    };
    ASSERT_EQ(chart.points.size(), std::size(expected));
    for (size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(chart.points[k].name, expected[k].name);
        EXPECT_TRUE(Near(chart.points[k].speed, expected[k].speed)) << expected[k].name;
        EXPECT_TRUE(Near(chart.points[k].torque, expected[k].torque)) << expected[k].name;
        // Only the last point may carry the rms mark, so the order of the points matters as well
        // as their number.
        EXPECT_EQ(chart.points[k].rms, k + 1 == std::size(expected));
    }

    // A drive without a built-in resistor cannot take any regenerative power.
    const MotorUtilisation& t = c.session.utilisation()[29];  // QM-114, Kelvo-T
    // The fraction is infinite, not merely large, so it governs over every finite one, and the
    // margin text has to cope with minus infinity.
    EXPECT_TRUE(std::isinf(t.Use(Limit::Regeneration).Fraction()));
    EXPECT_EQ(t.Governing(), Limit::Regeneration);
    EXPECT_EQ(MarginPercentText(*t.SmallestMargin()), "-∞ %");
}

// The torque through the elevator's cycle: the move up, the weight held
// (TW = 50 kg x 9.8 x 0.01 m / 2π = 0.7799 N.m) for tR + tS, the move down,
// held again; the peak torques are those of the reference calculation above,
// and the stretches make up its RMS torque.
TEST(Elevator, TorqueThroughUpAndDownMoves) {
    MechanismCase c;
    c.Load(kElevator, UnitSystem::SI, kLiftSI);
    ASSERT_TRUE(c.Run());
    const TorqueTimeChart& chart = c.session.utilisation()[2].torqueTime;  // QM-103

    // The rest after each move is the settling time tR = 3/70 s plus the standstill tS = 0.5 s,
    // which makes T = 2.692857 s, half of tP.
    const double tA = 0.15, tE = 1.85, tD = 0.15, rest = 3.0 / 70 + 0.5;
    const double T = tA + tE + tD + rest;
    const double hold = 50 * 9.8 * 0.01 / (2 * std::numbers::pi);
    struct Stretch {
        const char* name;
        double duration, torque;
    };
    // Unlike the torque-speed points, these keep their sign, as the torque is drawn over time. TW
    // appears twice because the weight must be held after the downward move too.
    const Stretch expected[] = {
        {"TMAU", tA, 1.3517745161863985},   {"TUP", tE, 0.9098357580086684},
        {"TMAD", tD, 0.4678969998309384},   {"TW", rest, hold},
        {"TMDU", tA, -0.22484087590576557}, {"TDN", tE, -0.6667796340834956},
        {"TMDD", tD, -1.1087183922612256},  {"TW", rest, hold},
    };
    ASSERT_EQ(chart.stretches.size(), std::size(expected));
    double at = 0;
    double squares = 0;
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        const TorqueStretch& s = chart.stretches[k];
        EXPECT_EQ(s.name, expected[k].name);
        // Each stretch has to begin where the one before ended, so a gap or an overlap fails here
        // even if every duration is right.
        EXPECT_NEAR(s.from, at, 1e-12) << k;
        at += expected[k].duration;
        EXPECT_NEAR(s.to, at, 1e-12) << k;
        EXPECT_NEAR(s.torque, expected[k].torque, 1e-6) << k;
        // The sum uses the chart's own torques and times, not the expected ones, so the check
        // below proves that the stretches alone lead to Trms: 3.5131 / 5.3857 = 0.6523, whose root
        // is 0.8077 N.m.
        squares += s.torque * s.torque * (s.to - s.from);
    }
    EXPECT_NEAR(chart.downFrom, T, 1e-12);
    EXPECT_NEAR(chart.cycle, 2 * T, 1e-12);
    EXPECT_NEAR(std::sqrt(squares / chart.cycle), 0.8076562536611519, 1e-9);
    EXPECT_TRUE(Near(chart.trms, 0.8076562536611519));
    EXPECT_DOUBLE_EQ(chart.tmax, 3.82);
}

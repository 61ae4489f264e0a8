// The rack and pinion calculation: a gantry axis in SI and in MI against the
// independent reference (tests/reference/mechanisms.py, relative tolerance
// 1E-12), its own texts, and its error paths.

#include <gtest/gtest.h>

#include "MechanismCase.h"

using namespace harvel;
using harvel::test::HasLine;
using harvel::test::MechanismCase;
using harvel::test::Typed;

namespace {

constexpr Mechanism kRackAndPinion = Mechanism::RackAndPinion;

// Steel pinion 60 mm x 40 mm on a 10:1 gearbox, 130 kg carriage, 45 m/min
// over 1.5 m.
const std::vector<Typed> kGantrySI = {
    {P::DG, "60"},   {P::LG, "40"},   {P::Rho, "7870"},   {P::RN, "0.1"},     {P::V, "45"},
    {P::S, "1500"},  {P::tA, "0.2"},  {P::tD, "0.2"},     {P::tS, "0.5"},     {P::ML, "50"},
    {P::MT, "80"},   {P::JS, "0"},    {P::JR, "0.00005"}, {P::JC, "0.00002"}, {P::F, "0"},
    {P::Mu, "0.05"}, {P::Eta, "0.9"},
};

// The same axis in inch, lb and ft/min.
const std::vector<Typed> kGantryMI = {
    {P::DG, "2.5"},    {P::LG, "1.5"},    {P::Rho, "0.284"}, {P::RN, "0.1"},  {P::V, "150"},   {P::S, "60"},
    {P::tA, "0.2"},    {P::tD, "0.2"},    {P::tS, "0.5"},    {P::ML, "110"},  {P::MT, "175"},  {P::JS, "0"},
    {P::JR, "0.0012"}, {P::JC, "0.0005"}, {P::F, "0"},       {P::Mu, "0.05"}, {P::Eta, "0.9"},
};

// Rows of the motor catalogue that fit the axis, 17 in all. The SI and the MI test share the list,
// because both describe nearly the same axis and must lead to the same motors.
const std::vector<int> kGantryMatches = {3, 4, 5, 15, 16, 17, 31, 32, 33, 42, 43, 48, 49, 50, 75, 76, 77};

}  // namespace

TEST(RackAndPinion, GantryAxisSI) {
    MechanismCase c;
    c.Load(kRackAndPinion, UnitSystem::SI, kGantrySI);
    ASSERT_TRUE(c.Run());
    // The figures can be followed by hand. ΔS = π x 0.06 m x 0.1 = 0.01885 m. The stroke takes 1.5
    // m / 0.75 m/s = 2 s, less half of tA + tD, which gives tE = 1.8 s. JF = 130 kg x (0.003 m)^2
    // = 0.00117.
    c.ExpectItems({
        {P::DeltaS, 0.01884955592153876},
        {P::DeltaP, 1.884955592153876e-06},
        {P::tR, 0.04285714285714286},
        {P::tE, 1.8},
        {P::tM, 2.242857142857143},
        {P::tP, 2.742857142857143},
        {P::JG, 0.00040053421377677707},
        {P::JF, 0.00117},
        {P::JL, 0.0012440053421377678},
        {P::TL, 0.21233333333333335},
        {P::NV, 2387.32414637843},
    });
    // The first three figures in braces are TA, TD and Trms; the detail text of row 3 prints the
    // same numbers. Row 43 is included for the opposite value of the flag at the end, as it needs
    // the external resistor.
    c.ExpectMotors({
        {3,
         11.51856798275711,
         {1.9020211954763713, -1.4773545288097047, 0.6726983151121324, 47.54155959847873, -36.92689573940216,
          95.53197473168903, 36.92689573940216, 7.012470997824669},
         false},
        {43,
         0.16000068709167434,
         {11.483963245029743, -11.059296578363076, 4.308623319564246, 287.0449206027805, -276.4302567437039,
          95.53197473168903, 276.4302567437039, 80.49534466069451},
         true},
    });
    EXPECT_EQ(c.Matches(), kGantryMatches);
    // Row 43 is the eleventh entry of the matches, so it stands in grid row 11, below the heading
    // in row 0.
    EXPECT_EQ(c.session.sgMotorRlt().Cell(6, 11),
              "需外加回升電阻");  // row 43, the only one over its drive's resistor
    // The total must agree with the number of rows in kGantryMatches.
    EXPECT_EQ(c.session.statusText(), "Suggest Maches : Total  17 Sets");
    EXPECT_TRUE(c.dialogs.messages.empty());
}

TEST(RackAndPinion, GantryAxisMI) {
    MechanismCase c;
    c.Load(kRackAndPinion, UnitSystem::MI, kGantryMI);
    ASSERT_TRUE(c.Run());
    // Lengths come out in feet: ΔS = π x 2.5 inch x 0.1 / 12 = 0.06545 ft, and NV = 150 / 0.06545
    // = 2291.8 rpm.
    c.ExpectItems({
        {P::DeltaS, 0.06544984694978735},
        {P::DeltaP, 6.544984694978735e-06},
        {P::tR, 0.04285714285714286},
        {P::tE, 1.8},
        {P::tM, 2.242857142857143},
        {P::tP, 2.742857142857143},
        {P::JG, 0.011345066243737548},
        {P::JF, 0.030924479166666664},
        {P::JL, 0.03273792982910404},
        {P::TL, 0.1648187142851478},
        {P::NV, 2291.831180523293},
    });
    c.ExpectMotors({
        {3,
         12.773888585571303,
         {1.4811895507991202, -1.1515521222288245, 0.5239212286699197, 48.18826875699116, -37.46401203256388,
          96.51831051984546, 37.46401203256388, 7.188712281518355},
         false},
        {43,
         0.1774379379089004,
         {8.265776212225159, -7.936138783654864, 3.097123824394343, 268.9145662585557, -258.1903095341284,
          96.51831051984546, 258.1903095341284, 74.51036198255255},
         true},
    });
    EXPECT_EQ(c.Matches(), kGantryMatches);
    // The MI formula is printed without the factor g that the SI text has, and the torque formula
    // below has a coefficient of its own, 0.00325 instead of 0.1047.
    EXPECT_TRUE(HasLine(c.session.moRlt(),
                        "  TL = ( F + μ x ( MT + ML ) ) x ΔS/2π x 1/η = 0.164818714285148(lb*ft)"));
    EXPECT_TRUE(HasLine(c.session.MotorDetail(3),
                        "    QM-104 TA =  0.00325 x ( JM + JL) x N/tA  +  TL = 1.48118955079912(lb.ft)"));
}

TEST(RackAndPinion, ProcessTextOfItsOwn) {
    MechanismCase c;
    c.Load(kRackAndPinion, UnitSystem::SI, kGantrySI);
    ASSERT_TRUE(c.Run());
    const std::vector<std::string>& report = c.session.vsReport();
    const std::vector<std::string> head = {
        "齒條傳動裝置    Calculation Result of Rack and Pinion",
        "---------------------------------------------------------",
        "---------------------------------------------------------",
        "1. 馬達選轉一圈導螺桿前進距離",
        "  ΔS = π x DG x 1/RN x 1/RM = 0.0188495559215388(m/rev)",
        "  ΔP = ΔS / 10000= 1.88495559215388E-6(m/pulse)",
    };
    // The comparison below takes the first six lines, so a shorter report has to stop the test
    // here.
    ASSERT_GE(report.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(report.begin(), report.begin() + 6), head);
    // These lines may stand anywhere in the report; only the opening is checked for its order.
    for (const char* line : {
             "  JG = π x LG x ρ x DG^4 / 32 = 0.000400534213776777(kg*m^2)",
             "  JF = ( ML + MT ) x (ΔS/2π)^2 = 0.00117(kg*m^2)",
             "  JL = JF + ( JS + JR + JC + JG x (1/RN)^2 ) = 0.00124400534213777(kg*m^2)",
             "  TL = ( F + μ x ( MT + ML ) x g ) x ΔS/2π x 1/η = 0.212333333333333(N.m)",
         }) {
        EXPECT_TRUE(HasLine(report, line)) << line;
    }
    // The speed listing names the model only and totals in the memo; the
    // screening total is a literal that also reaches the report.
    const std::vector<std::string>& memo = c.session.moRlt();
    EXPECT_TRUE(HasLine(memo, "  NV = V / ΔS = 2387.32414637843(rpm)"));
    EXPECT_TRUE(HasLine(memo, "    (V)1 : QM-101"));
    // The choice narrows in steps: 78 motors are fast enough, 59 pass the screening, and 17 remain
    // as matches. The first total must stay out of the report.
    EXPECT_TRUE(HasLine(memo, "     共78組"));
    EXPECT_FALSE(HasLine(report, "     共78組"));
    EXPECT_TRUE(HasLine(memo, "6. 挑選馬達"));
    EXPECT_TRUE(HasLine(memo, "     共59組"));
    EXPECT_TRUE(HasLine(report, "     共59組"));
    // No blank line after TD; the RMS section's separator is indented.
    const std::vector<std::string> detail =
        MechanismCase::After(c.session.MotorDetail(3),
                             "    QM-104 TD = -0.1047 x ( JM + JL) x N/tD  +  TL = -1.4773545288097(N.m)", 4);
    // The checks below use indexes up to 3, so all four lines must be there first.
    ASSERT_EQ(detail.size(), 4u);
    EXPECT_EQ(detail[1], " ---------------------------------------------------------");
    EXPECT_EQ(detail[2], "8. 單一行程扭力均方根值");
    EXPECT_EQ(detail[3],
              "    QM-104 Trms =  √(( TA^2 x tA + TL^2 x tE + TD^2 x tD ) / tP) = 0.672698315112132(N.m)");
}

// The screening total has texts of its own in the message table; the speed
// listing's total keeps messages 69 and 59.
TEST(RackAndPinion, ScreeningTotalFollowsTheMessageTable) {
    MechanismCase c;
    // The file has to be in the case's folder before the tables are loaded, and both steps come
    // before the calculation that prints the totals.
    c.folder.Write("HarvelMessage.ini", "[Harvel_F]\n300.0=\"     Sum: \"\n301.0=\" pcs\"\n");
    c.tables.LoadLanguageTables();
    c.Load(kRackAndPinion, UnitSystem::SI, kGantrySI);
    ASSERT_TRUE(c.Run());
    EXPECT_TRUE(HasLine(c.session.moRlt(), "     共78組"));
    EXPECT_TRUE(HasLine(c.session.moRlt(), "     Sum: 59 pcs"));
    EXPECT_TRUE(HasLine(c.session.vsReport(), "     Sum: 59 pcs"));
}

TEST(RackAndPinion, ReducerInertiaCountsAndPinionOnce) {
    MechanismCase c;
    // With JR and JC at 0, and JS already 0 in the gantry data, only the carriage and the pinion
    // are left in JL. P::RN holds the ratio 1/RN itself, so the pinion counts with 0.5^2 = 0.25.
    c.Load(kRackAndPinion, UnitSystem::SI, kGantrySI, {{P::RN, "0.5"}, {P::JR, "0"}, {P::JC, "0"}});
    ASSERT_TRUE(c.Run());
    const double jg = c.session.Value(P::JG);
    const double jf = c.session.Value(P::JF);
    EXPECT_TRUE(harvel::test::Near(c.session.Value(P::JL), jf + jg * 0.25));

    MechanismCase withReducer;
    withReducer.Load(kRackAndPinion, UnitSystem::SI, kGantrySI,
                     {{P::RN, "0.5"}, {P::JR, "0.001"}, {P::JC, "0"}});
    ASSERT_TRUE(withReducer.Run());
    // The reducer's inertia is added in full, not scaled by 0.25. The values jf and jg of the
    // first case still apply, because nothing they depend on has changed.
    EXPECT_TRUE(harvel::test::Near(withReducer.session.Value(P::JL), jf + jg * 0.25 + 0.001));
}

TEST(RackAndPinion, CatalogueDefaultsGiveAFullPinionTurn) {
    MechanismCase c;
    c.session.SelectMechanism(kRackAndPinion);
    ASSERT_TRUE(c.Run());
    const TextGrid& g = c.session.sgPar3();
    // Nothing is typed in, so the catalogue's values are used. The expected text is π x 0.2 m with
    // both ratios at 1.
    EXPECT_EQ(g.Cell(1, g.RowOfItem(P::DeltaS)), "0.628318530717959");
}

TEST(RackAndPinion, ErrorPathsListNoMatch) {
    const std::string error = "Calculate Rack and Pinion Error!Calculation Error!";
    // A stroke of 0 makes the constant speed time negative: 0 less half of tA + tD is -0.2 s. The
    // zeros in the next four rows end up as divisors, in ΔS, TL or TA. Only the last row runs
    // through and merely finds no motor, hence its true.
    harvel::test::ExpectErrorPaths(
        kRackAndPinion, UnitSystem::SI, kGantrySI,
        {
            {"input not a number", {{P::V, "4 5"}}, "", false},
            {"no stroke", {{P::S, "0"}}, "馬達定轉速時間計算結果:馬達定轉速時間(", false},
            {"efficiency 0", {{P::Eta, "0"}}, error, false},
            {"acceleration time 0", {{P::tA, "0"}}, error, false},
            {"pinion diameter 0", {{P::DG, "0"}}, error, false},
            {"reducer ratio 0", {{P::RN, "0"}}, error, false},
            {"no motor fast enough", {{P::V, "450"}}, "", true},
        });
}

TEST(RackAndPinion, NoMotorFastEnoughListsNothingAndWarnsNot) {
    MechanismCase c;
    // Ten times the gantry's speed asks for about 23873 rpm.
    c.Load(kRackAndPinion, UnitSystem::SI, kGantrySI, {{P::V, "450"}});
    ASSERT_TRUE(c.Run());
    const std::vector<std::string>& memo = c.session.moRlt();
    EXPECT_FALSE(HasLine(memo, "Motor max RPM is too high!"));
    // Twice, because the speed listing and the screening each print their total even when it is 0.
    EXPECT_EQ(c.CountMemoLines("     共0組"), 2);
    EXPECT_EQ(c.CountMemoLines("    (V)"), 0);
}

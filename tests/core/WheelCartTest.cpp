// The wheel cart calculation: an automated guided cart in SI and in MI against
// the independent reference (tests/reference/mechanisms.py, relative
// tolerance 1E-12), its own texts, and its error paths.

#include <gtest/gtest.h>

#include "MechanismCase.h"

using namespace harvel;
using harvel::test::HasLine;
using harvel::test::MechanismCase;
using harvel::test::Near;
using harvel::test::Typed;

namespace {

constexpr Mechanism kWheelCart = Mechanism::WheelCart;

// 150 kg cart with 100 kg payload on four 150 mm wheels (1.5 kg each, 50 mm
// bore), 25 mm axles, 20:1 gearbox, 60 m/min over 5 m.
const std::vector<Typed> kCartSI = {
    {P::RN, "0.05"}, {P::V, "60"},       {P::S, "5000"},     {P::tA, "1"},     {P::tD, "1"},
    {P::tS, "2"},    {P::Rho, "7870"},   {P::Mu, "0.05"},    {P::Eta, "0.85"}, {P::ML, "100"},
    {P::MC, "150"},  {P::MW, "1.5"},     {P::DO, "150"},     {P::DI, "50"},    {P::DP, "25"},
    {P::WN, "4"},    {P::JR, "0.00005"}, {P::JC, "0.00002"}, {P::JS, "0"},
};

// The same cart in round imperial figures rather than exact conversions (220 lb is not quite 100
// kg). Both sets give one motor speed: 200 ft/min over π x 0.5 ft x 0.05 is 2546.48 rpm, as is 60
// m/min over π x 0.15 m x 0.05.
const std::vector<Typed> kCartMI = {
    {P::RN, "0.05"}, {P::V, "200"},     {P::S, "200"},     {P::tA, "1"},     {P::tD, "1"},
    {P::tS, "2"},    {P::Rho, "0.284"}, {P::Mu, "0.05"},   {P::Eta, "0.85"}, {P::ML, "220"},
    {P::MC, "330"},  {P::MW, "3.3"},    {P::DO, "6"},      {P::DI, "2"},     {P::DP, "1"},
    {P::WN, "4"},    {P::JR, "0.0012"}, {P::JC, "0.0005"}, {P::JS, "0"},
};

// Indices into session.motors(), shared by the SI and the MI test. The position in this list also
// gives the row in the result grid, so the order counts as much as the members.
const std::vector<int> kCartMatches = {4, 5, 6, 16, 17, 18, 32, 33, 34, 42, 43, 49, 50, 51, 77, 78, 79};

}  // namespace

// The times follow from the trapezoid of the move: 60 m/min is 1 m/s, the two ramps of 1 s cover
// 0.5 m each, and the remaining 4 m of the 5 m stroke take tE = 4 s. tM adds tA, tD and tR to
// that, and tP adds the 2 s of tS.
TEST(WheelCart, GuidedCartSI) {
    MechanismCase c;
    c.Load(kWheelCart, UnitSystem::SI, kCartSI);
    ASSERT_TRUE(c.Run());
    c.ExpectItems({
        {P::DeltaS, 0.02356194490192345},
        {P::DeltaP, 2.356194490192345e-06},
        {P::tR, 0.04285714285714286},
        {P::tE, 4.0},
        {P::tM, 6.042857142857143},
        {P::tP, 8.042857142857143},
        {P::JF, 0.003515625000000001},
        {P::JW, 0.018750000000000003},
        {P::JL, 0.003632500000000001},
        {P::TL, 0.09007352941176473},
        {P::NV, 2546.479089470325},
    });
    // The figure after the index is JL over the motor's own inertia. The list after it starts with
    // TA, TD and Trms. As tA equals tD, TA and TD lie equally far from TL: 3.1315 - 0.0901 and
    // 0.0901 + 2.9514 both give 3.0414.
    c.ExpectMotors({
        {43,
         0.46720257234726703,
         {3.1314996637267623, -2.9513526049032324, 1.518650056898241, 417.4545218872321, -393.4394452829864,
          96.06030641698244, 393.4394452829864, 40.544733663993156},
         false},
        {77,
         13.864503816793896,
         {1.1284109460315115, -0.948263887207982, 0.5235956499222433, 150.42640988417045, -126.41133327992485,
          96.06030641698244, 126.41133327992485, 11.90748489633262},
         false},
    });
    EXPECT_EQ(c.Matches(), kCartMatches);
    // Row 34 is the only match whose drive cannot take its regenerative power.
    EXPECT_EQ(c.session.sgMotorRlt().Cell(6, 9), "需外加回升電阻");
    // The flag is indexed by motor, the cell above by match: 34 is the ninth entry of
    // kCartMatches, hence row 9 of the grid.
    EXPECT_TRUE(c.session.motors()[34].bNeedRes);
}

TEST(WheelCart, GuidedCartMI) {
    MechanismCase c;
    c.Load(kWheelCart, UnitSystem::MI, kCartMI);
    ASSERT_TRUE(c.Run());
    c.ExpectItems({
        {P::DeltaS, 0.07853981633974483},
        {P::DeltaP, 7.853981633974484e-06},
        {P::tR, 0.04285714285714286},
        {P::tE, 3.999999999999999},
        {P::tM, 6.042857142857142},
        {P::tP, 8.042857142857141},
        {P::JF, 0.08593750000000001},
        {P::JW, 0.4583333333333333},
        {P::JL, 0.08878333333333335},
        {P::TL, 0.06735625475430189},
        {P::NV, 2546.4790894703256},
    });
    c.ExpectMotors({
        {43,
         0.4812012142973167,
         {2.3319999067972526, -2.197287397288649, 1.1307984613801991, 421.48944928680464, -397.14129160492644,
          97.39263072751291, 397.14129160492644, 40.9589722399829},
         false},
        {77,
         14.279921531151286,
         {0.8545974869809013, -0.7198849774722976, 0.39685779451159237, 154.46133728374284,
          -130.11317960186463, 97.39263072751291, 130.11317960186463, 12.321723472322333},
         false},
    });
    // The motor speed is that of the SI cart and the loads are close to it, so the same motors
    // have to come out.
    EXPECT_EQ(c.Matches(), kCartMatches);
    // Unlike the SI line, this formula has no factor g, because the pounds already count as force.
    // The text carries 15 significant digits.
    EXPECT_TRUE(HasLine(c.session.vsReport(),
                        "  TL = μ x ( MC + ML )  x DP/2 x 1/RN x 1/η = 0.0673562547543019(lb*ft)"));
}

TEST(WheelCart, ProcessTextOfItsOwn) {
    MechanismCase c;
    c.Load(kWheelCart, UnitSystem::SI, kCartSI);
    ASSERT_TRUE(c.Run());
    const std::vector<std::string>& report = c.session.vsReport();
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0], "自走車 Calculation 3-Wheel Cart");
    for (const char* line : {
             "  ΔS = π x DO x 1/RN = 0.0235619449019235(m/rev)",
             "  JF = ( MC + ML ) x ( ΔS/2π)^2 = 0.003515625(kg*m^2)",
             "  JW = MW/8 x ( DO^2 + DI^2 ) x WN = 0.01875(kg*m^2)",
             "  JL = JF + ( JS + JR + JC + JW x (1/RN)^2) = 0.0036325(kg*m^2)",
             "  TL = μ x ( MC + ML ) x g x DP/2 x 1/RN x 1/η = 0.0900735294117647(N.m)",
         }) {
        EXPECT_TRUE(HasLine(report, line)) << line;
    }
    EXPECT_TRUE(HasLine(c.session.moRlt(), "     共52組"));
    EXPECT_TRUE(HasLine(c.session.moRlt(), "9. 伺服回生能量計算"));
    const std::vector<std::string> detail = MechanismCase::After(
        c.session.MotorDetail(43),
        "    QM-129 TD = -0.1047 x ( JM + JL) x N/tD  +  TL = -2.95135260490323(N.m)", 5);
    // Stops the test here if the line searched for is absent or too near the end, since detail[4]
    // would then be read out of range.
    ASSERT_EQ(detail.size(), 5u);
    EXPECT_EQ(detail[1], " ");
    EXPECT_EQ(detail[4],
              "    QM-129 Trms =  √(( TA^2 x tA + TL^2 x tE + TD^2 x tD  ) / tP) = 1.51865005689824(N.m)");
}

TEST(WheelCart, WheelShapesAndCountAndDensity) {
    MechanismCase solid;
    solid.Load(kWheelCart, UnitSystem::SI, kCartSI, {{P::DI, "0"}});
    ASSERT_TRUE(solid.Run());
    // With no bore the DI^2 term drops out: 1.5 / 8 x 0.15^2 x 4 = 0.016875, against 0.01875 with
    // the 50 mm bore.
    EXPECT_TRUE(Near(solid.session.Value(P::JW), 1.5 * 0.15 * 0.15 / 8 * 4));

    MechanismCase none;
    none.Load(kWheelCart, UnitSystem::SI, kCartSI, {{P::WN, "0"}});
    ASSERT_TRUE(none.Run());
    EXPECT_EQ(none.session.Value(P::JW), 0);
    // Without wheels JL keeps the cart's share JF and the fixed parts JR + JC + JS = 0.00005 +
    // 0.00002 + 0.
    EXPECT_TRUE(Near(none.session.Value(P::JL), 0.00007 + none.session.Value(P::JF)));

    // The density is offered but takes no part.
    MechanismCase aluminium;
    aluminium.Load(kWheelCart, UnitSystem::SI, kCartSI, {{P::Rho, "2700"}});
    ASSERT_TRUE(aluminium.Run());
    // JW is worked out from the wheel mass MW as entered, not from a volume, so the results equal
    // those for 7870.
    EXPECT_TRUE(Near(aluminium.session.Value(P::JL), 0.003632500000000001));
    EXPECT_TRUE(Near(aluminium.session.Value(P::TL), 0.09007352941176473));
}

TEST(WheelCart, ErrorPathsListNoMatch) {
    const std::string error = "Calculate 3-wheel cart Error!Calculation Error!";
    // A zero stroke fails on time: the ramps alone need 1 m, which puts tE at -1 s. The last case
    // is a valid calculation with an empty result: 300 m/min needs about 12732 rpm. Its stroke
    // grows to 25 m because at 5 m/s the ramps already use up 5 m, and the rest keeps tE at 4 s.
    harvel::test::ExpectErrorPaths(kWheelCart, UnitSystem::SI, kCartSI,
                                   {
                                       {"input not a number", {{P::WN, ""}}, "", false},
                                       {"no stroke", {{P::S, "0"}}, "馬達定轉速時間計算結果:", false},
                                       {"efficiency 0", {{P::Eta, "0"}}, error, false},
                                       {"acceleration time 0", {{P::tA, "0"}}, error, false},
                                       {"wheel diameter 0", {{P::DO, "0"}}, error, false},
                                       {"no motor fast enough", {{P::V, "300"}, {P::S, "25000"}}, "", true},
                                   });
    MechanismCase c;
    c.Load(kWheelCart, UnitSystem::SI, kCartSI, {{P::RN, "0"}});
    EXPECT_FALSE(c.Run());
    // Comparing the whole list also proves that exactly one message was shown, with the cause
    // appended after a blank line.
    EXPECT_EQ(
        c.dialogs.messages,
        std::vector<std::string>{error + "\n\n1/RN = 0 makes the travel per motor turn ΔS 0, and the motor "
                                         "speed NV = V / ΔS divides by it. Enter a value above 0."});
}

// The roll feed calculation: a press strip feeder in SI and in MI against the
// independent reference (tests/reference/mechanisms.py, relative tolerance
// 1E-12), its own texts, and its error paths.

#include <gtest/gtest.h>

#include <cmath>

#include "MechanismCase.h"

using namespace harvel;
using harvel::test::HasLine;
using harvel::test::MechanismCase;
using harvel::test::Typed;

namespace {

constexpr Mechanism kRollFeed = Mechanism::RollFeed;

// 80 mm steel rollers (0.00475 kg*m^2 each) on a 5:1 gearbox, 300 mm feed at
// 60 m/min, 500 N roller pressure, 50 N back tension of the strip.
const std::vector<Typed> kFeederSI = {
    {P::DR, "80"},      {P::RN, "0.2"},     {P::V, "60"},        {P::S, "300"},
    {P::tA, "0.08"},    {P::tD, "0.08"},    {P::tS, "0.3"},      {P::JS, "0"},
    {P::JR, "0.00002"}, {P::JC, "0.00001"}, {P::JRO, "0.00475"}, {P::F, "50"},
    {P::FP, "500"},     {P::DS, "30"},      {P::Mu, "0.02"},     {P::Eta, "0.9"},
};

// A feeder of similar size, not the SI one converted: 3 in is 76.2 mm, not 80 mm. The move takes
// as long, though: 12 in at 200 ft/min is 0.3 s, as is 300 mm at 60 m/min, so both cases expect
// the same tE, tM and tP.
const std::vector<Typed> kFeederMI = {
    {P::DR, "3"},   {P::RN, "0.2"}, {P::V, "200"},     {P::S, "12"},      {P::tA, "0.08"}, {P::tD, "0.08"},
    {P::tS, "0.3"}, {P::JS, "0"},   {P::JR, "0.0005"}, {P::JC, "0.0002"}, {P::JRO, "0.1"}, {P::F, "11"},
    {P::FP, "110"}, {P::DS, "1.2"}, {P::Mu, "0.02"},   {P::Eta, "0.9"},
};

// Both feeders must end with this list. That holds for these two sets of inputs and not by
// conversion, so changing a value in one set may call for a list of its own.
const std::vector<int> kFeederMatches = {2, 3, 4, 13, 14, 15, 29, 30, 31, 46, 47, 48, 73, 74, 75};

}  // namespace

TEST(RollFeed, StripFeederSI) {
    MechanismCase c;
    c.Load(kRollFeed, UnitSystem::SI, kFeederSI);
    ASSERT_TRUE(c.Run());
    // By hand: RN is typed as 0.2 and multiplies where the report prints 1/RN, so DeltaS = π x
    // 0.08 x 0.2 = 0.050265 m and NV = 60 / 0.050265 = 1193.66 rpm. At 1 m/s, tE = 0.3 - 0.08 =
    // 0.22 s. JL = 0.00002 + 0.00001 + 2 x 0.00475 x 0.04 = 0.00041.
    c.ExpectItems({
        {P::DeltaS, 0.0502654824574367},
        {P::DeltaP, 5.02654824574367e-06},
        {P::tR, 0.04285714285714286},
        {P::tE, 0.21999999999999997},
        {P::tM, 0.4228571428571429},
        {P::tP, 0.7228571428571429},
        {P::JL, 0.0004100000000000001},
        {P::TRO, 0.16745625},
        {P::TL, 0.4816569444444444},
        {P::TF, 0.4444444444444445},
        {P::NV, 1193.6620731892149},
    });
    // Motor 3 is among the matches and motor 43 is not, so the figures are also held for a motor
    // the screening turns down. The number after the index is JL/JM: 0.00041 / 0.000108 = 3.796
    // for motor 3. TA, TD and Trms lead the inner list.
    c.ExpectMotors({
        {3,
         3.796296296296297,
         {1.2908792578767918, -0.3275653689879031, 0.5373668422401645, 6.45317868368117, -1.6375178730051674,
          13.243067229359005, 1.6375178730051674, -17.32878209487499},
         false},
        {43,
         0.05273311897106111,
         {13.268306819818502, -12.304992930929615, 6.027701936259444, 66.32901893475658, -61.51335812408058,
          13.243067229359005, 61.51335812408058, 37.852600035910605},
         false},
    });
    EXPECT_EQ(c.Matches(), kFeederMatches);
    EXPECT_EQ(c.session.statusText(), "Suggest Maches : Total  15 Sets");
}

TEST(RollFeed, StripFeederMI) {
    MechanismCase c;
    c.Load(kRollFeed, UnitSystem::MI, kFeederMI);
    ASSERT_TRUE(c.Run());
    // The rollers' part of TRO is 12.8 x 9.8/9.80665 = 12.7913, where 12.8 is 0.1 x 8 / 0.25^2
    // with DR in feet. With FP, (12.7913 + 110) x 0.05 x 0.02 = 0.122791; working from the printed
    // formula alone gives 0.1228.
    c.ExpectItems({
        {P::DeltaS, 0.15707963267948966},
        {P::DeltaP, 1.5707963267948967e-05},
        {P::tR, 0.04285714285714286},
        {P::tE, 0.21999999999999997},
        {P::tM, 0.4228571428571429},
        {P::tP, 0.7228571428571429},
        {P::JL, 0.008700000000000001},
        {P::TRO, 0.12279132017559512},
        {P::TL, 0.3328425155945767},
        {P::TF, 0.3055555555555556},
        {P::NV, 1273.2395447351628},
    });
    c.ExpectMotors({
        {3,
         3.3946199797787213,
         {0.9161674164066886, -0.25048238521753524, 0.3793248256600678, 6.623583451615338, -1.810903719055133,
          13.234869264540563, 1.810903719055133, -17.112906436749537},
         false},
        {43,
         0.04715356370625104,
         {10.339204446165077, -9.673519414975924, 4.7149900208914195, 74.74898391506119, -69.93630418250098,
          13.234869264540563, 69.93630418250098, 48.339667262797654},
         false},
    });
    EXPECT_EQ(c.Matches(), kFeederMatches);
    // The roller weight carries no 9.8 in MI; TL and TF read as in SI.
    const std::vector<std::string>& report = c.session.vsReport();
    // The report prints 15 significant digits, so these lines are the item values above, rounded.
    EXPECT_TRUE(HasLine(report, "  TRO = ( JRO x 8/(DR^2)   + FP ) x DS/2 x μ = 0.122791320175595(lb*ft)"));
    EXPECT_TRUE(HasLine(report, "  TL  = ( F x DR/2 + TRO ) x 1/RN x 1/η = 0.332842515594577(lb*ft)"));
    EXPECT_TRUE(HasLine(report, "  TF  = F x DR/2 x 1/RN x 1/η = 0.305555555555556(lb*ft)"));
}

TEST(RollFeed, ProcessTextOfItsOwn) {
    MechanismCase c;
    c.Load(kRollFeed, UnitSystem::SI, kFeederSI);
    ASSERT_TRUE(c.Run());
    const std::vector<std::string>& report = c.session.vsReport();
    // Stops the test here on an empty report, since the next line reads its first element.
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0], "Calculation Result of Roll Feed");
    for (const char* line : {
             "  ΔS = π x DR x 1/RN = 0.0502654824574367(m/rev)",
             "  JL = ( JS + JR + JC + 2 x JRO x (1/RN)^2 ) = 0.00041(kg*m^2)",
             "  TRO = ( JRO x 8/(DR^2) x g  + FP ) x DS/2 x μ = 0.16745625(N.m)",
             "  TL  = ( F x DR/2 + TRO ) x 1/RN x 1/η = 0.481656944444444(N.m)",
             "  TF  = F x DR/2 x 1/RN x 1/η = 0.444444444444444(N.m)",
         }) {
        EXPECT_TRUE(HasLine(report, line)) << line;
    }
    const std::vector<std::string>& memo = c.session.moRlt();
    EXPECT_TRUE(HasLine(memo, "    (V)1 : QM-101"));
    EXPECT_TRUE(HasLine(memo, "     共90組"));
    EXPECT_TRUE(HasLine(memo, "     共80組"));
    // The memo and the report are separate texts: this count belongs in the memo alone.
    EXPECT_FALSE(HasLine(report, "     共80組"));
    // No blank line after TD; the RMS torque counts TF once more.
    const std::vector<std::string> detail = MechanismCase::After(
        c.session.MotorDetail(3),
        "    QM-104 TD = -0.1047 x ( JM + JL) x N/tD  +  TL = -0.327565368987903(N.m)", 4);
    // The indexes below need all four lines that follow the TD line.
    ASSERT_EQ(detail.size(), 4u);
    EXPECT_EQ(detail[1], "---------------------------------------------------------");
    EXPECT_EQ(detail[3],
              "    QM-104 Trms =  √(( TA^2 x tA + TL^2 x tE + TD^2 x tD + TF^2 x tA ) / tP) = "
              "0.537366842240165(N.m)");
}

// TF = F x DR/2 x 0.2 / 0.9 vanishes with F, and its extra term in Trms with it. The rollers still
// load the motor, so TL keeps the share of TRO, 0.0372 N.m.
TEST(RollFeed, WithoutExternalForceTheRmsTorqueIsTheCommonOne) {
    MechanismCase c;
    c.Load(kRollFeed, UnitSystem::SI, kFeederSI, {{P::F, "0"}});
    ASSERT_TRUE(c.Run());
    const SizingSession& s = c.session;
    EXPECT_EQ(s.Value(P::TF), 0);
    EXPECT_TRUE(harvel::test::Near(s.Value(P::TL), 0.16745625 * 0.2 / 0.9));
    const CMOTORSPC& m = s.motors()[3];
    // Trms rebuilt from the motor's own TA and TD without the TF term; 0.08 is both tA and tD of
    // kFeederSI.
    const double common = std::sqrt(
        (m.dTA * m.dTA * 0.08 + s.Value(P::TL) * s.Value(P::TL) * s.Value(P::tE) + m.dTD * m.dTD * 0.08) /
        s.Value(P::tP));
    EXPECT_TRUE(harvel::test::Near(m.dTrms, common));
}

// TRO has two sources, the roller weight (from JRO) and the pressure FP. Both must be 0 for an
// exact 0; F stays at 50 N and plays no part in TRO.
TEST(RollFeed, NoPressureAndNoRollersNoRollerTorque) {
    MechanismCase c;
    c.Load(kRollFeed, UnitSystem::SI, kFeederSI, {{P::FP, "0"}, {P::JRO, "0"}});
    ASSERT_TRUE(c.Run());
    EXPECT_EQ(c.session.Value(P::TRO), 0);
}

TEST(RollFeed, ErrorPathsListNoMatch) {
    const std::string error = "Calculate Roll Feed Error!Calculation Error!";
    // The last row raises S along with V: 3 m at 10 m/s leaves tE = 0.3 - 0.08 = 0.22 s, whereas
    // 300 mm would give -0.05 s. Only the speed is then out of reach, at about 11,937 rpm.
    harvel::test::ExpectErrorPaths(kRollFeed, UnitSystem::SI, kFeederSI,
                                   {
                                       {"input not a number", {{P::FP, "five hundred"}}, "", false},
                                       {"no stroke", {{P::S, "0"}}, "馬達定轉速時間計算結果:", false},
                                       {"efficiency 0", {{P::Eta, "0"}}, error, false},
                                       {"acceleration time 0", {{P::tA, "0"}}, error, false},
                                       {"roller diameter 0", {{P::DR, "0"}}, error, false},
                                       {"reducer ratio 0", {{P::RN, "0"}}, error, false},
                                       {"no motor fast enough", {{P::V, "600"}, {P::S, "3000"}}, "", true},
                                   });
    // The box is message 3 followed by message 70 and the cause.
    MechanismCase c;
    c.Load(kRollFeed, UnitSystem::SI, kFeederSI, {{P::Eta, "0"}});
    EXPECT_FALSE(c.Run());
    // Comparing the whole list also proves that the failed calculation shows one box and no
    // second.
    EXPECT_EQ(
        c.dialogs.messages,
        std::vector<std::string>{error + "\n\nη = 0: the load torque is divided by the efficiency. Enter an "
                                         "efficiency above 0 (at most 1)."});
}

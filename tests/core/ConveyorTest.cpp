// The conveyor calculation: an inclined belt conveyor in SI and in MI against
// the independent reference (tests/reference/mechanisms.py, relative
// tolerance 1E-12), its own texts, the angle's edge cases and its error paths.

#include <gtest/gtest.h>

#include <cmath>

#include "MechanismCase.h"

using namespace harvel;
using harvel::test::HasLine;
using harvel::test::MechanismCase;
using harvel::test::Near;
using harvel::test::Typed;

namespace {

// Runs the conveyor calculation from typed field texts through MechanismCase and checks computed
// items, motor figures, matching motors, report lines and dialog messages. The SI and MI input
// lists describe nearly the same machine and must lead to the same matches. The edge-case and
// error tests load the SI list and replace single fields through an extra list of overrides, so
// changing a base value shifts the expectations of several tests at once.
constexpr Mechanism kConveyor = Mechanism::Conveyor;

// 15 degree rise, 100 mm drive roller on a 10:1 gearbox, 10 kg belt, 30 kg
// of goods, two 0.003 kg*m^2 rollers, 60 m/min over 2 m.
const std::vector<Typed> kInclineSI = {
    {P::RN, "0.1"},    {P::V, "60"},   {P::S, "2000"},     {P::tA, "0.3"},     {P::tD, "0.3"}, {P::tS, "1"},
    {P::Theta, "15"},  {P::Mu, "0.1"}, {P::Eta, "0.85"},   {P::ML, "30"},      {P::MB, "10"},  {P::DR, "100"},
    {P::JRO, "0.003"}, {P::WRN, "2"},  {P::JR, "0.00003"}, {P::JC, "0.00001"}, {P::JS, "0"},
};

// Round figures near the SI case, not exact conversions, so torques and inertia ratios differ
// slightly. The timing agrees: 80 in at 200 ft/min takes 2 s, as 2 m at 60 m/min does, and less
// half of tA + tD both leave tE = 1.7 s.
const std::vector<Typed> kInclineMI = {
    {P::RN, "0.1"},   {P::V, "200"},  {P::S, "80"},      {P::tA, "0.3"},    {P::tD, "0.3"}, {P::tS, "1"},
    {P::Theta, "15"}, {P::Mu, "0.1"}, {P::Eta, "0.85"},  {P::ML, "66"},     {P::MB, "22"},  {P::DR, "4"},
    {P::JRO, "0.07"}, {P::WRN, "2"},  {P::JR, "0.0007"}, {P::JC, "0.0002"}, {P::JS, "0"},
};

// Shared by the SI and MI tests: the choice of motors must not depend on the unit system.
const std::vector<int> kInclineMatches = {3, 4, 5, 15, 16, 17, 31, 32, 33, 42, 43, 48, 49, 50, 75, 76, 77};

}  // namespace

TEST(Conveyor, InclinedBeltSI) {
    MechanismCase c;
    c.Load(kConveyor, UnitSystem::SI, kInclineSI);
    ASSERT_TRUE(c.Run());
    // With ΔS/2π = 0.005 m, JF = 40 x 0.005^2 = 0.001. The rollers add 2 x 0.003 x 0.1^2 =
    // 0.00006, and JR + JC another 0.00004, giving JL = 0.0011. The times add up as tM = 0.3 + 1.7
    // + 0.3 + 0.042857, and tP is tM plus the 1 s of tS.
    c.ExpectItems({
        {P::DeltaS, 0.031415926535897934},
        {P::DeltaP, 3.1415926535897938e-06},
        {P::tR, 0.04285714285714286},
        {P::tE, 1.7},
        {P::tM, 2.3428571428571425},
        {P::tP, 3.3428571428571425},
        {P::JF, 0.001},
        {P::JL, 0.0011},
        {P::TW, 0.4476047015302418},
        {P::TF, 0.22273113170900874},
        {P::TL, 0.6703358332392505},
        {P::NV, 1909.859317102744},
    });
    // For motor 3 the first two torques are TL plus and minus the same 0.8052: 0.6703 + 0.8052 =
    // 1.4755 and 0.6703 - 0.8052 = -0.1348, so the motor brakes while slowing down. The third is
    // the root mean square over tP: the squares weighted by tA, tE and tD sum to 1.4225, and
    // sqrt(1.4225 / 3.342857) = 0.6523.
    c.ExpectMotors({
        {3,
         10.185185185185187,
         {1.4755172424552307, -0.13484557597672975, 0.6523287969871933, 44.25716669463252, -4.044604130891366,
          227.87118786119984, 4.044604130891366, -3.099102306640359},
         false},
        {43,
         0.1414790996784566,
         {6.585886335550362, -5.245214669071861, 2.5671181388879565, 197.5393177373856, -157.32675517364447,
          227.87118786119984, 157.32675517364447, 33.981134939912835},
         false},
    });
    EXPECT_EQ(c.Matches(), kInclineMatches);
}

TEST(Conveyor, InclinedBeltMI) {
    MechanismCase c;
    c.Load(kConveyor, UnitSystem::MI, kInclineMI);
    ASSERT_TRUE(c.Run());
    // Lengths are in feet here: ΔS = π x 4 x 0.1 / 12 = 0.10472 ft, so ΔS/2π = 1/60 ft and JF = 88
    // / 3600 = 0.024444.
    c.ExpectItems({
        {P::DeltaS, 0.10471975511965977},
        {P::DeltaP, 1.0471975511965977e-05},
        {P::tR, 0.04285714285714286},
        {P::tE, 1.7},
        {P::tM, 2.3428571428571425},
        {P::tP, 3.3428571428571425},
        {P::JF, 0.024444444444444446},
        {P::JL, 0.026744444444444446},
        {P::TW, 0.33471516551405833},
        {P::TF, 0.16655653383497224},
        {P::TL, 0.5012716993490306},
        {P::NV, 1909.8593171027442},
    });
    c.ExpectMotors({
        {3,
         10.435313271171623,
         {1.1084234449247643, -0.1058800462267031, 0.4889269610478006, 45.07610693020986, -4.305809577867945,
          231.0316849966042, 4.305809577867945, -3.0287777632235877},
         false},
        {43,
         0.14495354768958651,
         {4.87763825682812, -3.875094858130059, 1.900138931352383, 198.35825797296303, -157.5879606206211,
          231.0316849966042, 157.5879606206211, 34.05145948332961},
         false},
    });
    EXPECT_EQ(c.Matches(), kInclineMatches);
    const std::vector<std::string>& report = c.session.vsReport();
    // The MI formulas carry no factor g, unlike the SI ones, because the pounds entered act
    // directly as force: 66 x sin 15° / 60 / 0.85 = 0.334715.
    EXPECT_TRUE(HasLine(report, "  TW = ( ML  x sinθ ) x ΔS/2π x 1/η = 0.334715165514058(lb*ft)"));
    EXPECT_TRUE(HasLine(report, "  TF = μ x ( MB + ML ) x cosθ x ΔS/2π x 1/η = 0.166556533834972(lb*ft)"));
}

TEST(Conveyor, ProcessTextOfItsOwn) {
    MechanismCase c;
    c.Load(kConveyor, UnitSystem::SI, kInclineSI);
    ASSERT_TRUE(c.Run());
    const std::vector<std::string>& report = c.session.vsReport();
    // Fatal, because report[0] on an empty vector would be undefined behaviour.
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0], "傳送帶運輸裝置 Calculation Conveytor");
    for (const char* line : {
             "  ΔS = π x DR x 1/RN = 0.0314159265358979(m/rev)",
             "  JF = ( MB + ML ) x (ΔS/2π)^2 = 0.001(kg*m^2)",
             "  JL = JF + ( JS + JR + JC + WRN x JRO x (1/RN)^2) = 0.0011(kg*m^2)",
             "  TW = ( ML x g x sinθ ) x ΔS/2π x 1/η = 0.447604701530242(N.m)",
             "  TF = μ x ( MB + ML ) x g x cosθ x ΔS/2π x 1/η = 0.222731131709009(N.m)",
             "  TL = TW + TF = 0.670335833239251(N.m)",
         }) {
        // Report lines carry 15 significant digits, so TL = 0.6703358332392505 appears as
        // 0.670335833239251.
        EXPECT_TRUE(HasLine(report, line)) << line;
    }
    EXPECT_TRUE(HasLine(c.session.moRlt(), "     共71組"));
}

TEST(Conveyor, RiseAngle) {
    struct Case {
        const char* theta;
        double tw;  // expected TW in N.m
    };
    // ΔS x 1/2π, the 0.005 m arm on which the load acts at the motor shaft. At 90 degrees TW is
    // therefore 30 x 9.8 x 0.005 / 0.85, about 1.7294 N.m.
    const double lever = 0.031415926535897934 * 0.15915494309189535;
    const Case cases[] = {
        {"0", 0.0},
        {"90", 30 * 9.8 * lever / 0.85},
        {"-15", -0.4476047015302418},  // a falling conveyor: gravity helps
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.theta);
        // A new case per angle, so no result carries over from the previous run.
        MechanismCase c;
        c.Load(kConveyor, UnitSystem::SI, kInclineSI, {{P::Theta, k.theta}});
        ASSERT_TRUE(c.Run());
        const SizingSession& s = c.session;
        // An absolute tolerance, since a relative one has no meaning for the expected 0 at a level
        // belt.
        EXPECT_NEAR(s.Value(P::TW), k.tw, 1e-15);
        EXPECT_EQ(s.Value(P::TL), s.Value(P::TW) + s.Value(P::TF));
    }
    MechanismCase flat;
    flat.Load(kConveyor, UnitSystem::SI, kInclineSI, {{P::Theta, "90"}});
    ASSERT_TRUE(flat.Run());
    // cos 90° computed from a rounded π is about 6E-17 and not 0, so the friction torque is
    // bounded instead of compared with 0.
    EXPECT_LT(std::fabs(flat.session.Value(P::TF)), 1e-15);
}

TEST(Conveyor, NoRollersNoRollerInertia) {
    MechanismCase c;
    c.Load(kConveyor, UnitSystem::SI, kInclineSI, {{P::WRN, "0"}});
    ASSERT_TRUE(c.Run());
    // The 0.003 of JRO is still entered but multiplied by zero rollers. What remains is JF = 0.001
    // plus JR + JC = 0.00004.
    EXPECT_TRUE(Near(c.session.Value(P::JL), 0.001 + 0.00004));
}

TEST(Conveyor, ErrorPathsListNoMatch) {
    const std::string error = "Calculate Conveytor Error!Calculation Error!";
    // The last case raises S along with V. At 600 m/min, 20 m still takes 2 s and leaves 1.7 s of
    // constant speed, so speed alone rules the motors out; with 2 m the constant phase would be
    // 0.2 - 0.3 = -0.1 s. The zero-stroke case is the one that triggers the message about that
    // time.
    harvel::test::ExpectErrorPaths(kConveyor, UnitSystem::SI, kInclineSI,
                                   {
                                       {"input not a number", {{P::Theta, "15°"}}, "", false},
                                       {"no stroke", {{P::S, "0"}}, "馬達定轉速時間計算結果:", false},
                                       {"efficiency 0", {{P::Eta, "0"}}, error, false},
                                       {"deceleration time 0", {{P::tD, "0"}}, error, false},
                                       {"roller diameter 0", {{P::DR, "0"}}, error, false},
                                       {"no motor fast enough", {{P::V, "600"}, {P::S, "20000"}}, "", true},
                                   });
    MechanismCase c;
    c.Load(kConveyor, UnitSystem::SI, kInclineSI, {{P::tA, "0"}});
    EXPECT_FALSE(c.Run());
    // Comparing the whole vector also proves that exactly one dialog appeared. For tA the general
    // error is followed by a blank line and the cause.
    EXPECT_EQ(
        c.dialogs.messages,
        std::vector<std::string>{error + "\n\ntA = 0: the acceleration torque divides by it ((JM + JL) x "
                                         "N / tA). Enter a time above 0."});
}

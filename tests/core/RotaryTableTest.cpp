// The rotary table calculation: an indexing table in SI and in MI against the
// independent reference (tests/reference/mechanisms.py, relative tolerance
// 1E-12), its own texts, and its error paths.

#include <gtest/gtest.h>

#include <numbers>
#include <optional>

#include "MechanismCase.h"

using namespace harvel;
using harvel::test::HasLine;
using harvel::test::MechanismCase;
using harvel::test::Near;
using harvel::test::Typed;

namespace {

// Runs one indexing-table design through the whole calculation and compares the results with
// stored reference figures, first in SI and then in MI. Each test loads a typed input set into a
// MechanismCase, sometimes with a few cells overridden, runs it, and then reads items, motors,
// report lines or message boxes from the session. Results belong to the latest run, so a changed
// input or property needs another run before anything is read. Later tests cover the wording of
// the process text, the failing inputs, and how much of each limit a motor uses.
constexpr Mechanism kRotaryTable = Mechanism::RotaryTable;

// 600 mm steel disc of 40 kg on a 50 mm shaft, a 20 kg fixture 200 mm off
// the axis, 50:1 reducer, 90 degree index at 18000 deg/min (50 rpm).
const std::vector<Typed> kIndexerSI = {
    {P::RN, "0.02"}, {P::V, "18000"},  {P::S, "90"},      {P::tA, "0.1"},     {P::tD, "0.1"},
    {P::tS, "1"},    {P::Rho, "7870"}, {P::Mu, "0.02"},   {P::Eta, "0.85"},   {P::ML, "20"},
    {P::MT, "40"},   {P::LS, "300"},   {P::DF, "400"},    {P::DT, "600"},     {P::DS, "50"},
    {P::DL, "200"},  {P::JLI, "0.05"}, {P::JR, "0.0001"}, {P::JC, "0.00002"}, {P::JS, "0"},
};

// Rounded imperial sizes, not exact conversions: 24 in stands beside 600 mm and 44 lb beside 20
// kg. Inertias and torques therefore have reference figures of their own. Ratio, speed, stroke and
// times are the same as in SI, so ΔS, the times and NV must come out identical.
const std::vector<Typed> kIndexerMI = {
    {P::RN, "0.02"}, {P::V, "18000"},   {P::S, "90"},      {P::tA, "0.1"},    {P::tD, "0.1"},
    {P::tS, "1"},    {P::Rho, "0.284"}, {P::Mu, "0.02"},   {P::Eta, "0.85"},  {P::ML, "44"},
    {P::MT, "88"},   {P::LS, "12"},     {P::DF, "16"},     {P::DT, "24"},     {P::DS, "2"},
    {P::DL, "8"},    {P::JLI, "1.2"},   {P::JR, "0.0024"}, {P::JC, "0.0005"}, {P::JS, "0"},
};

// Zero-based motor rows, in the order the matches are listed. The list takes at most three motors
// of a series, so a motor can pass every check and still be absent here. Both unit systems must
// give this same list.
const std::vector<int> kIndexerMatches = {3, 4, 5, 15, 16, 17, 31, 32, 33, 42, 43, 48, 49, 50, 75, 76, 77};

}  // namespace

TEST(RotaryTable, IndexingTableSI) {
    MechanismCase c;
    c.Load(kRotaryTable, UnitSystem::SI, kIndexerSI);
    // ASSERT stops the test here if the run fails, so the comparisons below never read the results
    // of an unfinished run.
    ASSERT_TRUE(c.Run());
    // By hand: ΔS = 360 x 0.02 = 7.2 deg and NV = 18000 / 7.2 = 2500 rpm. The stroke takes 90 /
    // 18000 min = 0.3 s, so tE = 0.3 - (0.1 + 0.1) / 2 = 0.2 s. JT = 40 x 0.3^2 / 2 = 1.8 and JML
    // = 0.05 + 20 x 0.2^2 = 0.85 kg*m^2, with millimetres turned into metres first.
    c.ExpectItems({
        {P::DeltaS, 7.2},
        {P::DeltaP, 0.00072},
        {P::tR, 0.04285714285714286},
        {P::tE, 0.19999999999999998},
        {P::tM, 0.4428571428571429},
        {P::tP, 1.4428571428571428},
        {P::JT, 1.7999999999999998},
        {P::JML, 0.8500000000000002},
        {P::JSH, 0.0014486914560791998},
        {P::JL, 0.001180579476582432},
        {P::TL, 0.055341176470588234},
        {P::NV, 2500.0},
    });
    // Motor 3 has JL/JM = 10.93, so JM is about 0.000108 kg*m^2. The ramp torque is 0.1047 x
    // (0.000108 + 0.0011806) x 2500 / 0.1 = 3.373 N.m. Adding TL = 0.0553 gives TA = 3.428;
    // reversing the ramp's sign and adding TL gives TD = -3.318. Motor 43 has a far larger rotor,
    // so nearly all its torque goes into turning itself.
    c.ExpectMotors({
        {3,
         10.931291449837333,
         {3.4281979564251035, -3.317515603483927, 1.2560823666627876, 44.86654075471355, -43.4179854605959,
          2.897110588235294, 43.4179854605959, 17.379535485322197},
         false},
        {43,
         0.15184301949613271,
         {23.496570456425097, -23.38588810348392, 8.727425179283026, 307.51136584846347, -306.0628105543458,
          2.897110588235294, 306.0628105543458, 171.504525395285},
         true},
    });
    EXPECT_EQ(c.Matches(), kIndexerMatches);
}

TEST(RotaryTable, IndexingTableMI) {
    MechanismCase c;
    c.Load(kRotaryTable, UnitSystem::MI, kIndexerMI);
    ASSERT_TRUE(c.Run());
    // Inches become feet before squaring: JT = 88 x 1^2 / 2 = 44 and JML = 1.2 + 44 x (8/12)^2 =
    // 20.756 lb*ft^2. The reducer then scales the load side by 0.02^2, which leaves JL = 0.0024 +
    // 0.0005 + 64.793 x 0.0004 = 0.0288.
    c.ExpectItems({
        {P::DeltaS, 7.2},
        {P::DeltaP, 0.00072},
        {P::tR, 0.04285714285714286},
        {P::tE, 0.19999999999999998},
        {P::tM, 0.4428571428571429},
        {P::tP, 1.4428571428571428},
        {P::JT, 44.0},
        {P::JML, 20.755555555555553},
        {P::JSH, 0.03717551306747921},
        {P::JL, 0.028817092427449217},
        {P::TL, 0.04138368292104308},
        {P::NV, 2500.0},
    });
    c.ExpectMotors({
        {3,
         11.244031921074619,
         {2.5942820185923985, -2.5115146527503125, 0.9507163106127091, 46.033633845768954, -44.56498757437374,
          2.9372925427904453, 44.56498757437374, 18.094992249361837},
         false},
        {43,
         0.15618719581685644,
         {17.395953972189165, -17.313186606347077, 6.4612964183698995, 308.6784589395189, -307.2098126681237,
          2.9372925427904453, 307.2098126681237, 172.21998215932467},
         true},
    });
    EXPECT_EQ(c.Matches(), kIndexerMatches);
    // The MI formula has no g, unlike the SI line, because the weights in pounds already act as
    // forces.
    EXPECT_TRUE(HasLine(c.session.vsReport(),
                        "  TL  = μ x ( MT + ML) x DF/2 x 1/RN x 1/η = 0.0413836829210431(lb*ft)"));
    EXPECT_TRUE(HasLine(c.session.vsReport(), "  ΔS = 360 x 1/RN = 7.2(deg)"));
}

TEST(RotaryTable, ProcessTextOfItsOwn) {
    MechanismCase c;
    c.Load(kRotaryTable, UnitSystem::SI, kIndexerSI);
    ASSERT_TRUE(c.Run());
    const std::vector<std::string>& report = c.session.vsReport();
    // Guards report[0] below, which would be out of range on an empty report.
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0], "分度加工裝置Calculation Result of Ratary Table");
    for (const char* line : {
             "  ΔS = 360 x 1/RN = 7.2(deg)",
             "  JT  = ( MT x ( DT/2)^2 ) / 2 = 1.8(kg*m^2)",
             "  JML =  JLI + ML x DL^2 = 0.85(kg*m^2)",
             "  JSH  = π x ρ x LS x DS^4 / 32 = 0.0014486914560792(kg*m^2)",
             "  JL  = ( JS + JR + JC + ( JT + JML + JSH ) x (1/RN)^2 ) = 0.00118057947658243(kg*m^2)",
             "  TL  = μ x ( MT + ML) x g x DF/2 x 1/RN x 1/η = 0.0553411764705882(N.m)",
         }) {
        // Streams the wanted line, since a failure inside the loop would not otherwise show which
        // one is absent.
        EXPECT_TRUE(HasLine(report, line)) << line;
    }
    const std::vector<std::string>& memo = c.session.moRlt();
    EXPECT_TRUE(HasLine(memo, "  NV = V / ΔS = 2500(rpm)"));
    // The screening totals. Both are well above the 17 matches because the torque checks and the
    // limit of three per series come after them.
    EXPECT_TRUE(HasLine(memo, "     共78組"));
    EXPECT_TRUE(HasLine(memo, "     共59組"));
    // A blank line after TD, and the RMS formula with two blanks before ")".
    const std::vector<std::string> detail = MechanismCase::After(
        c.session.MotorDetail(3),
        "    QM-104 TD = -0.1047 x ( JM + JL) x N/tD  +  TL = -3.31751560348393(N.m)", 5);
    // Stops before detail[4] is read if fewer lines came back.
    ASSERT_EQ(detail.size(), 5u);
    EXPECT_EQ(detail[1], " ");
    EXPECT_EQ(detail[2], "---------------------------------------------------------");
    EXPECT_EQ(detail[4],
              "    QM-104 Trms =  √(( TA^2 x tA + TL^2 x tE + TD^2 x tD  ) / tP) = 1.25608236666279(N.m)");
}

TEST(RotaryTable, TravelIsAnAngle) {
    MechanismCase c;
    // Round figures that can be checked by hand: ΔS = 360 x 0.1 = 36 deg and NV = 3600 / 36 = 100
    // rpm. The shaft is 0.1 m thick, so DS^4 = 0.0001 in the JSH check, and DL = 0 removes the ML
    // x DL^2 term.
    c.Load(kRotaryTable, UnitSystem::SI, kIndexerSI,
           {{P::RN, "0.1"}, {P::V, "3600"}, {P::S, "36"}, {P::DS, "100"}, {P::LS, "200"}, {P::DL, "0"}});
    ASSERT_TRUE(c.Run());
    const SizingSession& s = c.session;
    EXPECT_EQ(s.Value(P::DeltaS), 36);
    EXPECT_EQ(s.Value(P::NV), 100);
    EXPECT_TRUE(Near(s.Value(P::JSH), std::numbers::pi * 7870 * 0.2 * 0.0001 / 32));
    EXPECT_EQ(s.Value(P::JML), 0.05);  // the load on the axis: its own inertia only
}

TEST(RotaryTable, NoMotorFastEnoughGoesOnWithoutWarning) {
    MechanismCase c;
    // ΔS falls to 0.36 deg, so NV = 18000 / 0.36 = 50000 rpm, beyond every motor in the table.
    c.Load(kRotaryTable, UnitSystem::SI, kIndexerSI, {{P::RN, "0.001"}});
    ASSERT_TRUE(c.Run());
    EXPECT_EQ(c.session.Value(P::NV), 50000);
    // No motor may carry a passing mark, and both screening totals must be 0. The run still counts
    // as a success and opens no box, whereas the ball screw reports the excessive speed in one.
    EXPECT_EQ(c.CountMemoLines("    (V)"), 0);
    EXPECT_EQ(c.CountMemoLines("     共0組"), 2);
    EXPECT_TRUE(c.dialogs.messages.empty());
    c.ExpectNoMatches();
}

TEST(RotaryTable, ErrorPathsListNoMatch) {
    const std::string error = "Calculate Ratary Table Error!Calculation Error!";
    // With no stroke, tE = 0 - 0.1 = -0.1 s, so the run stops at the constant-speed time instead
    // of in a division. The last case raises speed and stroke tenfold together: S / V stays 0.3 s
    // and the times remain valid, while NV = 180000 / 7.2 = 25000 rpm rules out the motors.
    harvel::test::ExpectErrorPaths(kRotaryTable, UnitSystem::SI, kIndexerSI,
                                   {
                                       {"input not a number", {{P::DT, "600mm"}}, "", false},
                                       {"no stroke", {{P::S, "0"}}, "馬達定轉速時間計算結果:", false},
                                       {"efficiency 0", {{P::Eta, "0"}}, error, false},
                                       {"deceleration time 0", {{P::tD, "0"}}, error, false},
                                       {"reducer ratio 0", {{P::RN, "0"}}, error, false},
                                       {"no motor fast enough", {{P::V, "180000"}, {P::S, "900"}}, "", true},
                                   });
    // Compares the complete box: the mechanism's error text, a blank line, then the cause naming
    // the cell to change.
    MechanismCase c;
    c.Load(kRotaryTable, UnitSystem::SI, kIndexerSI, {{P::tA, "0"}});
    EXPECT_FALSE(c.Run());
    EXPECT_EQ(
        c.dialogs.messages,
        std::vector<std::string>{error + "\n\ntA = 0: the acceleration torque divides by it ((JM + JL) x "
                                         "N / tA). Enter a time above 0."});
}

// How much of each limit the motors use, against tests/reference/utilisation.py
// for the indexer with 0.05 s ramps: one motor beyond each limit.
TEST(RotaryTable, UtilisationOfEachLimit) {
    MechanismCase c;
    // Halving the ramps roughly doubles the ramp torque. Motor 3 then needs TA = 6.801 N.m of its
    // 7.16, a share of 0.95 that still passes.
    c.Load(kRotaryTable, UnitSystem::SI, kIndexerSI, {{P::tA, "0.05"}, {P::tD, "0.05"}});
    ASSERT_TRUE(c.Run());

    // An empty optional means the limit must not be judged at all, which differs from a use of 0.
    // Motors rejected on speed or inertia ratio have no torque figures, so their peak, RMS and
    // regeneration stay empty.
    struct Expected {
        int row;
        const char* why;
        std::optional<double> peak, rms;
        double speed, ratio;
        std::optional<double> regeneration;
        Limit governing;
    };
    // Fractions of the limit, where above 1 means exceeded. Row 0 has a ratio of 393.5 against the
    // default maximum of 15, which gives 26.2; row 24 needs 2500 rpm of 2000, which gives 1.25.
    // The governing limit is the one with the largest fraction.
    const Expected cases[] = {
        {0, "inertia ratio 26 of 15", {}, {}, 0.5, 26.235099479609595, {}, Limit::InertiaRatio},
        {24, "NV 2500 rpm of 2000", {}, {}, 1.25, 0.09633451461300953, {}, Limit::Speed},
        {23, "peak torque", 1.2217102874827093, 0.9805074623652209, 0.8333333333333334, 0.014323075239095321,
         4.379201251985007, Limit::Regeneration},
        // Its estimated envelope governs: below the peak torque's own limit
        // at NV (checked below).
        {18, "RMS torque (and peak)", 1.4682499631815111, 1.1724405991721072, 0.8333333333333334,
         0.09633451461300953, 1.2746271149550923, Limit::Envelope},
        {8, "regeneration, a match", 0.5040576621571916, 0.40350503047080455, 0.8333333333333334,
         0.08953958866760955, 1.0810565204465457, Limit::Regeneration},
        {3, "a match with 5 % left", 0.9498679799412876, 0.7563587810640793, 0.5, 0.728752763322489,
         0.6079137879999639, Limit::PeakTorque},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(std::string("motor row ") + std::to_string(e.row) + ": " + e.why);
        const MotorUtilisation& u = c.session.utilisation()[static_cast<size_t>(e.row)];
        // A failed ASSERT leaves only this lambda, so the fraction of a wrongly judged limit is
        // not compared while the motor's other limits are still checked.
        auto check = [&](Limit limit, std::optional<double> expected) {
            const LimitUse& use = u.Use(limit);
            ASSERT_EQ(use.judged, expected.has_value()) << SymbolsOf(limit).demand;
            if (expected) {
                EXPECT_TRUE(Near(use.Fraction(), *expected)) << SymbolsOf(limit).demand;
            }
        };
        check(Limit::PeakTorque, e.peak);
        check(Limit::RmsTorque, e.rms);
        check(Limit::Speed, e.speed);
        check(Limit::InertiaRatio, e.ratio);
        check(Limit::Regeneration, e.regeneration);
        EXPECT_EQ(u.Governing(), e.governing);
        ASSERT_TRUE(u.SmallestMargin().has_value());
        // The margin is what the governing limit leaves: about 0.05 for row 3, and negative once a
        // limit is exceeded, as with 1 - 2.204 = -1.204 for row 18.
        EXPECT_TRUE(Near(*u.SmallestMargin(), 1 - u.Use(e.governing).Fraction()));
    }
    // QM-119 (500 W, Ttyp 2.39, Tmax 7.16 N.m, 3000 rpm) has no envelope in
    // the catalogue: estimated, Tmax up to 500 / 2.39 x 60 / 2 pi = 1997.76
    // rpm, then straight down to Ttyp at 3000 rpm; at NV 2500 rpm that is
    // 7.16 - 4.77 x 502.24 / 1002.24 = 4.76967 N.m, which its peak torque
    // (1.46825 x 7.16 = 10.5126 N.m) uses 2.20407 times.
    {
        const LimitUse& envelope = c.session.utilisation()[18].Use(Limit::Envelope);
        EXPECT_TRUE(envelope.judged && envelope.estimated);
        EXPECT_TRUE(Near(envelope.bound, 4.769671420595024));
        EXPECT_TRUE(Near(envelope.Fraction(), 2.2040658169841283));
    }
    // The match with 5 % left is red in the matches grid.
    EXPECT_EQ(BandOf(*c.session.utilisation()[3].SmallestMargin()), MarginBand::Red);
    // Match rows count from 1 because row 0 of the grid holds headings; the first match is motor
    // row 3. Comparing addresses requires the very same entry, not an equal copy.
    EXPECT_EQ(c.session.MatchUtilisation(1), &c.session.utilisation()[3]);

    // An assigned range judges the ratio against its upper bound; a bound
    // that is no number leaves the ratio unjudged.
    c.session.SetProperties(
        {.cbAssignMrange = true, .edMaxM = "787.0529843882879"});  // twice its ratio of 393.5
    // The new range takes effect in the utilisation only through another run.
    ASSERT_TRUE(c.Run());
    EXPECT_TRUE(Near(c.session.utilisation()[0].Use(Limit::InertiaRatio).Fraction(), 0.5));
    c.session.SetProperties({.cbAssignMrange = true, .edMaxM = "many"});
    // The return value is left unchecked; what matters is that the unreadable bound drops the
    // ratio alone and speed is still judged.
    c.Run();
    EXPECT_FALSE(c.session.utilisation()[0].Use(Limit::InertiaRatio).judged);
    EXPECT_TRUE(c.session.utilisation()[0].Use(Limit::Speed).judged);
}

TEST(RotaryTable, NoUtilisationAfterAFailedRunOrAClear) {
    MechanismCase c;
    c.Load(kRotaryTable, UnitSystem::SI, kIndexerSI);
    ASSERT_TRUE(c.Run());
    // Shows that there was something to clear; without it the check after ClearResults could pass
    // on a session that never had figures.
    ASSERT_TRUE(c.session.utilisation()[3].SmallestMargin().has_value());
    c.session.ClearResults();
    EXPECT_FALSE(c.session.utilisation()[3].SmallestMargin().has_value());
    EXPECT_EQ(c.session.MatchUtilisation(1), nullptr);

    // Fills the figures again so that the failing run below has old ones to remove. An efficiency
    // of 0 stops it at the load torque.
    ASSERT_TRUE(c.Run());
    c.Type(P::Eta, "0");
    EXPECT_FALSE(c.Run());
    // Checks every motor, not just the matches, since a figure left over from the earlier run
    // could sit in any row.
    for (const MotorUtilisation& u : c.session.utilisation()) {
        EXPECT_FALSE(u.Governing().has_value());
    }
}

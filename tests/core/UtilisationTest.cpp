// The utilisation arithmetic on its own: fractions at and beyond a limit, a
// drive without a resistor, the colour bands at their edges, the margin
// text, the rated speed derived from power and rated torque, the limits
// gone beyond, and the torque through one cycle.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "SessionHarness.h"
#include "engine/Utilisation.h"

using namespace harvel;

TEST(Utilisation, FractionsOfALimit) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        LimitUse use;
        double fraction;
    };
    const Case cases[] = {
        {{true, 3, 4}, 0.75}, {{true, 4, 4}, 1.0},  // at the limit: no margin left
        {{true, 6, 4}, 1.5},  {{true, 0, 4}, 0.0},  // over it; nothing used
        {{true, -20, 30}, 0}, {{true, -20, 0}, 0},  // the capacitor takes it all
        {{true, 5, 0}, inf},                        // no built-in resistor
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.use.Fraction(), c.fraction) << c.use.demand << " of " << c.use.bound;
        EXPECT_EQ(c.use.Margin(), 1 - c.fraction);
    }
}

TEST(Utilisation, SmallestMarginOfTheJudgedLimits) {
    MotorUtilisation u;
    EXPECT_FALSE(u.Governing().has_value());
    EXPECT_FALSE(u.SmallestMargin().has_value());

    u.Use(Limit::Speed) = {true, 2400, 3000};      // 20 % left
    u.Use(Limit::InertiaRatio) = {false, 40, 15};  // not judged: ignored
    u.Use(Limit::RmsTorque) = {true, 1.6, 2};      // 20 % left, later in the list
    EXPECT_EQ(u.Governing(), Limit::RmsTorque);    // equal margins: the first in the list
    u.Use(Limit::PeakTorque) = {true, 9, 10};      // 10 % left
    EXPECT_EQ(u.Governing(), Limit::PeakTorque);
    EXPECT_NEAR(*u.SmallestMargin(), 0.1, 1e-15);
    u.Use(Limit::Regeneration) = {true, 12, 0};
    EXPECT_EQ(u.Governing(), Limit::Regeneration);
    EXPECT_EQ(*u.SmallestMargin(), -std::numeric_limits<double>::infinity());
}

TEST(Utilisation, BandsAndTexts) {
    struct Case {
        double margin;
        MarginBand band;
        const char* text;
    };
    const Case cases[] = {
        {0.60, MarginBand::Green, "60 %"},
        {0.30, MarginBand::Green, "30 %"},
        {0.2999, MarginBand::Amber, "29 %"},
        {0.10, MarginBand::Amber, "10 %"},
        // 0.09999999999999998, a rounding step below 10 %: amber 10 %, as 1 of 10 left is.
        {1 - 0.9, MarginBand::Amber, "10 %"},
        {0.0999, MarginBand::Red, "9 %"},
        {0.0, MarginBand::Red, "0 %"},
        {-0.081, MarginBand::Red, "-9 %"},
        {-std::numeric_limits<double>::infinity(), MarginBand::Red, "-∞ %"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BandOf(c.margin), c.band) << c.margin;
        EXPECT_EQ(MarginPercentText(c.margin), c.text) << c.margin;
    }
    EXPECT_EQ(MarginPercentText(std::nan("")), "");
}

TEST(Utilisation, RatedSpeedFromPowerAndRatedTorque) {
    // 750 W at 2.39 N.m: 313.81 rad/s, 2996.64 rpm.
    EXPECT_NEAR(DerivedRatedSpeed(750, 2.39), 2996.64, 0.005);
    EXPECT_EQ(DerivedRatedSpeed(750, 0), 0);
    EXPECT_EQ(DerivedRatedSpeed(0, 2.39), 0);
}

TEST(Utilisation, LimitsGoneBeyondAndTheResistorCases) {
    MotorUtilisation u;
    u.Use(Limit::Speed) = {true, 2000, 3000};
    u.Use(Limit::InertiaRatio) = {true, 16, 15};  // over
    u.Use(Limit::RmsTorque) = {true, 1.0, 1.0};   // at the limit: not over
    u.Use(Limit::PeakTorque) = {false, 9, 4};     // not judged: never over
    u.Use(Limit::Regeneration) = {true, 1.1, 0};  // no built-in resistor
    EXPECT_EQ(u.OverLimits(), std::vector<Limit>{Limit::InertiaRatio});
    EXPECT_TRUE(u.NeedsExternalResistor());
    EXPECT_FALSE(u.NoRegeneration());

    u.Use(Limit::Regeneration) = {true, 45, 30};  // beyond the built-in resistor
    EXPECT_EQ(u.OverLimits(), (std::vector<Limit>{Limit::InertiaRatio, Limit::Regeneration}));
    EXPECT_FALSE(u.NeedsExternalResistor());

    for (double pr : {0.0, -1.576}) {
        for (double pbr : {0.0, 30.0}) {
            u.Use(Limit::Regeneration) = {true, pr, pbr};
            EXPECT_TRUE(u.NoRegeneration()) << pr << " on " << pbr;
            EXPECT_FALSE(u.NeedsExternalResistor());
        }
    }
    u.Use(Limit::Regeneration) = {false, 5, 0};
    EXPECT_FALSE(u.NeedsExternalResistor());
    EXPECT_FALSE(u.NoRegeneration());
}

// The torque of QM-102 through one cycle of the ball screw's defaults, from
// the documented process text: tA = tD = 0.257 s, tE = 0.943 s, tR = 3 / 70
// s, tS = 0; TA, TL and TD as its lines give them.
TEST(Utilisation, TorqueThroughOneCycleOfTheBallScrew) {
    test::SessionHarness h;
    ASSERT_TRUE(h.session.bbCalculateClick());
    const TorqueTimeChart& c = h.session.utilisation()[1].torqueTime;

    const double tR = 3.0 / 70;
    struct Stretch {
        const char* name;
        double from, to, torque;
    };
    const Stretch expected[] = {
        {"TA", 0, 0.257, 0.0793632576976533},
        {"TL", 0.257, 1.2, 0.00917481436647397},
        {"TD", 1.2, 1.457, -0.0610136289647054},
        {"", 1.457, 1.457 + tR, 0},
    };
    ASSERT_EQ(c.stretches.size(), std::size(expected));
    double squares = 0;
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        const TorqueStretch& s = c.stretches[k];
        EXPECT_EQ(s.name, expected[k].name);
        EXPECT_NEAR(s.from, expected[k].from, 1e-12) << expected[k].name;
        EXPECT_NEAR(s.to, expected[k].to, 1e-12) << expected[k].name;
        EXPECT_NEAR(s.torque, expected[k].torque, 1e-14) << expected[k].name;
        squares += s.torque * s.torque * (s.to - s.from);
    }
    EXPECT_EQ(c.downFrom, 0);
    EXPECT_NEAR(c.cycle, 1.457 + tR, 1e-12);
    // The stretches make up the RMS torque of the process text.
    EXPECT_NEAR(std::sqrt(squares / c.cycle), 0.0420719836061854, 1e-14);
    EXPECT_NEAR(c.trms, 0.0420719836061854, 1e-14);
    EXPECT_EQ(c.ttyp, 0.64);
    EXPECT_EQ(c.torqueUnit, "N.m");

    // A motor rejected before its torques were worked out has no stretches.
    EXPECT_TRUE(h.session.utilisation()[0].torqueTime.stretches.empty());
}

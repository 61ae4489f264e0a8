// The utilisation arithmetic on its own: fractions at and beyond a limit, a
// drive without a resistor, the colour bands at their edges, the margin
// text, and the rated speed derived from power and rated torque.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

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

// Short moves and shaped ramps: a move too short to reach V is made as a
// triangle at the entered rates, and the jerk limitation JK shapes the ramps.
// Every expected figure comes from the move's geometry by hand; the motors'
// own figures (JM) and the load (JL, TL), which other tests hold, are read
// from the run.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SessionHarness.h"
#include "engine/EngineConstants.h"
#include "files/SessionFiles.h"

namespace harvel {
namespace {

using test::Example;
using test::SessionHarness;

void ExpectRelative(double actual, double expected, double tolerance, const std::string& what) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * tolerance + 1e-15) << what;
}

struct ShortMove {
    const char* project;
    const char* stroke;  // typed into S
    double nv;           // rpm, by hand
    double ramp;         // tA' = tD', s, by hand
};

// Ball screw: V = 20 m/min, tA = tD = 0.1 s, ΔS = 10 mm, S = 1 mm: a = d =
// 0.3333 / 0.1 = 3.3333 m/s^2, v_p = sqrt(S a) = sqrt(0.001 x 3.3333) =
// 0.057735 m/s, NV = 0.057735 x 60 / 0.01 = 346.41 rpm, tA' = v_p / a =
// 0.017321 s. Elevator: V = 15 m/min, tA = tD = 0.2 s, ΔS = 10 mm, S = 10
// mm: v_p = sqrt(2 x 0.01 x 0.25 / 0.4) = 0.111803 m/s, NV = 670.82 rpm,
// tA' = 0.2 x 0.111803 / 0.25 = 0.0894427 s (both moves alike: they share S,
// V, tA and tD). Rotary table, in degrees: V = 9000 deg/min = 150 deg/s,
// tA = tD = 0.15 s, S = 5 deg, ΔS = 360 x 1/RN = 3.6 deg: v_p = sqrt(2 x 5 x
// 150 / 0.3) = 70.7107 deg/s, NV = 70.7107 x 60 / 3.6 = 1178.51 rpm, tA' =
// 0.15 x 70.7107 / 150 = 0.0707107 s.
const ShortMove kShortMoves[] = {
    {"ballscrew.vzt", "1", 0.05773502691896258 * 60 / 0.01, 0.1 * 0.05773502691896258 / (20.0 / 60)},
    {"elevator.vzt", "10", std::sqrt(0.0125) * 60 / 0.01, 0.2 * std::sqrt(0.0125) / 0.25},
    {"rotarytable.vzt", "5", std::sqrt(5000.0) * 60 / 3.6, 0.15 * std::sqrt(5000.0) / 150},
};

TEST(Moves, AShortMoveIsATriangleAtTheEnteredRates) {
    for (const ShortMove& c : kShortMoves) {
        SCOPED_TRACE(c.project);
        SessionHarness h;
        ASSERT_TRUE(OpenProjectFile(h.session, Example(c.project)));
        h.Type(P::S, c.stroke);
        ASSERT_TRUE(h.session.bbCalculateClick());
        const SizingSession& s = h.session;
        ExpectRelative(s.Value(P::NV), c.nv, 1e-12, "NV");
        EXPECT_EQ(s.Value(P::tE), 0);
        const double tR = 3.0 / 70;
        ExpectRelative(s.Value(P::tM), 2 * c.ramp + tR, 1e-12, "tM");
        EXPECT_EQ(h.CountMemoLines("  2.1 The move is too short to reach V"), 1);
        EXPECT_EQ(h.CountMemoLines("  NV = Vp / "), 1);

        // Every candidate's torques at the rates entered, its RMS torque
        // over the two ramps and the rest, its energies over the ramps.
        const bool elevator = s.mechanism() == Mechanism::Elevator;
        const double tP = s.Value(P::tP);
        const double rate = c.nv / c.ramp;  // rpm/s, the same as V / ΔS / tA
        int candidates = 0;
        for (std::size_t i = 0; i < s.motors().size(); ++i) {
            const CMOTORSPC& m = s.motors()[i];
            if (m.nPass != 1) {
                continue;
            }
            ++candidates;
            const double inertial = (m.dJM + s.Value(P::JL)) * kSpeedFactor * rate;
            if (elevator) {
                const double up = s.Value(P::TUP);
                const double down = s.Value(P::TDN);
                ExpectRelative(m.dTMAU, inertial + up, 1e-9, m.asModel + " TMAU");
                ExpectRelative(m.dTMDD, -inertial + down, 1e-9, m.asModel + " TMDD");
                const double sum = (m.dTMAU * m.dTMAU + m.dTMDU * m.dTMDU) * c.ramp +
                                   (m.dTMAD * m.dTMAD + m.dTMDD * m.dTMDD) * c.ramp +
                                   s.Value(P::TW) * s.Value(P::TW) * 2 * (tR + s.Value(P::tS));
                ExpectRelative(m.dTrms, std::sqrt(sum / tP), 1e-12, m.asModel + " Trms");
                ExpectRelative(m.dEAU, kSpeedFactor * c.nv / 2 * m.dTMAU * c.ramp, 1e-12, m.asModel + " EAU");
                EXPECT_EQ(m.dEAE, 0) << m.asModel;
            } else {
                const double tl = s.Value(P::TL);
                ExpectRelative(m.dTA, inertial + tl, 1e-9, m.asModel + " TA");
                ExpectRelative(m.dTD, -inertial + tl, 1e-9, m.asModel + " TD");
                const double sum = (m.dTA * m.dTA + m.dTD * m.dTD) * c.ramp;
                ExpectRelative(m.dTrms, std::sqrt(sum / tP), 1e-12, m.asModel + " Trms");
                ExpectRelative(m.dEA, kSpeedFactor * c.nv / 2 * m.dTA * c.ramp, 1e-12, m.asModel + " EA");
                ExpectRelative(m.dED, kSpeedFactor * c.nv / 2 * m.dTD * c.ramp, 1e-12, m.asModel + " ED");
                EXPECT_EQ(m.dEE, 0) << m.asModel;
            }
        }
        EXPECT_GT(candidates, 0);
        // The profile draws the triangle: up to the top and straight down.
        const std::vector<std::vector<CanvasPoint>> lines = SpeedPolylines(
            ProfileTimes{.tA = c.ramp, .tE = 0, .tD = c.ramp, .tR = tR, .tS = s.Value(P::tS)}, elevator);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0][1], lines[0][2]);
    }
}

// With JK = 50 % each ramp spends a quarter of its time raising the
// acceleration, half at the peak and a quarter lowering it: the peak is the
// mean over 1 - 0.5/2 = 0.75, so only the inertial part of TA and TD grows,
// by 4/3 exactly. The RMS torque integrates the shape: on a jerk phase of
// length h the torque runs linearly between TL and the peak T, and T^2
// integrates to h (TL^2 + TL T + T^2) / 3. A ramp's work is the same (the
// same kinetic energy, the same travel), so the energies do not change.
TEST(Moves, JerkLimitationRaisesThePeakByFourThirdsAndKeepsTheEnergy) {
    for (const char* project : {"ballscrew.vzt", "conveyor.vzt"}) {
        SCOPED_TRACE(project);
        SessionHarness straight;
        ASSERT_TRUE(OpenProjectFile(straight.session, Example(project)));
        ASSERT_TRUE(straight.session.bbCalculateClick());
        SessionHarness shaped;
        ASSERT_TRUE(OpenProjectFile(shaped.session, Example(project)));
        shaped.Type(P::JK, "50");
        ASSERT_TRUE(shaped.session.bbCalculateClick());
        EXPECT_EQ(shaped.CountMemoLines("  2.2 Jerk limitation JK = 50 %"), 1);

        const SizingSession& s = shaped.session;
        const double tl = s.Value(P::TL);
        const double tA = s.Value(P::tA);
        const double tD = s.Value(P::tD);
        const double tE = s.Value(P::tE);
        const double tP = s.Value(P::tP);
        EXPECT_EQ(tP, straight.session.Value(P::tP));
        auto ramp = [tl](double peak, double time) {
            const double h = time / 4;
            return 2 * h * (tl * tl + tl * peak + peak * peak) / 3 + time / 2 * peak * peak;
        };
        int candidates = 0;
        for (std::size_t i = 0; i < s.motors().size(); ++i) {
            const CMOTORSPC& a = straight.session.motors()[i];
            const CMOTORSPC& b = s.motors()[i];
            if (a.nPass != 1 || b.nPass != 1) {
                continue;
            }
            ++candidates;
            ExpectRelative(b.dTA - tl, (a.dTA - tl) * 4 / 3, 1e-12, b.asModel + " TA - TL");
            ExpectRelative(b.dTD - tl, (a.dTD - tl) * 4 / 3, 1e-12, b.asModel + " TD - TL");
            const double sum = ramp(b.dTA, tA) + tl * tl * tE + ramp(b.dTD, tD);
            ExpectRelative(b.dTrms, std::sqrt(sum / tP), 1e-12, b.asModel + " Trms");
            EXPECT_GT(b.dTrms, a.dTrms) << b.asModel;
            ExpectRelative(b.dEA, a.dEA, 1e-12, b.asModel + " EA");
            ExpectRelative(b.dED, a.dED, 1e-12, b.asModel + " ED");
            ExpectRelative(b.dEE, a.dEE, 1e-12, b.asModel + " EE");
            ExpectRelative(b.dPr, a.dPr, 1e-9, b.asModel + " Pr");
        }
        EXPECT_GT(candidates, 0);
        // The profile draws S-shaped ramps: more than the four corners.
        EXPECT_GT(SpeedPolylines(ProfileTimes{.tA = tA, .tE = tE, .tD = tD, .tR = 0, .tS = 0, .jerk = 0.5},
                                 false)[0]
                      .size(),
                  4u);
    }
}

// The shares a user may enter: 0 to 100 %; a pure S (100 %) doubles the
// inertial part of the torque.
TEST(Moves, JerkLimitationRangeAndPureS) {
    SessionHarness h;
    ASSERT_TRUE(OpenProjectFile(h.session, Example("ballscrew.vzt")));
    h.Type(P::JK, "101");
    EXPECT_FALSE(h.session.CheckInput());
    h.Type(P::JK, "0");
    ASSERT_TRUE(h.session.bbCalculateClick());
    std::vector<double> straight;
    for (const CMOTORSPC& m : h.session.motors()) {
        straight.push_back(m.nPass == 1 ? m.dTA - h.session.Value(P::TL) : 0);
    }
    h.Type(P::JK, "100");
    ASSERT_TRUE(h.session.bbCalculateClick());
    for (std::size_t i = 0; i < straight.size(); ++i) {
        const CMOTORSPC& m = h.session.motors()[i];
        if (m.nPass == 1 && straight[i] != 0) {
            ExpectRelative(m.dTA - h.session.Value(P::TL), 2 * straight[i], 1e-12, m.asModel);
        }
    }
}

}  // namespace
}  // namespace harvel

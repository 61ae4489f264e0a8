// The ratio explorer's search over a calculation given as a table of
// verdicts: interval ends within 1 %, the limit at each end, the best ratio,
// the motors that never pass, and the smallest motor per series at the
// standard ratios.

#include "engine/RatioExplorer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "SessionHarness.h"
#include "files/SessionFiles.h"
#include "model/NumberText.h"

namespace harvel {
namespace {

TEST(RatioExplorer, TheSweepStepsAtMostOnePercent) {
    const std::vector<double> ratios = SweepRatios(1, 100);
    ASSERT_GE(ratios.size(), 464u);  // ln(100) / ln(1.01) = 462.8 steps
    EXPECT_EQ(ratios.front(), 1);
    EXPECT_EQ(ratios.back(), 100);
    for (std::size_t k = 1; k < ratios.size(); ++k) {
        EXPECT_GT(ratios[k], ratios[k - 1]);
        EXPECT_LE(ratios[k] / ratios[k - 1], 1.01 + 1e-12);
    }
    EXPECT_TRUE(SweepRatios(0, 100).empty());
    EXPECT_TRUE(SweepRatios(10, 1).empty());
}

// Five motors whose verdicts are plain functions of the ratio.
RatioVerdict Judge(int motor, double i) {
    RatioVerdict v;
    const auto pass = [&](double margin, Limit governing) {
        v.passes = true;
        v.smallestMargin = margin;
        v.governing = governing;
    };
    const auto fail = [&](Limit limit, double margin) {
        v.failing = limit;
        v.smallestMargin = margin;
        v.governing = limit;
    };
    switch (motor) {
        case 0:  // passes from 3.2 to 41.5, best at 10
            if (i < 3.2) {
                fail(Limit::InertiaRatio, -0.2);
            } else if (i > 41.5) {
                fail(Limit::Speed, -0.1);
            } else {
                pass(0.5 - std::abs(std::log(i / 10)) / 10, Limit::RmsTorque);
            }
            break;
        case 1:  // never: the RMS torque fails far, the peak torque fails near
            if (i < 50) {
                fail(Limit::RmsTorque, -0.5);
            } else {
                fail(Limit::PeakTorque, -0.05);
            }
            break;
        case 2:  // everywhere
            pass(0.3, Limit::Speed);
            break;
        case 3:  // two windows
            if ((i >= 2 && i <= 5) || (i >= 20 && i <= 30)) {
                pass(0.1, Limit::PeakTorque);
            } else {
                fail(Limit::PeakTorque, -0.1);
            }
            break;
        default:  // only at the top, as small as motor 0 and lighter
            if (i >= 99) {
                pass(0.05, Limit::InertiaRatio);
            } else {
                fail(Limit::InertiaRatio, -1);
            }
            break;
    }
    return v;
}

std::vector<ExplorerMotor> Motors() {
    return {
        {10, "S1", 400, 4e-5, 3.0}, {11, "S2", 200, 2e-5, {}}, {12, "S1", 750, 1e-4, 5.0},
        {13, "S2", 1000, 3e-4, {}}, {14, "S1", 400, 2e-5, {}},
    };
}

RatioExploration Explore() {
    return ExploreRatios(Motors(), [](double i, std::vector<RatioVerdict>& verdicts) {
        for (std::size_t m = 0; m < verdicts.size(); ++m) {
            verdicts[m] = Judge(static_cast<int>(m), i);
        }
    });
}

TEST(RatioExplorer, IntervalsTheirEndsAndTheBestRatio) {
    const RatioExploration e = Explore();
    ASSERT_EQ(e.motors.size(), 5u);

    const MotorRatios& a = e.motors[0];
    EXPECT_EQ(a.row, 10);
    ASSERT_EQ(a.intervals.size(), 1u);
    // Each end within 1 % of the true one, on the passing side.
    EXPECT_GE(a.intervals[0].from.ratio, 3.2);
    EXPECT_LE(a.intervals[0].from.ratio, 3.2 * 1.01);
    EXPECT_LE(a.intervals[0].to.ratio, 41.5);
    EXPECT_GE(a.intervals[0].to.ratio, 41.5 / 1.01);
    EXPECT_EQ(a.intervals[0].from.closedBy, Limit::InertiaRatio);
    EXPECT_EQ(a.intervals[0].to.closedBy, Limit::Speed);
    ASSERT_TRUE(a.best.has_value());
    EXPECT_NEAR(*a.best, 10, 10 * 0.01);
    EXPECT_EQ(a.matchingRatio, 3.0);
    EXPECT_FALSE(a.never.has_value());

    // Never: the limit where it comes closest.
    EXPECT_TRUE(e.motors[1].intervals.empty());
    EXPECT_EQ(e.motors[1].never, Limit::PeakTorque);
    EXPECT_FALSE(e.motors[1].best.has_value());

    // Everywhere: both ends are the sweep's bounds.
    ASSERT_EQ(e.motors[2].intervals.size(), 1u);
    EXPECT_EQ(e.motors[2].intervals[0].from.ratio, 1);
    EXPECT_FALSE(e.motors[2].intervals[0].from.closedBy.has_value());
    EXPECT_EQ(e.motors[2].intervals[0].to.ratio, 100);
    EXPECT_FALSE(e.motors[2].intervals[0].to.closedBy.has_value());

    // Two windows, each closed by the failing limit on both sides.
    const MotorRatios& d = e.motors[3];
    ASSERT_EQ(d.intervals.size(), 2u);
    EXPECT_NEAR(d.intervals[0].from.ratio, 2, 0.02);
    EXPECT_NEAR(d.intervals[0].to.ratio, 5, 0.05);
    EXPECT_NEAR(d.intervals[1].from.ratio, 20, 0.2);
    EXPECT_NEAR(d.intervals[1].to.ratio, 30, 0.3);
    EXPECT_EQ(d.intervals[1].to.closedBy, Limit::PeakTorque);
}

TEST(RatioExplorer, TheSmallestPassingMotorOfEachSeriesAtTheStandardRatios) {
    const RatioExploration e = Explore();
    ASSERT_EQ(e.standard.size(), std::size(kStandardRatios));
    const auto at = [&](double ratio) -> const StandardRatio& {
        for (const StandardRatio& s : e.standard) {
            if (s.ratio == ratio) {
                return s;
            }
        }
        ADD_FAILURE() << "no ratio " << ratio;
        return e.standard.front();
    };
    // 3: motor 0 fails (below 3.2); S1 takes the 750 W motor; S2's two-window motor passes.
    ASSERT_EQ(at(3).smallest.size(), 2u);
    EXPECT_EQ(at(3).smallest[0].drive, "S1");
    EXPECT_EQ(at(3).smallest[0].row, 12);
    EXPECT_EQ(at(3).smallest[1].row, 13);
    // 10: motor 0 (400 W) before the 750 W one; nothing in S2.
    ASSERT_EQ(at(10).smallest.size(), 1u);
    EXPECT_EQ(at(10).smallest[0].row, 10);
    EXPECT_EQ(at(10).smallest[0].governing, Limit::RmsTorque);
    EXPECT_NEAR(*at(10).smallest[0].margin, 0.5, 1e-12);
    // 100: motor 0 fails on speed; the lighter 400 W motor passes there, before the 750 W one.
    ASSERT_EQ(at(100).smallest.size(), 1u);
    EXPECT_EQ(at(100).smallest[0].row, 14);
}

TEST(RatioExplorer, EqualPowerChoosesTheSmallerRotorInertia) {
    // Both 400 W motors of S1 pass everywhere.
    const RatioExploration e = ExploreRatios(Motors(), [](double, std::vector<RatioVerdict>& verdicts) {
        for (RatioVerdict& v : verdicts) {
            v.passes = true;
        }
    });
    ASSERT_FALSE(e.standard.empty());
    EXPECT_EQ(e.standard.front().smallest[0].row, 14);  // 2e-5 before 4e-5 kg*m^2
    EXPECT_EQ(e.standard.front().smallest[1].row, 11);  // S2: 200 W before 1000 W
}

// The real Calculate over the ball screw example (V = 20 m/min, PB = 10 mm,
// 1/RN = 1): NV = V / PB = 2000 rpm at i = 1 and 2000 i rpm at i. QM-104
// (Kelvo-R, Nmax 5000 rpm) passes at i = 1 and, with the load's inertia and
// torque falling as 1/i^2 and 1/i, until NV reaches 5000 rpm at i = 2.5.
TEST(RatioExplorer, TheRealCalculateOnTheBallScrewExample) {
    test::SessionHarness h;
    ASSERT_TRUE(OpenProjectFile(h.session, test::Example("ballscrew.vzt")));
    const std::vector<ExplorerMotor> motors = ExplorerMotorsOf(h.session);
    ASSERT_EQ(motors[3].row, 3);
    ASSERT_EQ(h.session.motors()[3].asModel, "QM-104");
    const RatioExploration e = ExploreRatios(motors, CalculateOracle(h.session));
    const MotorRatios& qm104 = e.motors[3];
    ASSERT_EQ(qm104.intervals.size(), 1u);
    EXPECT_EQ(qm104.intervals[0].from.ratio, 1);
    EXPECT_FALSE(qm104.intervals[0].from.closedBy.has_value());
    EXPECT_LE(qm104.intervals[0].to.ratio, 2.5);
    EXPECT_GE(qm104.intervals[0].to.ratio, 2.5 / 1.01);
    EXPECT_EQ(qm104.intervals[0].to.closedBy, Limit::Speed);
    // The session on show is not touched.
    EXPECT_EQ(h.session.items()[P::RN].dV, 1);
    EXPECT_EQ(h.session.resultState(), ResultState::None);
}

// Without friction, external force or losses (mu = 0, F = 0, eta = 1) and
// nothing else turning with the motor (JR = JC = JS = 0), TA = (Jload / i^2
// + JM) x 2 pi NV(1) i / (60 tA) is least at i = sqrt(Jload / JM). By hand
// for the ball screw example: Jload = (ML + MT) (PB / 2 pi)^2 + pi LB rho
// DB^4 / 32 with ML + MT = 80 kg, PB = 0.01 m, LB = 0.8 m, rho = 7870 kg/m^3,
// DB = 0.025 m; QM-104 has JM = 0.000108 kg*m^2.
TEST(RatioExplorer, LeastAccelerationTorqueAtTheInertiaMatchingRatio) {
    test::SessionHarness h;
    ASSERT_TRUE(OpenProjectFile(h.session, test::Example("ballscrew.vzt")));
    for (const auto& [item, text] :
         {std::pair{P::Mu, "0"}, {P::F, "0"}, {P::Eta, "1"}, {P::JR, "0"}, {P::JC, "0"}, {P::JS, "0"}}) {
        h.Type(item, text);
    }
    const double pi = 3.14159265358979323846;
    const double load = 80 * std::pow(0.01 / (2 * pi), 2) + pi * 0.8 * 7870 * std::pow(0.025, 4) / 32;
    const double matching = std::sqrt(load / 0.000108);  // 2.0297
    const std::vector<ExplorerMotor> motors = ExplorerMotorsWithMatching(h.session);
    ASSERT_TRUE(motors[3].matchingRatio.has_value());
    EXPECT_NEAR(*motors[3].matchingRatio, matching, matching * 1e-9);

    const RatioExploration e = ExploreRatios(motors, CalculateOracle(h.session));
    ASSERT_TRUE(e.motors[3].leastTorqueRatio.has_value());
    EXPECT_NEAR(*e.motors[3].leastTorqueRatio, matching, matching * 0.01);
    EXPECT_EQ(e.motors[3].matchingRatio, motors[3].matchingRatio);
}

// The explorer on the numeric evaluation against the real Calculate at
// every ratio of the sweep and at the standard ratios, for three mechanisms:
// the same intervals, ends, limits, best ratios and choices.
TEST(RatioExplorer, TheNumericEvaluationAgreesWithCalculateAtEveryRatio) {
    for (const char* example : {"ballscrew.vzt", "conveyor.vzt", "elevator.vzt"}) {
        SCOPED_TRACE(example);
        test::SessionHarness h;
        ASSERT_TRUE(OpenProjectFile(h.session, test::Example(example)));
        const RatioOracle numeric = NumericOracle(h.session);
        ASSERT_TRUE(numeric);
        const std::vector<ExplorerMotor> motors = ExplorerMotorsOf(h.session);
        const RatioExploration fast = ExploreRatios(motors, numeric);
        const RatioExploration slow = ExploreRatios(motors, CalculateOracle(h.session));
        ASSERT_EQ(fast.motors.size(), slow.motors.size());
        int passing = 0;
        for (std::size_t m = 0; m < fast.motors.size(); ++m) {
            const MotorRatios& a = fast.motors[m];
            const MotorRatios& b = slow.motors[m];
            ASSERT_EQ(a.intervals.size(), b.intervals.size()) << m;
            for (std::size_t k = 0; k < a.intervals.size(); ++k) {
                EXPECT_EQ(a.intervals[k].from.ratio, b.intervals[k].from.ratio);
                EXPECT_EQ(a.intervals[k].to.ratio, b.intervals[k].to.ratio);
                EXPECT_EQ(a.intervals[k].from.closedBy, b.intervals[k].from.closedBy);
                EXPECT_EQ(a.intervals[k].to.closedBy, b.intervals[k].to.closedBy);
            }
            EXPECT_EQ(a.best, b.best) << m;
            EXPECT_EQ(a.never, b.never) << m;
            EXPECT_EQ(a.leastTorqueRatio, b.leastTorqueRatio) << m;
            passing += a.intervals.empty() ? 0 : 1;
        }
        EXPECT_GT(passing, 0);
        ASSERT_EQ(fast.standard.size(), slow.standard.size());
        for (std::size_t s = 0; s < fast.standard.size(); ++s) {
            ASSERT_EQ(fast.standard[s].smallest.size(), slow.standard[s].smallest.size());
            for (std::size_t c = 0; c < fast.standard[s].smallest.size(); ++c) {
                EXPECT_EQ(fast.standard[s].smallest[c].row, slow.standard[s].smallest[c].row);
                EXPECT_EQ(fast.standard[s].smallest[c].margin, slow.standard[s].smallest[c].margin);
            }
        }
    }
}

// One motor whose inertia ratio cannot be formed (its JM far below what a
// catalogue file may hold) drops no other motor from the explorer: every
// other motor's intervals, best ratio and reason are those of the catalogue
// without the fault, and that motor never passes, on its inertia ratio.
TEST(RatioExplorer, OneMotorsFaultDropsNoOther) {
    test::SessionHarness h;
    ASSERT_TRUE(OpenProjectFile(h.session, test::Example("ballscrew.vzt")));
    const RatioExploration clean = ExploreRatios(ExplorerMotorsOf(h.session), NumericOracle(h.session));
    SessionInternals::Motors(h.session)[7].dJM = 1e-320;
    const RatioExploration faulted = ExploreRatios(ExplorerMotorsOf(h.session), NumericOracle(h.session));
    ASSERT_EQ(clean.motors.size(), faulted.motors.size());
    for (std::size_t m = 0; m < clean.motors.size(); ++m) {
        SCOPED_TRACE(m);
        if (m == 7) {
            EXPECT_TRUE(faulted.motors[m].intervals.empty());
            EXPECT_EQ(faulted.motors[m].never, Limit::InertiaRatio);
            continue;
        }
        EXPECT_EQ(faulted.motors[m].intervals.size(), clean.motors[m].intervals.size());
        EXPECT_EQ(faulted.motors[m].best, clean.motors[m].best);
        EXPECT_EQ(faulted.motors[m].never, clean.motors[m].never);
    }
}

}  // namespace
}  // namespace harvel

namespace harvel {
namespace {

// The check that rejected a motor, in Calculate's order: speed, then the
// rated torque, then the inertia ratio (above the bound or below an
// assigned minimum), then the final checks.
TEST(RatioExplorer, ARejectionNamesTheCheckThatRejected) {
    CMOTORSPC motor;
    motor.dTtyp = 2.39;
    MotorFigures figures;
    struct Case {
        const char* name;
        double nv;  // against Nmax 3000
        double tl;  // TL, or the elevator's TUP
        double tdn;
        double ratio;
        RatioRange range;
        bool elevator;
        std::optional<Limit> expected;
    };
    const RatioRange assigned{true, 2, 8};
    const Case cases[] = {
        {"rated torque exactly met", 1000, 2.39, 0, 5, {}, false, Limit::RatedTorque},
        {"rated torque and ratio beyond", 1000, 2.405, 0, 20, {}, false, Limit::RatedTorque},
        {"speed before the rated torque", 3001, 2.405, 0, 20, {}, false, Limit::Speed},
        {"ratio above 15", 1000, 1, 0, 15.5, {}, false, Limit::InertiaRatio},
        {"ratio below the assigned minimum", 1000, 1, 0, 1.5, assigned, false, Limit::InertiaRatio},
        {"elevator: TDN beyond Ttyp", 1000, 1, 2.5, 5, {}, true, Limit::RatedTorque},
        {"elevator: both below Ttyp", 1000, 1, -2.5, 5, {}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        figures.dM = c.ratio;
        MotorUtilisation use;
        use.Use(Limit::Speed) = {true, c.nv, 3000};
        use.Use(Limit::InertiaRatio) = {true, c.ratio, c.range.assigned ? 8.0 : 15.0};
        const RejectionContext run{c.elevator, c.tl, c.tl, c.tdn, c.range};
        const std::optional<Limit> limit = RejectingLimit(motor, figures, use, run);
        if (c.expected) {
            EXPECT_EQ(limit, c.expected);
        } else {
            // Nothing screened it out: the limit with the smallest margin.
            EXPECT_EQ(limit, use.Governing());
        }
    }
}

// QM-119 (row 18, Ttyp 2.39 N.m) in the roll feed example: below its
// passing ratios its rated torque no longer exceeds TL, which grows as 1/i;
// both oracles say so, and a Calculate at that ratio shows it.
TEST(RatioExplorer, TheRatedTorqueClosesARunOfRatios) {
    test::SessionHarness h;
    ASSERT_TRUE(OpenProjectFile(h.session, test::Example("rollfeed.vzt")));
    const std::vector<ExplorerMotor> motors = ExplorerMotorsOf(h.session);
    ASSERT_EQ(h.session.motors()[18].asModel, "QM-119");
    for (const RatioOracle& oracle : {NumericOracle(h.session), CalculateOracle(h.session)}) {
        const RatioExploration e = ExploreRatios(motors, oracle);
        ASSERT_FALSE(e.motors[18].intervals.empty());
        const RatioInterval& first = e.motors[18].intervals.front();
        EXPECT_EQ(first.from.closedBy, Limit::RatedTorque);
        // The sweep's ratio just below: Ttyp <= TL there.
        const std::vector<double> sweep = SweepRatios();
        const auto at = std::find(sweep.begin(), sweep.end(), first.from.ratio);
        ASSERT_TRUE(at != sweep.begin() && at != sweep.end());
        test::SessionHarness c;
        ASSERT_TRUE(OpenProjectFile(c.session, test::Example("rollfeed.vzt")));
        c.Type(P::RN, RatioText(*(at - 1)));
        ASSERT_TRUE(c.session.bbCalculateClick());
        EXPECT_GE(c.session.items()[P::TL].dV, 2.39);
        EXPECT_EQ(c.session.motors()[18].nPass, 0);
    }
}

// With V = 10 m/min the ball screw example (PB = 10 mm) runs at NV = 1000 i
// rpm: at the standard ratio 3 exactly 3000 rpm, the Nmax of QM-128
// (Kelvo-R+, row 42), which passes there. 1/RN is 1/3 itself, not the 15
// digits 0.333333333333333 (the ratio 3.000000000000003, 3000.000000000003
// rpm).
TEST(RatioExplorer, StandardRatiosAreJudgedExactly) {
    EXPECT_EQ(ParsePortableNumber(RatioText(3)), 1.0 / 3);
    EXPECT_EQ(ParsePortableNumber(RatioText(7)), 1.0 / 7);
    test::SessionHarness h;
    ASSERT_TRUE(OpenProjectFile(h.session, test::Example("ballscrew.vzt")));
    h.Type(P::V, "10");
    for (const RatioOracle& oracle : {NumericOracle(h.session), CalculateOracle(h.session)}) {
        const RatioExploration e = ExploreRatios(ExplorerMotorsOf(h.session), oracle);
        ASSERT_FALSE(e.standard.empty());
        ASSERT_EQ(e.standard[0].ratio, 3);
        const auto& smallest = e.standard[0].smallest;
        const auto plus = std::find_if(smallest.begin(), smallest.end(),
                                       [](const StandardChoice& c) { return c.drive == "Kelvo-R+"; });
        ASSERT_NE(plus, smallest.end());
        EXPECT_EQ(plus->row, 42);
    }
}

}  // namespace
}  // namespace harvel

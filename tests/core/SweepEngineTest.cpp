// The sweep engine: a verdict worked out without a MotorUtilisation is the
// one the utilisation gives, and the explorer's answers do not depend on how
// the catalogue is cut into blocks, on the number of threads, or on whether
// the numeric oracle runs on the engine or is asked ratio by ratio.

#include "engine/SweepEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>

#include "SessionHarness.h"
#include "engine/RatioExplorer.h"
#include "files/SessionFiles.h"

namespace harvel {
namespace {

// An infinite demand stands for an overflowed ratio or a peak that never ends, and has to count as
// beyond its finite bound.
constexpr double kInf = std::numeric_limits<double>::infinity();
// Comparisons with NaN are false, so a NaN demand tests that a limit is not taken as met merely
// because "demand > bound" fails.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Two doubles alike to the bit (NaN included).
bool SameBits(double a, double b) {
    // Comparing bytes is stricter than ==, which calls 0.0 and -0.0 equal and a NaN unequal to
    // itself.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameMargin(const std::optional<double>& a, const std::optional<double>& b) {
    // Two empty margins are alike. The dereference is reached only when both hold a value, because
    // the first test has already ruled out a mixed pair.
    return a.has_value() == b.has_value() && (!a || SameBits(*a, *b));
}

// The verdict as the utilisation gives it, the way the explorer judged a
// motor before it had an engine.
MotorVerdict ByUtilisation(const CMOTORSPC& motor, const MotorFigures& figures, const MotorUtilisation& u,
                           const RejectionContext& run) {
    MotorVerdict v;
    v.passes = figures.nPass == 1;
    v.smallestMargin = u.SmallestMargin();
    v.governing = u.Governing();
    v.needsResistor = u.NeedsExternalResistor();
    // A verdict carries either the acceleration torque or the failing limit; the other field keeps
    // its default, and the comparison below relies on that.
    if (v.passes) {
        v.accelerationTorque = figures.dTA;
    } else {
        v.failing = RejectingLimit(motor, figures, u, run);
    }
    return v;
}

TEST(SweepEngine, AVerdictIsTheOneTheUtilisationGives) {
    CMOTORSPC motor;
    motor.dTtyp = 2;
    // This and nr sit below the -1 threshold used when the table is unpacked. A bound of 0 stays
    // above it and is judged, which the cases without a built-in resistor need.
    const double no = -2;  // not judged
    const double nr = -3;  // not rated (peak time, heating), so not judged
    const std::optional<Limit> none;
    struct Case {
        const char* name;
        int nPass;
        // demand, bound per limit (peak, RMS, speed, inertia ratio,
        // regeneration, envelope, peak time, heating)
        double uses[kLimitCount][2];
        bool estimated;  // the envelope
        double tl;
        // The limit that rejects the motor and the one with the smallest margin can differ. In
        // "RMS before peak" the peak uses 12 / 10 = 1.2 of its bound and the RMS 2.5 / 2 = 1.25,
        // so RMS governs, yet peak torque is named as failing.
        std::optional<Limit> failing;  // worked out by hand
        std::optional<Limit> governing;
    };
    // Each row isolates one rule. In the first, RMS uses 1.5 / 2 = 0.75 of its bound against 0.5
    // for the peak, so it governs. In the second every limit uses exactly half, so the tie goes to
    // the first in limit order. In "rated torque" the load of 2.5 exceeds dTtyp = 2, which no
    // entry of uses shows: Speed governs with 1000 / 3000, but RatedTorque rejects. In "failed
    // final check" the peak of 10 against 10 is not beyond, so the governing limit is named.
    const Case cases[] = {
        {"passes, RMS governs",
         1,
         {{5, 10}, {1.5, 2}, {1000, 3000}, {3, 15}, {10, 50}, {5, 10}, {0, nr}, {0, nr}},
         true,
         1,
         none,
         Limit::RmsTorque},
        {"equal margins: the first",
         1,
         {{5, 10}, {1, 2}, {1500, 3000}, {7.5, 15}, {25, 50}, {5, 10}, {1, 2}, {0.5, 1}},
         false,
         1,
         none,
         Limit::PeakTorque},
        {"no built-in resistor",
         1,
         {{5, 10}, {1, 2}, {1000, 3000}, {3, 15}, {10, 0}, {5, 10}, {0, nr}, {0, nr}},
         true,
         1,
         none,
         Limit::Regeneration},
        {"no regeneration",
         1,
         {{5, 10}, {1, 2}, {1000, 3000}, {3, 15}, {-4, 0}, {5, 10}, {0, nr}, {0, nr}},
         true,
         1,
         none,
         Limit::PeakTorque},
        {"too fast, screened early",
         0,
         {{0, no}, {0, no}, {3100, 3000}, {3, 15}, {0, no}, {0, no}, {0, nr}, {0, nr}},
         true,
         1,
         Limit::Speed,
         Limit::Speed},
        {"rated torque",
         0,
         {{0, no}, {0, no}, {1000, 3000}, {3, 15}, {0, no}, {0, no}, {0, no}, {0, no}},
         false,
         2.5,
         Limit::RatedTorque,
         Limit::Speed},
        {"inertia ratio beyond",
         0,
         {{0, no}, {0, no}, {1000, 3000}, {30, 15}, {0, no}, {0, no}, {0, nr}, {0, nr}},
         true,
         1,
         Limit::InertiaRatio,
         Limit::InertiaRatio},
        {"inertia ratio overflowed",
         0,
         {{0, no}, {0, no}, {1000, 3000}, {kInf, 15}, {0, no}, {0, no}, {0, nr}, {0, nr}},
         true,
         1,
         Limit::InertiaRatio,
         Limit::InertiaRatio},
        {"peak torque in the final checks",
         0,
         {{12, 10}, {1.9, 2}, {1000, 3000}, {3, 15}, {10, 50}, {12, 13}, {0, nr}, {0, nr}},
         true,
         1,
         Limit::PeakTorque,
         Limit::PeakTorque},
        {"RMS before peak",
         0,
         {{12, 10}, {2.5, 2}, {1000, 3000}, {3, 15}, {10, 50}, {12, 13}, {0, nr}, {0, nr}},
         true,
         1,
         Limit::PeakTorque,
         Limit::RmsTorque},
        {"failed final check with no limit beyond",
         0,
         {{10, 10}, {1, 2}, {1000, 3000}, {3, 15}, {10, 0}, {10, 12}, {0, nr}, {0, nr}},
         true,
         1,
         Limit::Regeneration,
         Limit::Regeneration},
        {"nothing judged",
         0,
         {{0, no}, {0, no}, {0, no}, {0, no}, {0, no}, {0, no}, {0, nr}, {0, nr}},
         true,
         1,
         none,
         none},
        {"NaN demand judged",
         0,
         {{kNaN, 10}, {1, 2}, {1000, 3000}, {3, 15}, {1, 5}, {1, 10}, {0, nr}, {0, nr}},
         true,
         1,
         Limit::PeakTorque,
         Limit::PeakTorque},
        // The limits of the cycle: an estimated envelope beyond warns in the
        // margins and rejects nothing; a given one rejects, and so do a
        // rated peak time and heating; the regeneration never rejects.
        {"estimated envelope beyond, passes",
         1,
         {{9, 10}, {1, 2}, {1000, 3000}, {3, 15}, {10, 50}, {12, 10}, {0, nr}, {0, nr}},
         true,
         1,
         none,
         Limit::Envelope},
        {"given envelope beyond",
         0,
         {{9, 10}, {1, 2}, {1000, 3000}, {3, 15}, {10, 50}, {12, 10}, {0, nr}, {0, nr}},
         false,
         1,
         Limit::Envelope,
         Limit::Envelope},
        {"estimated envelope beyond, heating beyond",
         0,
         {{9, 10}, {1, 2}, {1000, 3000}, {3, 15}, {10, 50}, {12, 10}, {0, nr}, {1.1, 1}},
         true,
         1,
         Limit::Heating,
         Limit::Envelope},
        {"above Ttyp through the cycle: peak time",
         0,
         {{9, 10}, {1.5, 2}, {1000, 3000}, {3, 15}, {10, 50}, {9, 10}, {kInf, 5}, {0.9, 1}},
         false,
         1,
         Limit::PeakTime,
         Limit::PeakTime},
        {"regeneration beyond the resistor, heating rejects",
         0,
         {{5, 10}, {1, 2}, {1000, 3000}, {3, 15}, {60, 50}, {5, 10}, {0, nr}, {1.05, 1}},
         true,
         1,
         Limit::Heating,
         Limit::Regeneration},
        {"peak time beyond",
         0,
         {{5, 10}, {1, 2}, {1000, 3000}, {3, 15}, {10, 50}, {5, 10}, {12, 10}, {0.5, 1}},
         false,
         1,
         Limit::PeakTime,
         Limit::PeakTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MotorFigures figures;
        figures.nPass = c.nPass;
        // An arbitrary non-zero figure, so that a passing verdict that fails to carry it over is
        // noticed.
        figures.dTA = 4.25;
        // The inertia ratio is held twice, in the figures and as the demand of the fourth limit,
        // and both must agree as they would after a real calculation.
        figures.dM = c.uses[3][0];
        MotorUtilisation u;
        for (std::size_t l = 0; l < kLimitCount; ++l) {
            // Bounds of 0 or more count as judged; -2 and -3 do not.
            u.uses[l] = {c.uses[l][1] >= -1, c.uses[l][0], c.uses[l][1]};
            // Only -3 clears rated, so a limit marked -2 is rated but was never reached.
            u.uses[l].rated = c.uses[l][1] != nr;
        }
        // Set after the loop, because the loop assigns each whole entry and would wipe the flag.
        u.Use(Limit::Envelope).estimated = c.estimated;
        const RejectionContext run{false, c.tl, 0, 0, {}};
        const MotorVerdict expected = ByUtilisation(motor, figures, u, run);
        const MotorVerdict v = JudgeMotor(motor, figures, u.uses, run);
        // The first three checks compare with the hand-worked answers, the following ones with the
        // utilisation. An error shared by both code paths would pass the second group but not the
        // first.
        EXPECT_EQ(v.passes, c.nPass == 1);
        EXPECT_EQ(v.failing, c.failing);
        EXPECT_EQ(v.governing, c.governing);
        EXPECT_EQ(v.passes, expected.passes);
        EXPECT_EQ(v.failing, expected.failing);
        EXPECT_TRUE(SameMargin(v.smallestMargin, expected.smallestMargin));
        EXPECT_EQ(v.governing, expected.governing);
        EXPECT_EQ(v.needsResistor, expected.needsResistor);
        EXPECT_EQ(v.accelerationTorque, expected.accelerationTorque);
        // GoverningOf is also asked directly, since it works on the bare uses without a
        // MotorUtilisation.
        const GoverningUse governing = GoverningOf(u.uses);
        EXPECT_EQ(governing.limit, u.Governing());
    }
}

void ExpectSameExploration(const RatioExploration& a, const RatioExploration& b) {
    // The size checks are ASSERTs because the loops index both sides with one counter. A failing
    // ASSERT leaves this helper only; the calling test goes on to its next comparison.
    ASSERT_EQ(a.motors.size(), b.motors.size());
    for (std::size_t m = 0; m < a.motors.size(); ++m) {
        SCOPED_TRACE(m);
        const MotorRatios& x = a.motors[m];
        const MotorRatios& y = b.motors[m];
        EXPECT_EQ(x.row, y.row);
        ASSERT_EQ(x.intervals.size(), y.intervals.size());
        for (std::size_t k = 0; k < x.intervals.size(); ++k) {
            // Interval ends are compared by bits, not within a tolerance: cutting the work
            // differently must not change even the last digit.
            EXPECT_TRUE(SameBits(x.intervals[k].from.ratio, y.intervals[k].from.ratio));
            EXPECT_TRUE(SameBits(x.intervals[k].to.ratio, y.intervals[k].to.ratio));
            EXPECT_EQ(x.intervals[k].from.closedBy, y.intervals[k].from.closedBy);
            EXPECT_EQ(x.intervals[k].to.closedBy, y.intervals[k].to.closedBy);
        }
        EXPECT_EQ(x.best, y.best);
        EXPECT_EQ(x.never, y.never);
        EXPECT_EQ(x.neverJudged, y.neverJudged);
        EXPECT_EQ(x.leastTorqueRatio, y.leastTorqueRatio);
        EXPECT_EQ(x.matchingRatio, y.matchingRatio);
    }
    ASSERT_EQ(a.standard.size(), b.standard.size());
    for (std::size_t s = 0; s < a.standard.size(); ++s) {
        ASSERT_EQ(a.standard[s].smallest.size(), b.standard[s].smallest.size());
        for (std::size_t c = 0; c < a.standard[s].smallest.size(); ++c) {
            // The smallest motors per standard ratio are compared field by field, so a difference
            // in drive, row, margin or governing limit is reported by itself.
            const StandardChoice& x = a.standard[s].smallest[c];
            const StandardChoice& y = b.standard[s].smallest[c];
            EXPECT_EQ(x.drive, y.drive);
            EXPECT_EQ(x.row, y.row);
            EXPECT_TRUE(SameMargin(x.margin, y.margin));
            EXPECT_EQ(x.governing, y.governing);
        }
    }
}

// Every example: the engine with one block on one thread, with blocks of 7
// motors on two threads and on four, and the same numeric oracle asked ratio
// by ratio for the whole catalogue (the path of any other oracle) give the
// same answers to the bit.
TEST(SweepEngine, BlocksAndThreadsChangeNoAnswer) {
    for (const char* example : {"ballscrew.vzt", "rackpinion.vzt", "rollfeed.vzt", "rotarytable.vzt",
                                "wheelcart.vzt", "conveyor.vzt", "elevator.vzt", "elevator-imperial.vzt"}) {
        SCOPED_TRACE(example);
        test::SessionHarness h;
        ASSERT_TRUE(OpenProjectFile(h.session, test::Example(example)));
        const std::vector<ExplorerMotor> motors = ExplorerMotorsWithMatching(h.session);
        const RatioOracle whole = NumericOracle(h.session, 1000);
        const RatioOracle small = NumericOracle(h.session, 7);
        ASSERT_TRUE(whole && small);
        ASSERT_NE(small.numeric(), nullptr);
        // Rounds up, so a partly filled last block counts: 15 motors give (15 + 6) / 7 = 3 blocks,
        // 14 give 2.
        EXPECT_EQ(small.numeric()->catalogue.BlockCount(), (motors.size() + 6) / 7);
        // One block on one thread is the reference that the other runs are measured against.
        const RatioExploration single = ExploreRatios(motors, whole, 1, 100, 1);
        ExpectSameExploration(single, ExploreRatios(motors, small, 1, 100, 2));
        ExpectSameExploration(single, ExploreRatios(motors, small, 1, 100, 4));
        // Wrapping the oracle in a lambda hides its numeric side, so the explorer can only call it
        // ratio by ratio. The figures still come from the same oracle.
        const RatioOracle asked = [small](double i, std::vector<RatioVerdict>& verdicts) {
            small(i, verdicts);
        };
        // Without this check the last comparison could silently run the engine again and prove
        // nothing about the other path.
        ASSERT_EQ(asked.numeric(), nullptr);
        ExpectSameExploration(single, ExploreRatios(motors, asked, 1, 100));
    }
}

TEST(SweepEngine, EveryBlockOnceWhateverTheThreads) {
    for (int threads : {1, 2, 3, 8}) {
        // 37 is not a multiple of 2, 3 or 8, so the blocks cannot be shared out evenly among
        // several threads.
        std::vector<int> seen(37, 0);
        // The counters need no lock as long as each block is handed out once, because different
        // threads then write different elements.
        ForEachBlock(seen.size(), threads, [&](int, std::size_t b) { ++seen[b]; });
        // Counting the ones catches both a skipped block, left at 0, and a repeated one, at 2 or
        // more.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 37) << threads;
    }
    // An exception thrown in a block has to reach the caller. If it escaped a std::thread's
    // function instead, the program would end in std::terminate.
    EXPECT_THROW(ForEachBlock(5, 2,
                              [](int, std::size_t b) {
                                  if (b == 3) {
                                      throw std::runtime_error("block 3");
                                  }
                              }),
                 std::runtime_error);
}

}  // namespace
}  // namespace harvel

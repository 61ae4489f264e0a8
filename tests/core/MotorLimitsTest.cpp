// The limits real motors and drives have, judged on a duty cycle: the
// torque-speed envelope, the drive's peak time (area and first-order
// overload models) and the motor's heating. Expected values are worked out
// by hand from the models (the published drive figures, "300 % for 3 s")
// or by an independent numerical integration.

#include "engine/MotorLimits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <random>
#include <utility>

#include "model/MotorCatalogue.h"

namespace harvel {
namespace {

// A cycle of stretches at constant torque: {duration s, torque}.
DutyCycle Blocks(std::initializer_list<std::pair<double, double>> blocks, double period = 0) {
    DutyCycle cycle;
    for (const auto& [duration, torque] : blocks) {
        cycle.AddRest(duration, torque);
    }
    cycle.period = period > 0 ? period : cycle.End();
    return cycle;
}

// A pure S-ramp of 2 s whose torque rises linearly from 0 to `peak` in the
// first second and falls back to 0 in the next, then `rest` s without torque.
DutyCycle Triangle(double peak, double rest) {
    DutyCycle cycle;
    MoveShape move;
    move.tA = 2;
    move.jerk = 1;
    StrokeTorques torques;
    torques.load = 0;
    torques.accelerate = peak;
    cycle.AddMove(move, 1000, torques);
    cycle.AddRest(rest, 0);
    cycle.period = cycle.End();
    return cycle;
}

MotorRatings Ratings(double ttyp, double tmax) {
    MotorRatings r;
    r.ttyp = ttyp;
    r.tmax = tmax;
    r.nmax = 3000;
    r.ratedSpeed = 2000;
    return r;
}

MotorRatings Drive(double ttyp, double tmax, double peakTime, OverloadModel model) {
    MotorRatings r = Ratings(ttyp, tmax);
    r.peakTime = peakTime;
    r.overloadModel = model;
    return r;
}

MotorRatings Winding(double tau) {
    MotorRatings r = Ratings(1, 3);
    r.thermalTimeConstant = tau;
    return r;
}

// ---------------------------------------------------------------- the envelope

// Tmax 3 flat to the rated 2000 rpm, then straight to 1.5 at the top
// 3000 rpm. An acceleration at 2.8 that ends at 95 % of the top speed
// passes the flat Tmax, but the envelope at 2850 rpm is 3 - 1.5 x 0.85 =
// 1.725: 2.8 / 1.725 = 1.623 of it.
TEST(MotorLimits, AnAccelerationEndingNearTopSpeedPassesTheFlatPeakAndFailsTheEnvelope) {
    MotorRatings r = Ratings(1, 3);
    r.ratedSpeedGiven = true;
    r.maxTorqueAtMaxSpeed = 1.5;
    DutyCycle cycle;
    MoveShape move;
    move.tA = 0.1;
    move.tE = 0.5;
    move.tD = 0.1;
    StrokeTorques torques;
    torques.load = 0.5;
    torques.accelerate = 2.8;
    torques.decelerate = -2.0;
    cycle.AddMove(move, 0.95 * 3000, torques);
    cycle.AddRest(1, 0);
    cycle.period = cycle.End();

    EXPECT_LT(PeakTorque(cycle), r.tmax);  // the flat peak passes
    const EnvelopeCheck e = CheckEnvelope(cycle, r);
    EXPECT_FALSE(e.estimated);
    EXPECT_NEAR(e.demand, 2.8, 1e-12);
    EXPECT_NEAR(e.limit, 1.725, 1e-12);
    EXPECT_NEAR(e.utilisation, 2.8 / 1.725, 1e-12);
    EXPECT_NEAR(e.speed, 2850, 1e-9);
    EXPECT_NEAR(e.time, 0.1, 1e-12);
    // A motor whose envelope stays flat to the top speed passes the same cycle.
    r.ratedSpeed = 3000;
    EXPECT_NEAR(CheckEnvelope(cycle, r).utilisation, 2.8 / 3, 1e-12);
}

// The built-in catalogue rates neither the rated speed nor the torque at
// the top speed: the envelope is estimated. QM-104 (750 W, Ttyp 2.39,
// Tmax 7.16, 5000 rpm): rated speed 750 / 2.39 rad/s = 2996.64 rpm, then a
// line down to 2.39 at 5000 rpm; at 4000 rpm 7.16 - 4.77 x 1003.36 / 2003.36
// = 4.7710.
TEST(MotorLimits, TheEstimatedEnvelopeByHand) {
    const CMOTORSPC motor = MakeMotorCatalogue()[3];
    ASSERT_EQ(motor.asModel, "QM-104");
    const MotorRatings r = RatingsOf(motor);
    EXPECT_FALSE(r.ratedSpeedGiven);
    EXPECT_FALSE(r.maxTorqueAtMaxSpeed || r.peakTime || r.overloadModel || r.thermalTimeConstant);
    const TorqueSpeedEnvelope e = EnvelopeOf(r);
    EXPECT_TRUE(e.estimated);
    EXPECT_NEAR(e.ratedSpeed, 2996.6412, 1e-4);
    const std::pair<double, double> points[] = {{0, 7.16},        {2000, 7.16}, {2996.6, 7.16},
                                                {4000, 4.771001}, {5000, 2.39}, {6000, 2.39}};
    for (const auto& [speed, torque] : points) {
        EXPECT_NEAR(e.At(speed), torque, 1e-6) << speed;
    }
    // Not estimated once both the rated speed and the torque at the top are rated.
    CMOTORSPC rated = motor;
    rated.dNrated = 3000;
    rated.SetTmaxAtNmax(4.0);
    EXPECT_FALSE(EnvelopeOf(RatingsOf(rated)).estimated);
    EXPECT_NEAR(EnvelopeOf(RatingsOf(rated)).At(4000), 5.58, 1e-12);
    rated.dNrated.reset();
    EXPECT_TRUE(EnvelopeOf(RatingsOf(rated)).estimated);
}

// Within an S-ramp the torque falls while the speed still climbs the
// envelope's slope, so |T| / envelope can peak inside a phase: the check
// finds the worst point that a dense sampling of every phase finds.
TEST(MotorLimits, TheEnvelopeFindsTheWorstPointInsideAPhase) {
    MotorRatings r = Ratings(1, 3);
    r.ratedSpeed = 1500;
    r.ratedSpeedGiven = true;
    r.maxTorqueAtMaxSpeed = 0.4;
    DutyCycle cycle;
    MoveShape move;
    move.tA = 0.2;
    move.tE = 0.1;
    move.tD = 0.2;
    move.jerk = 1;
    StrokeTorques torques;
    torques.load = 0.2;
    torques.accelerate = 2.5;
    torques.decelerate = -2.5;
    cycle.AddMove(move, 2900, torques);
    cycle.AddRest(0.5, 0);
    cycle.period = cycle.End();

    // The envelope written out again, and every phase at 200,001 points.
    auto envelope = [](double n) {
        return n <= 1500 ? 3 : n >= 3000 ? 0.4 : 3 + (0.4 - 3) * (n - 1500) / 1500;
    };
    double sampled = 0, sampledTime = 0;
    for (const CyclePhase& phase : cycle) {
        for (int i = 0; i <= 200000; ++i) {
            const double s = i / 200000.0;
            // Lagrange through n0, nMid, n1.
            const double n = phase.n0 * 2 * (s - 0.5) * (s - 1) - phase.nMid * 4 * s * (s - 1) +
                             phase.n1 * 2 * s * (s - 0.5);
            const double use = std::fabs(phase.T0 + (phase.T1 - phase.T0) * s) / envelope(n);
            if (use > sampled) {
                sampled = use;
                sampledTime = phase.t0 + s * phase.Duration();
            }
        }
    }
    const EnvelopeCheck e = CheckEnvelope(cycle, r);
    EXPECT_GE(e.utilisation, sampled - 1e-12);
    EXPECT_NEAR(e.utilisation, sampled, 1e-9);
    EXPECT_NEAR(e.time, sampledTime, 1e-5);
    EXPECT_NEAR(e.demand / e.limit, e.utilisation, 1e-12);
    // Inside a phase, not at one of its ends.
    const bool atAnEnd = std::any_of(cycle.begin(), cycle.end(), [&](const CyclePhase& phase) {
        return std::fabs(e.time - phase.t0) < 1e-9 || std::fabs(e.time - phase.t1) < 1e-9;
    });
    EXPECT_FALSE(atAnEnd) << e.time;
}

// ---------------------------------------------------------------- the drive's peak time

// Each row one stretch above Ttyp after a long rest (torque standing for
// current in published drive figures): the time the drive allows at its
// torque. Area model: (Tmax - Ttyp) x peakTime / (T - Ttyp); first order:
// tau = peakTime / ln(r^2 / (r^2 - 1)), t = tau ln(u / (u - 1)) from cold,
// u = (T / Ttyp)^2.
TEST(MotorLimits, TheTimeTheDriveAllowsAStretchAboveRatedTorque) {
    struct Row {
        const char* what;
        double tmax, ttyp, peakTime;
        OverloadModel model;
        double torque;
        double allowed;  // by hand
    };
    const Row rows[] = {
        {"Tpk 13, Tn 6.6, 7 s, at 11", 13, 6.6, 7, OverloadModel::Area, 11, 10.18},
        {"Tpk 13, Tn 5.4, 7 s, at 11", 13, 5.4, 7, OverloadModel::Area, 11, 9.50},
        {"Tpk 10, Tn 3.5, 7 s, at 7", 10, 3.5, 7, OverloadModel::Area, 7, 13.0},
        {"300 % for 3 s by area, at 200 %", 3, 1, 3, OverloadModel::Area, 2, 6.0},
        {"300 % for 3 s as first order, at 200 %", 3, 1, 3, OverloadModel::FirstOrder, 2, 7.33},
        {"300 % for 3 s as first order, at 300 %", 3, 1, 3, OverloadModel::FirstOrder, 3, 3.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const DutyCycle cycle = Blocks({{5, row.torque}, {10000, 0}});
        const std::optional<PeakTimeCheck> check =
            CheckPeakTime(cycle, Drive(row.ttyp, row.tmax, row.peakTime, row.model));
        ASSERT_TRUE(check);
        EXPECT_EQ(check->stretches, 1);
        EXPECT_EQ(check->model, row.model);
        EXPECT_NEAR(check->torque, row.torque, 1e-12);
        EXPECT_NEAR(check->limit, row.allowed, 0.005);
        EXPECT_DOUBLE_EQ(check->demand, 5);
        EXPECT_NEAR(check->utilisation, 5 / check->limit, 1e-12);
        EXPECT_NEAR(check->startState, 0, 1e-12);  // cold after 10,000 s
    }
    EXPECT_NEAR(FirstOrderTimeConstant(1, 3, 3), 25.47, 0.005);
}

// First order starts hot: 200 % for 5 s in every 25 s leaves x = 4 (1 - a) b
// / (1 - a b) = 0.51998 at the stretch's start (a = e^(-5/tau), b =
// e^(-20/tau), tau = 25.4706 s), and the drive then allows only tau ln((4 -
// 0.51998) / 3) = 3.7805 s: the 5 s that pass from cold fail.
TEST(MotorLimits, TheFirstOrderModelStartsFromTheCyclesPeriodicState) {
    const MotorRatings drive = Drive(1, 3, 3, OverloadModel::FirstOrder);
    const std::optional<PeakTimeCheck> cold = CheckPeakTime(Blocks({{5, 2}, {10000, 0}}), drive);
    const std::optional<PeakTimeCheck> hot = CheckPeakTime(Blocks({{5, 2}, {20, 0}}), drive);
    ASSERT_TRUE(cold && hot);
    EXPECT_LT(cold->utilisation, 1);
    EXPECT_NEAR(hot->startState, 0.519976, 1e-6);
    EXPECT_NEAR(hot->limit, 3.780516, 1e-6);
    EXPECT_GT(hot->utilisation, 1);
    // The area model has no memory: the same 5 s of 6 allowed.
    const std::optional<PeakTimeCheck> area =
        CheckPeakTime(Blocks({{5, 2}, {20, 0}}), Drive(1, 3, 3, OverloadModel::Area));
    ASSERT_TRUE(area);
    EXPECT_NEAR(area->utilisation, 5.0 / 6, 1e-12);
}

// How the cycle is cut into stretches above Ttyp.
TEST(MotorLimits, StretchesAboveRatedTorque) {
    const MotorRatings drive = Drive(1, 3, 3, OverloadModel::Area);
    // A linear torque: 0 to 3 in 1 s and back is above Ttyp from 1/3 s to
    // 5/3 s, at the RMS of a line from 1 to 3, sqrt(13 / 3); allowed 2 x 3 /
    // (sqrt(13 / 3) - 1) = 5.5468 s.
    std::optional<PeakTimeCheck> check = CheckPeakTime(Triangle(3, 10), drive);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->stretches, 1);
    EXPECT_NEAR(check->from, 1.0 / 3, 1e-12);
    EXPECT_NEAR(check->demand, 4.0 / 3, 1e-12);
    EXPECT_NEAR(check->torque, std::sqrt(13.0 / 3), 1e-12);
    EXPECT_NEAR(check->limit, 6 / (std::sqrt(13.0 / 3) - 1), 1e-9);

    // The cycle repeats: a stretch at its end runs on into the one that
    // opens it (2 s + 2 s, braking and driving alike), and the worst of
    // several governs.
    check = CheckPeakTime(Blocks({{2, 2}, {3, 0}, {1, 2.5}, {4, 0}, {2, -2}}), drive);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->stretches, 2);
    EXPECT_DOUBLE_EQ(check->demand, 4);
    EXPECT_DOUBLE_EQ(check->from, 10);
    EXPECT_NEAR(check->limit, 6, 1e-12);

    // Never above Ttyp: nothing used, the peak time as the limit.
    check = CheckPeakTime(Blocks({{5, 1}, {5, -0.5}}), drive);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->stretches, 0);
    EXPECT_EQ(check->demand, 0);
    EXPECT_EQ(check->utilisation, 0);
    EXPECT_EQ(check->limit, 3);

    // Above Ttyp all through the cycle: a stretch without end.
    check = CheckPeakTime(Blocks({{5, 2}, {5, 1.5}}), drive);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->stretches, 1);
    EXPECT_TRUE(std::isinf(check->demand));
    EXPECT_TRUE(std::isinf(check->utilisation));
    EXPECT_NEAR(check->limit, 6 / (std::sqrt((4 + 2.25) / 2) - 1), 1e-12);  // at the cycle's RMS
}

// ---------------------------------------------------------------- the motor's heating

// 2.5 x Ttyp for 30 s in every 200 s: an RMS of 0.968 x Ttyp passes, but
// the winding's periodic peak x = 6.25 (1 - a) / (1 - a b), a = e^(-30 /
// tau), b = e^(-170 / tau), is 1.0912 for tau 540 s (9 % over) and 1.0052
// for 1200 s, at the stretch's end. From cold, 3 x Ttyp reaches the limit
// after tau ln(9 / 8): 63.6 s (540 s) and 141.3 s (1200 s).
TEST(MotorLimits, TheMotorsHeatingOverThePeriodicCycle) {
    struct Row {
        const char* what;
        DutyCycle cycle;
        double tau;
        double peak;  // by hand
        double tolerance;
        double at;
    };
    const Row rows[] = {
        {"2.5 x for 30 s of 200, tau 540", Blocks({{30, 2.5}, {170, 0}}), 540, 1.091211, 1e-6, 30},
        {"2.5 x for 30 s of 200, tau 1200", Blocks({{30, 2.5}, {170, 0}}), 1200, 1.005177, 1e-6, 30},
        {"3 x from cold for 63.6 s, tau 540", Blocks({{63.6, 3}, {1e6, 0}}), 540, 1, 1e-3, 63.6},
        {"3 x from cold for 141.3 s, tau 1200", Blocks({{141.3, 3}, {1e6, 0}}), 1200, 1, 1e-3, 141.3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::optional<HeatingCheck> check = CheckHeating(row.cycle, Winding(row.tau));
        ASSERT_TRUE(check);
        EXPECT_NEAR(check->demand, row.peak, row.tolerance);
        EXPECT_EQ(check->limit, 1);
        EXPECT_EQ(check->utilisation, check->demand);
        EXPECT_NEAR(check->time, row.at, 1e-9);
    }
    const DutyCycle cycle = Blocks({{30, 2.5}, {170, 0}});
    EXPECT_NEAR(std::sqrt(SquaredTorqueIntegral(cycle) / cycle.period), 0.968, 5e-4);
    // A cycle time longer than its phases rests without torque: the same.
    const std::optional<HeatingCheck> padded = CheckHeating(Blocks({{30, 2.5}}, 200), Winding(540));
    ASSERT_TRUE(padded);
    EXPECT_NEAR(padded->demand, 1.091211, 1e-6);
    EXPECT_NEAR(padded->startState, 0.796501, 1e-6);
}

// A torque linear in time, against a numerical integration of x' = ((T /
// Ttyp)^2 - x) / tau in small steps over enough cycles to forget the cold
// start: with a short time constant x peaks inside the falling ramp, where
// (T / Ttyp)^2 falls below it.
TEST(MotorLimits, HeatingUnderALinearTorqueAgreesWithANumericalIntegration) {
    for (double tau : {0.3, 2.0, 20.0}) {
        SCOPED_TRACE(tau);
        const DutyCycle cycle = Triangle(3, 3);
        const std::optional<HeatingCheck> check = CheckHeating(cycle, Winding(tau));
        ASSERT_TRUE(check);
        // Runge-Kutta 4 over enough cycles of 5 s that e^(-time / tau) is
        // below 1e-12, the peak of the last one (sampled at the steps, so a
        // hair below the true one).
        auto torque = [](double t) {
            t = std::fmod(t, 5.0);
            return t < 1 ? 3 * t : t < 2 ? 3 * (2 - t) : 0;
        };
        auto slope = [&](double t, double x) { return (torque(t) * torque(t) - x) / tau; };
        const double h = 2e-4;
        const int steps = 25000;  // one cycle
        const int cycles = static_cast<int>(std::ceil(28 * tau / 5)) + 2;
        double x = 0, peak = 0, peakTime = 0;
        for (int cycleCount = 0; cycleCount < cycles; ++cycleCount) {
            peak = x;
            peakTime = 0;
            for (int i = 0; i < steps; ++i) {
                const double t = i * h;
                const double k1 = slope(t, x), k2 = slope(t + h / 2, x + h / 2 * k1);
                const double k3 = slope(t + h / 2, x + h / 2 * k2), k4 = slope(t + h, x + h * k3);
                x += h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
                if (x > peak) {
                    peak = x;
                    peakTime = t + h;
                }
            }
        }
        EXPECT_NEAR(check->demand, peak, 1e-6 * peak);
        EXPECT_GE(check->demand, peak - 1e-10);
        EXPECT_NEAR(check->time, peakTime, 4e-4);
        EXPECT_NEAR(check->startState, x, 1e-8);
        if (tau < 1) {
            EXPECT_GT(check->time, 1);  // inside the falling ramp
            EXPECT_LT(check->time, 2);
        }
        // The chart's curve: from the periodic state back to it, through the peak.
        const std::vector<HeatingSample> curve = HeatingCurve(cycle, Winding(tau), 50);
        ASSERT_GE(curve.size(), 50u);
        EXPECT_EQ(curve.front().time, 0);
        EXPECT_EQ(curve.back().time, 5);
        EXPECT_NEAR(curve.front().x, check->startState, 1e-12);
        EXPECT_NEAR(curve.back().x, check->startState, 1e-12);
        EXPECT_TRUE(
            std::is_sorted(curve.begin(), curve.end(),
                           [](const HeatingSample& a, const HeatingSample& b) { return a.time < b.time; }));
        const auto top =
            std::max_element(curve.begin(), curve.end(),
                             [](const HeatingSample& a, const HeatingSample& b) { return a.x < b.x; });
        EXPECT_NEAR(top->x, check->demand, 1e-12);
        EXPECT_NEAR(top->time, check->time, 1e-12);
    }
}

// Without its data a check is not rated, never passed; the envelope always
// has at least its estimate.
TEST(MotorLimits, ChecksWithoutTheirRatingsAreNotRated) {
    const DutyCycle cycle = Blocks({{1, 2}, {1, 0}});
    MotorRatings r = Ratings(1, 3);
    EXPECT_FALSE(CheckPeakTime(cycle, r));
    EXPECT_FALSE(CheckHeating(cycle, r));
    EXPECT_TRUE(HeatingCurve(cycle, r).empty());
    r.peakTime = 3;  // without its model
    EXPECT_FALSE(CheckPeakTime(cycle, r));
    EXPECT_TRUE(CheckEnvelope(cycle, r).estimated);
    // An empty cycle uses nothing.
    r = Winding(540);
    r.overloadModel = OverloadModel::Area;
    r.peakTime = 3;
    const DutyCycle empty;
    EXPECT_EQ(CheckEnvelope(empty, r).utilisation, 0);
    EXPECT_EQ(CheckPeakTime(empty, r)->utilisation, 0);
    EXPECT_EQ(CheckHeating(empty, r)->utilisation, 0);
}

// Any cycle the run can make (moves of any shape, torques of either sign,
// rests with and without a holding torque, a cycle time at or beyond the
// phases) on any rated motor: every figure is a number (a stretch without
// end is the only infinity), the envelope's ratio is its demand over its
// limit, the heating never falls below its periodic start, and the peak
// time's limit is a finite time.
TEST(MotorLimits, EveryFigureIsANumberOnRandomCycles) {
    std::mt19937 random(31);
    std::uniform_real_distribution<double> unit(0, 1);
    auto pick = [&](double from, double to) { return from + (to - from) * unit(random); };
    for (int run = 0; run < 3000; ++run) {
        SCOPED_TRACE(run);
        DutyCycle cycle;
        for (int stroke = 0, strokes = 1 + (run % 2); stroke < strokes; ++stroke) {
            MoveShape move;
            move.tA = pick(0, 2);
            move.tE = unit(random) < 0.3 ? 0 : pick(0, 3);
            move.tD = pick(0, 2);
            move.jerk = unit(random) < 0.3 ? 0 : unit(random);
            StrokeTorques torques;
            torques.load = pick(-2, 2);
            torques.accelerate = pick(-6, 6);
            torques.decelerate = pick(-6, 6);
            cycle.AddMove(move, pick(0, 6000), torques, stroke);
            cycle.AddRest(unit(random) < 0.3 ? 0 : pick(0, 5), unit(random) < 0.5 ? 0 : pick(-2, 2));
        }
        cycle.period = cycle.End() + (unit(random) < 0.5 ? 0 : pick(0, 5));
        MotorRatings r = Ratings(pick(0.5, 2), 0);
        r.tmax = r.ttyp * pick(1, 4);
        r.nmax = pick(1000, 6000);
        r.ratedSpeed = pick(0, 7000);
        r.ratedSpeedGiven = unit(random) < 0.5;
        if (unit(random) < 0.5) {
            r.maxTorqueAtMaxSpeed = pick(0, r.tmax);
        }
        r.peakTime = pick(0.01, 10);
        r.overloadModel = unit(random) < 0.5 ? OverloadModel::Area : OverloadModel::FirstOrder;
        r.thermalTimeConstant = std::pow(10, pick(-2, 4));

        const EnvelopeCheck e = CheckEnvelope(cycle, r);
        EXPECT_TRUE(std::isfinite(e.demand) && std::isfinite(e.limit) && e.limit >= 0);
        EXPECT_FALSE(std::isnan(e.utilisation));
        if (e.limit > 0) {
            EXPECT_NEAR(e.utilisation, e.demand / e.limit, 1e-12 * e.utilisation);
        }
        // No point of the cycle up to the top speed, sampled densely, uses
        // more of the envelope than the check's worst point (the speed through
        // the phase's three points, the torque straight; above the top speed
        // the speed check judges the motor).
        const TorqueSpeedEnvelope envelope = EnvelopeOf(r);
        double sampled = 0;
        for (const CyclePhase& phase : cycle) {
            for (int k = 0; k <= 200; ++k) {
                const double s = k / 200.0;
                const double n = phase.n0 * 2 * (s - 0.5) * (s - 1) - phase.nMid * 4 * s * (s - 1) +
                                 phase.n1 * 2 * s * (s - 0.5);
                const double torque = std::fabs(phase.T0 + (phase.T1 - phase.T0) * s);
                const double limit = envelope.At(n);
                if (torque > 0 && limit > 0 && std::fabs(n) <= envelope.nmax) {
                    sampled = std::max(sampled, torque / limit);
                }
            }
        }
        if (std::isfinite(e.utilisation)) {
            EXPECT_LE(sampled, e.utilisation * (1 + 1e-9) + 1e-12) << "run " << run;
        }
        const std::optional<PeakTimeCheck> p = CheckPeakTime(cycle, r);
        ASSERT_TRUE(p);
        EXPECT_TRUE(std::isfinite(p->limit) && p->limit >= 0) << p->limit;
        EXPECT_FALSE(std::isnan(p->demand) || std::isnan(p->utilisation) || std::isnan(p->torque));
        EXPECT_GE(p->demand, 0);
        const std::optional<HeatingCheck> h = CheckHeating(cycle, r);
        ASSERT_TRUE(h);
        EXPECT_TRUE(std::isfinite(h->demand) && std::isfinite(h->startState));
        EXPECT_GE(h->demand, h->startState);
        EXPECT_GE(h->startState, 0);
    }
}

}  // namespace
}  // namespace harvel

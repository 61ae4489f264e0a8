// A motor and a gearhead together: the gearhead's checks from the cycle at
// its output, the drive's current limits, and the motor's verdict as a
// Calculate with the gearhead in place of the reducer gives it.
//
// The expected figures are worked out by hand below. Harvel turns rpm into
// rad/s with its factor 0.1047 (the one every torque of the calculation
// text uses), so the hand figures use it too; with the exact 2 pi / 60 they
// come out 0.02 % higher (82.54 N*m in place of 82.525 N*m), the figures
// the published example quotes.

#include "engine/Drivetrain.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>

#include "SessionHarness.h"
#include "engine/RatioExplorer.h"
#include "files/SessionFiles.h"

namespace harvel {
namespace {

using test::Example;
using test::SessionHarness;

std::string TestData(const char* name) {
    return (std::filesystem::path(HARVEL_TEST_DATA_DIR) / name).string();
}

std::string Shortest(double value) {
    std::array<char, 64> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

// A 1.5 kW motor with J 12 kg*cm^2 and a peak torque of 14 N*m.
const std::string kMotor =
    "model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [N*m];maxTorque [N*m];"
    "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n"
    "M15;MX drive;1500;0.0012;4.77;14;20;50;3000\n";

// The gearhead of the rotary table: i = 10, J1 = 0.57 kg*cm^2, eta 0.97,
// T2N 81, T2B 126, T2Not 251 N*m, n1N 3100, n1max 7500 rpm.
GearboxRow TableGearhead() {
    GearboxRow g;
    g.model = "PX070-10";
    g.series = "PX070";
    g.ratio = 10;
    g.efficiency = 0.97;
    g.inputInertia = 0.57e-4;
    g.T2N = 81;
    g.T2B = 126;
    g.T2Not = 251;
    g.n1N = 3100;
    g.n1max = 7500;
    return g;
}

TEST(Drivetrain, ThePublishedCurrentLimitExample) {
    // Motor rated 1 N*m, peak 5 N*m, i = 10, T2N 8, T2B 20, efficiency 1:
    // 10 N*m rated through the gearhead against 8 is 80 %, 50 N*m peak
    // against 20 is 40 %.
    const CurrentLimits limits = CurrentLimitsOf(1, 5, 10, 1, 8, 20);
    ASSERT_TRUE(limits.rated);
    ASSERT_TRUE(limits.peak);
    EXPECT_DOUBLE_EQ(*limits.rated, 0.8);
    EXPECT_DOUBLE_EQ(*limits.peak, 0.4);
    // A motor that cannot overload the gearhead needs no limit.
    const CurrentLimits none = CurrentLimitsOf(0.5, 2, 10, 1, 8, 20);
    EXPECT_FALSE(none.rated);
    EXPECT_FALSE(none.peak);
}

TEST(Drivetrain, TheRotaryTableOnItsGearhead) {
    // The project: a table disc of 50 kg and 400 mm (JT = 50 x 0.2^2 / 2 =
    // 1.0 kg*m^2, nothing else turns at the output), friction 4 N*m at the
    // output (mu = 4/49 on 50 kg x 9.8 at DF/2 = 0.1 m, eta 1 for the table
    // without its reducer), 90 degrees at 27,000 deg/min (75 rpm) with tA =
    // tD = 0.1 s, so tE = 90/27000 x 60 - 0.1 = 0.1 s: thirds of 0.3 s. The
    // cycle adds the settling time tR = 3/70 s, so tS = 3.3 - 3/70 s makes
    // it 3.6 s: 1,000 cycles an hour.
    SessionHarness h;
    ASSERT_TRUE(OpenProjectFile(h.session, TestData("gearhead-rotarytable.vzt")));
    ASSERT_TRUE(h.session.UseCatalogueFile(kMotor, "motor.csv").empty());
    SizingInputs inputs;
    ASSERT_TRUE(h.session.SizingInputsNow(inputs));

    const GearboxLoad load = GearboxLoadOf(inputs);
    ASSERT_TRUE(load.valid) << load.why;
    EXPECT_NEAR(load.inertia, 1.0, 1e-12);
    EXPECT_NEAR(load.outputSpeed, 75, 1e-12);
    EXPECT_NEAR(load.load[0], 4, 1e-12);
    EXPECT_NEAR(load.period, 3.6, 1e-12);

    const GearboxRow g = TableGearhead();
    const GearboxDuty duty = GearboxDutyOf(GearboxCycle(load, g.ratio), DrivetrainOptions{});
    // Output acceleration 75 x 0.1047 / 0.1 = 78.525 rad/s^2: 82.525 N*m
    // accelerating, 4 at constant speed, -74.525 braking.
    EXPECT_NEAR(duty.peakOutputTorque, 82.525, 1e-9);
    EXPECT_NEAR(duty.topInputSpeed, 750, 1e-9);
    // 2.5 input turns in 3.6 s.
    EXPECT_NEAR(duty.meanInputSpeed, 2.5 * 60 / 3.6, 1e-9);
    EXPECT_NEAR(duty.meanInputSpeed, 41.7, 0.05);
    // Weights |n| t: 375 rpm x 0.1 s on each ramp, 750 x 0.1 at constant speed.
    const double cube =
        std::cbrt((37.5 * std::pow(82.525, 3) + 75 * std::pow(4.0, 3) + 37.5 * std::pow(74.525, 3)) / 150);
    EXPECT_NEAR(duty.cubeMeanTorque, cube, 1e-9);
    EXPECT_NEAR(duty.cubeMeanTorque, 62.5, 0.02);
    EXPECT_NEAR(duty.cyclesPerHour, 1000, 1e-6);
    EXPECT_EQ(duty.serviceFactor, 1);

    const NumericRun run = Evaluate(GearboxInputs(inputs, g));
    ASSERT_EQ(run.outcome, RunOutcome::Calculated) << run.fault;
    const PairVerdict v = CheckPair(inputs, load, g, h.session.motors()[0], 0, run, duty);
    EXPECT_NEAR(v.Check(GearboxCheck::InputSpeed).demand, 750, 1e-9);
    EXPECT_EQ(v.Check(GearboxCheck::InputSpeed).bound, 3000);  // the motor's Nmax is the lower
    EXPECT_NEAR(v.Check(GearboxCheck::PeakOutputTorque).demand, 82.525, 1e-9);
    EXPECT_EQ(v.Check(GearboxCheck::PeakOutputTorque).bound, 126);
    // 14 x 10 x 0.97 = 135.8 > 126: limit the peak current to 126 / 135.8 = 92.8 %.
    EXPECT_NEAR(v.Check(GearboxCheck::MotorOverload).demand, 135.8, 1e-9);
    ASSERT_TRUE(v.currentLimits.peak);
    EXPECT_NEAR(*v.currentLimits.peak, 126 / 135.8, 1e-12);
    EXPECT_NEAR(*v.currentLimits.peak, 0.928, 5e-4);
    EXPECT_FALSE(v.currentLimits.rated);  // 4.77 x 10 x 0.97 = 46.3 < 81
    EXPECT_NEAR(v.Check(GearboxCheck::EmergencyStop).demand, 140, 1e-9);
    EXPECT_NEAR(v.Check(GearboxCheck::MeanInputSpeed).demand, 2.5 * 60 / 3.6, 1e-9);
    EXPECT_NEAR(v.Check(GearboxCheck::MeanOutputTorque).demand, cube, 1e-9);
    // JL = 1.0 x 0.1^2 + 0.57e-4 kg*m^2 on JM = 12e-4: 8.381.
    EXPECT_NEAR(v.Check(GearboxCheck::InertiaRatio).demand, (0.01 + 0.57e-4) / 0.0012, 1e-9);
    // Under the current limit the motor still has its peak: TA = (JM + JL)
    // x 0.1047 x 750 / 0.1 + TL, TL = 4 x 0.1 / 0.97.
    const double ta = (0.0012 + 0.010057) * 0.1047 * 750 / 0.1 + 4 * 0.1 / 0.97;
    EXPECT_NEAR(v.Check(GearboxCheck::LimitedPeakTorque).demand, ta, 1e-9);
    EXPECT_NEAR(v.Check(GearboxCheck::LimitedPeakTorque).bound, 126 / 135.8 * 14, 1e-9);
    // Everything passes; the cube-mean torque against T2N leaves the least.
    EXPECT_TRUE(v.motorPasses);
    EXPECT_TRUE(v.passes);
    EXPECT_FALSE(v.failing);
    EXPECT_EQ(v.governing, GearboxCheck::MeanOutputTorque);
    EXPECT_NEAR(*v.margin, 1 - cube / 81, 1e-12);

    // Above 1,000 cycles an hour (tS 1 s less: 2.6 s) the peak counts 1.15 times.
    GearboxLoad faster = load;
    faster.period = 2.6;
    const GearboxDuty busy = GearboxDutyOf(GearboxCycle(faster, g.ratio), DrivetrainOptions{});
    EXPECT_EQ(busy.serviceFactor, 1.15);
    // A gearhead too small at that pace: T2B 90 against 1.15 x 82.525 = 94.9.
    GearboxRow small = g;
    small.T2B = 90;
    const PairVerdict tooSmall = CheckPair(inputs, faster, small, h.session.motors()[0], 0, run, busy);
    EXPECT_FALSE(tooSmall.passes);
    EXPECT_EQ(tooSmall.failing, GearboxCheck::PeakOutputTorque);
    EXPECT_NEAR(tooSmall.Check(GearboxCheck::PeakOutputTorque).demand, 1.15 * 82.525, 1e-9);
}

TEST(Drivetrain, CubeMeanIntegratesEachPhaseExactly) {
    // A constant torque weighs the same whatever the speed: the cube mean
    // of a ramp at 1 N*m is 1 N*m.
    DutyCycle flat;
    flat.period = 1;
    flat.AddMove(MoveShape{.tA = 1}, 1, StrokeTorques{.load = 1, .accelerate = 1});
    EXPECT_NEAR(CubeMeanTorque(flat), 1.0, 1e-15);

    // A 50 % jerk ramp, tA = 1 s to 1 rpm, load 0, peak 1 N*m: the peak
    // acceleration is 1 / (1 - 1/4) = 4/3 rpm/s. First quarter: n = 8/3 t^2,
    // T = 4t, integral of n T^3 = 512/3 (1/4)^6 / 6. Middle half: n from 1/6
    // to 5/6, T = 1: 1/2 x 1/2 = 1/4. Last quarter, s = 1 - t: n = 1 - 8/3
    // s^2, T = 4s: 64 (1/4)^4 / 4 - 512/3 (1/4)^6 / 6. Sum 1/4 + 1/16 =
    // 0.3125 over 1/2 rpm*s of turning.
    DutyCycle shaped;
    shaped.period = 1;
    shaped.AddMove(MoveShape{.tA = 1, .jerk = 0.5}, 1, StrokeTorques{.load = 0, .accelerate = 1});
    ASSERT_EQ(shaped.size(), 3u);
    EXPECT_NEAR(CubeMeanTorque(shaped), std::cbrt(0.3125 / 0.5), 1e-14);

    // A pure S braking from 1 rpm in 1 s with the load +1 and the peak -1
    // N*m: the torque goes through 0 inside both phases (at t = 1/4 and 3/4)
    // while the speed is quadratic. First half: n = 1 - 2t^2, T = 1 - 4t;
    // with u = 4t - 1 the integral is (1/2 - 5/48) / 4 = 19/192. Second
    // half: n = 2 (1/2 - t)^2, T = 4t - 1: (1/2 + 1/3) / 32 = 5/192. Sum
    // 1/8 over 1/2 rpm*s: (1/4)^(1/3).
    DutyCycle braking;
    braking.period = 1;
    braking.AddMove(MoveShape{.tD = 1, .jerk = 1}, 1, StrokeTorques{.load = 1, .decelerate = -1});
    ASSERT_EQ(braking.size(), 2u);
    EXPECT_NEAR(CubeMeanTorque(braking), std::cbrt(0.25), 1e-14);
}

TEST(Drivetrain, ThePairsMotorVerdictIsACalculateWithTheGearheadTyped) {
    // Each example with two gearheads in place of its reducer: every motor's
    // verdict and the top motor speed equal a Calculate with 1/RN = 1/i, JR =
    // J1 and the efficiency as entered times the gearhead's typed in.
    struct Gear {
        double ratio, inertia, efficiency;
    };
    for (const char* name : {"ballscrew.vzt", "rackpinion.vzt", "rollfeed.vzt", "rotarytable.vzt",
                             "wheelcart.vzt", "conveyor.vzt", "elevator.vzt", "elevator-imperial.vzt"}) {
        for (const Gear& gear : {Gear{5, 3.1e-5, 0.96}, Gear{20, 1.2e-4, 0.9}}) {
            const std::string label = std::string(name) + " i=" + Shortest(gear.ratio);
            SessionHarness h;
            ASSERT_TRUE(OpenProjectFile(h.session, Example(name))) << label;
            SizingInputs inputs;
            ASSERT_TRUE(h.session.SizingInputsNow(inputs)) << label;
            GearboxRow g = TableGearhead();
            g.ratio = gear.ratio;
            g.inputInertia = gear.inertia;
            g.efficiency = gear.efficiency;
            const SizingInputs geared = GearboxInputs(inputs, g);
            const NumericRun run = Evaluate(geared);
            const GearboxLoad load = GearboxLoadOf(inputs);
            ASSERT_TRUE(load.valid) << label << ": " << load.why;
            const GearboxDuty duty = GearboxDutyOf(GearboxCycle(load, g.ratio), DrivetrainOptions{});

            // The same by typing.
            const auto type = [&](int item, const std::string& text) {
                const std::optional<CellRef> cell = h.session.InputCellOf(item);
                ASSERT_TRUE(cell) << label;
                h.session.TypeValue(cell->grid, cell->row, text);
            };
            type(P::RN, RatioText(g.ratio));
            type(P::JR, Shortest(geared.values[P::JR]));
            type(P::Eta, Shortest(geared.values[P::Eta]));
            const bool calculated = h.session.bbCalculateClick();
            ASSERT_EQ(calculated, run.outcome == RunOutcome::Calculated) << label;
            if (!calculated) {
                continue;
            }
            EXPECT_EQ(run.Value(P::NV), h.session.Value(P::NV)) << label;
            for (int m = 0; m < static_cast<int>(h.session.motors().size()); ++m) {
                const bool passes = h.session.motors()[static_cast<std::size_t>(m)].nPass == 1;
                const PairVerdict v =
                    CheckPair(inputs, load, g, h.session.motors()[static_cast<std::size_t>(m)], m, run, duty);
                EXPECT_EQ(v.motorPasses, passes) << label << " motor " << m;
                // The top input speed is the motor's (1/RM = 1 in every example).
                EXPECT_EQ(v.Check(GearboxCheck::InputSpeed).demand, h.session.Value(P::NV)) << label;
            }
            // The output side does not depend on the gearhead's ratio.
            EXPECT_NEAR(duty.topInputSpeed, h.session.Value(P::NV), 1e-9 * h.session.Value(P::NV)) << label;
        }
    }
}

TEST(Drivetrain, TheLoadBehindTheGearheadIsTheSameInBothUnitSystems) {
    // The elevator (two strokes, a weight held at rest) and the conveyor,
    // switched to imperial units: the load at the output comes out in SI
    // whatever the unit system, so it agrees with the metric one.
    for (const char* name : {"elevator.vzt", "conveyor.vzt"}) {
        SessionHarness si;
        SessionHarness mi;
        ASSERT_TRUE(OpenProjectFile(si.session, Example(name))) << name;
        ASSERT_TRUE(OpenProjectFile(mi.session, Example(name))) << name;
        mi.session.SetUnitSystem(UnitSystem::MI);
        SizingInputs a;
        SizingInputs b;
        ASSERT_TRUE(si.session.SizingInputsNow(a)) << name;
        ASSERT_TRUE(mi.session.SizingInputsNow(b)) << name;
        const GearboxLoad x = GearboxLoadOf(a);
        const GearboxLoad y = GearboxLoadOf(b);
        ASSERT_TRUE(x.valid && y.valid) << name;
        const auto near = [](double p, double q) {
            return std::fabs(p - q) <= 1e-9 * std::max(1.0, std::fabs(p));
        };
        EXPECT_GT(x.inertia, 0) << name;
        EXPECT_TRUE(near(x.inertia, y.inertia)) << name << " " << x.inertia << " " << y.inertia;
        EXPECT_TRUE(near(x.outputSpeed, y.outputSpeed)) << name;
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_TRUE(near(x.load[k], y.load[k])) << name << " " << x.load[k] << " " << y.load[k];
            EXPECT_TRUE(near(x.hold[k], y.hold[k])) << name;
        }
        EXPECT_EQ(x.strokes, std::string(name) == "elevator.vzt" ? 2 : 1) << name;
        const GearboxDuty dx = GearboxDutyOf(GearboxCycle(x, 10), DrivetrainOptions{});
        const GearboxDuty dy = GearboxDutyOf(GearboxCycle(y, 10), DrivetrainOptions{});
        EXPECT_TRUE(near(dx.peakOutputTorque, dy.peakOutputTorque)) << name;
        EXPECT_TRUE(near(dx.cubeMeanTorque, dy.cubeMeanTorque)) << name;
        EXPECT_TRUE(near(dx.meanInputSpeed, dy.meanInputSpeed)) << name;
    }
}

TEST(Drivetrain, NothingIsJudgedWhereTheAxisFaults) {
    // An efficiency of 0 divides the load torque by zero: no load behind
    // the gearhead, no pair.
    SessionHarness h;
    ASSERT_TRUE(OpenProjectFile(h.session, Example("ballscrew.vzt")));
    h.Type(P::Eta, "0");
    SizingInputs inputs;
    ASSERT_TRUE(h.session.SizingInputsNow(inputs));
    const GearboxLoad load = GearboxLoadOf(inputs);
    EXPECT_FALSE(load.valid);
    EXPECT_FALSE(load.why.empty());
    const DrivetrainSearch search = SearchDrivetrains(inputs, {TableGearhead()});
    EXPECT_TRUE(search.pairs.empty());
    EXPECT_TRUE(search.smallest.empty());
}

TEST(Drivetrain, TheSearchRanksPassingPairsPerSeriesAndNamesWhatFails) {
    SessionHarness h;
    ASSERT_TRUE(OpenProjectFile(h.session, TestData("gearhead-rotarytable.vzt")));
    // Two motors of one series, the smaller first by power; three gearheads.
    const std::string motors =
        "model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [N*m];maxTorque [N*m];"
        "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n"
        "M20;MX;2000;0.0012;6.37;19;20;50;3000\n"
        "M15;MX;1500;0.0012;4.77;14;20;50;3000\n"
        "M01;MX;100;0.00001;0.32;0.95;20;50;3000\n";
    ASSERT_TRUE(h.session.UseCatalogueFile(motors, "motors.csv").empty());
    SizingInputs inputs;
    ASSERT_TRUE(h.session.SizingInputsNow(inputs));
    GearboxRow large = TableGearhead();
    large.model = "PX090-10";
    large.T2N = 160;
    large.T2B = 250;
    large.T2Not = 500;
    GearboxRow tooSlow = TableGearhead();
    tooSlow.model = "PX070-10 slow";
    tooSlow.n1max = 700;  // below the 750 rpm of the move
    tooSlow.n1N = 40;     // below the mean 41.7 rpm
    const DrivetrainSearch search = SearchDrivetrains(inputs, {large, TableGearhead(), tooSlow});
    ASSERT_TRUE(search.load.valid);
    ASSERT_EQ(search.pairs.size(), 9u);
    // Passing: M15 (1500 W) on the 81 N*m gearhead, then on the 160 N*m
    // one, then M20 the same; the small motor's rotor (0.1 kg*cm^2) is far
    // too light for the table: JL/JM = 1006 against 15.
    const std::array<std::pair<int, int>, 4> ranked = {{{1, 1}, {1, 0}, {0, 1}, {0, 0}}};
    for (std::size_t k = 0; k < ranked.size(); ++k) {
        EXPECT_TRUE(search.pairs[k].verdict.passes) << k;
        EXPECT_EQ(search.pairs[k].motorRow, ranked[k].first) << k;
        EXPECT_EQ(search.pairs[k].gearboxRow, ranked[k].second) << k;
    }
    for (std::size_t k = ranked.size(); k < search.pairs.size(); ++k) {
        const DrivetrainPair& pair = search.pairs[k];
        EXPECT_FALSE(pair.verdict.passes) << k;
        if (pair.gearboxRow == 2) {
            EXPECT_EQ(pair.verdict.failing, GearboxCheck::InputSpeed) << k;
        } else {
            EXPECT_EQ(pair.motorRow, 2) << k;
            EXPECT_EQ(pair.verdict.failing, GearboxCheck::InertiaRatio) << k;
            EXPECT_FALSE(pair.verdict.motorPasses) << k;
        }
    }
    ASSERT_EQ(search.smallest.size(), 1u);
    EXPECT_EQ(search.smallest[0].drive, "MX");
    EXPECT_EQ(search.smallest[0].motorRow, 1);
    EXPECT_EQ(search.smallest[0].gearboxRow, 1);
}

}  // namespace
}  // namespace harvel

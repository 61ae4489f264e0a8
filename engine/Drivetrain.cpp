/*
 * Checks gearheads against motors for one axis and ranks the pairs. GearboxLoadOf draws the load
 * at the gearhead's output from two evaluations of the sizing run; GearboxCycle and GearboxDutyOf
 * turn it into a duty for one ratio; CheckPair sets that duty and the motor's own result against
 * the ratings. SearchDrivetrains runs these steps in that order, evaluating once for each group of
 * like gearheads, and then sorts. Evaluation results come in the unit system of the inputs, so
 * torques and inertias are converted to SI before they are compared with gearhead ratings.
 */
#include "engine/Drivetrain.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/EngineConstants.h"
#include "engine/RatioExplorer.h"
#include "model/ParameterCatalogue.h"

namespace harvel {

namespace {

// The run's base units in SI: a torque of the unit system in N*m, an
// inertia in kg*m^2.
double TorqueToSI(UnitSystem system) {
    // One pound-force at one foot is about 4.448 N x 0.3048 m = 1.356 N*m.
    return system == UnitSystem::SI ? 1.0 : kPoundForceInNewtons * kFootInMetres;
}
double InertiaToSI(UnitSystem system) {
    return system == UnitSystem::SI ? 1.0 : kPoundInKilograms * kFootInMetres * kFootInMetres;
}

// Tells whether the run got as far as each of these items, so that no figure is read that the run
// never set.
bool Computed(const NumericRun& run, std::initializer_list<int> items) {
    return std::all_of(items.begin(), items.end(),
                       [&run](int item) { return run.computed.test(static_cast<std::size_t>(item)); });
}

// Three-point Gauss-Legendre on [a, b]: exact for a polynomial of degree 5,
// which |n| |T|^3 is on a stretch where T keeps its sign (n at most
// quadratic, T linear).
template <typename F>
double Gauss3(double a, double b, const F& f) {
    static const double kNode = std::sqrt(3.0 / 5.0);
    const double mid = (a + b) / 2;
    const double half = (b - a) / 2;
    // The weights add up to 2, the length of the standard interval, and half the real length
    // scales them: a constant 1 on [0, 1] gives 0.5 x 2 = 1.
    return half *
           (5.0 / 9.0 * f(mid - half * kNode) + 8.0 / 9.0 * f(mid) + 5.0 / 9.0 * f(mid + half * kNode));
}

}  // namespace

const char* GearboxCheckName(GearboxCheck check) {
    // Indexed by the enum's value, so the names must stand in the enum's order. A check counted
    // there but not named here would give a null pointer.
    static constexpr const char* kNames[kGearboxCheckCount] = {
        "inputSpeed",          "peakOutputTorque",  "motorOverload",
        "emergencyStopTorque", "meanInputSpeed",    "meanOutputTorque",
        "inertiaRatio",        "limitedPeakTorque", "motor"};
    return kNames[static_cast<int>(check)];
}

// Finds what the gearhead has to move, independent of its ratio, by evaluating the axis at two
// ratios. When a figure is missing or not finite, the result stays invalid and `why` tells the
// reason.
GearboxLoad GearboxLoadOf(const SizingInputs& inputs) {
    GearboxLoad load;
    // The load figures come before the motors; no motor needs judging.
    static const MotorCatalogue kNoMotors;
    // The catalogue is swapped in a copy, so the caller's inputs keep their motors.
    SizingInputs bare = inputs;
    bare.motors = &kNoMotors;
    const bool elevator = inputs.mechanism == Mechanism::Elevator;
    NumericRun at[2];
    Evaluate(bare, 1.0, at[0]);
    Evaluate(bare, 0.5, at[1]);
    for (const NumericRun& run : at) {
        if (run.outcome == RunOutcome::Stopped) {
            load.why = "the calculation stops at the motion times";
            return load;
        }
        // An elevator has separate torques for going up and down and a torque TW at standstill;
        // the other mechanisms have the one load torque TL.
        const bool figures = Computed(run, {P::JL, P::NV, P::tP}) &&
                             (elevator ? Computed(run, {P::TUP, P::TDN, P::TW}) : Computed(run, {P::TL}));
        if (!figures) {
            load.why = run.fault.empty() ? "the calculation does not reach the load" : run.fault;
            return load;
        }
    }
    const NumericRun& run = at[0];
    const double rm = inputs.values[P::RM];
    // At r = 1 only RM lies between the gearhead's output and the motor, so dividing a motor
    // torque by RM moves it to that output.
    const double torque = TorqueToSI(inputs.unitSystem) / rm;
    // JL(r) = Jout (r x RM)^2 + rest, at r = 1 and 0.5.
    load.inertia =
        (at[0].Value(P::JL) - at[1].Value(P::JL)) / 0.75 / (rm * rm) * InertiaToSI(inputs.unitSystem);
    load.outputSpeed = run.Value(P::NV) * rm;
    load.motorSideRatio = rm;
    load.move = run.move;
    load.rest = run.Value(P::tR) + inputs.values[P::tS];
    load.period = run.Value(P::tP);
    // Up and down are two strokes of one cycle, and both hold the same torque at rest.
    if (elevator) {
        load.strokes = 2;
        load.load = {run.Value(P::TUP) * torque, run.Value(P::TDN) * torque};
        load.hold = {run.Value(P::TW) * torque, run.Value(P::TW) * torque};
    } else {
        load.load = {run.Value(P::TL) * torque, 0};
    }
    // Both hold torques are equal, so testing the first covers them. The period must be positive
    // because the hourly count and the mean speed divide by it.
    const bool finite = std::isfinite(load.inertia) && std::isfinite(load.outputSpeed) &&
                        std::isfinite(load.load[0]) && std::isfinite(load.load[1]) &&
                        std::isfinite(load.hold[0]) && std::isfinite(load.period) && load.period > 0;
    if (!finite) {
        load.why = "the load figures are beyond the range of numbers";
        return load;
    }
    // Rounding can take the difference of two nearly equal inertias slightly below zero.
    load.inertia = std::max(0.0, load.inertia);
    load.valid = true;
    return load;
}

// The cycle mixes two sides of the gearhead on purpose: its speeds are those of the input, output
// speed times i, and its torques those of the output, because the ratings are compared that way.
DutyCycle GearboxCycle(const GearboxLoad& load, double i) {
    DutyCycle cycle;
    cycle.period = load.period;
    const MoveShape& move = load.move;
    // The output's acceleration in rad/s^2, at the peak of a shaped ramp.
    const double speed = load.outputSpeed * kSpeedFactor;
    // A move without a ramp counts no acceleration torque, which also avoids a division by zero.
    const double accelerate = move.tA > 0 ? speed / move.tA * move.PeakAccelerationFactor() : 0;
    const double decelerate = move.tD > 0 ? speed / move.tD * move.PeakAccelerationFactor() : 0;
    for (int stroke = 0; stroke < load.strokes; ++stroke) {
        const double tl = load.load[static_cast<std::size_t>(stroke)];
        StrokeTorques torques;
        torques.load = tl;
        // The inertia adds to the load while speeding up and works against it while braking: 30
        // from inertia and 10 from load give 40 and then -20.
        torques.accelerate = load.inertia * accelerate + tl;
        torques.decelerate = -load.inertia * decelerate + tl;
        cycle.AddMove(move, load.outputSpeed * i, torques, stroke);
        cycle.AddRest(load.rest, load.hold[static_cast<std::size_t>(stroke)], "", stroke);
    }
    return cycle;
}

// The cube root of |T|^3 averaged over the turns, not over time, so phases at standstill add
// nothing. Half the turns at 10 N*m and half at 20 give the cube root of (1000 + 8000) / 2, about
// 16.5 N*m.
double CubeMeanTorque(const DutyCycle& cycle) {
    double weighted = 0;
    for (const CyclePhase& p : cycle) {
        const double d = p.Duration();
        // Written as a negation so that a NaN duration is skipped too.
        if (!(d > 0)) {
            continue;
        }
        // n(s) through n0, nMid and n1, T(s) linear, s from 0 to 1.
        const auto n = [&p](double s) {
            // The quadratic through three points: s = 0 gives n0, s = 0.5 gives nMid and s = 1
            // gives n1.
            return std::fabs(p.n0 * (1 - s) * (1 - 2 * s) + 4 * p.nMid * s * (1 - s) +
                             p.n1 * s * (2 * s - 1));
        };
        const auto f = [&](double s) {
            const double t = std::fabs(p.T0 + (p.T1 - p.T0) * s);
            return n(s) * t * t * t;
        };
        // Split where the torque changes sign, so each piece is a polynomial.
        double sum = 0;
        if ((p.T0 < 0 && p.T1 > 0) || (p.T0 > 0 && p.T1 < 0)) {
            // Where the straight line from T0 to T1 crosses zero: 30 to -10 crosses at 30 / 40 =
            // 0.75 of the phase.
            const double zero = p.T0 / (p.T0 - p.T1);
            sum = Gauss3(0, zero, f) + Gauss3(zero, 1, f);
        } else {
            sum = Gauss3(0, 1, f);
        }
        weighted += sum * d;
    }
    const double turns = SpeedIntegral(cycle);
    // Without turns or torque there is no mean to form; zero is returned instead of 0/0.
    if (!(turns > 0) || !(weighted > 0)) {
        return 0;
    }
    return std::cbrt(weighted / turns);
}

GearboxDuty GearboxDutyOf(const DutyCycle& cycle, const DrivetrainOptions& options) {
    GearboxDuty duty;
    duty.peakOutputTorque = PeakTorque(cycle);
    for (const CyclePhase& p : cycle) {
        // The middle speed counts as well, since a curved phase may be fastest between its ends.
        duty.topInputSpeed = std::max({duty.topInputSpeed, p.n0, p.n1, p.nMid});
    }
    // Divided by the whole period, so rests lower the mean.
    duty.meanInputSpeed = cycle.period > 0 ? SpeedIntegral(cycle) / cycle.period : 0;
    duty.cubeMeanTorque = CubeMeanTorque(cycle);
    duty.cyclesPerHour = cycle.period > 0 ? 3600 / cycle.period : 0;
    // A cycle entered as exactly the limit (3.6 s for 1,000 an hour) stays
    // at fs 1 although its time, summed from decimal inputs, may come out a
    // hair short.
    duty.serviceFactor =
        duty.cyclesPerHour > options.cyclesPerHourLimit * (1 + 1e-9) ? options.shockFactor : 1;
    return duty;
}

// Puts the gearhead in the place of the entered reducer. The ratio is stored inverted, 10 as 0.1,
// the inertia goes back to the inputs' unit system, and the efficiencies multiply: 0.9 x 0.95 =
// 0.855. RM stays as entered.
SizingInputs GearboxInputs(const SizingInputs& inputs, const GearboxRow& row) {
    SizingInputs out = inputs;
    out.values[P::RN] = 1.0 / row.ratio;
    out.values[P::JR] = row.inputInertia / InertiaToSI(inputs.unitSystem);
    out.values[P::Eta] = inputs.values[P::Eta] * row.efficiency;
    return out;
}

// Gives the fraction of the motor's torque that the gearhead can take, or nothing where the motor
// cannot exceed the rating. A motor maximum of 10 N*m at ratio 10 and efficiency 0.95 puts out 95;
// with T2B 76 the peak limit is 76 / 95 = 0.8.
CurrentLimits CurrentLimitsOf(double ratedTorque, double maxTorque, double ratio, double efficiency,
                              double T2N, double T2B) {
    CurrentLimits limits;
    const double peak = maxTorque * ratio * efficiency;
    const double rated = ratedTorque * ratio * efficiency;
    if (peak > T2B) {
        limits.peak = T2B / peak;
    }
    if (rated > T2N) {
        limits.rated = T2N / rated;
    }
    return limits;
}

// Judges one pair. `run` and `duty` must come from this row's ratio, inertia and efficiency, and
// `motorIndex` must be the motor's place in the catalogue the run used. The gearhead checks are
// filled in even when the run failed; those that need the motor's result are then left unjudged.
PairVerdict CheckPair(const SizingInputs& inputs, const GearboxLoad& load, const GearboxRow& row,
                      const CMOTORSPC& motor, int motorIndex, const NumericRun& run,
                      const GearboxDuty& duty) {
    PairVerdict v;
    const double torque = TorqueToSI(inputs.unitSystem);
    const auto k = static_cast<std::size_t>(motorIndex);
    const bool ran = run.outcome == RunOutcome::Calculated && k < run.motors.size();
    const double rm = load.motorSideRatio;
    const double i = row.ratio;
    const double eta = row.efficiency;

    const double topInput = ran ? run.Value(P::NV) * rm : duty.topInputSpeed;
    // RM takes motor speeds to the gearhead's input, and the lower limit binds: a 3000 rpm motor
    // with RM 0.5 allows 1500 there, even if the gearhead allows 4000.
    v.Check(GearboxCheck::InputSpeed) = {std::isfinite(topInput), topInput,
                                         std::min(row.n1max, motor.dNmax * rm)};
    v.Check(GearboxCheck::PeakOutputTorque) = {true, duty.serviceFactor * duty.peakOutputTorque, row.T2B};
    v.Check(GearboxCheck::MotorOverload) = {true, motor.dTmax_SI * i * eta, row.T2B};
    // No efficiency is applied here, so the demand is higher than the motor overload figure
    // whenever the efficiency is below 1.
    v.Check(GearboxCheck::EmergencyStop) = {true, motor.dTmax_SI * i, row.T2Not};
    v.Check(GearboxCheck::MeanInputSpeed) = {true, duty.meanInputSpeed, row.n1N};
    v.Check(GearboxCheck::MeanOutputTorque) = {true, duty.cubeMeanTorque, row.T2N};
    v.currentLimits = CurrentLimitsOf(motor.dTtyp_SI, motor.dTmax_SI, i, eta, row.T2N, row.T2B);

    if (ran) {
        const std::array<LimitUse, kLimitCount>& uses = run.limits[k];
        const auto use = [&uses](Limit limit) { return uses[static_cast<std::size_t>(limit)]; };
        v.Check(GearboxCheck::InertiaRatio) = use(Limit::InertiaRatio);
        const LimitUse peak = use(Limit::PeakTorque);
        // Needed only when the current must be limited to protect the gearhead: a motor of 10 N*m
        // limited to 0.8 must still meet its peak demand with 8.
        if (v.currentLimits.peak && peak.judged) {
            v.Check(GearboxCheck::LimitedPeakTorque) = {true, peak.demand * torque,
                                                        *v.currentLimits.peak * motor.dTmax_SI};
        }
        v.motorPasses = run.Passes(motorIndex);
        // The limits as MotorUtilisation reads them, without building one.
        const struct {
            const std::array<LimitUse, kLimitCount>& uses;
            const LimitUse& Use(Limit limit) const { return uses[static_cast<std::size_t>(limit)]; }
        } u{uses};
        if (v.motorPasses) {
            // The limit with the least margin; a drive that asks for an
            // external resistor passes, and that is no margin to govern by.
            for (Limit limit : kAllLimits) {
                const LimitUse& l = u.Use(limit);
                // Limits without a finite fraction cannot be compared. On equal margins the
                // earlier limit stays.
                if (l.judged && std::isfinite(l.Fraction()) &&
                    (!v.motorLimit || l.Margin() < u.Use(*v.motorLimit).Margin())) {
                    v.motorLimit = limit;
                }
            }
        } else {
            const RejectionContext context{inputs.mechanism == Mechanism::Elevator, run.Value(P::TL),
                                           run.Value(P::TUP), run.Value(P::TDN), inputs.ratioRange};
            v.motorLimit = RejectingLimit(motor, run.motors[k], uses, context);
        }
        // The rated torque is shown as load torque against the motor's rating, for an elevator the
        // larger of its two directions.
        if (v.motorLimit == Limit::RatedTorque) {
            const double tl = inputs.mechanism == Mechanism::Elevator
                                  ? std::max(run.Value(P::TUP), run.Value(P::TDN))
                                  : run.Value(P::TL);
            v.Check(GearboxCheck::Motor) = {true, tl * torque, motor.dTtyp * torque};
        } else if (v.motorLimit) {
            LimitUse l = u.Use(*v.motorLimit);
            // These limits carry torques in the run's unit system. Both sides are scaled alike, so
            // the fraction does not change.
            if (*v.motorLimit == Limit::PeakTorque || *v.motorLimit == Limit::RmsTorque ||
                *v.motorLimit == Limit::Envelope) {
                l.demand *= torque;
                l.bound *= torque;
            }
            v.Check(GearboxCheck::Motor) = l;
        }
    }

    // The smallest margin over the checks that govern; the motor overload
    // names the current limit instead of failing the pair.
    for (int c = 0; c < kGearboxCheckCount; ++c) {
        // `governing` is the check with the least margin and `failing` the first one that fails in
        // enum order, so they can differ: if an early check is slightly over and a later one far
        // over, the early one is `failing` and the later one `governing`.
        const auto check = static_cast<GearboxCheck>(c);
        const LimitUse& l = v.Check(check);
        if (check == GearboxCheck::MotorOverload || !l.judged) {
            continue;
        }
        const double margin = l.Margin();
        if (!v.margin || margin < *v.margin) {
            v.margin = margin;
            v.governing = check;
        }
        // The motor check follows the run's own verdict, because a motor can pass with a limit
        // above its bound, as with an external resistor.
        const bool fails = check == GearboxCheck::Motor ? !v.motorPasses : l.Fraction() > 1;
        if (fails && !v.failing) {
            v.failing = check;
        }
    }
    // A rejected motor may have no judged limit, and the loop above then skips it; the pair must
    // still name a failing check.
    if (!v.motorPasses && !v.failing) {
        v.failing = GearboxCheck::Motor;
    }
    v.passes = ran && !v.failing;
    return v;
}

// `inputs.motors` must not be null. With an invalid load or an empty list the result has no pairs,
// but it still carries the load and its reason.
DrivetrainSearch SearchDrivetrains(const SizingInputs& inputs, const std::vector<GearboxRow>& gearboxes,
                                   const DrivetrainOptions& options) {
    DrivetrainSearch search;
    search.load = GearboxLoadOf(inputs);
    const MotorCatalogue& motors = *inputs.motors;
    if (!search.load.valid || motors.empty() || gearboxes.empty()) {
        return search;
    }
    search.pairs.reserve(motors.size() * gearboxes.size());
    // One evaluation per distinct ratio, input inertia and efficiency.
    std::map<std::tuple<double, double, double>, std::vector<int>> groups;
    for (std::size_t g = 0; g < gearboxes.size(); ++g) {
        const GearboxRow& row = gearboxes[g];
        groups[{row.ratio, row.inputInertia, row.efficiency}].push_back(static_cast<int>(g));
    }
    NumericRun run;
    for (const auto& [key, rows] : groups) {
        // Any row can stand for its group, since GearboxInputs reads just the three values in the
        // key and the cycle just the ratio. Forty groups among 500 gearheads mean 40 evaluations;
        // the ratings that differ are checked row by row below.
        const GearboxRow& first = gearboxes[static_cast<std::size_t>(rows.front())];
        Evaluate(GearboxInputs(inputs, first), kRatioAsEntered, run);
        const GearboxDuty duty = GearboxDutyOf(GearboxCycle(search.load, first.ratio), options);
        for (int g : rows) {
            for (std::size_t m = 0; m < motors.size(); ++m) {
                search.pairs.push_back({static_cast<int>(m), g,
                                        CheckPair(inputs, search.load, gearboxes[static_cast<std::size_t>(g)],
                                                  motors[m], static_cast<int>(m), run, duty)});
            }
        }
    }

    // The drive series in catalogue order.
    std::vector<std::string> series;
    std::vector<int> seriesOf(motors.size());
    for (std::size_t m = 0; m < motors.size(); ++m) {
        // A series not yet listed is found at the end, and that position is the index it gets when
        // appended. The comparison with end() comes before push_back, which may invalidate the
        // iterator.
        const auto at = std::find(series.begin(), series.end(), motors[m].asDrive);
        seriesOf[m] = static_cast<int>(at - series.begin());
        if (at == series.end()) {
            series.push_back(motors[m].asDrive);
        }
    }
    // Passing pairs come first, ordered by series, motor power, the gearhead's T2N and then the
    // larger margin, which is negated to sort downwards. Failing pairs keep catalogue order. The
    // row numbers at the end break every tie, so the result does not depend on how std::sort
    // treats equal elements.
    const auto rank = [&](const DrivetrainPair& a, const DrivetrainPair& b) {
        const bool pa = a.verdict.passes;
        const bool pb = b.verdict.passes;
        if (pa != pb) {
            return pa;
        }
        if (!pa) {
            return std::tie(a.motorRow, a.gearboxRow) < std::tie(b.motorRow, b.gearboxRow);
        }
        const CMOTORSPC& ma = motors[static_cast<std::size_t>(a.motorRow)];
        const CMOTORSPC& mb = motors[static_cast<std::size_t>(b.motorRow)];
        const double t2na = gearboxes[static_cast<std::size_t>(a.gearboxRow)].T2N;
        const double t2nb = gearboxes[static_cast<std::size_t>(b.gearboxRow)].T2N;
        // A pair without a margin sorts behind those of the same size that have one.
        const double marginA = a.verdict.margin.value_or(-INFINITY);
        const double marginB = b.verdict.margin.value_or(-INFINITY);
        return std::make_tuple(seriesOf[static_cast<std::size_t>(a.motorRow)], ma.nWatt, t2na, -marginA,
                               a.motorRow, a.gearboxRow) <
               std::make_tuple(seriesOf[static_cast<std::size_t>(b.motorRow)], mb.nWatt, t2nb, -marginB,
                               b.motorRow, b.gearboxRow);
    };
    std::sort(search.pairs.begin(), search.pairs.end(), rank);
    int lastSeries = -1;
    // After the sort the passing pairs of a series stand together with the smallest first, so the
    // first pair of each new series is the one to keep, and the first failing pair ends the
    // search.
    for (const DrivetrainPair& pair : search.pairs) {
        if (!pair.verdict.passes) {
            break;
        }
        const int s = seriesOf[static_cast<std::size_t>(pair.motorRow)];
        if (s != lastSeries) {
            search.smallest.push_back({series[static_cast<std::size_t>(s)], pair.motorRow, pair.gearboxRow});
            lastSeries = s;
        }
    }
    return search;
}

}  // namespace harvel

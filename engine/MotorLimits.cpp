#include "engine/MotorLimits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace harvel {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// demand / limit, 0 for no demand and infinite on a limit of 0.
double Ratio(double demand, double limit) {
    if (!(demand > 0)) {
        return 0;
    }
    if (!(limit > 0)) {
        return kInfinity;
    }
    return demand / limit;
}

// The cycle time: the phases, and at rest without torque up to the period.
double CycleTime(const DutyCycle& cycle) {
    return std::max(cycle.period, cycle.End());
}

// The torque of `phase` at the share s (0 to 1) of its duration.
double TorqueAt(const CyclePhase& phase, double s) {
    return phase.T0 + (phase.T1 - phase.T0) * s;
}

// The roots of a s^2 + b s + c = 0 in [0, 1], written to `roots`; their count.
int RootsInUnit(double a, double b, double c, std::array<double, 2>& roots) {
    int count = 0;
    auto keep = [&](double s) {
        if (std::isfinite(s) && s >= 0 && s <= 1) {
            roots[static_cast<std::size_t>(count++)] = s;
        }
    };
    if (a == 0) {
        if (b != 0) {
            keep(-c / b);
        }
        return count;
    }
    const double discriminant = b * b - 4 * a * c;
    if (discriminant < 0) {
        return 0;
    }
    // The root of the larger size first, the other from the product, so
    // neither loses its digits to a difference.
    const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
    if (q == 0) {
        keep(0);
        return count;
    }
    keep(q / a);
    keep(c / q);
    return count;
}

// z * integral over [0, 1] of v^k e^(-z v) dv for k = 0, 1, 2: what a
// quadratic forcing weighs in the exact first-order step. A series for small
// z, where the closed forms would lose their digits to a difference.
// Also e^(-z), which the step needs besides.
struct ExpMoments {
    double i0, i1, i2, decay;
};
ExpMoments MomentsOf(double z) {
    if (!std::isfinite(z)) {
        return {1, 0, 0, 0};
    }
    const double em1 = std::expm1(-z);
    ExpMoments m{-em1, 0, 0, 1 + em1};
    if (z < 1) {
        // z * sum over n of (-z)^n / n! / (n + k + 1); 1/z^n/n! falls below
        // 1e-18 of the first term within 20 terms.
        static constexpr auto kReciprocal = [] {
            std::array<double, 24> r{};
            for (std::size_t n = 1; n < r.size(); ++n) {
                r[n] = 1.0 / static_cast<double>(n);
            }
            return r;
        }();
        const double small = 1e-18 * z;
        double term = z;
        for (std::size_t n = 0; n < 21; ++n) {
            m.i1 += term * kReciprocal[n + 2];
            m.i2 += term * kReciprocal[n + 3];
            term *= -z * kReciprocal[n + 1];
            if (std::fabs(term) < small) {
                break;
            }
        }
        return m;
    }
    const double e = m.decay;
    m.i1 = (1 - e * (1 + z)) / z;
    m.i2 = (2 - e * (2 + z * (2 + z))) / (z * z);
    return m;
}

// One piece of a phase with its torque at both ends.
struct Piece {
    double from, to;
    double T0, T1;
    double Duration() const { return to - from; }
};

// The pieces of `phase` cut at the shares `cuts` (ascending, inside (0, 1)).
// The last piece ends exactly at the phase's end, with its end torque.
template <std::size_t N>
int PiecesOf(const CyclePhase& phase, const std::array<double, N>& cuts, int cutCount,
             std::array<Piece, N + 1>& pieces) {
    const double d = phase.Duration();
    int count = 0;
    Piece piece{phase.t0, phase.t0, phase.T0, phase.T0};
    for (int k = 0; k < cutCount; ++k) {
        const double s = cuts[static_cast<std::size_t>(k)];
        piece.to = phase.t0 + d * s;
        piece.T1 = TorqueAt(phase, s);
        if (piece.to > piece.from) {
            pieces[static_cast<std::size_t>(count++)] = piece;
            piece = {piece.to, piece.to, piece.T1, piece.T1};
        }
    }
    piece.to = phase.t1;
    piece.T1 = phase.T1;
    pieces[static_cast<std::size_t>(count++)] = piece;
    return count;
}

}  // namespace

MotorRatings RatingsOf(const CMOTORSPC& motor) {
    MotorRatings r;
    r.ttyp = motor.dTtyp;
    r.tmax = motor.dTmax;
    r.nmax = motor.dNmax;
    r.ratedSpeedGiven = motor.dNrated.has_value();
    r.ratedSpeed = motor.dNrated ? *motor.dNrated : DerivedRatedSpeed(motor.nWatt, motor.dTtyp_SI);
    r.maxTorqueAtMaxSpeed = motor.dTmaxAtNmax;
    r.peakTime = motor.dPeakTime;
    r.overloadModel = motor.overloadModel;
    r.thermalTimeConstant = motor.dThermalTau;
    return r;
}

TorqueSpeedEnvelope EnvelopeOf(const MotorRatings& r) {
    TorqueSpeedEnvelope e;
    e.tmax = r.tmax;
    e.nmax = r.nmax;
    e.ratedSpeed = std::clamp(r.ratedSpeed, 0.0, std::max(r.nmax, 0.0));
    e.atMaxSpeed = std::min(r.maxTorqueAtMaxSpeed ? *r.maxTorqueAtMaxSpeed : r.ttyp, r.tmax);
    e.estimated = !(r.ratedSpeedGiven && r.maxTorqueAtMaxSpeed);
    return e;
}

double TorqueSpeedEnvelope::At(double speed) const {
    const double n = std::fabs(speed);
    if (n <= ratedSpeed) {
        return tmax;
    }
    if (n >= nmax) {
        return atMaxSpeed;
    }
    return tmax + (atMaxSpeed - tmax) * (n - ratedSpeed) / (nmax - ratedSpeed);
}

EnvelopeScan::EnvelopeScan(const MotorRatings& ratings) : envelope_(EnvelopeOf(ratings)) {
    worst_.estimated = envelope_.estimated;
    worst_.limit = envelope_.At(0);
    sloped_ = envelope_.nmax > envelope_.ratedSpeed;
    slope_ = sloped_ ? (envelope_.atMaxSpeed - envelope_.tmax) / (envelope_.nmax - envelope_.ratedSpeed) : 0;
}

void EnvelopeScan::Add(const CyclePhase& phase) {
    // n(s) = n0 + b s + c s^2 through n0, nMid and n1; T(s) = p + q s.
    const double c = 2 * (phase.n0 + phase.n1 - 2 * phase.nMid);
    const double b = phase.n1 - phase.n0 - c;
    const double p = phase.T0;
    const double q = phase.T1 - phase.T0;
    // A phase that stays below the corner has the envelope's flat top for
    // its limit throughout, and the torque, linear, is largest at an end:
    // its ends are its only candidates (most phases of most cycles). The
    // flat phases share one limit, so their worst point is the one of the
    // largest |T|, divided once in Result().
    double top = std::max(std::fabs(phase.n0), std::fabs(phase.n1));
    // The speed turns inside the phase where its slope b + 2 c s changes
    // sign between the ends (never on a ramp: most phases pay no division).
    if (b * (b + 2 * c) < 0) {
        const double vertex = -b / (2 * c);
        top = std::max(top, std::fabs(phase.n0 + vertex * (b + vertex * c)));
    }
    if (top < envelope_.ratedSpeed) {
        for (const double s : {0.0, 1.0}) {
            const double torque = std::fabs(p + q * s);
            if (flatOrder_ < 0 || torque > flatTorque_) {
                flatTorque_ = torque;
                flatSpeed_ = std::fabs(phase.n0 + s * (b + s * c));
                flatTime_ = phase.t0 + s * phase.Duration();
                flatOrder_ = order_;
            }
            ++order_;
        }
        return;
    }
    // The candidates: the ends, where the speed crosses a corner of the
    // envelope, and where |T| / envelope is stationary on its slope.
    std::array<double, 8> candidates{0, 1};
    int count = 2;
    std::array<double, 2> roots{};
    for (double corner : {envelope_.ratedSpeed, envelope_.nmax}) {
        const int found = RootsInUnit(c, b, phase.n0 - corner, roots);
        for (int k = 0; k < found; ++k) {
            candidates[static_cast<std::size_t>(count++)] = roots[static_cast<std::size_t>(k)];
        }
    }
    if (sloped_) {
        // E(s) = A + B s + C s^2 on the slope; (T / E)' = 0 where
        // q E - T E' = 0, i.e. q C s^2 + 2 p C s + (p B - q A) = 0.
        const double A = envelope_.tmax + slope_ * (phase.n0 - envelope_.ratedSpeed);
        const double B = slope_ * b;
        const double C = slope_ * c;
        const int found = RootsInUnit(q * C, 2 * p * C, p * B - q * A, roots);
        for (int k = 0; k < found; ++k) {
            candidates[static_cast<std::size_t>(count++)] = roots[static_cast<std::size_t>(k)];
        }
    }
    for (int k = 0; k < count; ++k) {
        const double s = candidates[static_cast<std::size_t>(k)];
        const double speed = std::fabs(phase.n0 + s * (b + s * c));
        const double torque = std::fabs(p + q * s);
        const double limit = envelope_.At(speed);
        const double use = Ratio(torque, limit);
        if (worstOrder_ < 0 || use > worst_.utilisation) {
            worst_.demand = torque;
            worst_.limit = limit;
            worst_.utilisation = use;
            worst_.speed = speed;
            worst_.time = phase.t0 + s * phase.Duration();
            worstOrder_ = order_;
        }
        ++order_;
    }
}

EnvelopeCheck EnvelopeScan::Result() const {
    if (flatOrder_ < 0) {
        return worst_;
    }
    // Of equal uses the earliest point is the worst, wherever it lies.
    const double use = Ratio(flatTorque_, envelope_.tmax);
    if (worstOrder_ >= 0 &&
        !(use > worst_.utilisation || (use == worst_.utilisation && flatOrder_ < worstOrder_))) {
        return worst_;
    }
    EnvelopeCheck flat = worst_;
    flat.demand = flatTorque_;
    flat.limit = envelope_.tmax;
    flat.utilisation = use;
    flat.speed = flatSpeed_;
    flat.time = flatTime_;
    return flat;
}

EnvelopeCheck CheckEnvelope(const DutyCycle& cycle, const MotorRatings& ratings) {
    EnvelopeScan scan(ratings);
    for (const CyclePhase& phase : cycle) {
        scan.Add(phase);
    }
    return scan.Result();
}

double AreaAllowedTime(double torque, double ttyp, double tmax, double peakTime) {
    if (!(torque > ttyp)) {
        return kInfinity;
    }
    return (tmax - ttyp) * peakTime / (torque - ttyp);
}

double FirstOrderTimeConstant(double ttyp, double tmax, double peakTime) {
    const double r2 = (tmax / ttyp) * (tmax / ttyp);
    if (!(r2 > 1)) {
        return 0;
    }
    // ln(r^2 / (r^2 - 1)) = -ln(1 - 1 / r^2).
    return peakTime / -std::log1p(-1 / r2);
}

double FirstOrderAllowedTime(double torque, double ttyp, double tau, double start) {
    const double u = (torque / ttyp) * (torque / ttyp);
    if (!(u > 1)) {
        return kInfinity;
    }
    if (start >= 1 || !(tau > 0)) {
        return 0;
    }
    return tau * std::log((u - start) / (u - 1));
}

namespace {

// The first-order step over a piece as x -> decay x + forcing.
struct Step {
    double decay, forcing;
};
Step StepOf(double torque0, double torque1, double ttyp, double duration, double tau) {
    if (!(duration > 0)) {
        return {1, 0};
    }
    const double qa = torque0 / ttyp;
    const double qb = torque1 / ttyp;
    if (!(tau > 0)) {
        return {0, qb * qb};  // no lag: the state is the forcing
    }
    // x(d) = x0 e^(-z) + z * integral over [0, 1] of g(d (1 - v)) e^(-z v) dv,
    // z = d / tau, with g = (T / Ttyp)^2 = qb^2 + 2 qb (qa - qb) v + (qa - qb)^2 v^2.
    const double z = duration / tau;
    const ExpMoments m = MomentsOf(z);
    const double dq = qa - qb;
    return {m.decay, qb * qb * m.i0 + 2 * qb * dq * m.i1 + dq * dq * m.i2};
}

// A cycle cut into pieces of linear torque, the gaps between phases and the
// rest up to the cycle time as pieces without torque, each with its
// first-order step, and the periodic state at its start. Filled once per
// check, so that the state is stepped through the cycle twice (to find the
// periodic state, then to follow it) at the cost of once.
struct Chain {
    static constexpr std::size_t kMax = 4 * DutyCycle::kMaxPhases + 1;
    std::array<Piece, kMax> pieces;  // the first `count`
    std::array<Step, kMax> steps;
    std::size_t count = 0;
    double start = 0;
};

// Fills `chain` with the pieces of `cycle`, each phase cut where `cut`
// (int(const CyclePhase&, std::array<double, 2>& shares), ascending shares
// inside (0, 1)) says; with the steps and the periodic state where `tau` is
// given (> 0, or 0 for no lag), none where it is negative.
template <typename Cut>
void FillChain(Chain& chain, const DutyCycle& cycle, double ttyp, double tau, Cut cut) {
    chain.count = 0;
    auto add = [&](const Piece& piece) {
        if (chain.count < Chain::kMax) {
            chain.pieces[chain.count++] = piece;
        }
    };
    double at = 0;
    for (const CyclePhase& phase : cycle) {
        if (phase.t0 > at) {
            add({at, phase.t0, 0, 0});
        }
        std::array<double, 2> cuts{};
        const int cutCount = cut(phase, cuts);
        std::array<Piece, 3> pieces{};
        const int pieceCount = PiecesOf(phase, cuts, cutCount, pieces);
        for (int k = 0; k < pieceCount; ++k) {
            add(pieces[static_cast<std::size_t>(k)]);
        }
        at = phase.t1;
    }
    const double total = CycleTime(cycle);
    if (total > at) {
        add({at, total, 0, 0});
    }
    chain.start = 0;
    if (tau < 0 || !(total > 0)) {
        return;
    }
    // The cycle maps a start x0 to A x0 + B, A = e^(-total / tau): x0 = B / (1 - A).
    double cold = 0;
    for (std::size_t k = 0; k < chain.count; ++k) {
        const Piece& piece = chain.pieces[k];
        chain.steps[k] = StepOf(piece.T0, piece.T1, ttyp, piece.Duration(), tau);
        cold = cold * chain.steps[k].decay + chain.steps[k].forcing;
    }
    chain.start = tau > 0 ? cold / -std::expm1(-total / tau) : cold;
}

}  // namespace

double FirstOrderAdvance(double start, double torque0, double torque1, double ttyp, double duration,
                         double tau) {
    const Step step = StepOf(torque0, torque1, ttyp, duration, tau);
    return start * step.decay + step.forcing;
}

double PeriodicStartState(const DutyCycle& cycle, double ttyp, double tau) {
    Chain chain;
    FillChain(chain, cycle, ttyp, std::max(tau, 0.0),
              [](const CyclePhase&, std::array<double, 2>&) { return 0; });
    return chain.start;
}

namespace {

// Where |T| crosses Ttyp in a phase.
int CutsAtRatedTorque(const CyclePhase& phase, double ttyp, std::array<double, 2>& cuts) {
    int count = 0;
    const double q = phase.T1 - phase.T0;
    if (q != 0) {
        for (double level : {-ttyp, ttyp}) {
            const double s = (level - phase.T0) / q;
            if (s > 0 && s < 1) {
                cuts[static_cast<std::size_t>(count++)] = s;
            }
        }
        if (count == 2 && cuts[0] > cuts[1]) {
            std::swap(cuts[0], cuts[1]);
        }
    }
    return count;
}

// Where T passes 0 in a phase.
int CutsAtZeroTorque(const CyclePhase& phase, std::array<double, 2>& cuts) {
    if (phase.T0 * phase.T1 < 0) {
        cuts[0] = phase.T0 / (phase.T0 - phase.T1);
        return 1;
    }
    return 0;
}

}  // namespace

std::optional<PeakTimeCheck> CheckPeakTime(const DutyCycle& cycle, const MotorRatings& ratings) {
    if (!ratings.peakTime || !ratings.overloadModel || !(ratings.ttyp > 0)) {
        return std::nullopt;
    }
    const double ttyp = ratings.ttyp;
    const OverloadModel model = *ratings.overloadModel;
    const bool firstOrder = model == OverloadModel::FirstOrder;
    const double tau = firstOrder ? FirstOrderTimeConstant(ttyp, ratings.tmax, *ratings.peakTime) : 0;
    const double total = CycleTime(cycle);

    PeakTimeCheck worst;
    worst.model = model;
    worst.limit = *ratings.peakTime;

    // A stretch above Ttyp: where it starts, how long it lasts, the integral
    // of T^2 over it and the first-order state at its start.
    struct Stretch {
        double from = 0, duration = 0, squared = 0, start = 0;
    };
    bool judged = false;  // a stretch stands for the check
    auto judge = [&](const Stretch& stretch) {
        ++worst.stretches;
        const double rms = stretch.duration > 0 ? std::sqrt(stretch.squared / stretch.duration) : 0;
        const double allowed = firstOrder ? FirstOrderAllowedTime(rms, ttyp, tau, stretch.start)
                                          : AreaAllowedTime(rms, ttyp, ratings.tmax, *ratings.peakTime);
        // A stretch whose RMS torque rounds to Ttyp is allowed without end
        // and uses nothing; it does not stand for the check (its limit would
        // be infinite).
        if (!(allowed < kInfinity)) {
            return;
        }
        const double use = Ratio(stretch.duration, allowed);
        if (!judged || use > worst.utilisation ||
            (use == worst.utilisation && stretch.duration > worst.demand)) {
            judged = true;
            worst.demand = stretch.duration;
            worst.limit = allowed;
            worst.utilisation = use;
            worst.from = stretch.from;
            worst.torque = rms;
            worst.startState = stretch.start;
        }
    };

    // The cycle repeats: a stretch open at its end goes on into the one
    // that opens it, so that one waits until the end.
    const bool wraps = total > 0 && !(cycle.End() < total);
    std::optional<Stretch> opening;
    std::optional<Stretch> open;
    Chain chain;
    FillChain(chain, cycle, ttyp, firstOrder ? tau : -1,
              [&](const CyclePhase& phase, std::array<double, 2>& cuts) {
                  return CutsAtRatedTorque(phase, ttyp, cuts);
              });
    double x = chain.start;
    auto close = [&]() {
        if (!open) {
            return;
        }
        if (wraps && open->from == 0 && !opening) {
            opening = open;
        } else {
            judge(*open);
        }
        open.reset();
    };
    for (std::size_t k = 0; k < chain.count; ++k) {
        const Piece& piece = chain.pieces[k];
        const double d = piece.Duration();
        if (std::fabs((piece.T0 + piece.T1) / 2) > ttyp && d > 0) {
            if (!open) {
                open = Stretch{piece.from, 0, 0, x};
            }
            open->duration += d;
            open->squared += d * (piece.T0 * piece.T0 + piece.T0 * piece.T1 + piece.T1 * piece.T1) / 3;
        } else if (d > 0) {
            close();
        }
        if (firstOrder) {
            x = x * chain.steps[k].decay + chain.steps[k].forcing;
        }
    }
    if (open && wraps) {
        if (opening && opening->from == 0 && open->from > 0) {
            // Over the cycle's end into the stretch that opens the next one.
            open->duration += opening->duration;
            open->squared += opening->squared;
            opening.reset();
            judge(*open);
        } else if (open->from == 0) {
            // Above Ttyp all through the cycle: a stretch without end, at
            // the cycle's RMS torque.
            ++worst.stretches;
            const double rms = std::sqrt(open->squared / open->duration);
            const double allowed = firstOrder ? FirstOrderAllowedTime(rms, ttyp, tau, open->start)
                                              : AreaAllowedTime(rms, ttyp, ratings.tmax, *ratings.peakTime);
            if (allowed < kInfinity) {
                worst.demand = kInfinity;
                worst.limit = allowed;
                worst.utilisation = kInfinity;
                worst.from = 0;
                worst.torque = rms;
                worst.startState = open->start;
            }
        } else {
            judge(*open);
        }
        open.reset();
    }
    close();
    if (opening) {
        judge(*opening);
    }
    return worst;
}

namespace {

// The largest first-order state inside `piece` from `start` to `end`, or
// none. The chain cuts a phase where T passes 0, so (T / Ttyp)^2 is monotone
// on a piece: x has an interior maximum only where that falls below x, on a
// piece whose |T| falls, and there at most one (there x = (T / Ttyp)^2).
struct InteriorMaximum {
    double time = 0, x = 0;
};
std::optional<InteriorMaximum> InteriorMaximumOf(const Piece& piece, double start, double end, double ttyp,
                                                 double tau) {
    const double d = piece.Duration();
    const double a = piece.T0 / ttyp;
    const double b = (piece.T1 - piece.T0) / ttyp;
    if (!(d > 0) || !(tau > 0) || !(std::fabs(piece.T1) < std::fabs(piece.T0)) || !(a * a > start) ||
        !((a + b) * (a + b) < end)) {
        return std::nullopt;
    }
    auto g = [&](double s) {
        const double q = a + b * s / d;
        return q * q;
    };
    auto xAt = [&](double s) {
        return FirstOrderAdvance(start, piece.T0, piece.T0 + b * ttyp * s / d, ttyp, s, tau);
    };
    // F(s) = g(s) - x(s) falls through 0 once: safeguarded Newton, F' = g' -
    // (g - x) / tau, started where g meets the line from x(0) to x(d) (x
    // moves little over a piece, so that is close).
    double lo = 0, hi = d, s = d / 2;
    std::array<double, 2> guess{};
    if (RootsInUnit(b * b, 2 * a * b - (end - start), a * a - start, guess) > 0 && guess[0] > 0 &&
        guess[0] < 1) {
        s = guess[0] * d;
    }
    for (int i = 0; i < 60; ++i) {
        const double f = g(s) - xAt(s);
        if (f > 0) {
            lo = s;
        } else {
            hi = s;
        }
        const double df = 2 * (a + b * s / d) * b / d - f / tau;
        double next = df != 0 ? s - f / df : (lo + hi) / 2;
        if (!(next > lo && next < hi)) {
            next = (lo + hi) / 2;
        }
        // x is flat at its maximum: an error of 1e-9 d in the place is far
        // below one in the value's last digit.
        const bool done = std::fabs(next - s) <= 1e-9 * d || f == 0;
        s = next;
        if (done) {
            break;
        }
    }
    return InteriorMaximum{piece.from + s, xAt(s)};
}

}  // namespace

std::optional<HeatingCheck> CheckHeating(const DutyCycle& cycle, const MotorRatings& ratings) {
    if (!ratings.thermalTimeConstant || !(ratings.ttyp > 0)) {
        return std::nullopt;
    }
    const double ttyp = ratings.ttyp;
    const double tau = *ratings.thermalTimeConstant;
    Chain chain;
    FillChain(chain, cycle, ttyp, tau, CutsAtZeroTorque);
    HeatingCheck check;
    check.limit = 1;
    check.startState = chain.start;
    check.demand = chain.start;
    auto keep = [&](double time, double x) {
        if (x > check.demand) {
            check.demand = x;
            check.time = time;
        }
    };
    double x = chain.start;
    for (std::size_t k = 0; k < chain.count; ++k) {
        const Piece& piece = chain.pieces[k];
        const double end = x * chain.steps[k].decay + chain.steps[k].forcing;
        if (const std::optional<InteriorMaximum> top = InteriorMaximumOf(piece, x, end, ttyp, tau)) {
            keep(top->time, top->x);
        }
        x = end;
        keep(piece.to, x);
    }
    check.utilisation = check.demand;
    return check;
}

std::vector<HeatingSample> HeatingCurve(const DutyCycle& cycle, const MotorRatings& ratings,
                                        std::size_t samples) {
    std::vector<HeatingSample> curve;
    const std::optional<HeatingCheck> check = CheckHeating(cycle, ratings);
    if (!check) {
        return curve;
    }
    const double ttyp = ratings.ttyp;
    const double tau = *ratings.thermalTimeConstant;
    const double total = CycleTime(cycle);
    std::vector<double> times;
    times.reserve(samples + 2 * cycle.size() + 2);
    for (std::size_t i = 0; i < samples; ++i) {
        times.push_back(samples > 1 ? total * static_cast<double>(i) / static_cast<double>(samples - 1) : 0);
    }
    for (const CyclePhase& phase : cycle) {
        times.push_back(phase.t0);
        times.push_back(phase.t1);
    }
    times.push_back(check->time);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());

    // x at each time: from the state at the start of the phase that holds it.
    std::size_t k = 0;
    double x = check->startState;  // at `at`
    double at = 0;
    curve.reserve(times.size());
    for (double t : times) {
        while (k < cycle.size() && cycle[k].t1 <= t) {
            const CyclePhase& phase = cycle[k];
            x = FirstOrderAdvance(x, 0, 0, ttyp, phase.t0 - at, tau);
            x = FirstOrderAdvance(x, phase.T0, phase.T1, ttyp, phase.Duration(), tau);
            at = phase.t1;
            ++k;
        }
        double value = x;
        if (k < cycle.size() && t > cycle[k].t0) {
            const CyclePhase& phase = cycle[k];
            const double before = FirstOrderAdvance(x, 0, 0, ttyp, phase.t0 - at, tau);
            const double s = (t - phase.t0) / phase.Duration();
            value = FirstOrderAdvance(before, phase.T0, TorqueAt(phase, s), ttyp, t - phase.t0, tau);
        } else {
            value = FirstOrderAdvance(x, 0, 0, ttyp, t - at, tau);
        }
        curve.push_back({t, value});
    }
    return curve;
}

}  // namespace harvel

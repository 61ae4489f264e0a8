#pragma once
// The duty cycle of one motor as numbers: the move the axis makes (MoveShape)
// and, per motor, the cycle as a list of phases, each with its start and end
// time, motor speed and motor torque. The RMS torque, the peak torque, the
// regenerative energies, the mean speed and the torque-over-time chart are all
// worked out from the phases, so no formula of the cycle exists twice.
//
// Conventions: time in seconds from the start of the cycle; speed is the motor
// speed's size in rpm (the elevator's down move is as positive as its up
// move); torque is in the torque unit of the unit system (N.m or lb.ft),
// positive where the motor drives the move and negative where it brakes, as
// TA, TL and TD are. Within a phase the torque is linear in time; the speed is
// linear, or quadratic where the acceleration changes (a jerk phase), which
// `nMid` (the speed halfway) records, so that the energy integral of a phase
// is exact.
//
// A cycle has a fixed room for its phases: building one allocates nothing, so
// the explorer can make one per motor and ratio.

#include <array>
#include <cstddef>

#include "model/Mechanism.h"
#include "model/MotorCatalogue.h"
#include "model/ParameterCatalogue.h"

namespace harvel {

// The move as the run makes it, after the motion times: a trapezoid as
// entered, or a triangle when the move is too short to reach the speed
// entered, and the share of the ramps that shapes the acceleration.
struct MoveShape {
    double tA = 0;  // acceleration time used, s (tA' of a triangle)
    double tE = 0;  // constant-speed time, s (0 for a triangle)
    double tD = 0;  // deceleration time used, s (tD' of a triangle)
    // The peak speed as a share of the speed entered (1 for a trapezoid,
    // v_p / V for a triangle): NV = V / dS x speedShare.
    double speedShare = 1;
    // The share p of each acceleration and deceleration time spent changing
    // the acceleration, 0 to 1 (JK / 100): 0 a trapezoid, 1 a pure S.
    double jerk = 0;
    bool triangle = false;

    // The peak acceleration over the mean one, 1 / (1 - p/2): what the
    // inertial part of the acceleration and deceleration torques grows by.
    double PeakAccelerationFactor() const { return 1.0 / (1.0 - jerk / 2.0); }
};

enum class PhaseKind { Accelerate, Constant, Decelerate, Rest };

struct CyclePhase {
    double t0 = 0, t1 = 0;  // s
    double n0 = 0, n1 = 0;  // rpm
    double T0 = 0, T1 = 0;  // torque unit of the unit system
    double nMid = 0;        // rpm, the speed at (t0 + t1) / 2
    PhaseKind kind = PhaseKind::Rest;
    int stroke = 0;         // 0 the move (the elevator's up move), 1 the elevator's down move
    const char* name = "";  // the torque's symbol as the charts name it: "TA", "TL", "TD", "TW", ...
    // t1 - t0 as the phase was made (the difference of the two times may
    // differ from it in the last bit).
    double length = 0;

    double Duration() const { return length; }
};

// The torques of one move at the motor: its load torque at constant speed
// and the peak torques of accelerating and braking (the inertial part
// already grown by the jerk), with the symbols the charts name them by.
struct StrokeTorques {
    double load = 0;        // TL (the elevator's TUP or TDN)
    double accelerate = 0;  // TA (TMAU, TMDU)
    double decelerate = 0;  // TD (TMAD, TMDD)
    const char* loadName = "TL";
    const char* accelerateName = "TA";
    const char* decelerateName = "TD";
};

class DutyCycle {
public:
    // The elevator's two moves, each with up to three phases a ramp, one at
    // constant speed and a rest, and the roll feed's holding phase.
    static constexpr std::size_t kMaxPhases = 20;

    // Appends one move of `move` at top speed `nv` (rpm) with `torques`:
    // the acceleration (three phases with a jerk share, else one), the
    // constant speed (none when tE is 0) and the deceleration.
    void AddMove(const MoveShape& move, double nv, const StrokeTorques& torques, int stroke = 0);
    // Appends a stretch at rest lasting `duration` with torque `torque`
    // (none when the duration is not positive).
    void AddRest(double duration, double torque, const char* name = "", int stroke = 0);

    // The cycle time tP: the RMS torque and the mean speed spread over it.
    // It may be longer than the phases (then the rest is at rest without
    // torque).
    double period = 0;

    const CyclePhase* begin() const { return phases_.data(); }
    const CyclePhase* end() const { return phases_.data() + count_; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const CyclePhase& operator[](std::size_t k) const { return phases_[k]; }
    // The end of the last phase.
    double End() const { return count_ == 0 ? 0 : phases_[count_ - 1].t1; }

    // Appends a phase (none beyond kMaxPhases).
    void Push(const CyclePhase& phase);

private:
    std::array<CyclePhase, kMaxPhases> phases_{};
    std::size_t count_ = 0;
};

// What a motor's cycle is made of besides the motor's own torques: the
// move, its top motor speed NV, the load torques of the run (TL; the
// elevator's TUP, TDN and the weight TW it holds at rest; the roll feed's
// TF) and the times at rest (tR + tS) and of the cycle (tP).
struct CycleLoads {
    Mechanism mechanism = Mechanism::BallScrew;
    MoveShape move;
    double nv = 0;
    double TL = 0, TUP = 0, TDN = 0, TW = 0, TF = 0;
    double rest = 0;    // tR + tS
    double period = 0;  // tP
};

// The loads of a run whose items have `values` and whose move is `move`.
CycleLoads CycleLoadsOf(Mechanism mechanism, const MoveShape& move,
                        const std::array<double, kParameterCount>& values);

// The cycle of a motor with figures `m` (its TA and TD; the elevator's four
// peak torques): the move, then the rest (without torque; the elevator
// holds the weight with TW, and its cycle is a move up and a move down).
// The roll feed's RMS torque counts the feed force's torque TF once more
// for tA, which its cycle holds as TF at rest for tA (past tP where the
// rest is shorter).
DutyCycle MotorCycle(const CycleLoads& loads, const MotorFigures& m);

// The phases of one move from time `at`, one by one to `sink` (a
// function of const CyclePhase&), without keeping them: the acceleration
// (three phases with a jerk share, else one), the constant speed (none when
// tE is 0) and the deceleration. Returns the time the move ends.
template <class Sink>
double VisitMove(const MoveShape& move, double nv, const StrokeTorques& torques, int stroke, double at,
                 Sink&& sink) {
    auto phase = [&](double length, double n0, double n1, double T0, double T1, double nMid, PhaseKind kind,
                     const char* name) {
        sink(CyclePhase{at, at + length, n0, n1, T0, T1, nMid, kind, stroke, name, length});
        at += length;
    };
    // A ramp: straight, or, with a jerk share, a phase at the peak
    // acceleration between two jerk phases (each p/2 of the ramp) in which
    // the acceleration and with it the torque changes linearly between the
    // load torque and the peak.
    auto ramp = [&](double duration, double from, double to, double peak, PhaseKind kind, const char* name) {
        if (!(duration > 0)) {
            return;
        }
        const double p = move.jerk;
        if (!(p > 0)) {
            phase(duration, from, to, peak, peak, (from + to) / 2, kind, name);
            return;
        }
        const double h = duration * p / 2;     // each jerk phase
        const double hold = duration - 2 * h;  // at the peak acceleration
        const double alpha = (to - from) / duration * move.PeakAccelerationFactor();  // rpm/s, signed
        const double n1 = from + alpha * h / 2;  // after the first jerk phase
        const double n2 = n1 + alpha * hold;     // after the peak acceleration
        phase(h, from, n1, torques.load, peak, from + alpha * h / 8, kind, name);
        if (hold > 0) {
            phase(hold, n1, n2, peak, peak, (n1 + n2) / 2, kind, name);
        }
        phase(h, n2, to, peak, torques.load, n2 + 3 * alpha * h / 8, kind, name);
    };
    ramp(move.tA, 0, nv, torques.accelerate, PhaseKind::Accelerate, torques.accelerateName);
    if (move.tE > 0) {
        phase(move.tE, nv, nv, torques.load, torques.load, nv, PhaseKind::Constant, torques.loadName);
    }
    ramp(move.tD, nv, 0, torques.decelerate, PhaseKind::Decelerate, torques.decelerateName);
    return at;
}

// A stretch at rest from time `at` to `sink` (none when the duration is not
// positive). Returns the time it ends.
template <class Sink>
double VisitRest(double duration, double torque, const char* name, int stroke, double at, Sink&& sink) {
    if (!(duration > 0)) {
        return at;
    }
    sink(CyclePhase{at, at + duration, 0, 0, torque, torque, 0, PhaseKind::Rest, stroke, name, duration});
    return at + duration;
}

// The phases of MotorCycle one by one to `sink`, without keeping them: what
// the RMS torque and the energies of every motor are summed from.
template <class Sink>
void VisitMotorCycle(const CycleLoads& loads, const MotorFigures& m, Sink&& sink) {
    double at = 0;
    if (loads.mechanism == Mechanism::Elevator) {
        at = VisitMove(loads.move, loads.nv, {loads.TUP, m.dTMAU, m.dTMAD, "TUP", "TMAU", "TMAD"}, 0, at,
                       sink);
        at = VisitRest(loads.rest, loads.TW, "TW", 0, at, sink);
        at = VisitMove(loads.move, loads.nv, {loads.TDN, m.dTMDU, m.dTMDD, "TDN", "TMDU", "TMDD"}, 1, at,
                       sink);
        VisitRest(loads.rest, loads.TW, "TW", 1, at, sink);
        return;
    }
    at = VisitMove(loads.move, loads.nv, {loads.TL, m.dTA, m.dTD}, 0, at, sink);
    double rest = loads.rest;
    if (loads.mechanism == Mechanism::RollFeed) {
        at = VisitRest(loads.move.tA, loads.TF, "TF", 0, at, sink);
        rest -= loads.move.tA;
    }
    VisitRest(rest, 0, "", 0, at, sink);
}

// The integral of T^2 over a phase: (t1 - t0)(T0^2 + T0 T1 + T1^2) / 3,
// exact for a torque linear in time.
double SquaredTorqueIntegral(const CyclePhase& phase);
// Its sum over the cycle.
double SquaredTorqueIntegral(const DutyCycle& cycle);
// The largest |T| of the cycle (a linear torque peaks at a phase's end).
double PeakTorque(const DutyCycle& cycle);
// The integral of T x n over a phase times `factor`, in torque unit x rpm x
// s x factor (Simpson's rule, exact for a linear torque and a quadratic
// speed). With the rpm to rad/s factor it is the work the motor does in the
// phase.
double TorqueSpeedIntegral(const CyclePhase& phase, double factor = 1);
// The same summed over the phases of `stroke` of kind `kind`.
double TorqueSpeedIntegral(const DutyCycle& cycle, int stroke, PhaseKind kind, double factor = 1);
// The work of each stretch of a cycle (each move's acceleration, constant
// speed and deceleration, and its rest), summed phase by phase in their
// order: TorqueSpeedIntegral of the phases of one stretch.
class StretchWork {
public:
    void Add(const CyclePhase& phase, double factor) {
        sums_[Index(phase.stroke, phase.kind)] += TorqueSpeedIntegral(phase, factor);
    }
    double Of(int stroke, PhaseKind kind) const { return sums_[Index(stroke, kind)]; }

private:
    static std::size_t Index(int stroke, PhaseKind kind) {
        return static_cast<std::size_t>(stroke == 1 ? 4 : 0) + static_cast<std::size_t>(kind);
    }
    std::array<double, 8> sums_{};
};

// The integral of n over the cycle (rpm x s): the turns times 60.
double SpeedIntegral(const DutyCycle& cycle);

}  // namespace harvel

#include "engine/DutyCycle.h"

#include <algorithm>
#include <cmath>

namespace harvel {

void DutyCycle::Add(const CyclePhase& phase, double duration) {
    if (count_ < kMaxPhases) {
        phases_[count_] = phase;
        phases_[count_].length = duration;
        ++count_;
    }
}

void DutyCycle::AddMove(const MoveShape& move, double nv, const StrokeTorques& torques, int stroke) {
    double at = End();
    // A ramp: linear speed at the peak acceleration between two jerk
    // phases (each p/2 of the ramp) in which the acceleration and with it
    // the torque changes linearly between the load torque and the peak.
    auto ramp = [&](double duration, double from, double to, double peak, PhaseKind kind, const char* name) {
        if (!(duration > 0)) {
            return;
        }
        const double p = move.jerk;
        if (!(p > 0)) {
            Add({at, at + duration, from, to, peak, peak, (from + to) / 2, kind, stroke, name}, duration);
            at += duration;
            return;
        }
        const double h = duration * p / 2;     // each jerk phase
        const double hold = duration - 2 * h;  // at the peak acceleration
        const double alpha = (to - from) / duration * move.PeakAccelerationFactor();  // rpm/s, signed
        const double n1 = from + alpha * h / 2;  // after the first jerk phase
        const double n2 = n1 + alpha * hold;     // after the peak acceleration
        Add({at, at + h, from, n1, torques.load, peak, from + alpha * h / 8, kind, stroke, name}, h);
        at += h;
        if (hold > 0) {
            Add({at, at + hold, n1, n2, peak, peak, (n1 + n2) / 2, kind, stroke, name}, hold);
            at += hold;
        }
        Add({at, at + h, n2, to, peak, torques.load, n2 + 3 * alpha * h / 8, kind, stroke, name}, h);
        at += h;
    };
    ramp(move.tA, 0, nv, torques.accelerate, PhaseKind::Accelerate, torques.accelerateName);
    if (move.tE > 0) {
        Add({at, at + move.tE, nv, nv, torques.load, torques.load, nv, PhaseKind::Constant, stroke,
             torques.loadName},
            move.tE);
        at += move.tE;
    }
    ramp(move.tD, nv, 0, torques.decelerate, PhaseKind::Decelerate, torques.decelerateName);
}

void DutyCycle::AddRest(double duration, double torque, const char* name, int stroke) {
    if (!(duration > 0)) {
        return;
    }
    const double at = End();
    Add({at, at + duration, 0, 0, torque, torque, 0, PhaseKind::Rest, stroke, name}, duration);
}

CycleLoads CycleLoadsOf(Mechanism mechanism, const MoveShape& move,
                        const std::array<double, kParameterCount>& values) {
    auto value = [&values](int item) { return values[static_cast<std::size_t>(item)]; };
    return CycleLoads{.mechanism = mechanism,
                      .move = move,
                      .nv = value(P::NV),
                      .TL = value(P::TL),
                      .TUP = value(P::TUP),
                      .TDN = value(P::TDN),
                      .TW = value(P::TW),
                      .TF = value(P::TF),
                      .rest = value(P::tR) + value(P::tS),
                      .period = value(P::tP)};
}

DutyCycle MotorCycle(const CycleLoads& loads, const MotorFigures& m) {
    DutyCycle cycle;
    cycle.period = loads.period;
    if (loads.mechanism == Mechanism::Elevator) {
        cycle.AddMove(loads.move, loads.nv, {loads.TUP, m.dTMAU, m.dTMAD, "TUP", "TMAU", "TMAD"}, 0);
        cycle.AddRest(loads.rest, loads.TW, "TW", 0);
        cycle.AddMove(loads.move, loads.nv, {loads.TDN, m.dTMDU, m.dTMDD, "TDN", "TMDU", "TMDD"}, 1);
        cycle.AddRest(loads.rest, loads.TW, "TW", 1);
        return cycle;
    }
    cycle.AddMove(loads.move, loads.nv, {loads.TL, m.dTA, m.dTD});
    double rest = loads.rest;
    if (loads.mechanism == Mechanism::RollFeed) {
        cycle.AddRest(loads.move.tA, loads.TF, "TF");
        rest -= loads.move.tA;
    }
    cycle.AddRest(rest, 0);
    return cycle;
}

double SquaredTorqueIntegral(const CyclePhase& phase) {
    if (phase.T0 == phase.T1) {
        // T^2 x t, multiplied as the straight-ramp formula does.
        return phase.T0 * phase.T0 * phase.Duration();
    }
    return phase.Duration() * (phase.T0 * phase.T0 + phase.T0 * phase.T1 + phase.T1 * phase.T1) / 3;
}

double SquaredTorqueIntegral(const DutyCycle& cycle) {
    double sum = 0;
    for (const CyclePhase& phase : cycle) {
        sum += SquaredTorqueIntegral(phase);
    }
    return sum;
}

double PeakTorque(const DutyCycle& cycle) {
    double peak = 0;
    for (const CyclePhase& phase : cycle) {
        peak = std::max({peak, std::fabs(phase.T0), std::fabs(phase.T1)});
    }
    return peak;
}

double TorqueSpeedIntegral(const CyclePhase& phase, double factor) {
    const double nMean = (phase.n0 + phase.n1) / 2;
    if (phase.T0 == phase.T1 && phase.nMid == nMean) {
        // A constant torque at a linearly changing speed: the mean speed
        // times the torque, multiplied as the straight-ramp formula
        // N/2 x TA x 0.1047 x tA does.
        return nMean * phase.T0 * factor * phase.Duration();
    }
    const double tMid = (phase.T0 + phase.T1) / 2;
    return phase.Duration() / 6 * (phase.T0 * phase.n0 + 4 * tMid * phase.nMid + phase.T1 * phase.n1) *
           factor;
}

double TorqueSpeedIntegral(const DutyCycle& cycle, int stroke, PhaseKind kind, double factor) {
    double sum = 0;
    for (const CyclePhase& phase : cycle) {
        if (phase.stroke == stroke && phase.kind == kind) {
            sum += TorqueSpeedIntegral(phase, factor);
        }
    }
    return sum;
}

double SpeedIntegral(const DutyCycle& cycle) {
    double sum = 0;
    for (const CyclePhase& phase : cycle) {
        sum += phase.Duration() / 6 * (phase.n0 + 4 * phase.nMid + phase.n1);
    }
    return sum;
}

}  // namespace harvel

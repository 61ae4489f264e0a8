#include "engine/DutyCycle.h"

#include <algorithm>
#include <cmath>

namespace harvel {

void DutyCycle::Add(const CyclePhase& phase) {
    if (count_ < kMaxPhases) {
        phases_[count_++] = phase;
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
            Add({at, at + duration, from, to, peak, peak, (from + to) / 2, kind, stroke, name});
            at += duration;
            return;
        }
        const double h = duration * p / 2;         // each jerk phase
        const double hold = duration - 2 * h;      // at the peak acceleration
        const double alpha = (to - from) / duration * move.PeakAccelerationFactor();  // rpm/s, signed
        const double n1 = from + alpha * h / 2;    // after the first jerk phase
        const double n2 = n1 + alpha * hold;       // after the peak acceleration
        Add({at, at + h, from, n1, torques.load, peak, from + alpha * h / 8, kind, stroke, name});
        at += h;
        if (hold > 0) {
            Add({at, at + hold, n1, n2, peak, peak, (n1 + n2) / 2, kind, stroke, name});
            at += hold;
        }
        Add({at, at + h, n2, to, peak, torques.load, n2 + 3 * alpha * h / 8, kind, stroke, name});
        at += h;
    };
    ramp(move.tA, 0, nv, torques.accelerate, PhaseKind::Accelerate, torques.accelerateName);
    if (move.tE > 0) {
        Add({at, at + move.tE, nv, nv, torques.load, torques.load, nv, PhaseKind::Constant, stroke,
             torques.loadName});
        at += move.tE;
    }
    ramp(move.tD, nv, 0, torques.decelerate, PhaseKind::Decelerate, torques.decelerateName);
}

void DutyCycle::AddRest(double duration, double torque, const char* name, int stroke) {
    if (!(duration > 0)) {
        return;
    }
    const double at = End();
    Add({at, at + duration, 0, 0, torque, torque, 0, PhaseKind::Rest, stroke, name});
}

double SquaredTorqueIntegral(const CyclePhase& phase) {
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

double TorqueSpeedIntegral(const CyclePhase& phase) {
    const double tMid = (phase.T0 + phase.T1) / 2;
    return phase.Duration() / 6 * (phase.T0 * phase.n0 + 4 * tMid * phase.nMid + phase.T1 * phase.n1);
}

double TorqueSpeedIntegral(const DutyCycle& cycle, int stroke, PhaseKind kind) {
    double sum = 0;
    for (const CyclePhase& phase : cycle) {
        if (phase.stroke == stroke && phase.kind == kind) {
            sum += TorqueSpeedIntegral(phase);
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

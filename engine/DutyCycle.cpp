/*
 * Keeps a motor's cycle as a list of phases and reduces it to integrals and a peak. The phases
 * come from the header's Visit templates with Push as their sink, so a stored cycle follows the
 * same rules as one summed on the fly. Integrals are signed sums in phase order and are not
 * divided by the period; averaging over tP is left to the caller.
 */
#include "engine/DutyCycle.h"

#include <algorithm>
#include <cmath>

namespace harvel {

void DutyCycle::Push(const CyclePhase& phase) {
    // A full cycle drops the phase silently, and End() stays at the last one kept. The elevator
    // with jerk and rests needs 2 x (3 + 1 + 3 + 1) = 16.
    if (count_ < kMaxPhases) {
        phases_[count_++] = phase;
    }
}

void DutyCycle::AddMove(const MoveShape& move, double nv, const StrokeTorques& torques, int stroke) {
    // End() is read before the first Push, so the move starts where the stored phases stop, or at
    // 0 when there are none.
    VisitMove(move, nv, torques, stroke, End(), [this](const CyclePhase& phase) { Push(phase); });
}

void DutyCycle::AddRest(double duration, double torque, const char* name, int stroke) {
    VisitRest(duration, torque, name, stroke, End(), [this](const CyclePhase& phase) { Push(phase); });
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
    VisitMotorCycle(loads, m, [&cycle](const CyclePhase& phase) { cycle.Push(phase); });
    return cycle;
}

double SquaredTorqueIntegral(const CyclePhase& phase) {
    if (phase.T0 == phase.T1) {
        // T^2 x t, multiplied as the straight-ramp formula does.
        return phase.T0 * phase.T0 * phase.Duration();
    }
    // The cross term turns negative when the torque changes sign: -1 to 1 over 3 s gives 3 x (1 -
    // 1 + 1) / 3 = 1.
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
    // In a jerk phase nMid is off the mean speed. Torque 0 to 6 and speed 0 to 4 with nMid 1 over
    // 1 s give (0 + 4 x 3 x 1 + 6 x 4) / 6 = 6; the mean speed 2 would give 8.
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

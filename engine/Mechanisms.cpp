// The mechanism calculations of the session and the index of the mechanisms.

#include "engine/Mechanisms.h"

#include "engine/MotorTemplate.h"
#include "engine/SizingSession.h"

namespace harvel {

const Mechanism* MechanismAt(int mechanismIndex) {
    switch (mechanismIndex) {
        case 0:
            return &BallScrew();
        case 1:
            return &RackAndPinion();
        case 2:
            return &RollFeed();
        case 3:
            return &RotaryTable();
        case 4:
            return &WheelCart();
        case 5:
            return &Conveyor();
        case 6:
            return &Elevator();
        default:
            return nullptr;
    }
}

bool SizingSession::CalcBallScrew() {
    return RunMechanism(*this, BallScrew());
}
bool SizingSession::CalcRackAndPinion() {
    return RunMechanism(*this, RackAndPinion());
}
bool SizingSession::CalcRollFeed() {
    return RunMechanism(*this, RollFeed());
}
bool SizingSession::CalcRotaryTable() {
    return RunMechanism(*this, RotaryTable());
}
bool SizingSession::CalcWheelCart() {
    return RunMechanism(*this, WheelCart());
}
bool SizingSession::CalcConveyor() {
    return RunMechanism(*this, Conveyor());
}
bool SizingSession::CalcElevator() {
    return RunMechanism(*this, Elevator());
}

}  // namespace harvel

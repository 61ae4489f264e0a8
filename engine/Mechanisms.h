#pragma once
// The seven mechanism calculations, one source file each. Each file defines
// the accessor of its Mechanism record (variant and steps); MechanismAt maps
// the mechanism index of the picture pages (0-6) to them.

#include "engine/MechanismVariant.h"

namespace harvel {

const Mechanism& BallScrew();      // BallScrew.cpp
const Mechanism& RackAndPinion();  // RackAndPinion.cpp
const Mechanism& RollFeed();       // RollFeed.cpp
const Mechanism& RotaryTable();    // RotaryTable.cpp
const Mechanism& WheelCart();      // WheelCart.cpp
const Mechanism& Conveyor();       // Conveyor.cpp
const Mechanism& Elevator();       // Elevator.cpp

// The mechanism of index 0-6; nullptr for any other index.
const Mechanism* MechanismAt(int mechanismIndex);

}  // namespace harvel

#pragma once
// The seven mechanisms: one type for them, and one table of what the rest of
// the program needs to know about each (its number, index, mask bit, built-in
// name and calculation). Code that asks "which mechanism" uses Mechanism;
// plain numbers appear only where a file or a message table stores them.

#include <array>
#include <optional>
#include <string_view>

#include "engine/MechanismVariant.h"
#include "model/Mechanism.h"
#include "model/ParameterCatalogue.h"

namespace harvel {

struct MechanismInfo {
    Mechanism mechanism;
    int number;                                    // 1-7: number of its name, title and error messages
    int index;                                     // 0-6: picture page, cbModel item, "Mode" of project files
    int bit;                                       // bit of the parameter items' input and result masks
    std::string_view nameDefault;                  // built-in name (message `number`)
    const MechanismCalculation& (*calculation)();  // its calculation
};

const MechanismInfo& InfoOf(Mechanism mechanism);

// The calculations, one source file each.
const MechanismCalculation& BallScrewCalculation();      // BallScrew.cpp
const MechanismCalculation& RackAndPinionCalculation();  // RackAndPinion.cpp
const MechanismCalculation& RollFeedCalculation();       // RollFeed.cpp
const MechanismCalculation& RotaryTableCalculation();    // RotaryTable.cpp
const MechanismCalculation& WheelCartCalculation();      // WheelCart.cpp
const MechanismCalculation& ConveyorCalculation();       // Conveyor.cpp
const MechanismCalculation& ElevatorCalculation();       // Elevator.cpp

}  // namespace harvel

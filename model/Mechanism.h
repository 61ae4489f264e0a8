#pragma once
// The seven mechanisms as one type. Code that asks "which mechanism" uses
// Mechanism; plain numbers appear only where a file or a message table stores
// them. What else belongs to each mechanism (its mask bit, built-in name and
// calculation) is the table of engine/Mechanisms.h.

#include <array>
#include <optional>

namespace harvel {

inline constexpr int kMechanismCount = 7;

// In the order of the picture pages; the value is the mechanism index 0-6.
enum class Mechanism : int { BallScrew, RackAndPinion, RollFeed, RotaryTable, WheelCart, Conveyor, Elevator };

inline constexpr std::array<Mechanism, kMechanismCount> kAllMechanisms = {
    Mechanism::BallScrew, Mechanism::RackAndPinion, Mechanism::RollFeed, Mechanism::RotaryTable,
    Mechanism::WheelCart, Mechanism::Conveyor,      Mechanism::Elevator,
};

inline int IndexOf(Mechanism mechanism) {
    return static_cast<int>(mechanism);
}

// The mechanism stored as index `index` (0-6); nullopt for any other number.
inline std::optional<Mechanism> MechanismFromIndex(long long index) {
    if (index < 0 || index >= kMechanismCount) {
        return std::nullopt;
    }
    return static_cast<Mechanism>(index);
}

}  // namespace harvel

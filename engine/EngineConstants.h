#pragma once
// The fixed constants of the sizing calculations. The engineering factors are
// the decimal values the calculation texts name (0.1047 for rpm to rad/s, 9.8
// for gravity), not derived ones, so the printed formulas and the numbers
// agree.
//
// The imperial calculation is the same physical model: a weight is the mass
// times 9.8 m/s^2 in both systems, and its factors convert exactly (1 ft =
// 0.3048 m, 1 lb = 0.45359237 kg, 1 lbf = 4.4482216152605 N), so every
// figure agrees with the metric one once converted.

#include <numbers>

#include "model/SizeItem.h"

namespace harvel {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kPerRadian = 0.15915494309189535;  // 1 / (2 pi): travel per radian
inline constexpr double kGravity = 9.8;                    // m/s^2
inline constexpr double kSpeedFactor = 0.1047;             // rpm to rad/s
// The weight of 1 lb of mass in lbf: 9.8 m/s^2 against the 9.80665 m/s^2
// that defines the lbf (0.99932...).
inline constexpr double kWeightMI = kGravity * kPoundInKilograms / kPoundForceInNewtons;
// lb*ft^2 x rad/s^2 to lbf.ft (0.0310809...).
inline constexpr double kTorqueFactorMI =
    kPoundInKilograms * kFootInMetres * kFootInMetres / (kPoundForceInNewtons * kFootInMetres);
// lbf.ft to J (1.35581794833...).
inline constexpr double kEnergyFactorMI = kPoundForceInNewtons * kFootInMetres;
// The gravity factor of a weight: 9.8 m/s^2 on kg in SI, kWeightMI on lb in MI.
inline constexpr double WeightFactor(bool si) {
    return si ? kGravity : kWeightMI;
}
inline constexpr double kSettlingTime = 3.0 / 70.0;  // tR, "3 / KP"
inline constexpr double kDefaultMaxRatio = 15;       // inertia ratio limit without an assigned range

}  // namespace harvel

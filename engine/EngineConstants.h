#pragma once
// The fixed constants of the sizing calculations. The engineering factors are
// the decimal values the calculation texts name (0.1047 for rpm to rad/s, 9.8
// for gravity), not derived ones, so the printed formulas and the numbers
// agree.

#include <numbers>

namespace harvel {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kPerRadian = 0.15915494309189535;  // 1 / (2 pi): travel per radian
inline constexpr double kGravity = 9.8;                    // SI only; in MI masses are weights
inline constexpr double kSpeedFactor = 0.1047;             // rpm to rad/s
inline constexpr double kTorqueFactorMI = 0.031076752;     // lb*ft^2 x rad/s^2 to lb.ft
inline constexpr double kEnergyFactorMI = 1.356;           // lb.ft to J
inline constexpr double kSettlingTime = 3.0 / 70.0;        // tR, "3 / KP"
inline constexpr double kDefaultMaxRatio = 15;             // inertia ratio limit without an assigned range

}  // namespace harvel

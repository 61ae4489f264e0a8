#pragma once
// The materials of the density table, densest first, as the density list of
// the parameter grids and the inertia calculator offer them.

#include <array>
#include <string_view>

namespace harvel {

struct Material {
    int message;            // number of its name in section "Harvel_F"
    std::string_view name;  // built-in name
    double densitySI;       // kg/m^3
};

inline constexpr std::array<Material, 16> kMaterials{{
    {30, "鋨[osmium]", 22660},
    {31, "銥[iridium(Ir)]", 22650},
    {32, "鉑[platinum(Pt)]", 21450},
    {33, "金[gold]", 19300},
    {34, "鎢[wolfram(W)]", 19250},
    {35, "鈾[uranium (U)]", 19050},
    {36, "汞[mercury(Hg)]", 13580},
    {37, "鈀[palladium(Pd)]", 12023},
    {38, "鉛[Plumbum(Pb)]", 11340},
    {39, "銀[silver]", 10490},
    {40, "銅[copper]", 8960},
    {41, "鐵[iron]", 7870},
    {42, "錫[tin]", 7310},
    {43, "鈦[titanium(Ti)]", 4507},
    {44, "鋁[aluminum]", 2700},
    {45, "鑽石[diamond]", 3500},
}};

// kg/m^3 to lb/inch^3, and the unit texts the table shows.
inline constexpr double kDensitySItoMI = 0.00003609485462555;
inline constexpr double kCubicInchesPerCubicFoot = 1728;
inline constexpr std::string_view kDensityUnitSI = "Kg/m^3";
inline constexpr std::string_view kDensityUnitMI = "lb/inch^3";

}  // namespace harvel

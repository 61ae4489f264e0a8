#pragma once
// The density table: common engineering materials under headings, then the
// pure elements, as the density grid of the main window and the density lists
// of the parameter grid and the inertia calculator show them. Within a
// heading the materials are sorted by density, lightest first, so the order
// is the same in every language.
//
// Values are nominal densities at room temperature (20 °C): typical values of
// the material tables of a standard mechanical engineering handbook, which for
// the steels and cast irons are those of their material standards (EN 10088-1
// for the stainless steels, EN 1561 and EN 1563 for grey and spheroidal
// graphite cast iron). The elements keep the values the table has always shown.
//
// Rows are numbered as in the grid: row 0 is the grid's heading row, the
// table's rows are 1 to kDensityRows.size(). A heading row has no density and
// cannot be chosen. Nothing but the density value is stored in a project, so
// the order of the rows may change without touching saved projects.

#include <array>
#include <string_view>

#include "model/SizeItem.h"

namespace harvel {

struct DensityRow {
    int message;            // number of its name in section "Harvel_F"
    std::string_view name;  // built-in name
    double densitySI;       // kg/m^3; 0 for a heading

    constexpr bool IsHeading() const { return densitySI <= 0; }
};

// Message numbers of the headings and of the materials that are not elements.
inline constexpr int kMsgDensitySteels = 430;
inline constexpr int kMsgDensityNonFerrous = 431;
inline constexpr int kMsgDensityPlastics = 432;
inline constexpr int kMsgDensityOther = 433;
inline constexpr int kMsgDensityElements = 434;

inline constexpr std::array<DensityRow, 42> kDensityRows{{
    {kMsgDensitySteels, "Steels and irons", 0},
    {435, "Cast iron, spheroidal graphite (EN-GJS-400)", 7100},
    {436, "Cast iron, grey (EN-GJL-250)", 7200},
    {437, "Stainless steel, ferritic (1.4016)", 7700},
    {438, "Carbon steel (S235, C45)", 7850},
    {439, "Stainless steel, austenitic (1.4301)", 7900},

    {kMsgDensityNonFerrous, "Non-ferrous metals", 0},
    {440, "Magnesium alloy (AZ91)", 1810},
    {441, "Aluminium alloy (6061)", 2700},
    {442, "Aluminium alloy (7075)", 2810},
    {443, "Titanium alloy (Ti-6Al-4V)", 4430},
    {444, "Brass (CuZn39Pb3)", 8470},
    {445, "Bronze (CuSn8)", 8800},
    {446, "Copper (Cu-ETP)", 8940},

    {kMsgDensityPlastics, "Plastics", 0},
    {447, "PE-HD", 950},
    {448, "ABS", 1050},
    {449, "PA 6 (nylon 6)", 1140},
    {450, "PMMA (acrylic glass)", 1190},
    {451, "PVC-U (rigid PVC)", 1400},
    {452, "POM (acetal)", 1410},
    {453, "PTFE", 2170},

    {kMsgDensityOther, "Other materials", 0},
    {454, "Glass (soda-lime)", 2500},
    {455, "Granite", 2700},

    {kMsgDensityElements, "Elements", 0},
    {44, "鋁[aluminum]", 2700},
    {45, "鑽石[diamond]", 3500},
    {43, "鈦[titanium(Ti)]", 4507},
    {42, "錫[tin]", 7310},
    {41, "鐵[iron]", 7870},
    {40, "銅[copper]", 8960},
    {39, "銀[silver]", 10490},
    {38, "鉛[Plumbum(Pb)]", 11340},
    {37, "鈀[palladium(Pd)]", 12023},
    {36, "汞[mercury(Hg)]", 13580},
    {35, "鈾[uranium (U)]", 19050},
    {34, "鎢[wolfram(W)]", 19250},
    {33, "金[gold]", 19300},
    {32, "鉑[platinum(Pt)]", 21450},
    {31, "銥[iridium(Ir)]", 22650},
    {30, "鋨[osmium]", 22660},
}};

inline constexpr int kDensityRowCount = static_cast<int>(kDensityRows.size());

// The material of grid row `row` (1 to kDensityRowCount); null for the grid's
// heading row, a heading of the table or a row outside it.
constexpr const DensityRow* DensityMaterialAt(int row) {
    if (row < 1 || row > kDensityRowCount) {
        return nullptr;
    }
    const DensityRow& entry = kDensityRows[static_cast<size_t>(row - 1)];
    return entry.IsHeading() ? nullptr : &entry;
}

// Whether grid row `row` is one of the table's headings.
constexpr bool IsDensityHeadingRow(int row) {
    return row >= 1 && row <= kDensityRowCount && kDensityRows[static_cast<size_t>(row - 1)].IsHeading();
}

// The grid row of the entry whose name is message `message`; -1 when none.
constexpr int DensityRowOfMessage(int message) {
    for (int i = 0; i < kDensityRowCount; ++i) {
        if (kDensityRows[static_cast<size_t>(i)].message == message) {
            return i + 1;
        }
    }
    return -1;
}

// kg/m^3 to lb/inch^3 (1 lb/in^3 = 27,679.9047 kg/m^3), and the unit texts
// the table shows.
inline constexpr double kDensitySItoMI = kInchInMetres * kInchInMetres * kInchInMetres / kPoundInKilograms;
inline constexpr double kCubicInchesPerCubicFoot = 1728;
inline constexpr std::string_view kDensityUnitSI = "kg/m³";
inline constexpr std::string_view kDensityUnitMI = "lb/in³";

}  // namespace harvel

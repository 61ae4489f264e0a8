#pragma once
// The fixed catalogue of the 63 sizing parameters and the 15 items of the
// inertia calculator. The calculations address items by the indices below;
// the project file addresses them by abbreviation.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/Mechanism.h"
#include "model/SizeItem.h"

namespace harvel {

inline constexpr int kParameterCount = 63;
inline constexpr int kInertiaItemCount = 15;

using ParameterItems = std::array<CSIZEITEM, kParameterCount>;
using InertiaItems = std::array<CSIZEITEM, kInertiaItemCount>;

// Indices of the main catalogue.
namespace P {
enum : int {
    DeltaS = 0,  // ΔS travel per motor revolution
    DeltaP,      // ΔP travel per encoder pulse
    RN,          // 1/RN reducer ratio
    RM,          // 1/RM gearbox ratio
    V,
    S,
    NV,
    F,
    FP,
    Rho,    // ρ
    Theta,  // θ
    Mu,     // μ
    Eta,    // η
    EtaM,   // ηm
    tA,
    tE,
    tD,
    tR,
    tM,
    tS,
    tP,
    ML,
    MT,
    MC,
    MW,
    MB,
    PB,
    LS,
    LG,
    LB,
    DB,
    DG,
    DI,
    DF,
    DT,
    DO,
    DP,
    DR,
    DS,
    DL,
    JM,
    JF,
    JRO,
    JB,
    JL,
    JR,
    JC,
    JS,
    JSH,
    JW,
    JG,
    JT,
    JML,
    JLI,
    TRO,
    TL,
    TF,
    TW,
    TUP,
    TDN,
    WN,
    WRN,
    JK,  // jerk limitation: the share of tA and tD that shapes the acceleration, %
};
}  // namespace P

static_assert(P::JK == kParameterCount - 1);

// Indices of the inertia calculator's items.
namespace IX {
enum : int { I = 0, m, L, Rho, R0, RI, D1, D2, G1, G2, W, m1, m2, I1, I2 };
}

// Built anew in index order with the built-in names and defaults.
ParameterItems MakeParameterCatalogue();
InertiaItems MakeInertiaItems();

// The item whose Abbr equals `abbr` exactly; -1 when none.
int FindItemByAbbr(const ParameterItems& items, std::string_view abbr);

// Built-in names, SI and MI lists of the three items that the rotary table
// relabels (items 0, 4 and 5), as the catalogue builds them.
struct ItemLabels {
    std::string_view name;
    std::string_view unitsSI;
    std::string_view unitsMI;
};
ItemLabels BuiltInLabels(int itemIndex);

// The values an entered item may take, both bounds included.
struct ValueRange {
    double min;
    double max;  // infinity: no upper bound

    bool Contains(double value) const { return value >= min && value <= max; }
    // "0 to 1", "0 or more".
    std::string Text() const;
};

// The range of item `itemIndex` when the user enters it (in the input grid
// or the grid of other parameters); nullopt for an item without bounds (the
// external force F and the rise angle θ may be negative, and calculation
// results are not checked). The ranges are data beside the catalogue.
std::optional<ValueRange> InputRange(int itemIndex);

// The unit list of an item in unit system `unitSystem` (1 SI, 2 MI; empty
// for any other) while mechanism `mechanismIndex` is chosen: the catalogue's
// lists, except that the rotary table (index 3) shows items 0 and 5 in
// "[deg]" and item 4 in "[deg/min]" in both systems.
std::string_view UnitListFor(int itemIndex, Mechanism mechanism, UnitSystem unitSystem);

}  // namespace harvel

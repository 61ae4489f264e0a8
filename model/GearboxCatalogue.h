#pragma once
// A gearbox catalogue as a file: UTF-8 text, one row per gearhead and ratio
// (and input bore where the inertia depends on it), ";" (or ",") between
// fields, "." as decimal point, and headings that carry their unit, as the
// motor catalogue file has them (model/CatalogueFile.h):
//
//   model;series;ratio [-];efficiency [-];inputInertia [kg*m^2];nominalOutputTorque [N*m];
//   accelerationOutputTorque [N*m];emergencyStopOutputTorque [N*m];nominalInputSpeed [rpm];
//   maxInputSpeed [rpm]
//
// (one line in the file), and optionally noLoadTorque [N*m], backlash
// [arcmin], torsionalStiffness [N*m/arcmin], maxRadialForce [N],
// maxAxialForce [N] and mass [kg]. A blank optional value means the maker
// rates no figure for it: it is kept as none, never as 0, so nothing judged
// on it can pass by default.
//
// Reading is strict and whole: a file with any bad row is refused with one
// message per fault naming the row, the column and what is wrong, and no row
// of it is returned.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harvel {

// The limits of a gearbox catalogue file.
inline constexpr std::size_t kMaxGearboxRows = 10000;
inline constexpr std::size_t kMaxGearboxBytes = 4 * 1024 * 1024;

// One gearhead at one ratio, in SI units.
struct GearboxRow {
    std::string model;
    std::string series;
    double ratio = 1;         // i, input turns per output turn (10 for 10:1)
    double efficiency = 1;    // eta_G, above 0 and at most 1
    double inputInertia = 0;  // J1 at the input shaft, kg*m^2
    double T2N = 0;           // nominal output torque, N*m (the thermal mean)
    double T2B = 0;           // acceleration output torque, N*m (up to 1,000 cycles per hour)
    double T2Not = 0;         // emergency-stop output torque, N*m
    double n1N = 0;           // nominal (thermal mean) input speed, rpm
    double n1max = 0;         // maximum input speed, rpm
    // Not rated where the file leaves them blank (or names no such column).
    std::optional<double> noLoadTorque;        // N*m at the input
    std::optional<double> backlash;            // arcmin
    std::optional<double> torsionalStiffness;  // N*m/arcmin
    std::optional<double> maxRadialForce;      // N
    std::optional<double> maxAxialForce;       // N
    std::optional<double> mass;                // kg

    bool operator==(const GearboxRow&) const = default;
};

// A gearbox catalogue in use: its rows in the file's order, known by its
// name (the file name) and the SHA-256 of its bytes.
struct GearboxCatalogue {
    std::vector<GearboxRow> rows;
    std::string name;
    std::string sha256;
};

struct GearboxRead {
    std::vector<GearboxRow> rows;     // empty whenever `errors` is not
    std::vector<std::string> errors;  // "row 4, T2B ...: below nominalOutputTorque (50 < 81 N*m)"
    bool ok() const { return errors.empty(); }
};

// Reads the bytes of a gearbox catalogue file (a UTF-8 byte-order mark is
// skipped, a UTF-16 one read as UTF-16).
GearboxRead ReadGearboxCatalogue(std::string_view bytes);

// The rows as the bytes of a file in SI units, every number in its shortest
// form that reads back to the same double; an optional column is written
// when a row rates it, blank in the rows that do not.
std::string WriteGearboxCatalogue(const std::vector<GearboxRow>& rows);

// The template to fill in: the headings of every column and one example row
// as a comment.
std::string GearboxCatalogueTemplate();

}  // namespace harvel

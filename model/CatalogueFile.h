#pragma once
// A motor catalogue as a file: UTF-8 text, one motor a row, ";" (or ",")
// between fields, "." as decimal point, and headings that carry their unit:
//
//   model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [N*m];maxTorque [N*m];
//   capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]
//
// (one line in the file). Imperial units in a heading are converted on
// reading. Optional columns rate the motor's limits further (the rated
// speed, the intermittent torque at the top speed, the drive's peak time and
// overload model, the thermal time constant); a blank field there means not
// rated. Columns of other names are passed over.
//
// Reading is strict and whole: a file with any bad row is refused with one
// message per fault naming the row, the column and what is wrong, and no
// motor of it is returned. Lines end in LF, CR LF or CR; a file with a
// UTF-16 byte-order mark is read as UTF-16, any other must be UTF-8 (a row
// that is not is refused). Quotes hold a separator in a field, in the
// headings too. Each number column takes the values of its limits
// (CatalogueColumnLimits): a value beyond them would overflow a ratio the
// sizing forms with it (JL/JM for a rotor inertia of 1e-320 kg*m^2).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/MotorCatalogue.h"

namespace harvel {

// The limits of a catalogue file.
inline constexpr std::size_t kMaxCatalogueMotors = 10000;
inline constexpr std::size_t kMaxCatalogueBytes = 4 * 1024 * 1024;

// One motor of a catalogue file, in SI units.
struct CatalogueMotor {
    std::string model;
    std::string drive;
    double ratedPower = 0;       // W
    double rotorInertia = 0;     // kg*m^2
    double ratedTorque = 0;      // N*m
    double maxTorque = 0;        // N*m
    double capacitorEnergy = 0;  // J
    double resistorPower = 0;    // W, 0: no built-in resistor
    double maxSpeed = 0;         // rpm
    double ratedSpeed = 0;       // rpm, 0 where the file names none
    // Optional ratings, none where the field is blank or the column missing.
    std::optional<double> maxTorqueAtMaxSpeed;   // N*m, the intermittent torque at maxSpeed
    std::optional<double> peakTime;              // s, how long the drive gives maxTorque
    std::optional<OverloadModel> overloadModel;  // given exactly where peakTime is
    std::optional<double> thermalTimeConstant;   // s, the motor winding's

    bool operator==(const CatalogueMotor&) const = default;
};

// The values a number column takes, in SI units: 0 where `zeroAllowed`,
// else from `least` to `most`.
struct CatalogueColumnLimit {
    const char* column;
    double least;
    double most;
    bool zeroAllowed;
    const char* unit;
};
std::vector<CatalogueColumnLimit> CatalogueColumnLimits();

struct CatalogueRead {
    std::vector<CatalogueMotor> motors;  // empty whenever `errors` is not
    std::vector<std::string> errors;     // "row 4, maxTorque: below ratedTorque (2.39 < 3.3)"
    bool ok() const { return errors.empty(); }
};

// Reads the bytes of a catalogue file (a UTF-8 byte-order mark is skipped).
CatalogueRead ReadCatalogue(std::string_view bytes);

// The catalogue as the bytes of a file in SI units, every number in its
// shortest form that reads back to the same double.
std::string WriteCatalogue(const std::vector<CatalogueMotor>& motors);

// The built-in catalogue's motors as file records (the template to export).
std::vector<CatalogueMotor> BuiltInCatalogueMotors();

// The motors of a file as the sizing uses them. The rated power is kept in
// whole watts (rounded); the optional ratings are kept as given (a rated
// speed of 0 as none).
MotorCatalogue MotorCatalogueOf(const std::vector<CatalogueMotor>& motors);

// The SHA-256 of the built-in catalogue's exported file
// (WriteCatalogue(BuiltInCatalogueMotors())).
const std::string& BuiltInCatalogueSha256();

// SHA-256 of `bytes` as 64 lower-case hex digits: the digest a project keeps
// of the catalogue it was sized with.
std::string Sha256Hex(std::string_view bytes);

}  // namespace harvel

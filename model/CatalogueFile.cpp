/*
 * Reads a motor catalogue from CSV text into CatalogueMotor values, writes such motors back as
 * text, and converts between them and the CMOTORSPC records the sizing uses. One column table,
 * kColumns, drives the reading: it holds each column's quantity, its limits and the member it
 * fills, while a unit table turns each heading's unit into a factor. Reading goes from size to
 * lines, headings and rows, and yields either motors or messages, not both. Writing uses a fixed
 * column order and one unit per quantity, so that equal motors give equal bytes. The SHA-256 at
 * the end turns those bytes into the digest that identifies the built-in catalogue.
 */
#include "model/CatalogueFile.h"

#include "model/CsvTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

namespace harvel {

namespace {

// The conventions every catalogue file shares (model/CsvTable).
using csv::Echo;
using csv::Errors;
using csv::NormalUnit;
using csv::Number;
using csv::NumberRead;
using csv::Quoted;
using csv::SameName;
using csv::SeparatorOf;
using csv::Shortest;
using csv::SplitFields;
using csv::Trim;

// ---------------------------------------------------------------- columns and units

// Text: a name; Choice: one of a few words (the overload model); the others
// numbers in a unit of that quantity.
enum class ColumnQuantity { Text, Choice, Power, Inertia, Torque, Energy, Speed, Time };

// One column of the file and where its value goes. A numeric column sets exactly one of `field`
// and `rating`; a Text or Choice column sets neither, and the reader handles it by its quantity.
struct Column {
    const char* name;
    ColumnQuantity quantity;
    bool required;
    double CatalogueMotor::*field;  // null for the text columns and the optional ratings
    // The values a motor may have, in SI units (the unit below): 0 where
    // `zeroAllowed`, else from `least` to `most`. The sizing divides by
    // these (JL/JM, NV/Nmax, Trms/Ttyp, |T|/Tmax, Pr/resistorPower) and
    // multiplies them with the axis's figures, so a value beyond them would
    // overflow a ratio or make it meaningless; they hold every real servo
    // motor with room to spare.
    bool zeroAllowed = false;
    // Both limits are inclusive and are compared after the unit conversion. A 0 is judged by
    // `zeroAllowed` alone and is not held against `least`.
    double least = 0;
    double most = 0;
    // The unit of `least` and `most`, shown in messages and in the example heading. Speeds are
    // kept in rpm here, so the limits of maxSpeed are rpm too.
    const char* siUnit = "";
    // An optional rating: a blank field leaves it unrated.
    std::optional<double> CatalogueMotor::*rating = nullptr;
};

// The order matters: the reader takes index 0 as the model and the other text column as the drive,
// so a third text column would overwrite the drive. WriteCatalogue spells out its own headings and
// has to be extended together with this table.
constexpr Column kColumns[] = {
    {"model", ColumnQuantity::Text, true, nullptr},
    {"drive", ColumnQuantity::Text, true, nullptr},
    {"ratedPower", ColumnQuantity::Power, true, &CatalogueMotor::ratedPower, false, 1, 1e7, "W"},
    {"rotorInertia", ColumnQuantity::Inertia, true, &CatalogueMotor::rotorInertia, false, 1e-12, 1e4,
     "kg*m^2"},
    {"ratedTorque", ColumnQuantity::Torque, true, &CatalogueMotor::ratedTorque, false, 1e-6, 1e6, "N*m"},
    {"maxTorque", ColumnQuantity::Torque, true, &CatalogueMotor::maxTorque, false, 1e-6, 1e6, "N*m"},
    {"capacitorEnergy", ColumnQuantity::Energy, true, &CatalogueMotor::capacitorEnergy, true, 1e-6, 1e9, "J"},
    {"resistorPower", ColumnQuantity::Power, true, &CatalogueMotor::resistorPower, true, 1e-3, 1e8, "W"},
    {"maxSpeed", ColumnQuantity::Speed, true, &CatalogueMotor::maxSpeed, false, 1, 1e6, "rpm"},
    {"ratedSpeed", ColumnQuantity::Speed, false, &CatalogueMotor::ratedSpeed, true, 1, 1e6, "rpm"},
    // The intermittent torque at maxSpeed may fall to 0 (the speed without load).
    {"maxTorqueAtMaxSpeed", ColumnQuantity::Torque, false, nullptr, true, 1e-6, 1e6, "N*m",
     &CatalogueMotor::maxTorqueAtMaxSpeed},
    {"peakTime", ColumnQuantity::Time, false, nullptr, false, 1e-3, 1e6, "s", &CatalogueMotor::peakTime},
    {"overloadModel", ColumnQuantity::Choice, false, nullptr},
    {"thermalTimeConstant", ColumnQuantity::Time, false, nullptr, false, 1e-3, 1e6, "s",
     &CatalogueMotor::thermalTimeConstant},
};
constexpr std::size_t kColumnCount = std::size(kColumns);

// A unit accepted in a heading, for one quantity. A value times `toSI` is the value in the
// column's `siUnit`: 0.75 under [kW] becomes 750 W.
struct UnitFactor {
    ColumnQuantity quantity;
    const char* unit;  // as normalised by NormalUnit
    double toSI;
};

// 1 lb = 0.45359237 kg, 1 ft = 0.3048 m, 1 in = 0.0254 m, 1 lbf = 4.4482216152605 N,
// 1 hp (mechanical) = 745.69987158227022 W.
constexpr UnitFactor kUnits[] = {
    {ColumnQuantity::Power, "w", 1},
    {ColumnQuantity::Power, "kw", 1000},
    {ColumnQuantity::Power, "hp", 745.69987158227022},
    {ColumnQuantity::Inertia, "kg*m^2", 1},
    {ColumnQuantity::Inertia, "kg*cm^2", 1e-4},
    {ColumnQuantity::Inertia, "g*cm^2", 1e-7},
    {ColumnQuantity::Inertia, "lb*ft^2", 0.45359237 * 0.3048 * 0.3048},
    {ColumnQuantity::Inertia, "lb*in^2", 0.45359237 * 0.0254 * 0.0254},
    {ColumnQuantity::Inertia, "oz*in^2", 0.45359237 / 16 * 0.0254 * 0.0254},
    {ColumnQuantity::Torque, "n*m", 1},
    {ColumnQuantity::Torque, "nm", 1},
    {ColumnQuantity::Torque, "mn*m", 1e-3},
    {ColumnQuantity::Torque, "lbf*ft", 4.4482216152605 * 0.3048},
    {ColumnQuantity::Torque, "lb*ft", 4.4482216152605 * 0.3048},
    {ColumnQuantity::Torque, "lbf*in", 4.4482216152605 * 0.0254},
    {ColumnQuantity::Torque, "lb*in", 4.4482216152605 * 0.0254},
    {ColumnQuantity::Torque, "oz*in", 4.4482216152605 / 16 * 0.0254},
    {ColumnQuantity::Energy, "j", 1},
    {ColumnQuantity::Energy, "kj", 1000},
    {ColumnQuantity::Speed, "rpm", 1},
    {ColumnQuantity::Speed, "r/min", 1},
    {ColumnQuantity::Speed, "1/min", 1},
    {ColumnQuantity::Speed, "min^-1", 1},
    {ColumnQuantity::Time, "s", 1},
    {ColumnQuantity::Time, "ms", 1e-3},
    {ColumnQuantity::Time, "min", 60},
    {ColumnQuantity::Time, "h", 3600},
};

// The words of the overload model column, as the file writes them.
constexpr std::pair<OverloadModel, const char*> kOverloadModels[] = {
    {OverloadModel::Area, "area"},
    {OverloadModel::FirstOrder, "firstOrder"},
};

// Yields "firstOrder" for whatever is not Area, so a further model needs its own case here as well
// as an entry in kOverloadModels. The words must match that table, or a written file would not
// read back.
const char* OverloadModelWord(OverloadModel model) {
    return model == OverloadModel::Area ? "area" : "firstOrder";
}

// The quantity has to match as well as the spelling, so a torque column headed [kW] is refused as
// an unknown unit instead of being scaled by 1000.
std::optional<double> FactorOf(ColumnQuantity quantity, std::string_view unit) {
    const std::string normal = NormalUnit(unit);
    for (const UnitFactor& u : kUnits) {
        if (u.quantity == quantity && normal == u.unit) {
            return u.toSI;
        }
    }
    return std::nullopt;
}

// The fields of one line: `separator` between them, a field in double quotes
// may hold the separator and "" for a quote. Nullopt for an open quote.
std::optional<std::vector<std::string>> Fields(std::string_view line, char separator) {
    // Used for the heading line only. The rows call SplitFields directly, so that one vector
    // serves them all.
    std::vector<std::string> fields;
    if (!SplitFields(line, separator, fields)) {
        return std::nullopt;
    }
    return fields;
}

}  // namespace

// Publishes the limits the reader applies, in table order, so that other code can check values
// against the same numbers. Text and choice columns have none and are left out.
std::vector<CatalogueColumnLimit> CatalogueColumnLimits() {
    std::vector<CatalogueColumnLimit> limits;
    for (const Column& column : kColumns) {
        if (column.field != nullptr || column.rating != nullptr) {
            limits.push_back({column.name, column.least, column.most, column.zeroAllowed, column.siUnit});
        }
    }
    return limits;
}

// Works in stages and returns at the end of a stage that found errors, because the next one relies
// on its results. Within the headings and within the rows it goes on after an error, so that one
// reading can report several faults.
CatalogueRead ReadCatalogue(std::string_view bytes) {
    CatalogueRead read;
    Errors errors;
    // Tested before decoding, so that an oversized file costs no further work.
    if (bytes.size() > kMaxCatalogueBytes) {
        errors.Add("the file has " + std::to_string(bytes.size()) + " bytes; a catalogue may have at most " +
                   std::to_string(kMaxCatalogueBytes) + " bytes");
        read.errors = errors.Take();
        return read;
    }
    // The rows' lines (a byte-order mark, UTF-16, LF, CR LF or CR, blank and
    // "#" lines, text that is not UTF-8: as every catalogue file of Harvel).
    std::string decoded;
    const std::vector<csv::Line> lines = csv::RowLines(bytes, decoded, errors);
    if (errors.any()) {
        read.errors = errors.Take();
        return read;
    }
    if (lines.empty()) {
        errors.Add("the file holds no headings and no motor");
        read.errors = errors.Take();
        return read;
    }

    // Headings: "name [unit]".
    const auto [headingRow, headingLine] = lines.front();
    // The separator is settled once, from the heading line, and then holds for every row.
    const char separator = SeparatorOf(headingLine);
    const std::optional<std::vector<std::string>> headings = Fields(headingLine, separator);
    // at[c] is the position in the file of table column c, or -1 when the file lacks it. factor[c]
    // is that column's unit factor; it stays 0 for text and choice columns, which do not use it.
    std::array<int, kColumnCount> at{};
    at.fill(-1);
    std::array<double, kColumnCount> factor{};
    if (!headings) {
        errors.Add("row " + std::to_string(headingRow) + ": a quote is not closed");
    } else {
        // Headings are matched by name, so the file may order its columns freely. A heading that
        // matches no table column is passed over without a message, but its fields still count
        // towards the length of a row.
        for (std::size_t h = 0; h < headings->size(); ++h) {
            std::string_view heading = (*headings)[h];
            std::string_view unit;
            const std::size_t open = heading.find('[');
            // The unit is cut out before `heading` is shortened to the name. Without a closing
            // bracket it runs to the end, so "ratedPower [kW" still gives kW; text after the
            // closing bracket is ignored.
            if (open != std::string_view::npos) {
                const std::size_t close = heading.find(']', open);
                unit = Trim(
                    heading.substr(open + 1, close == std::string_view::npos ? close : close - open - 1));
                heading = Trim(heading.substr(0, open));
            }
            for (std::size_t c = 0; c < kColumnCount; ++c) {
                if (!SameName(heading, kColumns[c].name)) {
                    continue;
                }
                if (at[c] >= 0) {
                    errors.At(headingRow, kColumns[c].name, "the column is named twice");
                } else if (kColumns[c].quantity == ColumnQuantity::Text ||
                           kColumns[c].quantity == ColumnQuantity::Choice) {
                    if (!unit.empty()) {
                        errors.At(headingRow, kColumns[c].name,
                                  "a text column has no unit (\"" + Echo(unit) + "\")");
                    }
                } else if (unit.empty()) {
                    errors.At(headingRow, kColumns[c].name,
                              "the heading needs its unit in brackets, e.g. \"" +
                                  std::string(kColumns[c].name) + " [" + kColumns[c].siUnit + "]\"");
                } else if (const std::optional<double> f = FactorOf(kColumns[c].quantity, unit)) {
                    factor[c] = *f;
                } else {
                    errors.At(headingRow, kColumns[c].name, "unknown unit \"" + Echo(unit) + "\"");
                }
                // Set even when the heading was just refused, so that the check for missing
                // columns below does not report the same column again.
                at[c] = static_cast<int>(h);
            }
        }
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            if (kColumns[c].required && at[c] < 0) {
                errors.At(headingRow, kColumns[c].name, "the column is missing");
            }
        }
    }
    // Past this point `headings` holds a value, each required column has a position, and each
    // numeric column present has a nonzero factor. The row loop depends on all three.
    if (errors.any()) {
        read.errors = errors.Take();
        return read;
    }

    // Counts the data lines before any is parsed or memory is reserved for them. `lines` is not
    // empty here, so the subtraction cannot wrap.
    if (lines.size() - 1 > kMaxCatalogueMotors) {
        errors.Add("the file holds " + std::to_string(lines.size() - 1) +
                   " motors; a catalogue may hold at most " + std::to_string(kMaxCatalogueMotors));
        read.errors = errors.Take();
        return read;
    }
    if (lines.size() == 1) {
        errors.Add("the file holds no motor, only its headings");
        read.errors = errors.Take();
        return read;
    }

    std::vector<CatalogueMotor> motors;
    motors.reserve(lines.size() - 1);
    // (drive, model) -> row, the drive's length first so that no two pairs share a key.
    std::unordered_map<std::string, std::size_t> seen;
    seen.reserve(lines.size());
    std::vector<std::string> split;
    const std::vector<std::string>* fields = &split;
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const auto [row, line] = lines[l];
        // A row that cannot be split is reported and left out, and the loop goes on to the next
        // one.
        if (!SplitFields(line, separator, split)) {
            errors.Add("row " + std::to_string(row) + ": a quote is not closed");
            continue;
        }
        // An exact match is needed: with a field too few or too many, values would land under the
        // wrong headings, and at[c] could point past the end of the row.
        if (fields->size() != headings->size()) {
            errors.Add("row " + std::to_string(row) + ": " + std::to_string(fields->size()) +
                       " fields, the headings name " + std::to_string(headings->size()));
            continue;
        }
        CatalogueMotor motor;
        // Cleared by any fault in the row. The remaining cells are still checked, but the
        // comparisons between cells wait for a good row, since a refused cell leaves its member
        // unset.
        bool good = true;
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            if (at[c] < 0) {
                continue;
            }
            const std::string& text = (*fields)[static_cast<std::size_t>(at[c])];
            const char* name = kColumns[c].name;
            if (kColumns[c].quantity == ColumnQuantity::Text) {
                if (text.empty()) {
                    errors.At(row, name, "empty");
                    good = false;
                }
                (c == 0 ? motor.model : motor.drive) = text;
                continue;
            }
            if (kColumns[c].quantity == ColumnQuantity::Choice) {
                // A blank field leaves the model unset without an error here. Whether that is
                // allowed depends on peakTime and is decided once the whole row has been read.
                const auto* known =
                    std::find_if(std::begin(kOverloadModels), std::end(kOverloadModels),
                                 [&](const auto& word) { return SameName(text, word.second); });
                if (known != std::end(kOverloadModels)) {
                    motor.overloadModel = known->first;
                } else if (!text.empty()) {
                    errors.At(row, name,
                              "\"" + Echo(text) + "\" is not an overload model (write area or firstOrder)");
                    good = false;
                }
                continue;
            }
            // ratedSpeed takes this path as well, although it is a plain number and not an
            // optional: a blank one keeps the value a new CatalogueMotor starts with.
            if (!kColumns[c].required && text.empty()) {
                continue;  // not rated
            }
            const NumberRead parsed = Number(text);
            if (parsed.outOfRange) {
                errors.At(row, name, "\"" + Echo(text) + "\" is beyond the range of numbers");
                good = false;
                continue;
            }
            if (!parsed.value) {
                errors.At(row, name, "\"" + Echo(text) + "\" is not a number (write 0.75, with a point)");
                good = false;
                continue;
            }
            const double value = *parsed.value;
            if (value < 0) {
                errors.At(row, name, "negative (" + Echo(text) + ")");
                good = false;
                continue;
            }
            const Column& column = kColumns[c];
            // Kept apart from the range test so that the message names the zero itself. Columns
            // with `zeroAllowed`, such as capacitorEnergy, let it through.
            if (value == 0 && !column.zeroAllowed) {
                errors.At(row, name, "0; it must be above 0");
                good = false;
                continue;
            }
            // Limits and later comparisons use the converted number. For ratedPower [kW], the text
            // 0.0005 becomes 0.5 W, which is under the least value of 1 W and is refused.
            const double si = value * factor[c];
            // An allowed 0 skips the range test: capacitorEnergy takes 0 but not 5e-7 J, which is
            // below its least value of 1e-6. The negated comparisons would refuse a NaN as well,
            // and a product that overflows to infinity counts as above the limit.
            if (value != 0 && (!(si >= column.least) || !(si <= column.most))) {
                // Beyond the column's limits (the unit's factor included).
                const bool below = si < column.least;
                // Quotes the field as written and adds the converted value only when the unit's
                // factor is not 1, so that the reader of the message can compare it with the
                // limit: "0.0005 (0.5 W) is below 1 W".
                errors.At(
                    row, name,
                    Echo(text) + (factor[c] != 1 ? " (" + Shortest(si) + " " + column.siUnit + ")" : "") +
                        (below ? " is below " : " is above ") + Shortest(below ? column.least : column.most) +
                        " " + column.siUnit + ", the " + (below ? "least" : "largest") +
                        " value this column takes" + (column.zeroAllowed && below ? " other than 0" : ""));
                good = false;
                continue;
            }
            // Assigning through `rating` also marks the optional as present, so a rating of 0
            // differs from a blank one. A numeric column without a rating must have a `field`,
            // because the other branch uses it unchecked.
            if (column.rating != nullptr) {
                motor.*(column.rating) = si;
            } else {
                motor.*(column.field) = si;
            }
        }
        // Both torques are in N*m by now, whatever units their headings named. A ratedTorque of
        // 200 oz*in is about 1.412 N*m and so conflicts with a maxTorque of 1 N*m; equal values
        // pass.
        if (good && motor.maxTorque < motor.ratedTorque) {
            errors.At(row, "maxTorque",
                      "below ratedTorque (" + Shortest(motor.maxTorque) + " < " +
                          Shortest(motor.ratedTorque) + " N*m)");
            good = false;
        }
        // A torque equal to maxTorque passes, and a motor without this rating is not tested.
        if (good && motor.maxTorqueAtMaxSpeed && *motor.maxTorqueAtMaxSpeed > motor.maxTorque) {
            errors.At(row, "maxTorqueAtMaxSpeed",
                      "above maxTorque (" + Shortest(*motor.maxTorqueAtMaxSpeed) + " > " +
                          Shortest(motor.maxTorque) + " N*m)");
            good = false;
        }
        // The peak time means nothing without the model that reads it, and
        // the model nothing without the time.
        if (good && motor.peakTime && !motor.overloadModel) {
            errors.At(row, "overloadModel",
                      "empty; the peakTime needs its overload model (area or firstOrder)");
            good = false;
        }
        if (good && motor.overloadModel && !motor.peakTime) {
            errors.At(row, "peakTime",
                      std::string("empty; the overload model ") + OverloadModelWord(*motor.overloadModel) +
                          " needs the time the drive gives maxTorque");
            good = false;
        }
        // Only rows that passed every other check are entered, so a refused row cannot make a
        // later one a duplicate. The length prefix separates drive "AB" with model "C" (2:ABC)
        // from drive "A" with model "BC" (1:ABC). The stored row number lets the message point to
        // the first occurrence.
        if (good) {
            const auto [where, inserted] =
                seen.emplace(std::to_string(motor.drive.size()) + ':' + motor.drive + motor.model, row);
            if (!inserted) {
                errors.At(row, "model",
                          "\"" + Echo(motor.model) + "\" is already in drive series \"" + Echo(motor.drive) +
                              "\" (row " + std::to_string(where->second) + ")");
                good = false;
            }
        }
        if (good) {
            motors.push_back(std::move(motor));
        }
    }
    // One bad row refuses the whole file. The motors gathered so far are dropped, so a result with
    // errors carries none.
    if (errors.any()) {
        read.errors = errors.Take();
        return read;
    }
    read.motors = std::move(motors);
    return read;
}

// The result is also what the digest is taken of, so a change to a heading, the column order or
// the number format changes BuiltInCatalogueSha256. Optional columns appear only when some motor
// needs them, which keeps the bytes the same for catalogues that do not use them.
std::string WriteCatalogue(const std::vector<CatalogueMotor>& motors) {
    std::string out =
        "model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [N*m];maxTorque [N*m];"
        "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]";
    // ratedSpeed is a plain number, so once the column exists a motor without one writes 0 and not
    // a blank. The reader accepts that, as the column allows 0.
    const bool ratedSpeeds =
        std::any_of(motors.begin(), motors.end(), [](const CatalogueMotor& m) { return m.ratedSpeed > 0; });
    if (ratedSpeeds) {
        out += ";ratedSpeed [rpm]";
    }
    // The optional ratings: a column where any motor has one, blank where
    // a motor has none.
    auto any = [&](auto CatalogueMotor::*field) {
        // The conversion to bool asks whether the optional holds something, not whether it is
        // nonzero. A maxTorqueAtMaxSpeed of 0 therefore still brings in its column.
        return std::any_of(motors.begin(), motors.end(),
                           [&](const CatalogueMotor& m) { return bool(m.*field); });
    };
    const bool atMaxSpeed = any(&CatalogueMotor::maxTorqueAtMaxSpeed);
    // The two columns are written together, because the reader refuses a motor that has one value
    // without the other.
    const bool peak = any(&CatalogueMotor::peakTime) || any(&CatalogueMotor::overloadModel);
    const bool thermal = any(&CatalogueMotor::thermalTimeConstant);
    if (atMaxSpeed) {
        out += ";maxTorqueAtMaxSpeed [N*m]";
    }
    if (peak) {
        out += ";peakTime [s];overloadModel";
    }
    if (thermal) {
        out += ";thermalTimeConstant [s]";
    }
    out += '\n';
    // An absent rating becomes an empty field, which reads back as absent; a present 0 is written
    // as a number.
    auto optional = [](const std::optional<double>& value) {
        return value ? Shortest(*value) : std::string();
    };
    for (const CatalogueMotor& m : motors) {
        // Names go through Quoted because they may contain the separator. From here on the fields
        // must follow the order of the headings assembled above, with the same conditions for the
        // optional columns.
        out += Quoted(m.model) + ';' + Quoted(m.drive);
        for (double value : {m.ratedPower, m.rotorInertia, m.ratedTorque, m.maxTorque, m.capacitorEnergy,
                             m.resistorPower, m.maxSpeed}) {
            out += ';' + Shortest(value);
        }
        if (ratedSpeeds) {
            out += ';' + Shortest(m.ratedSpeed);
        }
        if (atMaxSpeed) {
            out += ';' + optional(m.maxTorqueAtMaxSpeed);
        }
        if (peak) {
            out += ';' + optional(m.peakTime) + ';' +
                   (m.overloadModel ? OverloadModelWord(*m.overloadModel) : "");
        }
        if (thermal) {
            out += ';' + optional(m.thermalTimeConstant);
        }
        out += '\n';
    }
    return out;
}

// Brings the program's own motors into the form of a catalogue file, so that they can be written
// and digested like any other. The rated speed and the optional ratings are not copied and stay as
// a new CatalogueMotor has them.
std::vector<CatalogueMotor> BuiltInCatalogueMotors() {
    std::vector<CatalogueMotor> motors;
    for (const CMOTORSPC& m : MakeMotorCatalogue()) {
        CatalogueMotor c;
        c.model = m.asModel;
        c.drive = m.asDrive;
        c.ratedPower = m.nWatt;
        c.rotorInertia = m.dJM_SI;
        c.ratedTorque = m.dTtyp_SI;
        c.maxTorque = m.dTmax_SI;
        c.capacitorEnergy = m.dEP;
        c.resistorPower = m.dPbr;
        c.maxSpeed = m.dNmax;
        motors.push_back(std::move(c));
    }
    return motors;
}

// Keeps the order and the number of the motors, so index k means the same motor in both lists.
MotorCatalogue MotorCatalogueOf(const std::vector<CatalogueMotor>& motors) {
    MotorCatalogue out;
    out.reserve(motors.size());
    for (const CatalogueMotor& m : motors) {
        // The reading refuses negative and non-finite numbers; a power beyond
        // the range of whole watts is kept as the largest.
        const double watt = std::min(std::round(m.ratedPower), static_cast<double>(INT32_MAX));
        // The power is rounded to whole watts: 0.5 hp is about 372.85 W and is kept as 373. The
        // bound has to come before the cast, since converting a double beyond the range of the
        // integer is undefined. Motors from ReadCatalogue stay below it, as the column ends at 1e7
        // W.
        CMOTORSPC& motor =
            out.emplace_back(m.model, m.drive, static_cast<std::int32_t>(watt), m.rotorInertia, m.ratedTorque,
                             m.maxTorque, m.capacitorEnergy, m.resistorPower, m.maxSpeed);
        // Without a rated speed, dNrated is left as the constructor set it and is not overwritten
        // with 0.
        if (m.ratedSpeed > 0) {
            motor.dNrated = m.ratedSpeed;
        }
        motor.SetTmaxAtNmax(m.maxTorqueAtMaxSpeed);
        motor.dPeakTime = m.peakTime;
        motor.overloadModel = m.overloadModel;
        motor.dThermalTau = m.thermalTimeConstant;
    }
    return out;
}

// Computed on the first call and kept for the rest of the program, so the returned reference stays
// valid. It covers the bytes WriteCatalogue makes, so the built-in catalogue written to a file has
// this same digest.
const std::string& BuiltInCatalogueSha256() {
    static const std::string digest = Sha256Hex(WriteCatalogue(BuiltInCatalogueMotors()));
    return digest;
}

// ---------------------------------------------------------------- SHA-256 (FIPS 180-4)

namespace {

// Fixed by the standard and used one per round; altering a single word would give digests that no
// other SHA-256 implementation agrees with.
constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// `n` must lie between 1 and 31, since 0 would shift by the full 32 bits, which is undefined. The
// calls here use 2 to 25.
constexpr std::uint32_t Rotr(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

// Mixes one block of exactly 64 bytes into the state `h`, in place. Each block builds on the state
// the previous one left, so blocks must be passed in the order of the message.
void Compress(std::array<std::uint32_t, 8>& h, const unsigned char* block) {
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
        // Bytes are joined with the highest first: 61 62 63 80 becomes 0x61626380, whatever the
        // byte order of the machine. Each byte is widened before the shift, because it would
        // otherwise be promoted to a signed int that a shift by 24 can overflow.
        w[i] = std::uint32_t(block[4 * i]) << 24 | std::uint32_t(block[4 * i + 1]) << 16 |
               std::uint32_t(block[4 * i + 2]) << 8 | std::uint32_t(block[4 * i + 3]);
    }
    // Each further word is made from earlier ones, so the loop must run upwards. The sums are
    // meant to wrap at 32 bits, which unsigned arithmetic guarantees.
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // Working copies, since the old state is still needed for the addition at the end. `k` is the
    // eighth state word here; the round constants are in kRound.
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int i = 0; i < 64; ++i) {
        // t1 and t2 are both taken from the old values before anything moves. The assignments then
        // run from `k` back to `a`, so that each word is copied before it is overwritten.
        const std::uint32_t t1 =
            k + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        const std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        k = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // The rounds' result is added to the previous state and does not replace it.
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += k;
}

}  // namespace

// Returns 64 lowercase hex digits for input of any length. Full blocks are read straight from the
// input, and the remainder is padded in a local buffer; empty input goes through the padding
// alone.
std::string Sha256Hex(std::string_view bytes) {
    std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Rounded down to full blocks: 130 bytes give 128 here and leave 2 for the tail.
    std::size_t whole = bytes.size() / 64 * 64;
    for (std::size_t i = 0; i < whole; i += 64) {
        Compress(h, data + i);
    }
    // The last bytes, a 1 bit, zeros and the length in bits.
    unsigned char tail[128] = {};
    const std::size_t rest = bytes.size() - whole;
    std::copy(data + whole, data + bytes.size(), tail);
    tail[rest] = 0x80;
    // The padding needs at least 9 bytes: one for 0x80 and eight for the length. A rest of 55 just
    // fits into 64 bytes, while 56 or more takes a second block.
    const std::size_t tailSize = rest < 56 ? 64 : 128;
    // Widened before multiplying, so that the bit count does not wrap where size_t has 32 bits.
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
    for (int i = 0; i < 8; ++i) {
        // Stores the length with its highest byte first in the last eight bytes. For a 3-byte
        // message the count is 24, so tail[63] is 24 and the seven bytes before it are 0.
        tail[tailSize - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    for (std::size_t i = 0; i < tailSize; i += 64) {
        Compress(h, tail + i);
    }
    static const char* const kHex = "0123456789abcdef";
    std::string hex;
    // Takes four bits at a time from the top, so each word gives exactly eight digits and leading
    // zeros are kept.
    for (std::uint32_t word : h) {
        for (int shift = 28; shift >= 0; shift -= 4) {
            hex += kHex[(word >> shift) & 0xF];
        }
    }
    return hex;
}

}  // namespace harvel

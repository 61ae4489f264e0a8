/*
 * Turns the bytes of a gearbox file into rows in SI units, and rows back into such a file. One
 * table of columns drives reading, writing and the template, so the name, unit, limits and target
 * member of a column are set in a single place. Reading first maps the headings to table columns
 * with a conversion factor each, then checks every data row against that map, collecting faults on
 * the way. Rows are handed over only if no fault was found. The writer uses the SI headings, whose
 * factors are all 1, so its figures are read back unscaled.
 */
#include "model/GearboxCatalogue.h"

#include <array>
#include <unordered_map>

#include "model/CsvTable.h"

namespace harvel {

namespace {

using csv::Echo;
using csv::Shortest;

// Ties a column to the units it may be given in: a unit text counts only under its own quantity,
// so "kg" is accepted for the mass but not for a torque.
enum class Quantity { Text, Ratio, Efficiency, Inertia, Torque, Speed, Angle, Stiffness, Force, Mass };

// A numeric column sets exactly one of `field` and `optional`, and the reader and writer pick the
// member to use by testing `field` for null. Text columns set neither and are handled by their
// quantity before either pointer is used.
struct Column {
    const char* name;
    Quantity quantity;
    bool required;
    double GearboxRow::*field = nullptr;                    // a required number
    std::optional<double> GearboxRow::*optional = nullptr;  // a rating a maker may leave out
    // The values a row may have, in SI units: 0 where `zeroAllowed`, else
    // from `least` to `most`. The checks divide by the ratings and multiply
    // the ratio and efficiency with the axis's figures; the limits hold every
    // real gearhead with room to spare and keep those figures finite.
    bool zeroAllowed = false;
    // Compared with the value after conversion to SI, not with the number as typed. Both ends are
    // allowed, so an efficiency of exactly 1 passes.
    double least = 0;
    double most = 0;
    const char* siUnit = "";
};

// The order matters: model and series must stay the first two entries, because the reader tells
// them apart by index and the writer starts its numbers at index 2. The writer puts its fields in
// this order too, and the example row of the template follows it. A file being read may have its
// columns in another order.
constexpr Column kColumns[] = {
    {"model", Quantity::Text, true},
    {"series", Quantity::Text, true},
    {"ratio", Quantity::Ratio, true, &GearboxRow::ratio, nullptr, false, 1e-2, 1e5, "-"},
    {"efficiency", Quantity::Efficiency, true, &GearboxRow::efficiency, nullptr, false, 1e-3, 1, "-"},
    {"inputInertia", Quantity::Inertia, true, &GearboxRow::inputInertia, nullptr, true, 1e-12, 1e4, "kg*m^2"},
    {"nominalOutputTorque", Quantity::Torque, true, &GearboxRow::T2N, nullptr, false, 1e-6, 1e7, "N*m"},
    {"accelerationOutputTorque", Quantity::Torque, true, &GearboxRow::T2B, nullptr, false, 1e-6, 1e7, "N*m"},
    {"emergencyStopOutputTorque", Quantity::Torque, true, &GearboxRow::T2Not, nullptr, false, 1e-6, 1e7,
     "N*m"},
    {"nominalInputSpeed", Quantity::Speed, true, &GearboxRow::n1N, nullptr, false, 1, 1e6, "rpm"},
    {"maxInputSpeed", Quantity::Speed, true, &GearboxRow::n1max, nullptr, false, 1, 1e6, "rpm"},
    {"noLoadTorque", Quantity::Torque, false, nullptr, &GearboxRow::noLoadTorque, true, 1e-9, 1e6, "N*m"},
    {"backlash", Quantity::Angle, false, nullptr, &GearboxRow::backlash, true, 1e-6, 1e4, "arcmin"},
    {"torsionalStiffness", Quantity::Stiffness, false, nullptr, &GearboxRow::torsionalStiffness, false, 1e-9,
     1e9, "N*m/arcmin"},
    {"maxRadialForce", Quantity::Force, false, nullptr, &GearboxRow::maxRadialForce, true, 1e-6, 1e9, "N"},
    {"maxAxialForce", Quantity::Force, false, nullptr, &GearboxRow::maxAxialForce, true, 1e-6, 1e9, "N"},
    {"mass", Quantity::Mass, false, nullptr, &GearboxRow::mass, false, 1e-6, 1e6, "kg"},
};
constexpr std::size_t kColumnCount = std::size(kColumns);
constexpr std::size_t kModel = 0;
constexpr std::size_t kSeries = 1;

// One accepted spelling of a unit. A value typed in that unit times `toSI` gives the figure in the
// column's own unit: 570 g*cm^2 times 1e-7 is 5.7e-5 kg*m^2.
struct UnitFactor {
    Quantity quantity;
    const char* unit;  // as csv::NormalUnit writes it
    double toSI;
};

// 1 lb = 0.45359237 kg, 1 ft = 0.3048 m, 1 in = 0.0254 m, 1 lbf = 4.4482216152605 N.
constexpr double kLbf = 4.4482216152605;
// The texts must be in normal form, lower case with "*" and "^2", or the comparison in FactorOf
// can't match them. Each unit that a column names as its `siUnit` needs an entry with factor 1
// here, since the writer and the template put that unit in their headings.
constexpr UnitFactor kUnits[] = {
    {Quantity::Ratio, "-", 1},
    {Quantity::Ratio, "1", 1},
    {Quantity::Efficiency, "-", 1},
    {Quantity::Efficiency, "1", 1},
    {Quantity::Efficiency, "%", 0.01},
    {Quantity::Inertia, "kg*m^2", 1},
    {Quantity::Inertia, "kg*cm^2", 1e-4},
    {Quantity::Inertia, "g*cm^2", 1e-7},
    {Quantity::Inertia, "lb*ft^2", 0.45359237 * 0.3048 * 0.3048},
    {Quantity::Inertia, "lb*in^2", 0.45359237 * 0.0254 * 0.0254},
    {Quantity::Inertia, "oz*in^2", 0.45359237 / 16 * 0.0254 * 0.0254},
    {Quantity::Torque, "n*m", 1},
    {Quantity::Torque, "nm", 1},
    {Quantity::Torque, "mn*m", 1e-3},
    {Quantity::Torque, "knm", 1e3},
    {Quantity::Torque, "kn*m", 1e3},
    {Quantity::Torque, "lbf*ft", kLbf * 0.3048},
    {Quantity::Torque, "lb*ft", kLbf * 0.3048},
    {Quantity::Torque, "lbf*in", kLbf * 0.0254},
    {Quantity::Torque, "lb*in", kLbf * 0.0254},
    {Quantity::Torque, "oz*in", kLbf / 16 * 0.0254},
    {Quantity::Speed, "rpm", 1},
    {Quantity::Speed, "r/min", 1},
    {Quantity::Speed, "1/min", 1},
    {Quantity::Speed, "min^-1", 1},
    {Quantity::Angle, "arcmin", 1},
    {Quantity::Angle, "'", 1},
    {Quantity::Angle, "arcsec", 1.0 / 60},
    {Quantity::Stiffness, "n*m/arcmin", 1},
    {Quantity::Stiffness, "nm/arcmin", 1},
    {Quantity::Stiffness, "lbf*in/arcmin", kLbf * 0.0254},
    {Quantity::Stiffness, "lb*in/arcmin", kLbf * 0.0254},
    {Quantity::Stiffness, "lbf*ft/arcmin", kLbf * 0.3048},
    {Quantity::Stiffness, "lb*ft/arcmin", kLbf * 0.3048},
    {Quantity::Force, "n", 1},
    {Quantity::Force, "kn", 1000},
    {Quantity::Force, "lbf", kLbf},
    {Quantity::Mass, "kg", 1},
    {Quantity::Mass, "g", 1e-3},
    {Quantity::Mass, "lb", 0.45359237},
};

// Normalises the unit once and scans the table for an entry with the same quantity and text. No
// match gives nullopt, which the reader reports as an unknown unit.
std::optional<double> FactorOf(Quantity quantity, std::string_view unit) {
    const std::string normal = csv::NormalUnit(unit);
    for (const UnitFactor& u : kUnits) {
        if (u.quantity == quantity && normal == u.unit) {
            return u.toSI;
        }
    }
    return std::nullopt;
}

// The heading each numeric column is written with (its SI unit).
std::string HeadingOf(const Column& column) {
    return std::string(column.name) + " [" + column.siUnit + "]";
}

}  // namespace

// Works in stages, each refusing before the next could rely on bad data: size, text lines,
// headings, row count, then the rows. Faults within the headings or within the rows are gathered
// together, so one reading reports as many as it can. `read.rows` is filled only at the very end,
// which leaves it empty on every refusal.
GearboxRead ReadGearboxCatalogue(std::string_view bytes) {
    GearboxRead read;
    csv::Errors errors;
    auto refuse = [&] {
        read.errors = errors.Take();
        return read;
    };
    // Checked before the text is decoded or split, so an oversized file costs no further work.
    if (bytes.size() > kMaxGearboxBytes) {
        errors.Add("the file has " + std::to_string(bytes.size()) +
                   " bytes; a gearbox catalogue may have at most " + std::to_string(kMaxGearboxBytes) +
                   " bytes");
        return refuse();
    }
    // Must outlive `lines`: for a UTF-16 file their text views point into this string, otherwise
    // into `bytes`.
    std::string decoded;
    const std::vector<csv::Line> lines = csv::RowLines(bytes, decoded, errors);
    if (errors.any()) {
        return refuse();
    }
    if (lines.empty()) {
        errors.Add("the file holds no headings and no gearbox");
        return refuse();
    }

    // Headings: "name [unit]".
    const csv::Line heading = lines.front();
    // The heading line alone decides the separator, and the rows are split by the same one.
    const char separator = csv::SeparatorOf(heading.text);
    std::vector<std::string> headings;
    // `at[c]` is the field index of table column c, -1 while no heading has named it. `factor[c]`
    // stays 0 for text and absent columns, whose factor is not used.
    std::array<int, kColumnCount> at{};
    at.fill(-1);
    std::array<double, kColumnCount> factor{};
    if (!csv::SplitFields(heading.text, separator, headings)) {
        errors.Add("row " + std::to_string(heading.number) + ": a quote is not closed");
        return refuse();
    }
    // A heading that matches no column is passed over without a fault, but it still counts in
    // `headings.size()`, so the rows must have a field for it.
    for (std::size_t h = 0; h < headings.size(); ++h) {
        const auto [name, unit] = csv::SplitHeading(headings[h]);
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            const Column& column = kColumns[c];
            if (!csv::SameName(name, column.name)) {
                continue;
            }
            if (at[c] >= 0) {
                errors.At(heading.number, column.name, "the column is named twice");
            } else if (column.quantity == Quantity::Text) {
                if (!unit.empty()) {
                    errors.At(heading.number, column.name,
                              "a text column has no unit (\"" + Echo(unit) + "\")");
                }
            } else if (unit.empty()) {
                errors.At(heading.number, column.name,
                          "the heading needs its unit in brackets, e.g. \"" + HeadingOf(column) + "\"");
            } else if (const std::optional<double> f = FactorOf(column.quantity, unit)) {
                factor[c] = *f;
            } else {
                errors.At(heading.number, column.name, "unknown unit \"" + Echo(unit) + "\"");
            }
            // Set even when the heading had a fault, so that a column with a wrong unit is not
            // reported as missing as well.
            at[c] = static_cast<int>(h);
        }
    }
    // Only required columns are faults here. An optional one that stays at -1 is skipped in every
    // row and its rating remains empty.
    for (std::size_t c = 0; c < kColumnCount; ++c) {
        if (kColumns[c].required && at[c] < 0) {
            errors.At(heading.number, kColumns[c].name, "the column is missing");
        }
    }
    if (errors.any()) {
        return refuse();
    }
    // The first line is the heading, so it is taken off: a file with 10000 gearboxes has 10001
    // lines and is still accepted.
    if (lines.size() - 1 > kMaxGearboxRows) {
        errors.Add("the file holds " + std::to_string(lines.size() - 1) +
                   " gearbox rows; a gearbox catalogue may hold at most " + std::to_string(kMaxGearboxRows));
        return refuse();
    }
    if (lines.size() == 1) {
        errors.Add("the file holds no gearbox, only its headings");
        return refuse();
    }

    std::vector<GearboxRow> rows;
    rows.reserve(lines.size() - 1);
    // The same gearhead twice: series, model, ratio and input inertia alike.
    std::unordered_map<std::string, std::size_t> seen;
    seen.reserve(lines.size());
    std::vector<std::string> fields;
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const auto [row, line] = lines[l];
        if (!csv::SplitFields(line, separator, fields)) {
            errors.Add("row " + std::to_string(row) + ": a quote is not closed");
            continue;
        }
        // Besides catching a lost or extra separator, this makes every `at[c]` a valid index into
        // `fields` below.
        if (fields.size() != headings.size()) {
            errors.Add("row " + std::to_string(row) + ": " + std::to_string(fields.size()) +
                       " fields, the headings name " + std::to_string(headings.size()));
            continue;
        }
        GearboxRow gearbox;
        // Cleared by any fault of this row. The remaining columns are still read, so that one pass
        // lists all of the row's bad fields.
        bool good = true;
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            if (at[c] < 0) {
                continue;
            }
            const std::string& text = fields[static_cast<std::size_t>(at[c])];
            const Column& column = kColumns[c];
            if (column.quantity == Quantity::Text) {
                if (text.empty()) {
                    errors.At(row, column.name, "empty");
                    good = false;
                }
                (c == kModel ? gearbox.model : gearbox.series) = text;
                continue;
            }
            // Leaves the rating as nullopt. A blank required number goes on to the number check
            // and is reported there as empty.
            if (text.empty() && column.optional != nullptr) {
                continue;  // not rated
            }
            const csv::NumberRead parsed = csv::Number(text);
            if (parsed.outOfRange) {
                errors.At(row, column.name, "\"" + Echo(text) + "\" is beyond the range of numbers");
                good = false;
                continue;
            }
            if (!parsed.value) {
                errors.At(row, column.name,
                          text.empty() ? std::string("empty; the column needs a number")
                                       : "\"" + Echo(text) + "\" is not a number (write 0.75, with a point)");
                good = false;
                continue;
            }
            const double value = *parsed.value;
            if (value < 0) {
                errors.At(row, column.name, "negative (" + Echo(text) + ")");
                good = false;
                continue;
            }
            if (value == 0 && !column.zeroAllowed) {
                errors.At(row, column.name, "0; it must be above 0");
                good = false;
                continue;
            }
            // Limits apply after conversion: 97 under "efficiency [%]" becomes 0.97 and passes,
            // while 97 under "efficiency [-]" is refused as above 1.
            const double si = value * factor[c];
            // An allowed 0 skips the limits, as `least` is above 0 in the numeric columns. The
            // negated comparisons also refuse a NaN, for which every ordinary comparison is false.
            if (value != 0 && (!(si >= column.least) || !(si <= column.most))) {
                const bool below = si < column.least;
                const std::string unit =
                    std::string(column.siUnit) == "-" ? "" : " " + std::string(column.siUnit);
                // Shows the converted figure only when the unit changed it. For 150 under
                // "efficiency [%]" the text is "150 (1.5) is above 1, the largest value this
                // column takes"; the "-" of a plain ratio is not printed.
                errors.At(row, column.name,
                          Echo(text) + (factor[c] != 1 ? " (" + Shortest(si) + unit + ")" : "") +
                              (below ? " is below " : " is above ") +
                              Shortest(below ? column.least : column.most) + unit + ", the " +
                              (below ? "least" : "largest") + " value this column takes" +
                              (column.zeroAllowed && below ? " other than 0" : ""));
                good = false;
                continue;
            }
            if (column.field != nullptr) {
                gearbox.*(column.field) = si;
            } else {
                gearbox.*(column.optional) = si;
            }
        }
        // The ratings of one gearhead come in order: what it takes while
        // accelerating is at least its nominal torque, an emergency stop at
        // least that, and its top input speed at least its thermal one.
        if (good && gearbox.T2B < gearbox.T2N) {
            errors.At(row, "accelerationOutputTorque",
                      "below nominalOutputTorque (" + Shortest(gearbox.T2B) + " < " + Shortest(gearbox.T2N) +
                          " N*m)");
            good = false;
        }
        if (good && gearbox.T2Not < gearbox.T2B) {
            errors.At(row, "emergencyStopOutputTorque",
                      "below accelerationOutputTorque (" + Shortest(gearbox.T2Not) + " < " +
                          Shortest(gearbox.T2B) + " N*m)");
            good = false;
        }
        if (good && gearbox.n1max < gearbox.n1N) {
            errors.At(row, "maxInputSpeed",
                      "below nominalInputSpeed (" + Shortest(gearbox.n1max) + " < " + Shortest(gearbox.n1N) +
                          " rpm)");
            good = false;
        }
        if (good) {
            // The lengths in front keep the joined names unambiguous: series "ab" with model "c"
            // starts "2:ab1:c", series "a" with model "bc" starts "1:a2:bc". Ratio and inertia are
            // taken in SI form, so 10 and 10.0 count as the same ratio. Rows that differ only in
            // input inertia are separate entries.
            const std::string key = std::to_string(gearbox.series.size()) + ':' + gearbox.series +
                                    std::to_string(gearbox.model.size()) + ':' + gearbox.model + ';' +
                                    Shortest(gearbox.ratio) + ';' + Shortest(gearbox.inputInertia);
            // emplace keeps the entry already there, so a third copy also names the row of the
            // first one.
            const auto [where, inserted] = seen.emplace(key, row);
            if (!inserted) {
                errors.At(row, "model",
                          "\"" + Echo(gearbox.model) + "\" at ratio " + Shortest(gearbox.ratio) +
                              " is already in series \"" + Echo(gearbox.series) + "\" (row " +
                              std::to_string(where->second) + ")");
                good = false;
            }
        }
        if (good) {
            rows.push_back(std::move(gearbox));
        }
    }
    // Good rows may have been collected beside bad ones; a single fault discards them all.
    if (errors.any()) {
        return refuse();
    }
    read.rows = std::move(rows);
    return read;
}

// Makes two passes: the first fixes which columns appear and writes their headings, the second
// writes the rows by the same flags, which keeps the field count of each row equal to the
// headings. With no rows the result is a heading line only, which the reader refuses as holding no
// gearbox.
std::string WriteGearboxCatalogue(const std::vector<GearboxRow>& rows) {
    std::string out;
    std::array<bool, kColumnCount> written{};
    for (std::size_t c = 0; c < kColumnCount; ++c) {
        const Column& column = kColumns[c];
        written[c] = column.required;
        if (column.optional != nullptr) {
            for (const GearboxRow& row : rows) {
                written[c] = written[c] || (row.*(column.optional)).has_value();
            }
        }
        if (written[c]) {
            out += (out.empty() ? "" : ";") +
                   (column.quantity == Quantity::Text ? std::string(column.name) : HeadingOf(column));
        }
    }
    out += '\n';
    for (const GearboxRow& row : rows) {
        std::string line = csv::Quoted(row.model) + ';' + csv::Quoted(row.series);
        // Starts after model and series, which are already in `line` as quoted text; the entries
        // from index 2 on are numeric.
        for (std::size_t c = 2; c < kColumnCount; ++c) {
            if (!written[c]) {
                continue;
            }
            const Column& column = kColumns[c];
            // Written before the value is looked at, so a row without this rating still gets its
            // blank field and the later columns stay in place.
            line += ';';
            if (column.field != nullptr) {
                line += Shortest(row.*(column.field));
            } else if (const std::optional<double>& value = row.*(column.optional)) {
                line += Shortest(*value);
            }
        }
        out += line + '\n';
    }
    return out;
}

// Lists the optional columns as well, unlike the writer with unrated ones. The lines below the
// headings start with "#" and are passed over on reading, so an unfilled template counts as having
// no gearbox. The example must keep one value per column, in table order, if the table changes.
std::string GearboxCatalogueTemplate() {
    std::string headings;
    for (const Column& column : kColumns) {
        headings += (headings.empty() ? "" : ";") +
                    (column.quantity == Quantity::Text ? std::string(column.name) : HeadingOf(column));
    }
    return headings +
           "\n"
           "# One gearhead and ratio a row (a row per input bore where the inertia depends on it).\n"
           "# The last six columns are optional: a blank value there is not rated. An example row:\n"
           "# PX070-10;PX070;10;0.97;5.7e-05;81;126;251;3100;7500;0.25;4;10;3300;4200;3.2\n";
}

}  // namespace harvel

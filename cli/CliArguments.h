#pragma once
// The command line of harvel-cli, parsed without touching anything:
//
//   harvel-cli PROJECT.vzt [--set ABBR=TEXT]... [--unit ABBR=UNIT]...
//              [--assign-range MIN MAX] [--show-no-match] [--stop-short-move] [--debug]
//              [--unit-system 1|2] [--language N|builtin] [--strict] [--report OUT.txt] [--json OUT.json]
//              [--catalogue MOTORS.csv] [--export-catalogue OUT.csv]
//              [--gearboxes GEARBOXES.csv] [--shock-factor FS] [--max-pairs N]
//              [--export-gearbox-template OUT.csv]
//   harvel-cli [--export-catalogue OUT.csv] [--export-gearbox-template OUT.csv]
//
// Whether an abbreviation, a grid or a unit exists is checked later against
// the opened project; here only the shape of the arguments is.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/SizeItem.h"

namespace harvel {

// One --set or --unit, in command-line order.
struct CliEdit {
    enum Kind { kValue, kUnit } kind = kValue;
    std::string abbr;
    std::string text;
};

// The pairs "drivetrains" lists without --max-pairs: every pair of the
// built-in motors with a gearbox catalogue of up to 1,111 rows.
inline constexpr std::size_t kDefaultMaxPairs = 100000;

struct CliOptions {
    bool help = false;
    std::string project;
    std::vector<CliEdit> edits;
    bool assignRange = false;
    std::string minRatio;  // texts as given; the calculation reads them
    std::string maxRatio;
    bool showNoMatch = false;
    bool stopShortMove = false;
    bool ratios = false;  // the ratio explorer in the JSON
    bool debug = false;
    bool strict = false;  // refuse a project that did not load exactly as written
    // The language tables to read; nullopt for the built-in texts.
    std::optional<int> language = 0;
    std::optional<UnitSystem> unitSystem;   // converted to after opening
    std::optional<std::string> reportPath;  // "-": standard output
    std::optional<std::string> jsonPath;    // "-": standard output
    // The motor catalogue file to size against; none for the built-in one.
    std::optional<std::string> cataloguePath;
    // Where the built-in catalogue is written as a template; "-": standard
    // output. Without a project this is all the run does.
    std::optional<std::string> exportCataloguePath;
    // The gearbox catalogue file whose gearheads are checked with every
    // motor ("drivetrains" in the JSON).
    std::optional<std::string> gearboxesPath;
    // The service factor on the peak output torque above 1,000 cycles an
    // hour, as given (1 to 3); none for the default.
    std::optional<double> shockFactor;
    // The most motor and gearhead pairs the JSON lists (--max-pairs).
    std::size_t maxPairs = kDefaultMaxPairs;
    // Where the gearbox catalogue template is written; "-": standard output.
    // Without a project this (and --export-catalogue) is all the run does.
    std::optional<std::string> exportGearboxTemplatePath;
};

struct CliParseResult {
    std::optional<CliOptions> options;
    std::string error;
};

CliParseResult ParseCliArguments(const std::vector<std::string>& arguments);

// A text from the command line or from a file as a message quotes it: every
// control character (line ends and tabs too) as \xNN, so it cannot start a
// line of its own, and cut after kEchoLimit characters with "...".
inline constexpr std::size_t kEchoLimit = 200;
std::string Echo(std::string_view text);

// The same in double quotes.
std::string Quote(std::string_view text);

// The descriptor an output path names: "-", /dev/stdout and /dev/fd/1 the
// standard output (1), /dev/stderr the standard error (2), /dev/stdin (0),
// /dev/fd/N and /proc/self/fd/N descriptor N. Such an output is written to
// the descriptor already open, never opened or replaced by its name. None
// for any other path.
std::optional<int> OutputDescriptor(std::string_view path);

// The text of --help.
std::string CliUsage();

}  // namespace harvel

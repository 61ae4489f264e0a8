#pragma once
// harvel-cli without its process: parses the arguments, opens the project
// as the Open button does, makes the edits a user would make in the grids,
// sets the "Properties" page and the diagnostics switch, runs Calculate and
// writes the outputs. main() only supplies the streams and the folder of
// the program, so the whole run is testable in-process.

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/CliArguments.h"
#include "engine/Drivetrain.h"
#include "engine/DrivetrainSearch.h"
#include "engine/RatioExplorer.h"
#include "engine/SizingSession.h"
#include "text/AtomicFile.h"
#include "text/TerminalText.h"

namespace harvel {

inline constexpr int kExitSucceeded = 0;
inline constexpr int kExitCalculationFailed = 1;
inline constexpr int kExitRefused = 2;

// `arguments` without the program name; `programFolder` holds the language
// tables that --language reads.
int RunCli(const std::vector<std::string>& arguments, const std::string& programFolder, std::ostream& out,
           std::ostream& err);

// The gearheads of --gearboxes checked with every motor, for the JSON's
// "drivetrains": the catalogue, the options, the inputs searched on and the
// search's ranking (none when the run did not succeed, `why` then says so).
// The listed pairs' whole verdicts are worked out from the inputs a batch at
// a time as they are written (PairDetails), never all held.
struct DrivetrainOutput {
    const GearboxCatalogue* catalogue = nullptr;
    DrivetrainOptions options;
    // The most pairs "pairs" lists; the counts cover every pair.
    std::size_t maxPairs = kDefaultMaxPairs;
    // The motors are the session's: they must outlive the output.
    SizingInputs inputs;
    std::optional<DrivetrainRanking> ranking;
    std::string why;
};

// The session after a run as the JSON object of the command line.
// `messages`: every box shown. `ratios`, when given, is written as
// "ratioExplorer", `drivetrains` as "drivetrains".
std::string SessionJson(const SizingSession& session, bool succeeded,
                        const std::vector<std::string>& messages, const RatioExploration* ratios = nullptr,
                        const DrivetrainOutput* drivetrains = nullptr);
// The same handed to `sink` a piece at a time, never held whole (the motors'
// details are worked out a batch at a time and not kept). False when the
// sink refused a piece.
bool WriteSessionJson(const SizingSession& session, bool succeeded, const std::vector<std::string>& messages,
                      const RatioExploration* ratios, const DrivetrainOutput* drivetrains,
                      const ByteSink& sink);

// Width of a text on a terminal: East Asian wide characters count two.
std::size_t DisplayWidth(std::string_view text);

}  // namespace harvel

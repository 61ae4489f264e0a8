#pragma once
// SizingResult: what one Calculate gave, as a value.
//
// A result records the inputs it came from, how the run ended (succeeded,
// refused at the input check, stopped by the motion times, or failed on a
// fault, with what the user was told), the figures the run worked out and
// no others, the process text and report lines, the matches and the motion
// profile. The session keeps the last one; it is current exactly while its
// inputs are the inputs on show. Nothing changes a result once it is made:
// a new Calculate makes a new one, and every view, report and the command
// line read it instead of deciding for themselves what is current.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/MotionProfile.h"
#include "engine/SizingInputs.h"

namespace harvel {

// How a Calculate ended.
enum class RunEnd {
    Succeeded,  // every section ran; the figures, checks and matches stand
    Refused,    // the input check refused a cell; nothing was calculated
    Stopped,    // the motion times stopped it (the move cannot be made as entered)
    Failed,     // a formula faulted (a division by zero, ...)
};

struct SizingResult {
    // The inputs it came from, as they were shown, and the motor catalogue
    // it sized with (its digest).
    InputState inputs;
    std::string catalogueSha256;
    // The mechanism's name as the run titled it.
    std::string mechanismName;

    RunEnd end = RunEnd::Succeeded;
    // Stopped or Failed: what the user was told, naming the step and why.
    std::string failure;
    // Refused: the cells, top to bottom.
    std::vector<RefusedInput> refused;

    // Each item the run worked out, in the base unit of the inputs' unit
    // system as the result grid shows it; none where the run did not get
    // that far (a figure it did not compute is absent, never a default).
    std::array<std::optional<double>, kParameterCount> figures;

    std::vector<std::string> memo;         // the process text
    std::vector<std::string> reportLines;  // the lines the report's process section adds
    std::vector<int> matchMotors;          // the catalogue row of each suggested match, in order
    std::string status;                    // the status line
    std::optional<ProfileFigures> profile;

    bool Succeeded() const { return end == RunEnd::Succeeded; }
    // A report may be written of it: everything but a refused run, whose
    // inputs are no inputs.
    bool Reportable() const { return end != RunEnd::Refused; }
    std::optional<double> Figure(int item) const { return figures[static_cast<std::size_t>(item)]; }
};

}  // namespace harvel

#pragma once
// What a sizing reads, as a value: the mechanism, the unit system, every
// item's number in the base unit of that system, the screening options with
// the inertia-ratio range read once into numbers, and the motor catalogue.
//
// The session's input check (SizingSession::ReadInputs) is the only place
// that turns the grids into this value; the mechanism calculations, the
// numeric evaluation, the utilisation and the explorer's sweep read it and
// nothing of the session, so a sweep evaluates changed copies of it.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/Mechanism.h"
#include "model/MotorCatalogue.h"
#include "model/ParameterCatalogue.h"

namespace harvel {

// The "Properties" page: the screening options a calculation reads.
struct Properties {
    bool cbAssignMrange = false;
    std::string edMinM = "0";
    std::string edMaxM = "35";
    bool cbShowNoMatchM = false;
    // A move too short to reach the speed entered stops the calculation
    // instead of becoming a triangle.
    bool cbStopShortMove = false;

    bool operator==(const Properties&) const = default;
};

// The grids of the main window, as the operations address them.
enum class GridId { Par1, Par3, All, Motor, MotorRlt, Density };

// A cell of a grid: the grid and the row (row 0 is the header).
struct CellRef {
    GridId grid;
    int row;
};

// Why the value cell of an input is refused; None for a usable number.
enum class InputProblem { None, Blank, NotANumber, Comma, OutOfRange };

// One refused value cell of sgPar1 or sgAll.
struct RefusedInput {
    GridId grid;
    int row;
    int item;
    InputProblem problem;
    std::string text;
};

// The inputs of a project: what a calculation reads and what undo brings
// back. Values are the items' dV in their shown units; a value cell whose
// text is no usable number keeps that text.
struct ItemInput {
    double value = 0;
    std::string unit;  // asNowUnit, "(mm)"
    std::string text;  // the value cell's text
    bool operator==(const ItemInput&) const = default;
};
struct InputState {
    Mechanism mechanism = Mechanism::BallScrew;
    UnitSystem unitSystem = UnitSystem::SI;
    std::array<ItemInput, kParameterCount> items;
    Properties properties;
    bool operator==(const InputState&) const = default;
};

// The inertia-ratio range the first screening judges by, its bounds read
// once from the "Properties" page.
struct RatioRange {
    bool assigned = false;      // a range of the user's (cbAssignMrange)
    std::optional<double> min;  // the assigned bounds; none where the text is no number
    std::optional<double> max;

    // Both assigned bounds are numbers (always true without an assigned range).
    bool Readable() const { return !assigned || (min && max); }
    // The upper bound in force: the assigned one, or the built-in default;
    // none when the assigned one is no number.
    std::optional<double> MaxInForce() const;
};

// The range `properties` ask for.
RatioRange RatioRangeOf(const Properties& properties);

// What a calculation reads.
struct SizingInputs {
    Mechanism mechanism = Mechanism::BallScrew;
    UnitSystem unitSystem = UnitSystem::SI;
    std::array<double, kParameterCount> values{};
    Properties properties;
    RatioRange ratioRange;
    const MotorCatalogue* motors = nullptr;
};

// The input check's answer: the inputs as a value, or the cells it refuses.
struct InputReading {
    // Each value cell's number as typed, in the unit it shows; none for a
    // cell that lists no input or holds no usable number.
    std::array<std::optional<double>, kParameterCount> typed;
    // Every refused value cell, top to bottom (sgPar1, then sgAll).
    std::vector<RefusedInput> refused;
    // The inputs in base units; none when a cell is refused.
    std::optional<SizingInputs> inputs;

    bool Refused() const { return !refused.empty(); }
};

}  // namespace harvel

#pragma once
// What a session operation changed, and the observer that hears about it.
//
// Every user event is one operation of the SizingSession; when it ends, the
// session tells its observer which of its views changed, so a window
// refreshes exactly those and never copies state back on its own. The core
// has no Qt: the windows wrap this observer in a small Qt object that turns
// the calls into signals.

namespace harvel {

// A set of Changed bits.
using Changes = unsigned;

namespace Changed {
enum : unsigned {
    None = 0,
    InputGrids = 1u << 0,    // sgPar1 and sgAll: rows, values, units or names
    ResultGrid = 1u << 1,    // sgPar3
    MotorTable = 1u << 2,    // sgMotor
    DensityTable = 1u << 3,  // sgDensity and the density choices
    Memo = 1u << 4,          // moRlt, the process text
    Matches = 1u << 5,       // sgMotorRlt
    Detail = 1u << 6,        // meSingleRlt and whether its page shows
    Status = 1u << 7,        // the status text
    Profile = 1u << 8,       // the motion profile diagram
    Texts = 1u << 9,         // looked-up texts: the mechanism name, captions of the windows
    Mechanism = 1u << 10,    // the mechanism (picture page)
    UnitSystem = 1u << 11,   // SI or MI
    Diagnostics = 1u << 12,  // the diagnostics switch
    LowerPage = 1u << 13,    // the result page to show
    Project = 1u << 14,      // the project's file or whether it has unsaved changes
    ResultState = 1u << 15,  // whether the results belong to the inputs on show
    History = 1u << 16,      // what undo and redo would do
    Properties = 1u << 17,   // the "Properties" page
    Catalogue = 1u << 18,    // the motor catalogue in use (its motors, name and digest)
    Gearboxes = 1u << 19,    // the gearbox catalogue in use, or the pair chosen from it
    Grids = InputGrids | ResultGrid,
    Results = ResultGrid | MotorTable | Memo | Matches | Detail | Status | Profile | LowerPage,
    Everything = ~0u,
};
}  // namespace Changed

class SessionObserver {
public:
    virtual ~SessionObserver() = default;
    // Called once at the end of every operation (or batch of operations)
    // that changed something.
    virtual void SessionChanged(Changes changes) = 0;
};

}  // namespace harvel

#pragma once
// SizingSession: everything the main window holds, without the window.
//
// One session owns the 62 parameter items and the 90 motor records, the
// window state (mechanism, unit system, diagnostics switch, "Properties"
// settings), the parameter grids as text with their row maps, the matches
// grid, the process memo, the report lines and the status text. Values live
// only in the items and motor records; the grids are text views of them,
// rebuilt by SetupGrids, RefreshGridValues and FillMotorTable, and read back
// by the input check of a calculation.
//
// The session reaches the person only through UserDialogs and draws the motion
// profile only on a ProfileCanvas; every visible text passes through the
// LanguageTables with its built-in default. The windows forward each user
// event to one operation here and mirror the fields afterwards; the command
// line drives the same operations. No operation lets an exception escape.

#include <string>
#include <string_view>
#include <vector>

#include "engine/MechanismVariant.h"
#include "engine/ProfileCanvas.h"
#include "engine/TextGrid.h"
#include "engine/UserDialogs.h"
#include "model/MotorCatalogue.h"
#include "model/ParameterCatalogue.h"
#include "text/LanguageTables.h"

namespace harvel {

// Pages of the lower page control, in layout order.
enum LowerPage : int { kPageCalculation = 0, kPageResult = 1, kPageMatches = 2, kPageDetail = 3 };

// Routing codes of the process lines: code mod 100 = 10 reaches the memo,
// code mod 100 = 1 reaches it while diagnostics are on, (code mod 1000) div
// 100 = 1 reaches the report lines. AddMotorLine also keeps every line in the
// motor's detail.
inline constexpr int kDetailOnly = 0;
inline constexpr int kDiagnostic = 1;
inline constexpr int kMemo = 10;
inline constexpr int kMemoAndReport = 110;

class SizingSession {
public:
    // Starts as the main window does: SI, ball screw, density table filled,
    // grids set up, motor table filled, diagnostics off.
    SizingSession(LanguageTables& tables, UserDialogs& dialogs, ProfileCanvas& canvas);

    SizingSession(const SizingSession&) = delete;
    SizingSession& operator=(const SizingSession&) = delete;

    // ---- Catalogues (the only store of values)
    ParameterItems items;
    MotorCatalogue motors;

    // ---- Window state
    int mechanismIndex = 0;  // 0-6, mechanism number - 1
    int unitSystem = kUnitSI;
    bool DiagnosticsOn = false;
    int previousMechanism = 0;
    bool gridsReady = false;
    int lowerPage = kPageCalculation;
    bool detailTabVisible = false;
    std::string stModeName;  // name of the current mechanism
    std::string statusText;  // stRlt

    // ---- "Properties" page
    bool cbAssignMrange = false;
    std::string edMinM = "0";
    std::string edMaxM = "35";
    bool cbShowNoMatchM = false;

    // ---- Grids (text; row 0 is the header)
    TextGrid sgPar1;  // user inputs of the mechanism, row map
    TextGrid sgPar3;  // results of the mechanism, row map
    TextGrid sgAll;   // all other items, row map
    TextGrid sgMotorRlt;
    TextGrid sgMotor;
    TextGrid sgDensity;
    std::vector<std::string> cbCBX;  // density choices: name directly followed by density

    // For each data row of sgMotorRlt (grid row r at index r - 1): the
    // catalogue row of the motor listed there, -1 once the row is cleared.
    // The detail view and the report find a match's motor by it.
    std::vector<int> matchMotorRows;

    // ---- Texts of a run
    std::vector<std::string> moRlt;           // process memo
    std::vector<std::string> vsReport;        // report lines of the last run
    std::vector<std::string> meSingleRlt;     // detail memo of an opened match
    std::vector<std::string> diagnosticMemo;  // internal error lines, never shown
    bool inputCheckPassed = false;            // the last run's input check succeeded

    LanguageTables& tables() { return tables_; }
    UserDialogs& dialogs() { return dialogs_; }
    ProfileCanvas& canvas() { return canvas_; }

    // ---- The run
    // Calculate: reset, the mechanism calculation, matches, status text and
    // closing lines. Returns whether the mechanism calculation succeeded.
    bool bbCalculateClick();

    // ---- Grids, units and edits
    void SetupGrids(int a);
    void RefreshGridValues();
    void FillMotorTable();
    void FillDensityTable();
    // The SI (1) and MI (2) buttons: relabels items, switches motor values,
    // rebuilds the grids and tables. Values of items are not converted.
    void SetUnitSystem(int n);
    // A picture page change: mechanism index, its name, the grids.
    void SelectMechanism(int a);
    // Names of the 62 items from messages 100 + index and the abbreviations
    // of items 0 and 1 from symbol 999 (the window does this on activation).
    void ApplyLookedUpTexts();
    // A key-up in the value editor of sgPar1 or sgAll: the cell takes the
    // text; a non-blank number also becomes the row's dV. Returns whether the
    // text was a number. Never shows a box.
    bool TypeValue(TextGrid& grid, int row, const std::string& text);
    // A choice in the unit combo: the unit cell and the row's asNowUnit.
    void ChooseUnit(TextGrid& grid, int row, const std::string& unitText);
    // A choice in the density list: the ρ value cell of sgPar1 takes the
    // density text of that material. False when ρ is no input here.
    bool PickDensity(int choiceIndex);
    // Clears the memos, the match cells, the result values and the profile.
    void ClearResults();

    // ---- Line router
    void AddProcessLine(int code, const std::string& text);
    void AddMotorLine(int motor, int code, const std::string& text);
    void AddDiagnosticLine(const std::string& text);

    // ---- Shared steps of the mechanism calculations
    bool CheckInput();
    void NormaliseUnits();
    bool CalcMotionTimes(int k);
    bool CheckMotorMaxRPM();
    bool FirstCheckMotor(double JL, double TL);
    void DrawMotionProfile(double tS, double tR, double tD, double tE, double tA);

    // ---- Closing steps of a run
    void WriteMatchHeadings();
    // The final per-motor checks on the candidates left by the calculation.
    void FinalChecks(bool fourPeakTorques);
    // Lists the matches into sgMotorRlt (at most three per series); returns
    // how many rows were appended.
    int ListSuggestedMatches();
    // The catalogue row of the match in grid row `gridRow`, -1 when none.
    int MatchMotorRow(int gridRow) const;
    // Cuts sgMotorRlt back to its heading row.
    void ClearMatchRows();
    // Status text and the three closing lines of the process text.
    void WriteStatus(int matchCount);

    // ---- Mechanism calculations (index 0-6 of the picture pages)
    bool CalcBallScrew();
    bool CalcRackAndPinion();
    bool CalcRollFeed();
    bool CalcRotaryTable();
    bool CalcWheelCart();
    bool CalcConveyor();
    bool CalcElevator();

    // ---- Helpers for the mechanism code
    // Message of section "Harvel_F".
    std::string Msg(int number, std::string_view defaultText) const;
    // Symbols of section "ABB".
    std::string Delta() const { return tables_.Symbol(999, "Δ"); }
    std::string Pi() const { return tables_.Symbol(998, "π"); }
    std::string Rho() const { return tables_.Symbol(1009, "ρ"); }
    std::string Theta() const { return tables_.Symbol(1010, "θ"); }
    std::string Mu() const { return tables_.Symbol(1011, "μ"); }
    std::string Eta() const { return tables_.Symbol(1012, "η"); }
    // Current value and shown unit of an item.
    double& Value(int item) { return items[static_cast<size_t>(item)].dV; }
    double Value(int item) const { return items[static_cast<size_t>(item)].dV; }
    const std::string& Unit(int item) const { return items[static_cast<size_t>(item)].asNowUnit; }
    // value text + unit of an item, as the result lines end.
    std::string ValueWithUnit(int item) const;
    // The inertia-ratio line of the first screening's heading.
    std::string RangeLine() const;

private:
    void SetupOneGridHeader(TextGrid& grid);
    void RelabelRotaryItems(int a);
    bool RunOf(int mechanismIndex);

    LanguageTables& tables_;
    UserDialogs& dialogs_;
    ProfileCanvas& canvas_;
};

// Mechanism names (messages 1 to 7) as built in.
std::string_view MechanismNameDefault(int mechanismIndex);

}  // namespace harvel

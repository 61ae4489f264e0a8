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
// event to one operation here; the operation tells the SessionObserver what
// changed and the windows refresh those views from the session's state. The
// command line drives the same operations. No operation lets an exception
// escape. The public grids and catalogues are there for the calculations and
// for reading; the windows change them only through operations.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/MechanismVariant.h"
#include "engine/Mechanisms.h"
#include "engine/MotionProfile.h"
#include "engine/ProfileCanvas.h"
#include "engine/SessionObserver.h"
#include "engine/TextGrid.h"
#include "engine/UserDialogs.h"
#include "engine/Utilisation.h"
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

// The grids of the main window, as the operations address them.
enum class GridId { Par1, Par3, All, Motor, MotorRlt, Density };

// The inertia parameters a hot spot of a mechanism drawing feeds, by the code
// of its tag (tag = mechanism number x 100 + code).
enum class InertiaTarget : int { JR = 11, JS = 12, JC = 13, JRO = 14 };
std::optional<InertiaTarget> InertiaTargetOfTag(int tag);
int ItemOf(InertiaTarget target);               // P::JR, P::JS, P::JC or P::JRO
std::string_view NameOf(InertiaTarget target);  // "JR", "JS", "JC", "JRO"

class SizingSession {
public:
    // Starts as the main window does: SI, ball screw, density table filled,
    // grids set up, motor table filled, diagnostics off.
    SizingSession(LanguageTables& tables, UserDialogs& dialogs, ProfileCanvas& canvas);

    SizingSession(const SizingSession&) = delete;
    SizingSession& operator=(const SizingSession&) = delete;

    // The observer hears, at the end of each operation below, what changed.
    // Null (the default) for none.
    void SetObserver(SessionObserver* observer) { observer_ = observer; }
    // Announces changes made by a caller that edits the session in several
    // steps (opening a project file).
    void Announce(Changes changes);

    // ================= Operations: one per user event =================
    // Each tells the observer what it changed. None lets an exception escape.

    // The main window's activation (at start, after a dialog, after a
    // language change): looked-up names and abbreviations, the grids, the
    // motor and density tables and the match headings in the current texts.
    void Activate();
    // A picture page: the mechanism, its name, its grids.
    void SelectMechanism(Mechanism mechanism);
    // The SI and MI buttons: relabels items, switches motor values, rebuilds
    // the grids and tables. Values of items are not converted.
    void SetUnitSystem(UnitSystem unitSystem);
    // A key in the value editor of sgPar1 or sgAll: the cell takes the text;
    // a non-blank number also becomes the row's dV. Returns whether the text
    // was a number. Never shows a box.
    bool TypeValue(GridId grid, int row, const std::string& text);
    // A choice in the unit list: the unit cell and the row's asNowUnit.
    void ChooseUnit(GridId grid, int row, const std::string& unitText);
    // A choice in the density list: the ρ value cell of sgPar1 takes the
    // density text of that material. False when ρ is no input here.
    bool PickDensity(int choiceIndex);
    // Calculate: reset, the mechanism calculation, matches, status text and
    // closing lines. Returns whether the mechanism calculation succeeded.
    bool bbCalculateClick();
    // Opens the detail of the match in grid row `gridRow` of sgMotorRlt: its
    // model, the report lines of the run, its detail lines. The motor is
    // the one the row was listed for (matchMotorRows), never looked up by
    // name. False, with nothing changed, for a row that lists no match.
    bool OpenMatchDetail(int gridRow);
    // Stores an inertia from the calculator (in kg·m²) in JR, JS, JC or JRO,
    // converted to the unit the parameter shows now.
    void StoreInertia(InertiaTarget target, double kgm2);
    // "Replace" on the density table: the density of material row
    // `densityRow` (1-16) goes into ρ, converted to the unit ρ shows, in
    // sgPar1 or else sgAll. When no grid lists ρ, the status text says so
    // (message 90). False when nothing was replaced.
    bool ReplaceDensity(int densityRow);
    // The language combo: loads the tables of `languageIndex` and activates.
    void ChangeLanguage(int languageIndex);
    // Ctrl+D: diagnostics on or off.
    void ToggleDiagnostics();
    // Clears the memos, the match cells, the result values and the profile.
    void ClearResults();

    // Paints the motion profile as it stands now (the diagram of the last
    // run, or the cleared background) on `canvas`, at any time and size.
    void PaintProfile(ProfileCanvas& canvas) const;

    // ================= State, read by the views =================
    Mechanism mechanism() const { return mechanism_; }
    int mechanismIndex() const { return IndexOf(mechanism_); }
    UnitSystem unitSystem() const { return unitSystem_; }
    bool DiagnosticsOn() const { return diagnosticsOn_; }
    // For the command line and tests, which switch without a window.
    void SetDiagnostics(bool on);

    TextGrid& Grid(GridId id);
    const TextGrid& Grid(GridId id) const;

    // ---- Catalogues (the only store of values)
    ParameterItems items;
    MotorCatalogue motors;

    // ---- Window state
    Mechanism previousMechanism = Mechanism::BallScrew;
    bool gridsReady = false;
    int lowerPage = kPageCalculation;
    bool detailTabVisible = false;
    int detailMotor = -1;    // catalogue row of the match the detail shows; -1 for none
    std::string stModeName;  // name of the current mechanism
    std::string statusText;  // stRlt

    // ---- The project on screen
    std::string projectPath;  // the file it was opened from or saved to; empty for a new one
    bool modified = false;    // changed by the user since it was opened or saved
    // Opening or saving: the project is `path` and has no unsaved changes.
    void SetProjectFile(const std::string& path);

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

    // How much of its limits each motor uses in the last run (none judged
    // before a run, after a failed one and after ClearResults).
    std::array<MotorUtilisation, kMotorCount> utilisation;
    // The utilisation of the match in grid row `gridRow`; null for a row
    // that lists no match.
    const MotorUtilisation* MatchUtilisation(int gridRow) const;

    // ---- Texts of a run
    std::vector<std::string> moRlt;           // process memo
    std::vector<std::string> vsReport;        // report lines of the last run
    std::vector<std::string> meSingleRlt;     // detail memo of an opened match
    std::vector<std::string> diagnosticMemo;  // internal error lines, never shown
    bool inputCheckPassed = false;            // the last run's input check succeeded

    LanguageTables& tables() { return tables_; }
    const LanguageTables& tables() const { return tables_; }
    UserDialogs& dialogs() { return dialogs_; }
    ProfileCanvas& canvas() { return canvas_; }

    // ================= Steps the operations and calculations share =================
    void SetupGrids(Mechanism mechanism);
    void RefreshGridValues();
    void FillMotorTable();
    void FillDensityTable();
    // Names of the 62 items from messages 100 + index and the abbreviations
    // of items 0 and 1 from symbol 999.
    void ApplyLookedUpTexts();

    // ---- Line router
    void AddProcessLine(int code, const std::string& text);
    void AddMotorLine(int motor, int code, const std::string& text);
    void AddDiagnosticLine(const std::string& text);

    // ---- Shared steps of the mechanism calculations
    bool CheckInput();
    void NormaliseUnits();
    bool CalcMotionTimes();
    bool CheckMotorMaxRPM();
    bool FirstCheckMotor(double JL, double TL);
    // Draws the diagram of one cycle and keeps its times for PaintProfile.
    void DrawMotionProfile(const ProfileTimes& times);

    // ---- Closing steps of a run
    void WriteMatchHeadings();
    // Notes every motor's utilisation, before the final checks reject any.
    void RecordUtilisation();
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
    void RelabelRotaryItems(Mechanism mechanism);
    bool CalculateNow();
    void Notify(Changes changes);
    // Notes an edit of the project; returns the change bit to announce.
    Changes MarkModified();
    // The value of `kgm2`-like quantity `base` (in the base unit of the
    // current unit system) as the item's shown unit counts it.
    double InShownUnit(int item, double base) const;

    LanguageTables& tables_;
    UserDialogs& dialogs_;
    ProfileCanvas& canvas_;
    SessionObserver* observer_ = nullptr;

    Mechanism mechanism_ = Mechanism::BallScrew;
    UnitSystem unitSystem_ = UnitSystem::SI;
    bool diagnosticsOn_ = false;

    // The diagram as it stands: the times of the last drawn profile, or none
    // after a clear (and at start).
    struct DrawnProfile {
        ProfileTimes times;
        bool elevator = false;
    };
    std::optional<DrawnProfile> profile_;
};

}  // namespace harvel

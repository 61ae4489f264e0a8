#pragma once
// SizingSession: everything the main window holds, without the window.
//
// One session owns the 62 parameter items and the motor records of the
// catalogue in use (the built-in 90 motors unless a catalogue file is used),
// the window state (mechanism, unit system, diagnostics switch, "Properties"
// settings), the parameter grids as text with their row maps, the matches
// grid, the process memo, the report lines and the status text. Values live
// only in the items and motor records; the grids are text views of them,
// rebuilt by SetupGrids, RefreshGridValues and FillMotorTable, and read back
// by the input check of a calculation.
//
// The session reaches the person only through UserDialogs and keeps the
// motion profile as figures that a view paints on a ProfileCanvas when it is
// shown (PaintProfile); every visible text passes through the
// LanguageTables with its built-in default. The windows forward each user
// event to one operation here; the operation tells the SessionObserver what
// changed and the windows refresh those views from the session's state. The
// command line drives the same operations. No operation lets an exception
// escape. Its state is private and read through const accessors; the
// mechanism calculations write values and motors only while Calculate runs.
//
// The session knows whether its results belong to the inputs on show
// (resultState) and keeps the undo history of the input operations; the
// unsaved mark follows that history.

#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Drivetrain.h"
#include "engine/MechanismVariant.h"
#include "engine/Mechanisms.h"
#include "engine/MotionProfile.h"
#include "engine/ProfileCanvas.h"
#include "engine/RunTexts.h"
#include "engine/SessionObserver.h"
#include "engine/SizingInputs.h"
#include "engine/SizingResult.h"
#include "engine/TextGrid.h"
#include "engine/UserDialogs.h"
#include "engine/Utilisation.h"
#include "model/MotorCatalogue.h"
#include "model/ParameterCatalogue.h"
#include "text/LanguageTables.h"

namespace harvel {

class RunContext;
struct SizingInputs;
struct DetailSource;

// Pages of the lower page control, in layout order.
enum LowerPage : int { kPageCalculation = 0, kPageResult = 1, kPageMatches = 2, kPageDetail = 3 };

// The name the built-in motor catalogue goes by.
inline constexpr std::string_view kBuiltInCatalogueName = "built-in";

// The inertia parameters a hot spot of a mechanism drawing feeds, by the code
// of its tag (tag = mechanism number x 100 + code).
enum class InertiaTarget : int { JR = 11, JS = 12, JC = 13, JRO = 14 };
std::optional<InertiaTarget> InertiaTargetOfTag(int tag);
int ItemOf(InertiaTarget target);               // P::JR, P::JS, P::JC or P::JRO
std::string_view NameOf(InertiaTarget target);  // "JR", "JS", "JC", "JRO"

// Whether the results on show belong to the inputs on show.
enum class ResultState {
    None,     // nothing calculated since the project was opened or cleared
    Current,  // calculated from exactly the inputs shown now
    Stale,    // an input changed since; readable, but not the inputs' results
};

// A project as a file gives it: the mechanism, the unit system and, for each
// item, its value (none: the item's default) and its shown unit.
struct ProjectValues {
    Mechanism mechanism = Mechanism::BallScrew;
    UnitSystem unitSystem = UnitSystem::SI;
    std::array<std::optional<double>, kParameterCount> values;
    std::array<std::string, kParameterCount> units;
};

class SizingSession : public RunTexts, public RunOutput {
public:
    // Starts as the main window does: SI, ball screw, density table filled,
    // grids set up, motor table filled, diagnostics off.
    SizingSession(LanguageTables& tables, UserDialogs& dialogs);

    ~SizingSession() override;

    SizingSession(const SizingSession&) = delete;
    SizingSession& operator=(const SizingSession&) = delete;

    // The observer hears, once at the end of each operation below, what
    // changed. Null (the default) for none.
    void SetObserver(SessionObserver* observer) { observer_ = observer; }

    // Groups operations so the observer hears of them once, when the
    // outermost batch ends (the unsaved-changes flow, a test's steps).
    class Batch {
    public:
        explicit Batch(SizingSession& session) : session_(session) { ++session_.batchDepth_; }
        ~Batch() { session_.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SizingSession& session_;
    };

    // ================= Operations: one per user event =================
    // Each tells the observer what it changed, once. None lets an exception
    // escape. Operations that change an input are undoable and make current
    // results stale.

    // The main window's activation (at start, after a dialog, after a
    // language change): looked-up names and abbreviations, the grids, the
    // motor and density tables and the match headings in the current texts.
    void Activate();
    // A picture page: the mechanism, its name, its grids. The results of the
    // other mechanism are cleared.
    void SelectMechanism(Mechanism mechanism);
    // The SI and MI buttons: every value becomes the same quantity in the
    // first unit of the new system (400 mm -> 15.748 inch); switching back
    // gives back the texts that were typed where the number is unchanged.
    // The motor table shows the other set of catalogue values.
    void SetUnitSystem(UnitSystem unitSystem);
    // A key in the value editor of sgPar1 or sgAll: the cell takes the text;
    // a usable number also becomes the row's dV. Returns whether the text is
    // a usable number. Consecutive typing in one cell is one undo step.
    bool TypeValue(GridId grid, int row, const std::string& text);
    // The editor of a value cell closed: the next typing is a new undo step.
    void EndTyping();
    // A choice in the unit list: the value becomes the same quantity in the
    // new unit (400 mm -> 40 cm).
    void ChooseUnit(GridId grid, int row, const std::string& unitText);
    // The command line's --unit: the number in the cell is in `unitText`;
    // only the unit changes.
    void DeclareUnit(GridId grid, int row, const std::string& unitText);
    // A choice in the density list (index = density table row - 1): ρ takes
    // the density of that material in the unit ρ shows. False when ρ is no
    // input here or the choice is a heading.
    bool PickDensity(int choiceIndex);
    // The "Properties" page.
    void SetProperties(const Properties& properties);
    // Calculate: reset, the mechanism calculation, matches, status text and
    // closing lines. Returns whether the mechanism calculation succeeded.
    // A refused input leaves no results; the status names the refused cells.
    bool bbCalculateClick();
    // Opens the detail of the match in grid row `gridRow` of sgMotorRlt: its
    // model, the report lines of the run, its detail lines. The motor is
    // the one the row was listed for, never looked up by name. False, with
    // nothing changed, for a row that lists no match.
    bool OpenMatchDetail(int gridRow);
    // Stores an inertia from the calculator (in kg·m²) in JR, JS, JC or JRO,
    // converted to the unit the parameter shows now.
    void StoreInertia(InertiaTarget target, double kgm2);
    // "Replace" on the density table: the density of material row
    // `densityRow` (a row of sgDensity that is no heading) goes into ρ,
    // converted to the unit ρ shows, in sgPar1 or else sgAll. When no grid
    // lists ρ, the status text says so (message 90). False when nothing was
    // replaced (a heading row does nothing).
    bool ReplaceDensity(int densityRow);
    // The project's density ρ in kg/m^3, whatever unit it shows.
    double DensitySI() const;
    // The language combo: loads the tables of `languageIndex` and activates.
    // Current results are calculated again, so their texts follow.
    void ChangeLanguage(int languageIndex);
    // The catalogue sized against from now on: the built-in one, or the
    // motors of a catalogue file (its bytes, read whole or not at all). A
    // refused file leaves the catalogue in use as it was and returns its
    // messages (row, column and what is wrong); an empty answer means the
    // file's motors are in use. A change of catalogue clears the results,
    // which belong to the other catalogue, refills the motor table and
    // leaves the project modified (it names its catalogue).
    void UseBuiltInCatalogue();
    std::vector<std::string> UseCatalogueFile(std::string_view bytes, const std::string& name,
                                              const std::string& path = {});
    // The catalogue `other` sizes against (its motors, name and digest; no
    // figures of its runs), for a session that calculates on its behalf.
    void UseCatalogueOf(const SizingSession& other);
    // Ctrl+D: diagnostics on or off.
    void ToggleDiagnostics();
    void SetDiagnostics(bool on);
    // Clears the memos, the match cells, the result values and the profile.
    void ClearResults();
    // Open: the project's mechanism, unit system, values and units as
    // written (nothing converted), the previous results cleared, a new undo
    // history; the project is `path` with no unsaved changes.
    void ApplyProject(const ProjectValues& project, const std::string& path);
    // New: an untitled ball screw project in SI units with every item at its
    // default, as at start; the results cleared, a new undo history.
    void NewProject();
    // Saved as `path`: the project has no unsaved changes.
    void SetProjectFile(const std::string& path);
    // Undo and redo of input operations; false when there is nothing to do.
    bool Undo();
    bool Redo();
    bool CanUndo() const { return historyIndex_ > 0; }
    bool CanRedo() const { return historyIndex_ < history_.size(); }

    // Paints the motion profile as it stands now (the diagram of the last
    // run, or the cleared background) on `canvas`, at any time and size.
    void PaintProfile(ProfileCanvas& canvas) const;
    // The figures of the diagram as it stands: those of the last run, none
    // after a clear (and at start).
    const std::optional<ProfileFigures>& profileFigures() const { return profile_; }

    // ================= State, read by the views =================
    Mechanism mechanism() const { return mechanism_; }
    int mechanismIndex() const { return IndexOf(mechanism_); }
    UnitSystem unitSystem() const { return unitSystem_; }
    bool DiagnosticsOn() const override { return diagnosticsOn_; }
    const Properties& properties() const { return properties_; }

    const TextGrid& Grid(GridId id) const;
    const TextGrid& sgPar1() const { return sgPar1_; }
    const TextGrid& sgPar3() const { return sgPar3_; }
    const TextGrid& sgAll() const { return sgAll_; }
    const TextGrid& sgMotorRlt() const { return sgMotorRlt_; }
    const TextGrid& sgMotor() const {
        WritePendingMotorResults();
        return sgMotor_;
    }
    const TextGrid& sgDensity() const { return sgDensity_; }
    // Density choices: name directly followed by density.
    const std::vector<std::string>& cbCBX() const { return cbCBX_; }

    const ParameterItems& items() const { return items_; }
    const MotorCatalogue& motors() const { return motors_; }
    int MotorCount() const { return static_cast<int>(motors_.size()); }
    // The drive series of the catalogue in use (the distinct drives).
    int DriveSeriesCount() const { return static_cast<int>(seriesListed_.size()); }
    // The catalogue in use: its name (kBuiltInCatalogueName, or the file
    // name), the file it was read from (empty for the built-in one) and the
    // SHA-256 of its bytes (the built-in one: of its exported file).
    const std::string& catalogueName() const { return catalogueName_; }
    const std::string& cataloguePath() const { return cataloguePath_; }
    const std::string& catalogueSha256() const { return catalogueSha256_; }
    bool builtInCatalogue() const { return builtInCatalogue_; }
    // The catalogue the project names while another one is used in its
    // place (its file was not found or was refused on Open): the name and
    // digest that Save writes, so the project does not lose it silently.
    // Kept until a catalogue is chosen (any change of catalogue) or another
    // project is opened or made; none when the project's catalogue is in use.
    struct NamedCatalogue {
        std::string name;
        std::string sha256;
    };
    const std::optional<NamedCatalogue>& projectCatalogueKept() const { return projectCatalogueKept_; }
    void KeepProjectCatalogue(std::optional<NamedCatalogue> catalogue);

    // ---- The gearbox catalogue and the motor and gearhead pair in use
    // The gearbox catalogue the Gearboxes page searches (none until one is
    // opened): its rows, name and digest, and the file it was read from.
    struct GearboxFile {
        GearboxCatalogue catalogue;
        std::string path;
    };
    const std::optional<GearboxFile>& gearboxes() const { return gearboxes_; }
    // Puts a gearbox catalogue in use (none: no gearbox catalogue). The
    // project names it, so the project counts as changed; the pair chosen
    // from another catalogue is forgotten.
    void UseGearboxes(std::optional<GearboxFile> gearboxes);
    // The gearbox catalogue the project names while none of it is in use
    // (its file was not found or refused on Open): what Save writes.
    const std::optional<NamedCatalogue>& projectGearboxesKept() const { return projectGearboxesKept_; }
    void KeepProjectGearboxes(std::optional<NamedCatalogue> catalogue);

    // The pair "Use this pair" put in place: the rows, its verdict on the
    // inputs before (`base`, the efficiency as the mechanism's alone) and
    // the inputs it left. It belongs to the inputs on show while they are
    // `after`; the reports name it only then.
    struct ChosenPair {
        int motorRow = -1;
        int gearboxRow = -1;
        std::string motorModel;
        std::string drive;
        GearboxRow gearbox;
        std::string catalogueName;
        std::string catalogueSha256;
        PairVerdict verdict;
        GearboxDuty duty;
        SizingInputs base;
        InputState after;
    };
    const std::optional<ChosenPair>& chosenPair() const { return chosenPair_; }
    // The chosen pair when it belongs to the inputs on show; null otherwise.
    const ChosenPair* CurrentPair() const;
    // Several value cells typed as one undo step: each input item with the
    // text it takes (in the unit its cell shows). False, with nothing
    // changed, when an item has no value cell or a text is no usable number.
    bool TypeValues(const std::vector<std::pair<int, std::string>>& values);
    // "Use this pair": TypeValues for 1/RN, JR and the efficiency, then the
    // pair is kept as chosen for the inputs it leaves.
    bool UsePair(ChosenPair pair, const std::vector<std::pair<int, std::string>>& values);

    int lowerPage() const { return lowerPage_; }
    bool detailTabVisible() const { return detailTabVisible_; }
    // Catalogue row of the match the detail shows; -1 for none.
    int detailMotor() const { return detailMotor_; }
    const std::string& stModeName() const { return stModeName_; }
    // The status line: a note of the last operation where it left one, else
    // the last result's status while it is current (a stale result that
    // succeeded keeps it beside its greyed views; a refused or failed one
    // no longer describes the cells on show).
    std::string statusText() const;

    // ---- The project on screen
    // The file it was opened from or saved to; empty for a new one.
    const std::string& projectPath() const { return projectPath_; }
    // Changed since it was opened or saved (undoing back clears it). The
    // project names its catalogue, so a change of catalogue counts too.
    bool modified() const { return historyIndex_ != cleanIndex_ || catalogueChanged_; }

    // ---- Results
    ResultState resultState() const;
    // The inputs as they are now.
    InputState CurrentInputs() const;

    // The catalogue row of the match in grid row `gridRow`, -1 when none.
    int MatchMotorRow(int gridRow) const;
    // How much of its limits each motor uses in the last run (none judged
    // before a run, after a failed one and after ClearResults).
    const std::vector<MotorUtilisation>& utilisation() const;
    // The same for catalogue row `motor` alone (none judged outside the catalogue).
    const MotorUtilisation& Utilisation(int motor) const;
    // Its limits and the name of its largest peak, without the charts,
    // worked out anew and not kept (unless they are kept already): for a
    // reader that goes through every motor once.
    MotorUtilisation UtilisationLimits(int motor) const;
    // The utilisation of the match in grid row `gridRow`; null for a row
    // that lists no match.
    const MotorUtilisation* MatchUtilisation(int gridRow) const;

    // ---- Texts of a run
    // The last Calculate's result; null before one, after a change of
    // mechanism, catalogue or project.
    const SizingResult* result() const { return result_.get(); }
    std::shared_ptr<const SizingResult> sharedResult() const { return result_; }
    const std::vector<std::string>& moRlt() const;     // process memo of the last result
    const std::vector<std::string>& vsReport() const;  // report lines of the last result
    const std::vector<std::string>& meSingleRlt() const { return meSingleRlt_; }  // detail memo
    // The detail lines of catalogue row `motor` in the last run (none before
    // a run, after a refused input and after ClearResults). They are composed
    // when first asked for, by the same steps as the run and from its inputs.
    const std::vector<std::string>& MotorDetail(int motor) const;
    // Every motor's detail lines, composed in one go where any is missing.
    const MotorDetails& AllMotorDetails() const {
        ComposeMotorDetails(-1);
        return motorDetails_;
    }
    // Every motor's detail lines in catalogue order, each handed to `visit`
    // (the motor's row, its lines) and not kept: composed `batch` motors at
    // a time, so the details of a large catalogue never lie in memory all at
    // once. Details already composed are handed as they are kept.
    void VisitMotorDetails(const std::function<void(int, const std::vector<std::string>&)>& visit,
                           int batch = 1000) const;
    const std::vector<std::string>& diagnosticMemo() const { return diagnosticMemo_; }
    bool inputCheckPassed() const { return inputCheckPassed_; }

    // ---- The numeric evaluation
    // The inputs a Calculate would read now, in base units, for Evaluate
    // (engine/Evaluation.h); false, with `inputs` unchanged, when the
    // calculation would refuse an input. `inputs` points to this session's
    // motor catalogue.
    bool SizingInputsNow(SizingInputs& inputs) const;
    // The one reading of the value cells of sgPar1 and sgAll for a
    // calculation: each cell's number, the refused cells, and the inputs in
    // base units when none is refused. Calculate's input check, the refusal
    // tints and messages, Save and the explorer all ask it.
    InputReading ReadInputs() const;
    // The value cell of input `item`: its row of sgPar1, else of sgAll; none
    // where neither lists it (a result of the mechanism).
    std::optional<CellRef> InputCellOf(int item) const;
    // The value of quantity `base` (in the base unit of the current unit
    // system) as the item's shown unit counts it.
    double InShownUnit(int item, double base) const;
    // What a calculation reads of `state`: each value cell's number and
    // unit, a refused cell's text, and not the results a run writes.
    InputState RelevantInputs(InputState state) const;

    // ---- Inputs the calculation would refuse
    // Reads a value cell's text as the calculation does: a point is the
    // decimal separator; in a language that writes a decimal comma (German,
    // Turkish) a comma is one as well, elsewhere a comma is refused.
    std::optional<double> ParseInput(std::string_view text) const;
    // Why `text` in the value cell of `item` would be refused.
    InputProblem CheckInputText(int item, std::string_view text) const;
    // Every refused value cell of sgPar1 and sgAll, top to bottom.
    std::vector<RefusedInput> RefusedInputs() const;
    // The reason, for a cell's tooltip: "-50 is below the allowed 0 or more".
    std::string RefusalReason(const RefusedInput& refused) const;
    // An arithmetic fault's description in the current language; a text
    // that is no known fault stays as it is.
    std::string FaultText(std::string_view fault) const override;
    // The values a range allows in the current language: "0 or more", "0 to 1".
    std::string RangeText(const ValueRange& range) const;
    // One line naming the refused cells: "Refused inputs: ML (-50 ...), V (...)".
    std::string RefusedInputsLine(const std::vector<RefusedInput>& refused) const;
    // The tooltip of a ratio cell (1/RN, 1/RM): "i = 20 : 1"; empty for
    // another item or a text that is no ratio.
    std::string RatioTip(int item, std::string_view text) const;
    // The note on a value that the calculation takes but that is seldom
    // meant, as the cell holds it while it is typed: a ratio (1/RN, 1/RM)
    // above 1 is a speed-up. Empty for every other value.
    std::string InputNote(int item, std::string_view text) const;

    const LanguageTables& tables() const { return tables_; }
    UserDialogs& dialogs() { return dialogs_; }

    // Message of section "Harvel_F".
    std::string Msg(int number, std::string_view defaultText) const override;
    // Symbol of section "ABB".
    std::string Symbol(int number, std::string_view defaultText) const override {
        return tables_.Symbol(number, defaultText);
    }
    std::string ItemName(int item) const override { return items_[static_cast<size_t>(item)].Name; }

    // ================= Steps of a calculation run =================
    // The mechanism calculations (engine/) call these while Calculate runs;
    // writing a value or a motor outside a run is a programming error.
    bool Running() const { return running_; }
    // The value of an item now; a run computes on a RunContext.
    double Value(int item) const { return items_[static_cast<size_t>(item)].dV; }
    const std::string& Unit(int item) const override { return items_[static_cast<size_t>(item)].asNowUnit; }

    // Empties the process memo at the start of a calculation.
    void ClearProcessMemo();

    // ---- Line router
    void AddProcessLine(int code, std::string text) override;
    void AddDiagnosticLine(const std::string& text);

    // ---- Shared steps of the mechanism calculations
    bool CheckInput();
    // The first screening of the motors on the session's motors (see
    // FirstScreening).
    bool FirstCheckMotor(double JL, double TL, MotorDetails* details = nullptr);
    // Runs `step` on the values of the items and the figures of the motors,
    // with the lines going to this session; the values and figures it works
    // out are stored back, also when it ends with a fault.
    // Every motor's detail lines go to `details` when given.
    void WithRunContext(const std::function<void(RunContext&)>& step, MotorDetails* details = nullptr);
    // Calculate's sections 1 to 9 of `mechanism` (RunSections) in the run
    // context, keeping what a motor's detail is later composed from. A
    // calculation fault is passed on.
    bool RunCalculationSections(const MechanismCalculation& mechanism);
    // Shows a message of the run and keeps it: a run that does not succeed
    // is told by what it showed.
    void ShowRunMessage(std::string text) override;
    // Keeps the figures of one cycle's diagram for PaintProfile: the views
    // paint it from them when they are shown, at their own size.
    // (the move as the last run made it: a short move's triangle, a shaped
    // ramp's share).
    void RecordMotionProfile();

    // The notes on ratios above 1 (speed-ups) among the typed 1/RN and 1/RM
    // of the run: "... A 20:1 reducer is entered as 1/RN = 0.05."
    std::vector<std::string> RatioWarnings() const;
    // The speed-up note on ratio `item` (1/RN or 1/RM) of value `ratio`;
    // empty for a ratio of 1 or less.
    std::string RatioNote(int item, double ratio) const;

    // ---- Helpers for the mechanism code
    // Symbols of section "ABB".
    std::string Delta() const { return tables_.Symbol(999, "Δ"); }
    std::string Pi() const { return tables_.Symbol(998, "π"); }
    std::string Rho() const { return tables_.Symbol(1009, "ρ"); }
    std::string Theta() const { return tables_.Symbol(1010, "θ"); }
    std::string Mu() const { return tables_.Symbol(1011, "μ"); }
    std::string Eta() const { return tables_.Symbol(1012, "η"); }
    // value text + unit of an item, as the result lines end.
    std::string ValueWithUnit(int item) const;
    // The inertia-ratio line of the first screening's heading.
    std::string RangeLine() const { return RangeLine(properties_); }
    std::string RangeLine(const Properties& properties) const override;

private:
    friend class Batch;
    // The core tests' access to the closing steps of a run (tests/core).
    friend class SessionInternals;
    struct HistoryStep {
        InputState before;
        InputState after;
        int typingItem = -1;  // the item typed into, for merging; -1 for other steps
    };

    // Steps the operations share.
    void SetupGrids(Mechanism mechanism);
    void RefreshGridValues();
    // The text of result `item`'s cell in sgPar3.
    std::string ResultCellText(int item) const;
    // The motor table (its catalogue columns, then its result columns),
    // written when it is next read (WritePendingMotorResults).
    void FillMotorTable();
    // The result columns of the motor table alone, after a run; they are
    // written when the table is next read (WritePendingMotorResults).
    void FillMotorResults();
    void WritePendingMotorResults() const;
    void WriteMotorTable() const;
    void FillDensityTable();
    void ApplyLookedUpTexts();
    void WriteMatchHeadings();
    // The catalogue figures of the listed matches in the current units.
    void RefreshMatchFigures();
    void RecordUtilisation();
    void FinalChecks(bool fourPeakTorques, MotorDetails* details = nullptr);
    int ListSuggestedMatches();
    // A change of catalogue as the user makes it: the results cleared, the
    // motors adopted, the motor table refilled, the project modified.
    void SwitchCatalogue(MotorCatalogue motors, bool builtIn, std::string name, std::string path,
                         std::string sha256);
    // Takes `motors` as the catalogue in use (in the current unit system)
    // and sizes what is kept per motor to it.
    void AdoptMotors(MotorCatalogue motors, bool builtIn, std::string name, std::string path,
                     std::string sha256);
    void ClearMatchRows();
    // The closing lines of the process text; returns the status line.
    std::string WriteStatus(int matchCount);
    void NormaliseUnits(ParameterItems& items) const;
    SizingInputs RunInputs() const;
    // The session's mechanism, units, options and motors with the values of
    // `items` (dV_U when `normalised`, else dV).
    void FillSizingInputs(SizingInputs& inputs, const ParameterItems& items, bool normalised) const;
    void SetupOneGridHeader(TextGrid& grid);
    void RelabelRotaryItems(Mechanism mechanism);
    RunEnd CalculateNow();
    // Composes the detail lines of `motor` (every motor not yet composed when
    // negative) from the last run's inputs.
    void ComposeMotorDetails(int motor) const;
    // The detail lines of the motors `first` to `end` (not included) from the
    // last run's inputs, indexed by catalogue row; the others' are empty.
    MotorDetails ComposeDetailLines(int first, int end) const;
    // Works out every motor's detail and utilisation before a change that
    // would alter what they read (the language, the units, the motors' unit
    // system), so that they stay the last run's.
    void KeepLastRun() const {
        ComposeMotorDetails(-1);
        utilisation();
    }
    void DropMotorDetails();
    void DropUtilisation();
    // The final checks ran on the sections' figures; a detail ends with them.
    void NoteFinalChecks(bool fourPeakTorques);
    TextGrid& MutableGrid(GridId id);

    void Notify(Changes changes);
    void EndBatch();
    ResultState WorkOutResultState() const;
    // An input operation ended: its undo step (merged with the previous one
    // while the same cell is typed into) and the unsaved mark.
    void RecordStep(const InputState& before, int typingItem = -1);
    void RestoreInputs(const InputState& state);
    // Sets an input item's value and the text of its value cell.
    void SetInputValue(int item, double value);
    // The value and text of `item` converted into `unit` of `toSystem`.
    void ConvertItem(int item, UnitSystem fromSystem, UnitSystem toSystem, const std::string& toUnit);

    LanguageTables& tables_;
    UserDialogs& dialogs_;
    SessionObserver* observer_ = nullptr;
    int batchDepth_ = 0;
    Changes pending_ = Changed::None;

    // ---- Catalogues (the only store of values)
    ParameterItems items_;
    MotorCatalogue motors_;
    std::string catalogueName_;
    std::string cataloguePath_;
    std::string catalogueSha256_;
    bool builtInCatalogue_ = true;
    // The catalogue changed since the project was opened or saved.
    bool catalogueChanged_ = false;
    std::optional<NamedCatalogue> projectCatalogueKept_;
    std::optional<GearboxFile> gearboxes_;
    std::optional<NamedCatalogue> projectGearboxesKept_;
    std::optional<ChosenPair> chosenPair_;
    // The drive series of each motor: the index of its drive among the
    // catalogue's drives in order of first appearance; and per series the
    // matches listed in the current run.
    std::vector<int> motorSeries_;
    std::vector<int> seriesListed_;
    // The text of each input's value cell: what was typed, or the value
    // written by an operation.
    std::array<std::string, kParameterCount> valueText_;
    // For each item, what it showed before the last switch of unit system,
    // so that switching back returns the typed text.
    std::array<std::optional<ItemInput>, kParameterCount> beforeSwitch_;
    UnitSystem beforeSwitchSystem_ = UnitSystem::SI;

    Mechanism mechanism_ = Mechanism::BallScrew;
    UnitSystem unitSystem_ = UnitSystem::SI;
    bool diagnosticsOn_ = false;
    Properties properties_;
    bool running_ = false;

    // ---- Window state
    Mechanism previousMechanism_ = Mechanism::BallScrew;
    bool gridsReady_ = false;
    int lowerPage_ = kPageCalculation;
    bool detailTabVisible_ = false;
    int detailMotor_ = -1;
    std::string stModeName_;
    std::string projectPath_;

    // ---- Undo
    std::vector<HistoryStep> history_;
    size_t historyIndex_ = 0;  // steps done; history_[historyIndex_ - 1] is undone next
    // historyIndex_ of the saved state; SIZE_MAX when no state of the
    // history is the saved one.
    size_t cleanIndex_ = 0;
    bool typingOpen_ = false;

    // ---- Grids (text; row 0 is the header)
    TextGrid sgPar1_;
    TextGrid sgPar3_;
    TextGrid sgAll_;
    TextGrid sgMotorRlt_;
    // Its result columns may wait for the next reading (motorResultsPending_).
    mutable TextGrid sgMotor_;
    mutable bool motorTablePending_ = false;
    mutable bool motorResultsPending_ = false;
    TextGrid sgDensity_;
    std::vector<std::string> cbCBX_;
    std::vector<int> matchMotorRows_;
    // Worked out per motor when first asked for, from what the run left
    // (utilisationRun_ and whether each motor was a candidate before the
    // final checks).
    mutable std::vector<MotorUtilisation> utilisation_;
    mutable std::vector<bool> utilisationKnown_;
    std::optional<UtilisationRun> utilisationRun_;
    // The move the last run's motion times made (its profile and cycles).
    MoveShape runMove_;
    std::vector<bool> utilisationCandidate_;

    // ---- Texts and inputs of a run
    // The process text and report lines while a run writes them; the
    // result takes them when it is made.
    std::vector<std::string> moRlt_;
    std::vector<std::string> vsReport_;
    // The items the run worked out, and the messages it showed (a run that
    // does not succeed is told by them).
    std::bitset<kParameterCount> runComputed_;
    std::vector<std::string> runMessages_;
    std::vector<std::string> meSingleRlt_;
    std::vector<std::string> diagnosticMemo_;
    bool inputCheckPassed_ = false;
    // The last result; none before a Calculate and after a clear.
    std::shared_ptr<const SizingResult> result_;
    // A note of the last operation for the status line (a density that
    // could not be put in place); every later operation drops it.
    std::string statusNote_;
    // resultState() as last worked out; every notice (every change) drops it,
    // so the views may ask it for each cell they paint.
    mutable std::optional<ResultState> cachedResultState_;

    // What the motors' details of the last run are composed from: its
    // inputs, the figures the motors started with and whether the final
    // checks ran. None when no sections ran.
    std::unique_ptr<DetailSource> detailSource_;
    mutable MotorDetails motorDetails_;
    mutable std::vector<bool> motorDetailComposed_;

    // The diagram as it stands: the figures of the last drawn profile, or
    // none after a clear (and at start).
    std::optional<ProfileFigures> profile_;
};

}  // namespace harvel

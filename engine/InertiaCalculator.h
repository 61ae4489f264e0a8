#pragma once
// The inertia calculator without its window: the 15 calculator items, the
// seven shape modes with their inertia and weight formulas, the formula text
// of each mode, the two parameter grids as text and the result texts.
//
// The dialog (THarvel_Inertia_F) only mirrors this object: it forwards each
// user event to the matching member and shows the grids and texts afterwards.
// The items are the only store of values; the grids are text views of them,
// rebuilt by RebuildGrids, except that typed text stays in its cell until the
// next rebuild. A calculation that would produce a value that is not finite
// stores nothing and returns an error text instead, so no NaN or infinity
// ever reaches an item or a grid.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/ParameterCatalogue.h"

namespace harvel {

class LanguageTables;

// The part a hot spot stands for (JR, JS, JC, JRO; engine/SizingSession.h).
enum class InertiaTarget : int;

inline constexpr int kInertiaModeCount = 7;
inline constexpr std::string_view kInertiaSection = "Harvel_Inertia_F";

// The two grids of the calculator.
enum class InertiaGridId { Weight, Inertia };

// Columns: 0 abbreviation, 1 value, 2 unit, 3 name, 4 "<row>, IDX=<nIdx>".
inline constexpr int kInertiaGridColumns = 5;
using InertiaGridRow = std::array<std::string, kInertiaGridColumns>;
using InertiaGridRows = std::vector<InertiaGridRow>;

// What the dialog does after a cell selection.
struct InertiaCellAction {
    enum class Editor {
        None,          // nothing changes
        Hide,          // hide both in-place editors
        Value,         // show the value edit over the cell with its text
        MaterialList,  // show the material list over the cell
    };
    Editor editor = Editor::None;
    // Shown in a message box after the editor is placed (modes 2 and 4
    // when the inner radius exceeds the outer one).
    std::optional<std::string> warning;
};

// A value cell that the calculation must not use: its grid and row, and the
// message that names it.
struct InertiaInputProblem {
    InertiaGridId grid = InertiaGridId::Inertia;
    int row = 0;
    std::string message;
};

// Outcome of one key release in the value edit.
enum class InertiaEditResult {
    Stored,      // the text is a number and is now the item's value
    Blank,       // blank text: the cell took it, the value is unchanged
    NotANumber,  // the cell took the text, the value is unchanged
    NoItem,      // no remembered value cell to edit
};

// What the calculator keeps of one part between openings: its shape,
// whether its mass comes from its size, every value (SI), and whether its
// density was chosen here.
struct InertiaSetup {
    int mode = 0;
    bool calWeight = false;
    bool densityChosen = false;
    std::array<double, kInertiaItemCount> values{};
};

class InertiaCalculator {
public:
    // `texts` may be null: every looked-up text is then its built-in default.
    explicit InertiaCalculator(const LanguageTables* texts = nullptr);

    void SetTexts(const LanguageTables* texts) { texts_ = texts; }

    // The 15 items, created once and kept, so values survive between openings.
    InertiaItems Items;

    // 0 to 6 (mode number minus 1); -1 means no mode is selected.
    int ModeIndex = 0;
    // "計算重量": the weight is computed from dimensions and density.
    bool CalWeight = false;
    // The density was typed or picked here: the project's density no longer
    // replaces it when the calculator opens.
    bool DensityChosen = false;
    // The unit system the grids and results show: dimensions in m or inch,
    // masses in kg or lb, densities in kg/m³ or lb/in³, inertias in kg·m²
    // or lb·ft². The items hold SI values whatever it shows.
    UnitSystem Units = UnitSystem::SI;
    // 1/RN of the project: a gear pair whose ratio differs gets a note.
    std::optional<double> ProjectRatio;

    // Text views, row 0 the headings, one empty row after the last item.
    InertiaGridRows sgWeight;
    InertiaGridRows sgInertia;
    std::string stMrlt;     // weight result text: "m = 12.3 kg", one line per mass
    std::string stIrlt;     // inertia result text: "I = 0.015375 kg·m²", one line per inertia
    std::string stFormula;  // formulas of the mode; "\n" breaks a line

    // The cell selected last (for the in-place editors).
    InertiaGridId SelectedGrid = InertiaGridId::Inertia;
    int SelectedCol = 0;
    int SelectedRow = 0;

    // Item i's name becomes message 21 + i of the calculator's section,
    // defaulting to the current name.
    void ApplyItemNames();

    // The formula text of the current mode (empty with no mode selected).
    std::string FormulaText() const;

    // Formula text, inertia calculation and grid rebuild for the current
    // mode. Returns the calculation's error text, if any (the grids are
    // rebuilt all the same).
    std::optional<std::string> ModeChange();

    // Evaluates the inertia formula of the current mode from the current
    // values and stores the results. With CalWeight the weight step runs
    // first, so the inertia uses the weight of the dimensions shown. On a
    // result that is not finite nothing is stored and the error text is
    // returned.
    std::optional<std::string> Calculate();

    // The first value cell of the grids in use (the weight grid only with
    // CalWeight) whose text is not a number or is negative (every input is
    // a dimension, mass, density or teeth count). Check it before
    // "Calculate", the weight step and "代入", so that a typed text that
    // never became a value is not silently replaced by the old value.
    std::optional<InertiaInputProblem> CheckInputs() const;

    // The weight step: m (modes 1, 2) or m1 and m2 (modes 5 to 7) from the
    // dimensions and the density, shown in stMrlt; modes 3 and 4 empty
    // stMrlt. The grids are not rebuilt and the inertia is not recalculated.
    std::optional<std::string> CalculateWeight();

    // Rebuilds both grids and both result texts from the items.
    void RebuildGrids();

    // Remembers the cell and says which editor to show.
    InertiaCellAction SelectCell(InertiaGridId grid, int col, int row);

    // In modes 2 and 4, when RI > R0: RI's name, " !> ", R0's name.
    std::optional<std::string> RangeWarning() const;

    // One key release in the value edit: the text goes into the remembered
    // cell; the item of that row takes the text's number unless the text is
    // blank or not (yet) a number.
    InertiaEditResult EditValue(std::string_view text);

    // The entries of the material list, one per row of the density table
    // (its headings included, so entry i is table row i + 1): name directly
    // followed by density; a heading is its name alone.
    std::vector<std::string> MaterialChoices() const;

    // The density of material entry `index` goes into the remembered cell
    // and becomes the density item's value. False for a heading, a bad index
    // or when the remembered cell is not the density row.
    bool ChooseMaterial(int index);

    // The project's density (kg/m^3) becomes the calculator's, unless the
    // user chose one here (DensityChosen) or the value is no usable density.
    // Call it before the calculator is shown; the opening recalculates.
    void UseProjectDensity(double kgPerM3);

    // The unit an item shows: "kg·m²", "kg", "m", "kg/m³", and for the
    // teeth counts message 470 ("teeth").
    std::string UnitText(int item) const;

    // The value handed back to the caller: item 0 as last calculated, kg·m².
    double Result() const { return Items[IX::I].dV; }

    // The calculator opens for `part`: the part it was open for keeps its
    // shape and values, and `part` comes back as it was left, or the first
    // time with a shape and sizes of such a part.
    void OpenFor(InertiaTarget part);
    std::optional<InertiaTarget> Part() const { return part_; }
    // The shape and values a part starts with: a reducer as a pair of steel
    // gears (20 and 40 teeth, 30 and 60 mm, 15 mm wide), the shaft as a
    // solid steel cylinder (20 mm, 200 mm long), a coupling as a hollow one
    // (32 mm outside, 10 mm bore, 40 mm long), a roller as a hollow one (60
    // mm outside, 40 mm inside, 300 mm long); each mass from its size.
    static InertiaSetup DefaultSetup(InertiaTarget part);
    InertiaSetup Setup() const;
    void Restore(const InertiaSetup& setup);

    // SI units per shown unit of `item` (1 in SI), and its value as shown.
    double ShownFactor(int item) const;
    double ShownValue(int item) const;

    // The note where a gear pair's ratio (G1/G2, or D1/D2 in mode 6) is not
    // the project's 1/RN; empty for other shapes, without a project ratio
    // or where they agree to six significant digits.
    std::string RatioNote() const;

    const InertiaGridRows& Grid(InertiaGridId id) const {
        return id == InertiaGridId::Weight ? sgWeight : sgInertia;
    }
    InertiaGridRows& Grid(InertiaGridId id) { return id == InertiaGridId::Weight ? sgWeight : sgInertia; }

    // The item index a grid row stands for (read back from column 4), or -1.
    static int ItemOfRow(const InertiaGridRows& grid, int row);

    // "icons/Inertia00<n>.jpg" for mode number n (1 to 7), relative to the
    // program's folder.
    static std::string PictureFile(int modeNumber);

    // Looked-up texts of the calculator's section and of "ABB".
    std::string Message(int number, std::string_view defaultText) const;
    std::string Symbol(int number, std::string_view defaultText) const;
    std::string AppMessage(int number, std::string_view defaultText) const;

    // "I = 0.015375 kg·m²": an item's abbreviation, its value to six
    // significant digits and its unit.
    std::string ResultLine(int item) const;

private:
    std::string CalculationError() const;
    // After a value changed, every other cell showing that item follows.
    void ShowValueElsewhere(int item, InertiaGridId editedGrid, int editedRow);

    const LanguageTables* texts_ = nullptr;
    std::optional<InertiaTarget> part_;
    std::map<int, InertiaSetup> setups_;  // by part, the parts opened before
};

}  // namespace harvel

/*
 * Works out the mass and moment of inertia of simple machine parts and gear pairs, and keeps the
 * formula text, result lines and two editable grids that show them. Items holds each quantity in
 * SI units and is the single source for results; grid cells are text made from it, converted to
 * the shown units on the way out and back again on the way in. An edit goes through SelectCell,
 * then EditValue or ChooseMaterial, and changes only the stored input. ModeChange then has to run
 * to renew the formula, the results and the grids. OpenFor swaps the whole set of values when
 * another part of the machine is opened.
 */
#include "engine/InertiaCalculator.h"

#include "engine/EngineConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "engine/ProcessMessages.h"
#include "engine/SizingSession.h"
#include "model/DensityTable.h"
#include "model/NumberText.h"
#include "model/SizeItem.h"
#include "text/LanguageTables.h"

namespace harvel {

namespace {

// Guards results before they are stored. A zero divisor yields an infinity or a NaN here instead
// of an exception, so this test is what turns it into an error message.
bool AllFinite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

// A blank row has no "IDX=" key, so ItemOfRow answers -1 for it.
InertiaGridRow EmptyRow() {
    return InertiaGridRow{};
}

// Results carry six significant digits, as a datasheet gives an inertia; the
// value handed back keeps every digit.
std::string ResultNumber(double value) {
    char text[40];
    // "%.5e" writes one digit before the point and five after it, so 0.0123456789 becomes
    // 1.23457e-02. Reading that back leaves FormatNumber to choose the written form of the rounded
    // value.
    std::snprintf(text, sizeof text, "%.5e", value);
    return FormatNumber(std::strtod(text, nullptr));
}

// The imperial units the calculator shows, from the exact inch, foot and
// pound: the pound per cubic inch and the pound square foot.
constexpr double kKgM3PerLbIn3 = kPoundInKilograms / (kInchInMetres * kInchInMetres * kInchInMetres);
// One lb·ft² is about 0.04214 kg·m². Inertia goes by the foot while lengths and densities go by
// the inch, so the factors are not interchangeable.
constexpr double kKgM2PerLbFt2 = kPoundInKilograms * kFootInMetres * kFootInMetres;

// The kind of quantity of each item, by position.
enum class PartQuantity { Inertia, Mass, Length, Density, Count };
// Indexed directly by item number in UnitText and ShownFactor, so the order must follow the IX
// indices. A misplaced entry would give an item the wrong imperial unit and factor.
constexpr PartQuantity kQuantities[kInertiaItemCount] = {
    PartQuantity::Inertia, PartQuantity::Mass,    PartQuantity::Length,  PartQuantity::Density,
    PartQuantity::Length,  PartQuantity::Length,  PartQuantity::Length,  PartQuantity::Length,
    PartQuantity::Count,   PartQuantity::Count,   PartQuantity::Length,  PartQuantity::Mass,
    PartQuantity::Mass,    PartQuantity::Inertia, PartQuantity::Inertia,
};

// A part's starting point: `mode`, its dimensions in metres, steel, every
// mass from the dimensions it names.
InertiaSetup SizedSetup(int mode, double R0, double RI, double L, double D1, double D2, double W) {
    // In kg/m^3; the masses below and the Rho item both use it, so they agree from the start.
    constexpr double kSteel = 7850;
    InertiaSetup setup;
    setup.mode = mode;
    setup.calWeight = true;
    std::array<double, kInertiaItemCount>& v = setup.values;
    v[IX::R0] = R0;
    v[IX::RI] = RI;
    v[IX::L] = L;
    v[IX::D1] = D1;
    v[IX::D2] = D2;
    v[IX::W] = W;
    // 20/40 gives the same 0.5 as D1/D2 in each setup of DefaultSetup, so a switch between the
    // tooth and diameter modes starts from the same ratio.
    v[IX::G1] = 20;
    v[IX::G2] = 40;
    v[IX::Rho] = kSteel;
    // Only mode 1 takes the bore off; other modes get the solid cylinder's mass. For R0 = 0.01 and
    // L = 0.2 in mode 0 this is 0.0001 * pi * 0.2 * 7850, about 0.4932 kg.
    v[IX::m] = (R0 * R0 - (mode == 1 ? RI * RI : 0)) * kPi * L * kSteel;
    v[IX::m1] = D1 * D1 * kPi * W * kSteel * 0.25;
    v[IX::m2] = D2 * D2 * kPi * W * kSteel * 0.25;
    return setup;
}

}  // namespace

// The items must exist before ModeChange, which calculates from them and builds the grids. A null
// `texts` is allowed: the lookups below then return their default texts.
InertiaCalculator::InertiaCalculator(const LanguageTables* texts) : Items(MakeInertiaItems()), texts_(texts) {
    ModeChange();
}

std::string InertiaCalculator::Message(int number, std::string_view defaultText) const {
    return texts_ ? texts_->GetMessageText(kInertiaSection, number, defaultText) : std::string(defaultText);
}

std::string InertiaCalculator::Symbol(int number, std::string_view defaultText) const {
    return texts_ ? texts_->GetMessageText("ABB", number, defaultText) : std::string(defaultText);
}

std::string InertiaCalculator::AppMessage(int number, std::string_view defaultText) const {
    return texts_ ? texts_->GetMessageText("Harvel_F", number, defaultText) : std::string(defaultText);
}

// Item i takes message 21 + i, which covers 21 to 35, and offers its present name as the default.
// Grid rows hold copies of the names, so they show the new ones only after RebuildGrids.
void InertiaCalculator::ApplyItemNames() {
    for (int i = 0; i < kInertiaItemCount; ++i) {
        Items[i].Name = Message(21 + i, Items[i].Name);
    }
}

// These strings are for display only and are not evaluated. A change to a formula in Calculate or
// CalculateWeight has to be repeated here by hand.
std::string InertiaCalculator::FormulaText() const {
    const std::string pi = Symbol(998, "π");
    const std::string rho = Symbol(1009, "ρ");
    switch (ModeIndex) {
        case 0:
            return " I = m * R0^2 /2 ,  m = " + pi + " * R0^2 * L * " + rho;
        case 1:
            return " I = m/2 * (R0^2 + RI^2 ),  m = " + pi + " * (R0^2 - RI^2) * L * " + rho;
        case 2:
            return " I = 1/10 * " + pi + " * " + rho + " * R0^4 * L";
        case 3:
            return " I = " + pi + " * " + rho +
                   " * L/2 * (RI^4 + 2* RI^3 *(R0 - RI) + 2 * RI^2 * (RI-R0)^2 + RI *(R0-RI)^3 + "
                   "((R0-RI)^4)/5)";
        case 4:
        case 5:
        case 6: {
            // Mode 5 refers the driven gear's inertia by diameters, modes 4 and 6 by tooth counts;
            // Calculate makes the same choice.
            const std::string last =
                ModeIndex == 5 ? " I  = I1 + I2 * (D1/D2)^2" : "  I = I1 + I2 * (G1/G2)^2";
            return " m1 = " + pi + " * " + rho + " * D1^2 * W /4 \n" +  //
                   " m2 = " + pi + " * " + rho + " * D2^2 * W /4 \n" +  //
                   " " + Message(11, "傳動齒輪慣量") + " I1 = m1 * D1^2 / 8 \n" + " " +
                   Message(12, "負載齒輪慣量") + " I2 = m2 * D2^2 / 8 \n" + " " +
                   Message(13, "換算至馬達端總慣量") + last;
        }
        default:
            return {};
    }
}

// The grids are rebuilt even when the calculation fails, so their rows fit the new mode; the error
// is handed back afterwards. Calculation comes first because the rebuilt rows and result lines
// read the stored values.
std::optional<std::string> InertiaCalculator::ModeChange() {
    stFormula = FormulaText();
    std::optional<std::string> error = Calculate();
    RebuildGrids();
    return error;
}

std::string InertiaCalculator::CalculationError() const {
    return AppMessage(70, "Calculation Error!") + "\n" + AppMessage(62, "請確定輸入值是否合理!");
}

// The masses come first because modes 0, 1 and 4 to 6 use them as input; with CalWeight off, the
// entered masses are used. Results are stored only once they are finite, so a failure leaves the
// earlier inertia in Items. The inertia result lines are not renewed here but in RebuildGrids.
std::optional<std::string> InertiaCalculator::Calculate() {
    if (CalWeight) {
        if (std::optional<std::string> error = CalculateWeight()) {
            return error;
        }
    }
    auto v = [this](int i) { return Items[i].dV; };
    const double R0 = v(IX::R0);
    const double RI = v(IX::RI);
    const double L = v(IX::L);
    const double rho = v(IX::Rho);
    switch (ModeIndex) {
        case 0:
        case 1:
        case 2:
        case 3: {
            double I = 0;
            // With R0 = 0.01 and m = 0.4932 this gives 0.0001 * 0.4932 * 0.5, about 2.466e-5
            // kg·m^2.
            if (ModeIndex == 0) {
                I = R0 * R0 * v(IX::m) * 0.5;
            } else if (ModeIndex == 1) {
                I = (R0 * R0 + RI * RI) * v(IX::m) * 0.5;
            } else if (ModeIndex == 2) {
                // Modes 2 and 3 take the mass from the density inside the formula, so the item m
                // has no effect on them.
                I = std::pow(R0, 4) * kPi * L * rho * 0.1;
            } else {
                // The sum covers both limits: with RI = 0 only the last term remains and the
                // result equals mode 2, and with RI = R0 the step d is 0 and it becomes a solid
                // cylinder, pi * rho * L * R0^4 / 2.
                const double d = R0 - RI;
                I = (std::pow(RI, 4) + 2 * std::pow(RI, 3) * d + 2 * RI * RI * d * d + RI * std::pow(d, 3) +
                     0.2 * std::pow(d, 4)) *
                    (rho * kPi * L * 0.5);
            }
            if (!AllFinite({I})) {
                return CalculationError();
            }
            Items[IX::I].dV = I;
            return std::nullopt;
        }
        case 4:
        case 5:
        case 6: {
            const double D1 = v(IX::D1);
            const double D2 = v(IX::D2);
            const double I1 = D1 * D1 * v(IX::m1) * 0.125;
            const double I2 = D2 * D2 * v(IX::m2) * 0.125;
            // A zero D2 or G2 makes the ratio infinite or NaN, which the check below catches.
            const double ratio = ModeIndex == 5 ? D1 / D2 : v(IX::G1) / v(IX::G2);
            // The ratio is squared to refer I2 to the first gear's shaft. For the default gear
            // pair I1 is about 9.364e-6 and I2 about 1.498e-4, so 0.25 * I2 + I1 is about 4.682e-5
            // kg·m^2.
            const double I = ratio * ratio * I2 + I1;
            if (!AllFinite({I1, I2, I})) {
                return CalculationError();
            }
            // The three are stored together after one check, so the total and its two shares
            // always come from the same calculation.
            Items[IX::I1].dV = I1;
            Items[IX::I2].dV = I2;
            Items[IX::I].dV = I;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// Replaces the mass items with masses from the dimensions and density. Nothing is stored when one
// of them is not finite, so m1 and m2 change together or not at all.
std::optional<std::string> InertiaCalculator::CalculateWeight() {
    auto v = [this](int i) { return Items[i].dV; };
    const double rho = v(IX::Rho);
    switch (ModeIndex) {
        case 0:
        case 1: {
            const double R0 = v(IX::R0);
            const double RI = v(IX::RI);
            const double L = v(IX::L);
            const double m = ModeIndex == 0 ? R0 * R0 * kPi * L * rho : (R0 * R0 - RI * RI) * (L * kPi * rho);
            if (!AllFinite({m})) {
                return CalculationError();
            }
            Items[IX::m].dV = m;
            // ResultLine reads the stored item, so it has to follow the assignment.
            stMrlt = ResultLine(IX::m);
            return std::nullopt;
        }
        case 4:
        case 5:
        case 6: {
            const double D1 = v(IX::D1);
            const double D2 = v(IX::D2);
            const double W = v(IX::W);
            const double m1 = D1 * D1 * kPi * W * rho * 0.25;
            const double m2 = D2 * D2 * kPi * W * rho * 0.25;
            if (!AllFinite({m1, m2})) {
                return CalculationError();
            }
            Items[IX::m1].dV = m1;
            Items[IX::m2].dV = m2;
            stMrlt = ResultLine(IX::m1) + "\n" + ResultLine(IX::m2);
            return std::nullopt;
        }
        // Modes 2 and 3 have no separate mass item, so the mass line is emptied rather than left
        // from the mode before.
        default:
            stMrlt.clear();
            return std::nullopt;
    }
}

// Judges the text in the cells, not the stored values, because EditValue leaves rejected text in
// its cell while the item keeps its old number. The weight grid counts only while the masses are
// calculated from it. The first problem found is returned, weight grid first; zero is accepted.
std::optional<InertiaInputProblem> InertiaCalculator::CheckInputs() const {
    std::vector<InertiaGridId> inUse;
    if (CalWeight) {
        inUse.push_back(InertiaGridId::Weight);
    }
    inUse.push_back(InertiaGridId::Inertia);
    for (InertiaGridId id : inUse) {
        const InertiaGridRows& cells = Grid(id);
        for (int row = 1; row < static_cast<int>(cells.size()); ++row) {
            const int item = ItemOfRow(cells, row);
            if (item < 0) {
                continue;
            }
            const std::string& text = cells[row][1];
            const std::optional<double> value = ParseNumber(text);
            const bool notANumber = !value || !std::isfinite(*value);
            if (!notANumber && *value >= 0) {
                continue;
            }
            std::string message = cells[row][0] + " (" + Items[item].Name + ") = \"" + text + "\"\n";
            message += notANumber ? Message(41, "Input Error! This value is not a number.")
                                  : Message(42, "Input Error! This value must not be negative.");
            return InertiaInputProblem{id, row, message};
        }
    }
    return std::nullopt;
}

// Replaces both grids entirely, so typed text that was never stored disappears and each cell shows
// its item again.
void InertiaCalculator::RebuildGrids() {
    const InertiaGridRow headings{"", Message(14, "參數值"), Message(15, "單位"), Message(16, "說明"), ""};
    sgWeight.assign({headings, EmptyRow()});
    sgInertia.assign({headings, EmptyRow()});

    auto addRow = [this](InertiaGridRows& grid, const CSIZEITEM& item) {
        // The last row is the blank one about to be filled, so its number is the size less one: 1
        // for the first item, just below the headings. Adding a new blank afterwards keeps one
        // spare row at the end.
        const int row = static_cast<int>(grid.size()) - 1;
        InertiaGridRow& cells = grid.back();
        cells[0] = item.nIdx == IX::Rho ? Symbol(1009, "ρ") : item.Abbr;
        cells[1] = FormatNumber(ShownValue(item.nIdx));
        cells[2] = UnitText(item.nIdx);
        cells[3] = item.Name;
        // ItemOfRow reads the item number back from the part after "=", so this form must stay in
        // step with it. A row may read "2, IDX=5".
        cells[4] = std::to_string(row) + ", IDX=" + std::to_string(item.nIdx);
        grid.push_back(EmptyRow());
    };

    if (ModeIndex >= 0 && ModeIndex < kInertiaModeCount) {
        // The range test above keeps an unknown mode from being turned into a bit; both grids then
        // hold just headings and a blank row.
        const int bit = CSIZEITEM::MechanismBit(ModeIndex);
        for (const CSIZEITEM& item : Items) {
            if ((item.FModelM & bit) != 0) {
                addRow(sgWeight, item);
            }
            // One item can have different places depending on whether the masses are calculated or
            // entered, hence the two masks for the inertia grid.
            const int16_t mask = CalWeight ? item.FModel : item.FModel2;
            if ((mask & bit) != 0) {
                addRow(sgInertia, item);
            }
        }
    }

    // The lines come from the stored items, so after a failed calculation they show the last
    // values that were stored.
    switch (ModeIndex) {
        case 0:
        case 1:
            stMrlt = ResultLine(IX::m);
            stIrlt = ResultLine(IX::I);
            break;
        case 2:
        case 3:
            stMrlt.clear();
            stIrlt = ResultLine(IX::I);
            break;
        case 4:
        case 5:
        case 6:
            stMrlt = ResultLine(IX::m1) + "\n" + ResultLine(IX::m2);
            stIrlt = ResultLine(IX::I1) + "\n" + ResultLine(IX::I2) + "\n" + ResultLine(IX::I);
            break;
        default:
            stMrlt.clear();
            stIrlt.clear();
            break;
    }
    // The row after the last item stays empty (it already is).
}

// Answers -1 for the heading row, a row outside the grid, a blank row and a key whose number is no
// item, so callers need just one test before indexing Items.
int InertiaCalculator::ItemOfRow(const InertiaGridRows& grid, int row) {
    if (row < 1 || row >= static_cast<int>(grid.size())) {
        return -1;
    }
    const std::string& key = grid[row][4];
    const size_t eq = key.find('=');
    if (eq == std::string::npos) {
        return -1;
    }
    const std::optional<long long> index = ParseInteger(std::string_view(key).substr(eq + 1));
    if (!index || *index < 0 || *index >= kInertiaItemCount) {
        return -1;
    }
    return static_cast<int>(*index);
}

// Only the modes with two radii are compared, and equal radii pass. The warning blocks nothing;
// SelectCell hands it over along with the editor to open.
std::optional<std::string> InertiaCalculator::RangeWarning() const {
    if ((ModeIndex == 1 || ModeIndex == 3) && Items[IX::RI].dV > Items[IX::R0].dV) {
        return Items[IX::RI].Name + " !> " + Items[IX::R0].Name;
    }
    return std::nullopt;
}

InertiaCellAction InertiaCalculator::SelectCell(InertiaGridId grid, int col, int row) {
    // The selection is recorded even when no editor opens, because EditValue and ChooseMaterial
    // act on whatever was selected last.
    SelectedGrid = grid;
    SelectedCol = col;
    SelectedRow = row;

    InertiaCellAction action;
    if (col != 1) {
        action.editor = InertiaCellAction::Editor::Hide;
        return action;
    }
    const InertiaGridRows& cells = Grid(grid);
    if (row < 1 || row >= static_cast<int>(cells.size()) || cells[row][1].empty()) {
        // Nothing to edit here; an editor left open elsewhere would now
        // write into this cell, so it goes away.
        action.editor = InertiaCellAction::Editor::Hide;
        return action;
    }
    const std::string& abbr = cells[row][0];
    // The density row is recognised by its displayed symbol, which RebuildGrids takes from the
    // language tables. A symbol not listed here would open the plain value editor.
    action.editor = (abbr == "ρ" || abbr == "rho" || abbr == "老") ? InertiaCellAction::Editor::MaterialList
                                                                   : InertiaCellAction::Editor::Value;
    action.warning = RangeWarning();
    return action;
}

// Stores one typed value without recalculating. Negative numbers are stored too; CheckInputs is
// what refuses them.
InertiaEditResult InertiaCalculator::EditValue(std::string_view text) {
    InertiaGridRows& cells = Grid(SelectedGrid);
    if (SelectedCol != 1 || SelectedRow < 1 || SelectedRow >= static_cast<int>(cells.size())) {
        return InertiaEditResult::NoItem;
    }
    const int item = ItemOfRow(cells, SelectedRow);
    if (item < 0) {
        return InertiaEditResult::NoItem;
    }
    // The cell keeps the text exactly as typed before it is judged, so unfinished input is not
    // lost and CheckInputs can quote it.
    cells[SelectedRow][1] = std::string(text);
    if (TrimBlanks(text).empty()) {
        return InertiaEditResult::Blank;
    }
    const std::optional<double> value = ParseNumber(text);
    if (!value || !std::isfinite(*value)) {
        return InertiaEditResult::NotANumber;
    }
    // The text is in shown units and the item in SI: 2 typed as inches is stored as 0.0508 m.
    Items[item].dV = *value * ShownFactor(item);
    if (item == IX::Rho) {
        DensityChosen = true;
    }
    ShowValueElsewhere(item, SelectedGrid, SelectedRow);
    return InertiaEditResult::Stored;
}

// An item can stand in both grids, so its other cells are refreshed. The edited cell is skipped,
// since reformatting it would change the text while it is being typed.
void InertiaCalculator::ShowValueElsewhere(int item, InertiaGridId editedGrid, int editedRow) {
    for (InertiaGridId id : {InertiaGridId::Weight, InertiaGridId::Inertia}) {
        InertiaGridRows& cells = Grid(id);
        for (int row = 1; row < static_cast<int>(cells.size()); ++row) {
            if ((id != editedGrid || row != editedRow) && ItemOfRow(cells, row) == item) {
                cells[row][1] = FormatNumber(ShownValue(item));
            }
        }
    }
}

// Headings stay in the list so that a position in it matches the row in kDensityRows, which
// ChooseMaterial relies on. Densities are in the shown unit: 7850 kg/m³ reads as about 0.2836 in
// lb/in³.
std::vector<std::string> InertiaCalculator::MaterialChoices() const {
    std::vector<std::string> choices;
    choices.reserve(kDensityRows.size());
    for (const DensityRow& entry : kDensityRows) {
        const std::string name = AppMessage(entry.message, entry.name);
        choices.push_back(entry.IsHeading() ? name
                                            : name + FormatNumber(entry.densitySI / ShownFactor(IX::Rho)));
    }
    return choices;
}

bool InertiaCalculator::ChooseMaterial(int index) {
    // List positions start at 0 while the lookup is given one more. A null answer leaves
    // everything unchanged.
    const DensityRow* material = DensityMaterialAt(index + 1);
    if (material == nullptr) {
        return false;
    }
    InertiaGridRows& cells = Grid(SelectedGrid);
    // The choice is written into the selected cell, so it is refused unless that cell's row is the
    // density; otherwise another quantity's cell would be overwritten.
    if (ItemOfRow(cells, SelectedRow) != IX::Rho) {
        return false;
    }
    Items[IX::Rho].dV = material->densitySI;
    cells[SelectedRow][1] = FormatNumber(ShownValue(IX::Rho));
    DensityChosen = true;
    ShowValueElsewhere(IX::Rho, SelectedGrid, SelectedRow);
    return true;
}

// Supplies a density only until the user has typed or chosen one. Only the stored item changes, so
// masses, results and grids follow at the next ModeChange.
void InertiaCalculator::UseProjectDensity(double kgPerM3) {
    if (DensityChosen || !std::isfinite(kgPerM3) || kgPerM3 <= 0) {
        return;
    }
    Items[IX::Rho].dV = kgPerM3;
}

std::string InertiaCalculator::UnitText(int item) const {
    if (item < 0 || item >= kInertiaItemCount) {
        return {};
    }
    // An item without a unit is a tooth count, which reads the same in both unit systems.
    const std::string unit = FirstUnitOf(Items[static_cast<size_t>(item)].asUnit).value_or("");
    if (unit.empty()) {
        return Message(470, "teeth");
    }
    // These labels must match the factors in ShownFactor, or a number would stand beside the wrong
    // unit.
    if (Units == UnitSystem::MI) {
        switch (kQuantities[item]) {
            case PartQuantity::Inertia:
                return "lb·ft²";
            case PartQuantity::Mass:
                return "lb";
            case PartQuantity::Length:
                return "inch";
            case PartQuantity::Density:
                return "lb/in³";
            case PartQuantity::Count:
                break;
        }
    }
    if (unit == "kg*m^2") {
        return "kg·m²";
    }
    if (unit == "kg/m^3") {
        return "kg/m³";
    }
    return unit;
}

std::string InertiaCalculator::ResultLine(int item) const {
    return Items[static_cast<size_t>(item)].Abbr + " = " + ResultNumber(ShownValue(item)) + " " +
           UnitText(item);
}

// The SI size of one shown unit: divide a stored value by it to show it, multiply a typed one to
// store it. SI items, counts and unknown items get 1, so callers can apply it without a test.
double InertiaCalculator::ShownFactor(int item) const {
    if (Units != UnitSystem::MI || item < 0 || item >= kInertiaItemCount) {
        return 1;
    }
    switch (kQuantities[item]) {
        case PartQuantity::Inertia:
            return kKgM2PerLbFt2;
        case PartQuantity::Mass:
            return kPoundInKilograms;
        case PartQuantity::Length:
            return kInchInMetres;
        case PartQuantity::Density:
            return kKgM3PerLbIn3;
        case PartQuantity::Count:
            break;
    }
    return 1;
}

// Unlike ShownFactor, this needs a valid item number, since it indexes Items directly.
double InertiaCalculator::ShownValue(int item) const {
    return Items[static_cast<size_t>(item)].dV / ShownFactor(item);
}

InertiaSetup InertiaCalculator::DefaultSetup(InertiaTarget part) {
    switch (part) {
        case InertiaTarget::JR:  // a reducer: a pair of gears
            return SizedSetup(4, 0.016, 0.005, 0.04, 0.03, 0.06, 0.015);
        case InertiaTarget::JS:  // the shaft joined to the coupling
            return SizedSetup(0, 0.01, 0.005, 0.2, 0.02, 0.04, 0.01);
        case InertiaTarget::JC:  // a coupling
            return SizedSetup(1, 0.016, 0.005, 0.04, 0.032, 0.064, 0.02);
        case InertiaTarget::JRO:  // a roller
            return SizedSetup(1, 0.03, 0.02, 0.3, 0.06, 0.12, 0.05);
    }
    // Reached only by a value outside the cases above; it gives the same shaft as JS.
    return SizedSetup(0, 0.01, 0.005, 0.2, 0.02, 0.04, 0.01);
}

// The values are copied in SI, so a setup kept under one unit system can be restored under the
// other. Units itself is not part of it.
InertiaSetup InertiaCalculator::Setup() const {
    InertiaSetup setup;
    setup.mode = ModeIndex;
    setup.calWeight = CalWeight;
    setup.densityChosen = DensityChosen;
    for (int i = 0; i < kInertiaItemCount; ++i) {
        setup.values[static_cast<size_t>(i)] = Items[static_cast<size_t>(i)].dV;
    }
    return setup;
}

// Only puts the fields back. The formula, result lines and grids still belong to the earlier setup
// until ModeChange runs.
void InertiaCalculator::Restore(const InertiaSetup& setup) {
    ModeIndex = setup.mode;
    CalWeight = setup.calWeight;
    DensityChosen = setup.densityChosen;
    for (int i = 0; i < kInertiaItemCount; ++i) {
        Items[static_cast<size_t>(i)].dV = setup.values[static_cast<size_t>(i)];
    }
}

void InertiaCalculator::OpenFor(InertiaTarget part) {
    // Opening the same part again keeps its current values instead of going back to the kept or
    // default ones.
    if (part_ == part) {
        return;
    }
    // The outgoing part is saved before anything is restored, since Restore overwrites the fields.
    // On the first call there is no part yet, so the values present then are not kept.
    if (part_) {
        setups_[static_cast<int>(*part_)] = Setup();
    }
    const auto kept = setups_.find(static_cast<int>(part));
    Restore(kept != setups_.end() ? kept->second : DefaultSetup(part));
    part_ = part;
}

std::string InertiaCalculator::RatioNote() const {
    // Written as !(x > 0) so that a NaN is refused as well. Only the gear modes have a ratio to
    // compare.
    if (!ProjectRatio || !(*ProjectRatio > 0) || !std::isfinite(*ProjectRatio) || ModeIndex < 4 ||
        ModeIndex > 6) {
        return {};
    }
    const bool diameters = ModeIndex == 5;
    const double ratio =
        diameters ? Items[IX::D1].dV / Items[IX::D2].dV : Items[IX::G1].dV / Items[IX::G2].dV;
    // The tolerance is relative, about the rounding of the six digits shown. Against a project
    // ratio of 0.5, a pair at 0.500002 gives no note (2e-6 is within 2.5e-6), while 0.50001 does.
    if (!std::isfinite(ratio) || !(ratio > 0) ||
        std::fabs(ratio - *ProjectRatio) <= 5e-6 * std::max(ratio, *ProjectRatio)) {
        return {};
    }
    return FillIn(AppMessage(kMsgGearRatioDiffers,
                             "Note: the gear pair's ratio %1 = %2 differs from the project's 1/RN = %3."),
                  {diameters ? "D1/D2" : "G1/G2", ResultNumber(ratio), ResultNumber(*ProjectRatio)});
}

// The two zeros are fixed text, not padding: 3 gives "icons/Inertia003.jpg".
std::string InertiaCalculator::PictureFile(int modeNumber) {
    return "icons/Inertia00" + std::to_string(modeNumber) + ".jpg";
}

}  // namespace harvel

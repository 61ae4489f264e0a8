// The operations of the session: what each user event changes, the one
// notice it sends, the undo history of the inputs and whether the results
// still belong to them.

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/CheckedMath.h"
#include "engine/Evaluation.h"
#include "engine/ProcessMessages.h"
#include "engine/SizingSession.h"
#include "model/CatalogueFile.h"
#include "model/DensityTable.h"
#include "model/NumberText.h"

namespace harvel {

namespace {

// Languages whose tables write a decimal comma: Turkish and German.
bool WritesDecimalComma(int languageIndex) {
    // The answer becomes the decimal comma switch of ParseDecimal, so a change of LanguageIndex
    // can change how a cell text that stays the same is read.
    return languageIndex == 3 || languageIndex == 6;
}

// Whether two numbers are the same within 1E-12 relative.
bool SameNumber(double a, double b) {
    // The plain comparison comes first because two equal infinities differ by NaN, which no
    // tolerance accepts. The tolerance is relative: near 25.4 it is about 2.5E-11, and against
    // zero only zero itself counts as the same.
    return a == b || std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

// Replaces every occurrence of the placeholder, which must not be empty, because an empty one is
// found again at each position and the loop would not end.
std::string Replace(std::string text, std::string_view placeholder, const std::string& by) {
    // The search goes on behind the inserted text, so a replacement that itself contains the
    // placeholder is not expanded again.
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + by.size())) {
        text.replace(at, placeholder.size(), by);
    }
    return text;
}

// What changes in the views when the inputs change.
constexpr Changes kInputChanges =
    Changed::InputGrids | Changed::ResultState | Changed::Project | Changed::History;

}  // namespace

SizingSession::~SizingSession() = default;

SizingSession::SizingSession(LanguageTables& tables, UserDialogs& dialogs)
    : tables_(tables), dialogs_(dialogs), items_(MakeParameterCatalogue()) {
    // Each value cell's text starts as the formatted number, so that valueText_ and dV agree from
    // the beginning. Later they may differ, when a text is refused or a number has more digits
    // than its text.
    for (int j = 0; j < kParameterCount; ++j) {
        valueText_[static_cast<size_t>(j)] = FormatNumber(items_[static_cast<size_t>(j)].dV);
    }
    for (CSIZEITEM& item : items_) {
        item.SetUnitType(unitSystem_);
    }
    // Comes before the motor table is filled, so that motors_ carries its units and the per-motor
    // lists have the catalogue's size by then.
    AdoptMotors(MakeMotorCatalogue(), true, std::string(kBuiltInCatalogueName), {}, BuiltInCatalogueSha256());
    FillDensityTable();
    stModeName_ = Msg(1, InfoOf(mechanism_).nameDefault);
    SetupGrids(mechanism_);
    FillMotorTable();
    WriteMatchHeadings();
}

// ---------------------------------------------------------------- notices

void SizingSession::Notify(Changes changes) {
    // Whatever changed, the answer of resultState() is worked out again.
    cachedResultState_.reset();
    // Bits collect here while a batch is open. An operation that notifies InputGrids and then,
    // through RecordStep, kInputChanges therefore sends one call with both sets joined.
    pending_ |= changes;
    if (batchDepth_ > 0 || pending_ == Changed::None) {
        return;
    }
    // The pending set is emptied before the observer is called, so an operation started from
    // within SessionChanged begins with a clean set and does not report these bits again.
    const Changes all = std::exchange(pending_, Changed::None);
    if (observer_ != nullptr) {
        observer_->SessionChanged(all);
    }
}

// With nested batches only the outermost one delivers: at depth 2 the first call leaves 1 and
// stays silent, the second reaches 0 and flushes. Notifying None adds no bit and sends nothing if
// nothing was collected.
void SizingSession::EndBatch() {
    if (--batchDepth_ == 0) {
        Notify(Changed::None);
    }
}

// ---------------------------------------------------------------- run steps

void SizingSession::ClearProcessMemo() {
    // Sends no notice itself; the caller has to report Changed::Memo.
    moRlt_.clear();
}

// ---------------------------------------------------------------- inputs

InputState SizingSession::CurrentInputs() const {
    // The snapshot that undo steps, stale checks and chosen pairs compare. It keeps the text
    // beside the number because they can disagree: after "abc" is typed over 5, the value is still
    // 5 and the text is "abc".
    InputState state;
    state.mechanism = mechanism_;
    state.unitSystem = unitSystem_;
    state.properties = properties_;
    for (size_t j = 0; j < items_.size(); ++j) {
        state.items[j] = ItemInput{items_[j].dV, items_[j].asNowUnit, valueText_[j]};
    }
    return state;
}

// Worked out on first request and kept until the next Notify. Code that changes the inputs or
// result_ must therefore call Notify before this is asked again, or the old answer comes back;
// inside a batch Notify still drops the cached answer.
ResultState SizingSession::resultState() const {
    if (!cachedResultState_) {
        cachedResultState_ = WorkOutResultState();
    }
    return *cachedResultState_;
}

// What a calculation reads: the number of each value cell's text and
// its unit (a typed "0.20" is the same input as "0.2", and an item whose
// value a run left with more digits than its cell shows is the number
// the cell shows), a refused cell's text, and not the results it writes
// itself.
InputState SizingSession::RelevantInputs(InputState state) const {
    // The mechanism of the given state decides which items are results, not the current one, since
    // the state may be an older snapshot.
    const int bit = InfoOf(state.mechanism).bit;
    for (size_t j = 0; j < state.items.size(); ++j) {
        ItemInput& item = state.items[j];
        if ((items_[j].FRltFlg & bit) != 0) {
            // An item this mechanism writes as a result is blanked on both sides of a comparison,
            // so a run does not make its own results stale.
            item = ItemInput{};
        } else if (const std::optional<double> number = ParseInput(item.text)) {
            // An accepted text is reduced to its number. A refused one keeps both its text and its
            // old number, so typing "abc" over a good value counts as a change.
            item.value = *number;
            item.text.clear();
        }
    }
    return state;
}

ResultState SizingSession::WorkOutResultState() const {
    if (!result_) {
        return ResultState::None;
    }
    const auto relevant = [this](const InputState& state) { return RelevantInputs(state); };
    // Both snapshots are reduced now, with the language in force now, so the two sides are read by
    // the same decimal rule. Undoing an edit back to the inputs of the run makes the results
    // Current again without a calculation.
    return relevant(CurrentInputs()) == relevant(result_->inputs) ? ResultState::Current : ResultState::Stale;
}

// Sets number, text and the cells that show the item, but neither notifies nor records an undo
// step. Callers take their snapshot first and do both afterwards.
void SizingSession::SetInputValue(int item, double value) {
    items_[static_cast<size_t>(item)].dV = value;
    valueText_[static_cast<size_t>(item)] = FormatNumber(value);
    for (TextGrid* grid : {&sgPar1_, &sgAll_}) {
        const int row = grid->RowOfItem(item);
        // Row 0 holds the headings, and an item that a grid does not list has no positive row, so
        // that grid is left alone.
        if (row > 0) {
            grid->SetCell(1, row, valueText_[static_cast<size_t>(item)]);
        }
    }
}

// Closes an input operation: the caller passes the snapshot taken before its change, and the
// difference from the present inputs becomes one undo step. typingItem is the item typed into, or
// negative for changes that must stand as their own step.
void SizingSession::RecordStep(const InputState& before, int typingItem) {
    InputState after = CurrentInputs();
    statusNote_.clear();
    // An operation that ends where it began adds no step and keeps the redo steps, though the
    // status note is already cleared.
    if (after == before) {
        return;
    }
    // Typing "1", "12", "125" into one cell becomes a single step, so one undo returns to the text
    // before "1". Merging needs an open typing run, the same item and no redo steps ahead. It also
    // stops at the saved position, since growing that step would alter the state the clean mark
    // stands for.
    const bool merge = typingItem >= 0 && typingOpen_ && historyIndex_ > 0 &&
                       historyIndex_ == history_.size() && history_.back().typingItem == typingItem &&
                       cleanIndex_ != historyIndex_;
    if (merge) {
        // Only the end of the step moves; its before stays the state ahead of the first keystroke.
        history_.back().after = std::move(after);
    } else {
        // A new change after an undo discards the steps that could have been redone.
        history_.resize(historyIndex_);
        // Example: saved at step 5, undone to 3, then edited. Steps 4 and 5 are gone, so the mark
        // 5 is replaced by the largest size_t; otherwise two further edits would reach 5 again and
        // pass for the saved state.
        if (cleanIndex_ > historyIndex_ && cleanIndex_ != std::numeric_limits<size_t>::max()) {
            cleanIndex_ = std::numeric_limits<size_t>::max();  // the saved state can no longer be reached
        }
        history_.push_back(HistoryStep{before, std::move(after), typingItem});
        historyIndex_ = history_.size();
    }
    typingOpen_ = typingItem >= 0;
    Notify(kInputChanges);
}

// Puts a snapshot back for Undo and Redo. It records no step and leaves historyIndex_ to its
// callers. Only input items are taken from the snapshot; result items keep what the last run
// wrote.
void SizingSession::RestoreInputs(const InputState& state) {
    // The last run's details and utilisation keep the units and texts it had.
    KeepLastRun();
    const bool otherMechanism = state.mechanism != mechanism_;
    if (state.unitSystem != unitSystem_) {
        const UnitSystem from = unitSystem_;
        unitSystem_ = state.unitSystem;
        const int resultBit = InfoOf(mechanism_).bit;
        for (size_t j = 0; j < items_.size(); ++j) {
            CSIZEITEM& item = items_[j];
            const std::string fromUnit = item.asNowUnit;
            // Sets the new system's units on every item. For inputs the unit is replaced further
            // down by the one in the snapshot; for results it is the target of the conversion.
            item.SetUnitType(unitSystem_);
            // The results on show are the same quantities in the other units,
            // as a switch of the unit system shows them.
            if ((item.FRltFlg & resultBit) != 0) {
                const std::string toUnit = item.asNowUnit;
                // ConvertItem reads the source unit from the item itself, so the old unit has to
                // be back in place before the call.
                item.asNowUnit = fromUnit;
                ConvertItem(static_cast<int>(j), from, unitSystem_, toUnit);
            }
        }
        for (CMOTORSPC& motor : motors_) {
            motor.SetUnitType(unitSystem_);
        }
        FillDensityTable();
        FillMotorTable();
        WriteMatchHeadings();
        RefreshMatchFigures();
        Notify(Changed::UnitSystem | Changed::MotorTable | Changed::DensityTable | Changed::Matches);
    }
    mechanism_ = state.mechanism;
    stModeName_ = Msg(InfoOf(mechanism_).number, InfoOf(mechanism_).nameDefault);
    SetupGrids(mechanism_);  // the rotary table's labels first, then the units of the state
    const int bit = InfoOf(mechanism_).bit;
    for (size_t j = 0; j < items_.size(); ++j) {
        // The results on show stay what the last run wrote.
        if ((items_[j].FRltFlg & bit) != 0) {
            // The snapshot holds result values from the time it was taken, which may be older than
            // the last run, so they are not copied back.
            continue;
        }
        items_[j].dV = state.items[j].value;
        items_[j].asNowUnit = state.items[j].unit;
        valueText_[j] = state.items[j].text;
    }
    const bool propertiesChanged = properties_ != state.properties;
    properties_ = state.properties;
    // The second pass shows the restored units and texts, which were not yet in the items at the
    // first one.
    SetupGrids(mechanism_);
    // With the same mechanism the results stay, and resultState tells whether they fit the
    // restored inputs. Another mechanism's results cannot be shown on this page, so they go.
    if (otherMechanism) {
        ClearResults();
    }
    // The next keystroke starts a step of its own, even in the cell that was typed into last.
    typingOpen_ = false;
    Notify(kInputChanges | Changed::Grids | Changed::Mechanism | Changed::Texts |
           (propertiesChanged ? Changed::Properties : Changed::None));
}

bool SizingSession::Undo() {
    if (!CanUndo()) {
        return false;
    }
    // One notice, told when the history already stands where it ends.
    const Batch batch(*this);
    // historyIndex_ counts the steps in force. With three steps it is 3: Undo makes it 2 and
    // restores history_[2].before, and Redo makes it 3 again and restores history_[2].after.
    --historyIndex_;
    RestoreInputs(history_[historyIndex_].before);
    return true;
}

bool SizingSession::Redo() {
    if (!CanRedo()) {
        return false;
    }
    const Batch batch(*this);
    ++historyIndex_;
    RestoreInputs(history_[historyIndex_ - 1].after);
    return true;
}

void SizingSession::EndTyping() {
    // Text typed afterwards into the same cell becomes a separate undo step. Nothing on show
    // changes, so no notice is sent.
    typingOpen_ = false;
}

// ---------------------------------------------------------------- operations

void SizingSession::Activate() {
    const Batch batch(*this);
    // Activate rewrites whatever carries looked-up text or headings and records no undo step.
    // ChangeLanguage relies on it once the new tables are loaded.
    ApplyLookedUpTexts();
    stModeName_ = Msg(InfoOf(mechanism_).number, InfoOf(mechanism_).nameDefault);
    SetupGrids(mechanism_);
    FillMotorTable();
    FillDensityTable();
    WriteMatchHeadings();
    Notify(Changed::Texts | Changed::Grids | Changed::MotorTable | Changed::DensityTable | Changed::Matches);
}

void SizingSession::SelectMechanism(Mechanism mechanism) {
    if (mechanism == mechanism_) {
        return;
    }
    // The last run's details and utilisation keep the units and texts it had.
    KeepLastRun();
    const Batch batch(*this);
    // Taken before mechanism_ changes, so that one undo returns to the earlier mechanism. The
    // results cleared below are not part of the snapshot and do not come back with it.
    const InputState before = CurrentInputs();
    mechanism_ = mechanism;
    stModeName_ = Msg(InfoOf(mechanism).number, InfoOf(mechanism).nameDefault);
    SetupGrids(mechanism);
    // The results on show were the other mechanism's.
    ClearResults();
    Notify(Changed::Mechanism | Changed::Texts | Changed::Grids);
    RecordStep(before);
}

// Converts one item in place. On entry dV and asNowUnit must still be the old pair, since the
// conversion starts from them, and unitSystem_ is not consulted, so callers may set it before or
// after.
void SizingSession::ConvertItem(int j, UnitSystem fromSystem, UnitSystem toSystem,
                                const std::string& toUnit) {
    CSIZEITEM& item = items_[static_cast<size_t>(j)];
    std::string& text = valueText_[static_cast<size_t>(j)];
    const double converted = ConvertQuantity(item.dV, QuantityOfUnits(item.asUnit_SI), fromSystem,
                                             item.asNowUnit, toSystem, toUnit);
    // Only an accepted text is rewritten. With "abc" in the cell and 5 behind it, the 5 and the
    // unit are converted while "abc" stays.
    const bool usable = ParseInput(text).has_value();
    item.dV = converted;
    item.asNowUnit = toUnit;
    // A refused text stays as the user typed it; Calculate names it.
    if (usable) {
        text = FormatNumber(converted);
    }
}

// Converts every item, results included, to the other system. A snapshot from the last switch lets
// a user go there and back without losing chosen units or the way a number was typed.
void SizingSession::SetUnitSystem(UnitSystem unitSystem) {
    if (unitSystem == unitSystem_) {
        return;
    }
    // The last run's details and utilisation keep the units and texts it had.
    KeepLastRun();
    const Batch batch(*this);
    const InputState before = CurrentInputs();
    const UnitSystem from = unitSystem_;
    // True when this switch returns to the system that was left last, the only case in which the
    // remembered units and texts apply.
    const bool back = beforeSwitchSystem_ == unitSystem;
    std::array<std::optional<ItemInput>, kParameterCount> shownBefore;
    for (int j = 0; j < kParameterCount; ++j) {
        CSIZEITEM& item = items_[static_cast<size_t>(j)];
        const std::string fromUnit = item.asNowUnit;
        // Remembered before the item is touched. It is collected in a local array because the loop
        // still reads the previous snapshot from beforeSwitch_.
        shownBefore[static_cast<size_t>(j)] =
            ItemInput{item.dV, fromUnit, valueText_[static_cast<size_t>(j)]};
        item.SetUnitType(unitSystem);  // the new system's units, its first one shown
        std::string toUnit = item.asNowUnit;
        const std::optional<ItemInput>& earlier = beforeSwitch_[static_cast<size_t>(j)];
        if (back && earlier) {
            // Back to the unit the user had chosen in this system.
            for (const std::string& choice : item.UnitChoices()) {
                // The remembered unit is used only if the item still offers it; otherwise the
                // first unit of the new system stays.
                if (choice == StripUnitParentheses(earlier->unit)) {
                    toUnit = earlier->unit;
                }
            }
        }
        // SetUnitType above has replaced the unit, and ConvertItem needs the old one to convert
        // from.
        item.asNowUnit = fromUnit;
        ConvertItem(j, from, unitSystem, toUnit);
        // Switched back with the number unchanged: the text as it was typed.
        if (back && earlier && earlier->unit == toUnit && SameNumber(item.dV, earlier->value) &&
            ParseInput(earlier->text)) {
            item.dV = earlier->value;
            valueText_[static_cast<size_t>(j)] = earlier->text;
        }
    }
    beforeSwitch_ = shownBefore;
    beforeSwitchSystem_ = from;
    unitSystem_ = unitSystem;
    // The motors take the new units before the tables below are refilled, and RefreshMatchFigures
    // reads dJM and dTtyp from them afterwards.
    for (CMOTORSPC& motor : motors_) {
        motor.SetUnitType(unitSystem);
    }
    FillDensityTable();
    SetupGrids(mechanism_);
    FillMotorTable();
    WriteMatchHeadings();
    RefreshMatchFigures();
    Notify(Changed::UnitSystem | Changed::Grids | Changed::MotorTable | Changed::DensityTable |
           Changed::Matches);
    RecordStep(before);
}

void SizingSession::RefreshMatchFigures() {
    // The matches keep their motors; their catalogue figures follow the units.
    for (int r = 1; r < sgMotorRlt_.RowCount(); ++r) {
        // A negative answer means the row stands for no motor, and its cells stay as they are.
        const int motor = MatchMotorRow(r);
        if (motor >= 0) {
            const CMOTORSPC& m = motors_[static_cast<size_t>(motor)];
            sgMotorRlt_.SetCell(3, r, FormatNumber(m.dJM));
            sgMotorRlt_.SetCell(4, r, FormatNumber(m.dTtyp));
        }
    }
}

// Stores what was typed even if it cannot be read. The return value tells whether it is a number,
// not whether anything was stored.
bool SizingSession::TypeValue(GridId id, int row, const std::string& text) {
    if (id != GridId::Par1 && id != GridId::All) {
        return false;
    }
    TextGrid& grid = MutableGrid(id);
    const int j = grid.ItemAt(row);
    if (row < 1 || j < 0) {
        return false;
    }
    const Batch batch(*this);
    const InputState before = CurrentInputs();
    grid.SetCell(1, row, text);
    valueText_[static_cast<size_t>(j)] = text;
    const std::optional<double> number = ParseInput(text);
    // A refused text leaves the last good number in dV; the cell and valueText_ still keep the
    // typed text, so the edit can be undone too.
    if (number) {
        items_[static_cast<size_t>(j)].dV = *number;
    }
    Notify(Changed::InputGrids);
    // Passing the item lets consecutive keystrokes in this cell merge into one step.
    RecordStep(before, j);
    return number.has_value();
}

// Changes the unit and keeps the quantity, so the number is converted: 5 mm shown in m becomes
// 0.005.
void SizingSession::ChooseUnit(GridId id, int row, const std::string& unitText) {
    if (id != GridId::Par1 && id != GridId::All) {
        return;
    }
    // The last run's details and utilisation keep the units and texts it had.
    KeepLastRun();
    const int j = Grid(id).ItemAt(row);
    if (row < 1 || j < 0) {
        return;
    }
    const std::vector<std::string> choices = items_[static_cast<size_t>(j)].UnitChoices();
    if (std::find(choices.begin(), choices.end(), StripUnitParentheses(unitText)) == choices.end()) {
        return;  // not a unit of this item
    }
    const Batch batch(*this);
    const InputState before = CurrentInputs();
    // Kept as the unit list gives it, without parentheses (the form a
    // project file keeps); the unit cell shows it in parentheses.
    ConvertItem(j, unitSystem_, unitSystem_, StripUnitParentheses(unitText));
    SetupGrids(mechanism_);
    Notify(Changed::InputGrids);
    RecordStep(before);
}

// Changes the unit and keeps the number, so the quantity becomes another one: 5 mm declared as m
// is 5 m. ChooseUnit is the counterpart that converts.
void SizingSession::DeclareUnit(GridId id, int row, const std::string& unitText) {
    if (id != GridId::Par1 && id != GridId::All) {
        return;
    }
    // The last run's details and utilisation keep the units and texts it had.
    KeepLastRun();
    TextGrid& grid = MutableGrid(id);
    const int j = grid.ItemAt(row);
    if (row < 1 || j < 0) {
        return;
    }
    const Batch batch(*this);
    const InputState before = CurrentInputs();
    items_[static_cast<size_t>(j)].asNowUnit = StripUnitParentheses(unitText);
    grid.SetCell(2, row, ShownUnitText(unitText));
    Notify(Changed::InputGrids);
    RecordStep(before);
}

// The properties are part of the input snapshot, so a change is undoable.
void SizingSession::SetProperties(const Properties& properties) {
    if (properties == properties_) {
        return;
    }
    const Batch batch(*this);
    const InputState before = CurrentInputs();
    properties_ = properties;
    Notify(Changed::Properties);
    RecordStep(before);
}

double SizingSession::InShownUnit(int item, double base) const {
    // The factor is the number of base units in one shown unit. With a factor of 1000, a base
    // value of 7850 is shown as 7.85. For a unit without a known factor the base number is
    // returned unchanged.
    const std::optional<double> factor = BaseUnitFactor(unitSystem_, StripUnitParentheses(Unit(item)));
    return factor ? base / *factor : base;
}

void SizingSession::StoreInertia(InertiaTarget target, double kgm2) {
    const Batch batch(*this);
    const InputState before = CurrentInputs();
    const int item = ItemOf(target);
    // The argument comes in kg m^2 whatever the system. It is first brought to the base unit of
    // the current system and then, by InShownUnit, to the unit in the item's cell.
    const double base = unitSystem_ == UnitSystem::MI ? kgm2 * kInertiaSItoMI : kgm2;
    SetInputValue(item, InShownUnit(item, base));
    Notify(Changed::Grids);
    RecordStep(before);
}

bool SizingSession::ReplaceDensity(int densityRow) {
    const DensityRow* material = DensityMaterialAt(densityRow);
    if (material == nullptr) {
        return false;
    }
    const Batch batch(*this);
    // Without an input cell for the density nothing is replaced. RecordStep is not called on this
    // path, as it would clear the note just set.
    if (!InputCellOf(P::Rho)) {
        statusNote_ = Msg(90, "Can't Replace Density");
        Notify(Changed::Status);
        return false;
    }
    const InputState before = CurrentInputs();
    const double densitySI = material->densitySI;
    // Base units: kg/m^3 in SI, lb/ft^3 in MI (the table shows lb/inch^3).
    const double base =
        unitSystem_ == UnitSystem::MI ? densitySI * kDensitySItoMI * kCubicInchesPerCubicFoot : densitySI;
    SetInputValue(P::Rho, InShownUnit(P::Rho, base));
    Notify(Changed::InputGrids);
    RecordStep(before);
    return true;
}

bool SizingSession::PickDensity(int choiceIndex) {
    // Choices count from 0 and table rows from 1, so choice 0 is row 1. An item missing from the
    // page or an unknown choice is turned down here without the status note that ReplaceDensity
    // would set.
    if (sgPar1_.RowOfItem(P::Rho) < 0 || DensityMaterialAt(choiceIndex + 1) == nullptr) {
        return false;
    }
    return ReplaceDensity(choiceIndex + 1);
}

double SizingSession::DensitySI() const {
    const CSIZEITEM& rho = items_[P::Rho];
    // Converts the stored number, not the cell's text, so while a refused text is on show this is
    // the density of the last accepted one.
    return ConvertQuantity(rho.dV, Quantity::Density, unitSystem_, rho.asNowUnit, UnitSystem::SI, "kg/m^3");
}

void SizingSession::ChangeLanguage(int languageIndex) {
    // The last run's details and utilisation keep the units and texts it had.
    KeepLastRun();
    const Batch batch(*this);
    // Asked before the language changes, because the decimal rule changes with it: "0,2" is a
    // number in one language and refused in another.
    const bool recalculate = resultState() == ResultState::Current;
    const int page = lowerPage_;
    const int detail = detailMotor_;
    const bool detailShown = detailTabVisible_;
    tables_.LanguageIndex = languageIndex;
    tables_.LoadLanguageTables();
    Activate();
    // Stale results are not run again, since that would replace them with results of inputs the
    // user has not calculated yet.
    if (recalculate) {
        // The process text, the status and the details in the new language.
        bbCalculateClick();
        // The open details are found again by their motor and not by their row number, as the
        // match rows were written anew by the run.
        for (int r = 1; detailShown && r < sgMotorRlt_.RowCount(); ++r) {
            if (MatchMotorRow(r) == detail) {
                OpenMatchDetail(r);
            }
        }
        // Set last, so that the user stays on the page chosen before, whatever the run and the
        // reopened details selected.
        lowerPage_ = page;
        Notify(Changed::LowerPage);
    }
}

void SizingSession::SetDiagnostics(bool on) {
    diagnosticsOn_ = on;
    Notify(Changed::Diagnostics);
}

void SizingSession::ToggleDiagnostics() {
    SetDiagnostics(!diagnosticsOn_);
}

// Drops everything a run left behind and sets resultState to None, without touching the inputs or
// the undo history.
void SizingSession::ClearResults() {
    profile_.reset();
    DropMotorDetails();
    moRlt_.clear();
    meSingleRlt_.clear();
    vsReport_.clear();
    ClearMatchRows();
    DropUtilisation();
    detailMotor_ = -1;
    sgPar3_.ClearColumn(1, 1);
    result_.reset();
    statusNote_.clear();
    // The motor table's figures were the cleared result's.
    FillMotorResults();
    Notify(Changed::Profile | Changed::Memo | Changed::Detail | Changed::Matches | Changed::ResultGrid |
           Changed::ResultState | Changed::Status | Changed::MotorTable);
}

// ---------------------------------------------------------------- the motor catalogue

void SizingSession::AdoptMotors(MotorCatalogue motors, bool builtIn, std::string name, std::string path,
                                std::string sha256) {
    // Replaces the motors and everything indexed by them. Results that refer to the old motors
    // have to be cleared before, as SwitchCatalogue does.
    motors_ = std::move(motors);
    for (CMOTORSPC& motor : motors_) {
        motor.SetUnitType(unitSystem_);
    }
    builtInCatalogue_ = builtIn;
    catalogueName_ = std::move(name);
    cataloguePath_ = std::move(path);
    catalogueSha256_ = std::move(sha256);
    // What a run keeps per motor is sized here, once per catalogue.
    const size_t count = motors_.size();
    utilisation_.clear();  // sized when one is first asked for (Utilisation)
    // These lists run parallel to motors_, one entry per motor in the same order, and must be
    // resized whenever the catalogue is replaced.
    utilisationKnown_.assign(count, true);
    utilisationCandidate_.assign(count, false);
    motorDetails_.assign(count, {});
    motorDetailComposed_.assign(count, false);
    // The drive series, in the order the catalogue first names them.
    std::unordered_map<std::string, int> seriesOfDrive;
    motorSeries_.clear();
    motorSeries_.reserve(count);
    for (const CMOTORSPC& motor : motors_) {
        // The next free number is the map's size before the insertion; for a known drive emplace
        // inserts nothing and returns the existing entry. Drives A, B, A give the series 0, 1, 0.
        const auto [at, added] = seriesOfDrive.emplace(motor.asDrive, static_cast<int>(seriesOfDrive.size()));
        motorSeries_.push_back(at->second);
    }
    seriesListed_.assign(seriesOfDrive.size(), 0);
}

void SizingSession::SwitchCatalogue(MotorCatalogue motors, bool builtIn, std::string name, std::string path,
                                    std::string sha256) {
    const Batch batch(*this);
    // Cleared while motors_ is still the catalogue the results refer to; afterwards their motor
    // indices would point into the new one.
    ClearResults();
    AdoptMotors(std::move(motors), builtIn, std::move(name), std::move(path), std::move(sha256));
    FillMotorTable();
    // The catalogue is not in the undo history, so the change is remembered by this flag until the
    // project is saved or another one is applied.
    catalogueChanged_ = true;
    projectCatalogueKept_.reset();
    chosenPair_.reset();  // its motor row is the other catalogue's
    Notify(Changed::Catalogue | Changed::MotorTable | Changed::Status | Changed::Project);
}

void SizingSession::UseGearboxes(std::optional<GearboxFile> gearboxes) {
    const Batch batch(*this);
    gearboxes_ = std::move(gearboxes);
    projectGearboxesKept_.reset();
    // The chosen pair came from the previous gearbox catalogue. The results and the inputs stay.
    chosenPair_.reset();
    catalogueChanged_ = true;
    Notify(Changed::Gearboxes | Changed::Project);
}

void SizingSession::KeepProjectGearboxes(std::optional<NamedCatalogue> catalogue) {
    projectGearboxesKept_ = std::move(catalogue);
    Notify(Changed::Gearboxes | Changed::Project);
}

const SizingSession::ChosenPair* SizingSession::CurrentPair() const {
    // The pair counts only while the inputs equal those it left behind. It is kept when they
    // differ, so undoing the edit makes it current again. The returned pointer lasts until
    // chosenPair_ is replaced or reset.
    if (!chosenPair_ || RelevantInputs(chosenPair_->after) != RelevantInputs(CurrentInputs())) {
        return nullptr;
    }
    return &*chosenPair_;
}

// Sets several inputs as one undo step, all or none.
bool SizingSession::TypeValues(const std::vector<std::pair<int, std::string>>& values) {
    std::vector<std::pair<CellRef, double>> cells;
    // Every item and text is checked before the first change, so a failure leaves the session as
    // it was and sends no notice. cells keeps the order of values, so the same index serves both
    // below.
    for (const auto& [item, text] : values) {
        const std::optional<CellRef> cell = InputCellOf(item);
        const std::optional<double> number = ParseInput(text);
        if (!cell || !number) {
            return false;
        }
        cells.emplace_back(*cell, *number);
    }
    const Batch batch(*this);
    const InputState before = CurrentInputs();
    for (std::size_t k = 0; k < values.size(); ++k) {
        const auto j = static_cast<std::size_t>(values[k].first);
        MutableGrid(cells[k].first.grid).SetCell(1, cells[k].first.row, values[k].second);
        valueText_[j] = values[k].second;
        items_[j].dV = cells[k].second;
    }
    // Closed here as well as in RecordStep, which returns early and leaves the typing run open
    // when the values equal the present ones.
    typingOpen_ = false;
    Notify(Changed::InputGrids);
    RecordStep(before, -1);
    return true;
}

bool SizingSession::UsePair(ChosenPair pair, const std::vector<std::pair<int, std::string>>& values) {
    const Batch batch(*this);
    // On failure the earlier pair stays chosen, since TypeValues has changed nothing.
    if (!TypeValues(values)) {
        return false;
    }
    // Taken after the values are in place; CurrentPair measures later edits against this state.
    pair.after = CurrentInputs();
    chosenPair_ = std::move(pair);
    Notify(Changed::Gearboxes);
    return true;
}

void SizingSession::KeepProjectCatalogue(std::optional<NamedCatalogue> catalogue) {
    projectCatalogueKept_ = std::move(catalogue);
    Notify(Changed::Catalogue | Changed::Project);
}

void SizingSession::UseBuiltInCatalogue() {
    SwitchCatalogue(MakeMotorCatalogue(), true, std::string(kBuiltInCatalogueName), {},
                    BuiltInCatalogueSha256());
}

std::vector<std::string> SizingSession::UseCatalogueFile(std::string_view bytes, const std::string& name,
                                                         const std::string& path) {
    CatalogueRead read = ReadCatalogue(bytes);
    // A file with errors leaves the present catalogue and its results in place. An empty list
    // returned means the file is in use.
    if (!read.ok()) {
        return std::move(read.errors);
    }
    SwitchCatalogue(MotorCatalogueOf(read.motors), false, name, path, Sha256Hex(bytes));
    return {};
}

void SizingSession::UseCatalogueOf(const SizingSession& other) {
    // Adopting its own catalogue would only clear this session's results.
    if (&other == this) {
        return;
    }
    MotorCatalogue motors = other.motors_;
    for (CMOTORSPC& motor : motors) {
        // Resets the MotorFigures part of each copied motor, so that the other session's figures
        // do not come along. AdoptMotors then sets the units of this session.
        static_cast<MotorFigures&>(motor) = MotorFigures{};
    }
    SwitchCatalogue(std::move(motors), other.builtInCatalogue_, other.catalogueName_, other.cataloguePath_,
                    other.catalogueSha256_);
}

// Replaces all inputs by those of a project and starts a new history. The motor and gearbox
// catalogues in use are not touched.
void SizingSession::ApplyProject(const ProjectValues& project, const std::string& path) {
    const Batch batch(*this);
    mechanism_ = project.mechanism;
    stModeName_ = Msg(InfoOf(mechanism_).number, InfoOf(mechanism_).nameDefault);
    unitSystem_ = project.unitSystem;
    for (CSIZEITEM& item : items_) {
        item.SetUnitType(unitSystem_);
    }
    for (CMOTORSPC& motor : motors_) {
        motor.SetUnitType(unitSystem_);
        motor.ClearRunResults();  // the motor table shows no figures of the project before
    }
    DropMotorDetails();
    // The page first, so that the rotary table's relabelling happens before
    // the units of the file are put in place and cannot replace them.
    SetupGrids(mechanism_);
    for (size_t j = 0; j < items_.size(); ++j) {
        CSIZEITEM& item = items_[j];
        // A value the project does not give becomes the item's default. The unit is taken from the
        // project in either case, so project.units must be filled for every item.
        if (project.values[j]) {
            item.dV = *project.values[j];
        } else {
            item.ResetToDefault();
        }
        item.asNowUnit = project.units[j];
        valueText_[j] = FormatNumber(item.dV);
    }
    FillDensityTable();
    SetupGrids(mechanism_);
    FillMotorTable();
    WriteMatchHeadings();
    ClearResults();
    // Otherwise a later switch of the unit system could bring back units and texts typed in the
    // previous project.
    beforeSwitch_ = {};
    history_.clear();
    historyIndex_ = 0;
    // Both indices at 0 mark the freshly applied project as unchanged.
    cleanIndex_ = 0;
    typingOpen_ = false;
    catalogueChanged_ = false;
    chosenPair_.reset();
    projectPath_ = path;
    // The result page on show is kept; every other view is refreshed.
    Notify(Changed::Everything & ~Changed::LowerPage);
}

void SizingSession::NewProject() {
    const Batch batch(*this);
    projectCatalogueKept_.reset();
    projectGearboxesKept_.reset();
    ProjectValues project;
    // Units come from a fresh set of items, because those in items_ may carry the user's choices.
    // The values are left empty, so ApplyProject fills in the defaults.
    ParameterItems fresh = MakeParameterCatalogue();
    for (size_t j = 0; j < fresh.size(); ++j) {
        fresh[j].SetUnitType(project.unitSystem);
        project.units[j] = fresh[j].asNowUnit;
    }
    ApplyProject(project, {});
}

void SizingSession::SetProjectFile(const std::string& path) {
    projectPath_ = path;
    // Marks the present position as saved; undoing or redoing back to it counts as unchanged
    // again.
    cleanIndex_ = historyIndex_;
    typingOpen_ = false;
    catalogueChanged_ = false;
    Notify(Changed::Project);
}

// ---------------------------------------------------------------- refused inputs

std::optional<double> SizingSession::ParseInput(std::string_view text) const {
    return ParseDecimal(text, WritesDecimalComma(tables_.LanguageIndex));
}

InputProblem SizingSession::CheckInputText(int item, std::string_view text) const {
    if (TrimBlanks(text).empty()) {
        return InputProblem::Blank;
    }
    const std::optional<double> number = ParseInput(text);
    if (!number) {
        // Reached only when the language's own rule has failed. Where a point is expected, "0,2"
        // reads as a number with a comma and gets the hint, while "a,b" fails both ways and is
        // simply not a number.
        return text.find(',') != std::string_view::npos && ParseDecimal(text, true)
                   ? InputProblem::Comma
                   : InputProblem::NotANumber;
    }
    const std::optional<ValueRange> range = InputRange(item);
    // An item without a range accepts every number.
    return range && !range->Contains(*number) ? InputProblem::OutOfRange : InputProblem::None;
}

std::vector<RefusedInput> SizingSession::RefusedInputs() const {
    return ReadInputs().refused;
}

std::string SizingSession::RefusalReason(const RefusedInput& refused) const {
    const std::string quoted = "\"" + std::string(TrimBlanks(refused.text)) + "\"";
    switch (refused.problem) {
        case InputProblem::Blank:
            return Msg(kMsgInputBlank, "a value is needed here");
        case InputProblem::NotANumber:
            return quoted + " " + Msg(kMsgInputNotANumber, "is not a number");
        case InputProblem::Comma:
            return quoted + ": " + Msg(kMsgInputComma, "use a point as the decimal separator (0.2, not 0,2)");
        case InputProblem::OutOfRange: {
            const std::optional<ValueRange> range = InputRange(refused.item);
            // The range is looked up again from the item, as the refusal carries only its text and
            // problem.
            return quoted + " " + Msg(kMsgInputOutOfRange, "is outside the allowed range:") + " " +
                   (range ? RangeText(*range) : std::string());
        }
        case InputProblem::None:
            break;
    }
    return {};
}

std::string SizingSession::FaultText(std::string_view fault) const {
    // The fault arrives as fixed English text and is recognised by exact comparison, so the
    // constants must match what raises the fault word for word.
    for (auto [number, text] : {std::pair{kMsgFaultDivisionByZero, kFaultDivisionByZero},
                                {kMsgFaultInvalidOperation, kFaultInvalidOperation},
                                {kMsgFaultOverflow, kFaultOverflow}}) {
        if (fault == text) {
            return Msg(number, text);
        }
    }
    constexpr std::string_view notANumber = "' is not a valid floating point value";
    if (fault.size() > notANumber.size() && fault.front() == '\'' && fault.ends_with(notANumber)) {
        // The suffix begins with the closing quote and is 37 characters long. For 'abc' the whole
        // text has 41, and 41 - 37 - 1 leaves the 3 characters of abc.
        return FillIn(Msg(kMsgFaultNotANumber, "'%1' is not a valid floating point value"),
                      {fault.substr(1, fault.size() - notANumber.size() - 1)});
    }
    // A fault not recognised above is passed on untranslated.
    return std::string(fault);
}

std::string SizingSession::RangeText(const ValueRange& range) const {
    const std::string min = FormatNumber(range.min);
    // An infinite upper limit is worded as "0 or more" instead of printing infinity.
    if (std::isinf(range.max)) {
        return FillIn(Msg(kMsgRangeOrMore, "%1 or more"), {min});
    }
    return FillIn(Msg(kMsgRangeTo, "%1 to %2"), {min, FormatNumber(range.max)});
}

std::string SizingSession::RefusedInputsLine(const std::vector<RefusedInput>& refused) const {
    std::string line = Msg(kMsgRefusedInputs, "Not calculated, refused inputs:");
    for (size_t k = 0; k < refused.size(); ++k) {
        // The label comes from column 0 of the row. The first entry follows the heading after a
        // blank, later ones after a semicolon.
        line += (k == 0 ? " " : "; ") + Grid(refused[k].grid).Cell(0, refused[k].row) + " " +
                RefusalReason(refused[k]);
    }
    return line;
}

std::string SizingSession::RatioTip(int item, std::string_view text) const {
    if (item != P::RN && item != P::RM) {
        return {};
    }
    const std::optional<double> ratio = ParseInput(text);
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // ratios, which also keeps the division below from dividing by zero.
    if (!ratio || !(*ratio > 0)) {
        return {};
    }
    // 1/RN = 0.05 is a 20 : 1 reducer; 1/RN = 20 turns the load faster than the motor.
    return *ratio <= 1 ? "i = " + FormatNumber(1.0 / *ratio) + " : 1" : "i = 1 : " + FormatNumber(*ratio);
}

std::string SizingSession::RatioNote(int item, double ratio) const {
    // Only a finite ratio above 1 earns the note; exactly 1 and NaN do not pass the comparison.
    if ((item != P::RN && item != P::RM) || !(ratio > 1) || !std::isfinite(ratio)) {
        return {};
    }
    std::string note = Msg(kMsgRatioSpeedUp,
                           "Note: %1 = %2 is above 1, a speed-up: the load turns %2 times faster than the "
                           "motor. A %2:1 reducer is entered as %1 = %3.");
    // For a ratio of 20 the note speaks of 20 times faster and suggests 0.05. %2 occurs three
    // times in the text, which is why Replace handles every occurrence.
    return Replace(Replace(Replace(std::move(note), "%1", items_[static_cast<size_t>(item)].Abbr), "%2",
                           FormatNumber(ratio)),
                   "%3", FormatNumber(1.0 / ratio));
}

std::string SizingSession::InputNote(int item, std::string_view text) const {
    if (item != P::RN && item != P::RM) {
        return {};
    }
    // Judges the text given, so the note can appear before that text is stored.
    const std::optional<double> ratio = ParseInput(text);
    return ratio ? RatioNote(item, *ratio) : std::string();
}

std::vector<std::string> SizingSession::RatioWarnings() const {
    std::vector<std::string> warnings;
    for (int item : {P::RN, P::RM}) {
        // Reads dV_O and not the cell text, so these warnings can differ from InputNote for the
        // same item.
        if (std::string note = RatioNote(item, items_[static_cast<size_t>(item)].dV_O); !note.empty()) {
            warnings.push_back(std::move(note));
        }
    }
    return warnings;
}

}  // namespace harvel

// The parameter grids, the motor and density tables, the unit systems and the
// in-place edits of the session.

#include <array>
#include <string>
#include <utility>

#include "engine/ProcessMessages.h"
#include "engine/SizingSession.h"
#include "model/DensityTable.h"
#include "model/MotorCatalogue.h"
#include "model/NumberText.h"

namespace harvel {

namespace {

// Items whose labels the rotary table changes, with the messages of their
// rotary names and of their usual names.
struct RelabelledItem {
    int item;
    int rotaryMessage;
    std::string_view rotaryName;
    std::string_view rotaryUnits;
    int usualMessage;
    std::string_view usualName;
};
constexpr std::array<RelabelledItem, 3> kRelabelled = {{
    {P::DeltaS, 50, "馬達旋轉一圈平台轉動角度", "[deg]", 54, "馬達旋轉一圈螺桿前進距離"},
    {P::S, 51, "單一行程轉動角度", "[deg]", 55, "單一行程移動距離"},
    {P::V, 52, "平台轉動速度", "[deg/min]", 56, "平台移動速度"},
}};

}  // namespace

std::optional<InertiaTarget> InertiaTargetOfTag(int tag) {
    switch (tag % 100) {
        case 11:
            return InertiaTarget::JR;
        case 12:
            return InertiaTarget::JS;
        case 13:
            return InertiaTarget::JC;
        case 14:
            return InertiaTarget::JRO;
        default:
            return std::nullopt;
    }
}

int ItemOf(InertiaTarget target) {
    switch (target) {
        case InertiaTarget::JR:
            return P::JR;
        case InertiaTarget::JS:
            return P::JS;
        case InertiaTarget::JC:
            return P::JC;
        case InertiaTarget::JRO:
            break;
    }
    return P::JRO;
}

std::string_view NameOf(InertiaTarget target) {
    switch (target) {
        case InertiaTarget::JR:
            return "JR";
        case InertiaTarget::JS:
            return "JS";
        case InertiaTarget::JC:
            return "JC";
        case InertiaTarget::JRO:
            break;
    }
    return "JRO";
}

SizingSession::SizingSession(LanguageTables& tables, UserDialogs& dialogs, ProfileCanvas& canvas)
    : items(MakeParameterCatalogue()),
      motors(MakeMotorCatalogue()),
      tables_(tables),
      dialogs_(dialogs),
      canvas_(canvas) {
    FillDensityTable();
    stModeName = Msg(1, InfoOf(mechanism_).nameDefault);
    SetupGrids(mechanism_);
    SetUnitSystem(UnitSystem::SI);
    WriteMatchHeadings();
    modified = false;  // a new project
}

void SizingSession::Notify(Changes changes) {
    if (observer_ != nullptr && changes != Changed::None) {
        observer_->SessionChanged(changes);
    }
}

void SizingSession::Announce(Changes changes) {
    Notify(changes);
}

Changes SizingSession::MarkModified() {
    modified = true;
    return Changed::Project;
}

void SizingSession::SetProjectFile(const std::string& path) {
    projectPath = path;
    modified = false;
    Notify(Changed::Project);
}

TextGrid& SizingSession::Grid(GridId id) {
    return const_cast<TextGrid&>(std::as_const(*this).Grid(id));
}

const TextGrid& SizingSession::Grid(GridId id) const {
    switch (id) {
        case GridId::Par1:
            return sgPar1;
        case GridId::Par3:
            return sgPar3;
        case GridId::All:
            return sgAll;
        case GridId::Motor:
            return sgMotor;
        case GridId::MotorRlt:
            return sgMotorRlt;
        case GridId::Density:
            break;
    }
    return sgDensity;
}

std::string SizingSession::Msg(int number, std::string_view defaultText) const {
    return tables_.GetMessageText("Harvel_F", number, defaultText);
}

std::string SizingSession::ValueWithUnit(int item) const {
    return FormatNumber(Value(item)) + Unit(item);
}

void SizingSession::SetupOneGridHeader(TextGrid& grid) {
    grid.SetSize(4, 2);
    grid.ClearRows(0);
    grid.SetCell(1, 0, Msg(kValueHeading, "Value"));
    grid.SetCell(2, 0, Msg(kUnitHeading, "Unit"));
    grid.SetCell(3, 0, Msg(kDescriptionHeading, "Description"));
    grid.fixedRows = 1;
    grid.rowMap.assign(2, -1);
}

void SizingSession::RelabelRotaryItems(Mechanism mechanism) {
    if (mechanism == Mechanism::RotaryTable) {
        for (const RelabelledItem& r : kRelabelled) {
            CSIZEITEM& item = items[static_cast<size_t>(r.item)];
            item.Name = Msg(r.rotaryMessage, r.rotaryName);
            item.asUnit_SI = std::string(r.rotaryUnits);
            item.asUnit_MI = std::string(r.rotaryUnits);
            item.SetUnitType(unitSystem_);
        }
    } else if (previousMechanism == Mechanism::RotaryTable) {
        for (const RelabelledItem& r : kRelabelled) {
            CSIZEITEM& item = items[static_cast<size_t>(r.item)];
            const ItemLabels built = BuiltInLabels(r.item);
            item.Name = Msg(r.usualMessage, r.usualName);
            item.asUnit_SI = std::string(built.unitsSI);
            item.asUnit_MI = std::string(built.unitsMI);
            item.SetUnitType(unitSystem_);
        }
    }
}

void SizingSession::SetupGrids(Mechanism mechanism) {
    gridsReady = false;
    SetupOneGridHeader(sgPar1);
    SetupOneGridHeader(sgAll);
    SetupOneGridHeader(sgPar3);
    RelabelRotaryItems(mechanism);
    previousMechanism = mechanism;

    const int bit = InfoOf(mechanism).bit;
    auto append = [](TextGrid& grid, int j, std::string first, const CSIZEITEM& item) {
        // The grid keeps one spare row at its end while it grows.
        const int row = grid.RowCount() - 1;
        grid.SetCell(0, row, std::move(first));
        grid.SetCell(1, row, FormatNumber(item.dV));
        grid.SetCell(2, row, item.asNowUnit);
        grid.SetCell(3, row, item.Name);
        grid.rowMap[static_cast<size_t>(row)] = j;
        grid.SetRowCount(row + 2);
    };
    for (int j = 0; j < kParameterCount; ++j) {
        const CSIZEITEM& item = items[static_cast<size_t>(j)];
        if ((item.FModel & bit) != 0) {
            std::string first = j >= P::Rho && j <= P::EtaM ? tables_.Symbol(1000 + j, item.Abbr) : item.Abbr;
            append(sgPar1, j, std::move(first), item);
        }
        if ((item.FRltFlg & bit) != 0) {
            append(sgPar3, j, item.Abbr, item);
        }
        if ((item.FModel & bit) == 0 && (item.FRltFlg & bit) == 0) {
            append(sgAll, j, item.Abbr, item);
        }
    }
    for (TextGrid* grid : {&sgPar1, &sgAll, &sgPar3}) {
        grid->SetRowCount(grid->RowCount() - 1);
    }
    gridsReady = true;
}

void SizingSession::RefreshGridValues() {
    // After a failed input check a rejected cell keeps what the user typed.
    auto keepsTypedText = [this](const CSIZEITEM& item) { return !inputCheckPassed && item.iErCode == -1; };
    for (int r = 1; r < sgPar1.RowCount(); ++r) {
        const int j = sgPar1.ItemAt(r);
        if (j < 0) {
            continue;
        }
        CSIZEITEM& item = items[static_cast<size_t>(j)];
        if (inputCheckPassed) {
            item.RestoreTyped();
        }
        if (!keepsTypedText(item)) {
            sgPar1.SetCell(1, r, FormatNumber(item.dV));
        }
    }
    for (int r = 1; r < sgAll.RowCount(); ++r) {
        const int j = sgAll.ItemAt(r);
        if (j >= 0 && !keepsTypedText(items[static_cast<size_t>(j)])) {
            sgAll.SetCell(1, r, FormatNumber(items[static_cast<size_t>(j)].dV));
        }
    }
    for (int r = 1; r < sgPar3.RowCount(); ++r) {
        const int j = sgPar3.ItemAt(r);
        if (j >= 0) {
            sgPar3.SetCell(1, r, FormatNumber(items[static_cast<size_t>(j)].dV));
        }
    }
}

void SizingSession::FillMotorTable() {
    sgMotor.SetSize(16, kMotorCount + 1);
    const bool mi = unitSystem_ == UnitSystem::MI;
    sgMotor.SetCell(0, 0, "");
    sgMotor.SetCell(1, 0, Msg(11, "馬達"));
    sgMotor.SetCell(2, 0, Msg(12, "瓦特數(W)"));
    sgMotor.SetCell(3, 0, mi ? Msg(18, "JM 額定慣量(lb.ft^2)") : Msg(14, "JM 額定慣量(Kg.m^2)"));
    sgMotor.SetCell(4, 0, mi ? Msg(19, "Ttyp 額定扭矩(lb.ft)") : Msg(15, "Ttyp 額定扭矩(N.m)"));
    sgMotor.SetCell(5, 0, mi ? Msg(20, "Tmax 最大扭矩(lb.ft)") : Msg(16, "Tmax 最大扭矩(N.m)"));
    sgMotor.SetCell(6, 0, mi ? Msg(21, "EP 電容儲存能量(J)") : Msg(17, "EP 電容儲存能量(J)"));
    sgMotor.SetCell(7, 0, Msg(13, "最高轉速(rpm)"));
    const char* resultHeads[] = {"Trms", "TA", "TD", "Pr", "EA", "ED", "EE", "ER"};
    for (int c = 0; c < 8; ++c) {
        sgMotor.SetCell(8 + c, 0, resultHeads[c]);
    }
    for (int i = 0; i < kMotorCount; ++i) {
        const CMOTORSPC& m = motors[static_cast<size_t>(i)];
        const int r = i + 1;
        const double numbers[] = {m.dJM, m.dTtyp, m.dTmax, m.dEP, m.dNmax, m.dTrms, m.dTA,
                                  m.dTD, m.dPr,   m.dEA,   m.dED, m.dEE,   m.dER};
        sgMotor.SetCell(0, r, m.asDrive);
        sgMotor.SetCell(1, r, m.asModel);
        sgMotor.SetCell(2, r, FormatInteger(m.nWatt));
        for (int c = 0; c < 13; ++c) {
            sgMotor.SetCell(3 + c, r, FormatNumber(numbers[c]));
        }
    }
}

void SizingSession::FillDensityTable() {
    const bool mi = unitSystem_ == UnitSystem::MI;
    const double factor = mi ? kDensitySItoMI : 1.0;
    const std::string unit(mi ? kDensityUnitMI : kDensityUnitSI);
    sgDensity.SetSize(3, static_cast<int>(kMaterials.size()) + 1);
    cbCBX.clear();
    for (size_t i = 0; i < kMaterials.size(); ++i) {
        const Material& material = kMaterials[i];
        const int r = static_cast<int>(i) + 1;
        const std::string name = Msg(material.message, material.name);
        const std::string density = FormatNumber(material.densitySI * factor);
        sgDensity.SetCell(0, r, name);
        sgDensity.SetCell(1, r, density);
        sgDensity.SetCell(2, r, unit);
        cbCBX.push_back(name + density);
    }
}

void SizingSession::SetUnitSystem(UnitSystem unitSystem) {
    unitSystem_ = unitSystem;
    FillDensityTable();
    for (CSIZEITEM& item : items) {
        item.SetUnitType(unitSystem);
    }
    for (CMOTORSPC& motor : motors) {
        motor.SetUnitType(unitSystem);
    }
    SetupGrids(mechanism_);
    FillMotorTable();
    WriteMatchHeadings();
    Notify(Changed::UnitSystem | Changed::Grids | Changed::MotorTable | Changed::DensityTable |
           Changed::Matches | MarkModified());
}

void SizingSession::SelectMechanism(Mechanism mechanism) {
    mechanism_ = mechanism;
    stModeName = Msg(InfoOf(mechanism).number, InfoOf(mechanism).nameDefault);
    SetupGrids(mechanism);
    Notify(Changed::Mechanism | Changed::Texts | Changed::Grids | MarkModified());
}

void SizingSession::ApplyLookedUpTexts() {
    for (int j = 0; j < kParameterCount; ++j) {
        CSIZEITEM& item = items[static_cast<size_t>(j)];
        item.Name = Msg(100 + j, item.Name);
    }
    items[P::DeltaS].Abbr = Delta() + "S";
    items[P::DeltaP].Abbr = Delta() + "P";
}

void SizingSession::Activate() {
    ApplyLookedUpTexts();
    stModeName = Msg(InfoOf(mechanism_).number, InfoOf(mechanism_).nameDefault);
    SetupGrids(mechanism_);
    FillMotorTable();
    FillDensityTable();
    WriteMatchHeadings();
    Notify(Changed::Texts | Changed::Grids | Changed::MotorTable | Changed::DensityTable | Changed::Matches);
}

void SizingSession::ChangeLanguage(int languageIndex) {
    tables_.LanguageIndex = languageIndex;
    tables_.LoadLanguageTables();
    Activate();
}

void SizingSession::SetDiagnostics(bool on) {
    diagnosticsOn_ = on;
    Notify(Changed::Diagnostics);
}

void SizingSession::ToggleDiagnostics() {
    SetDiagnostics(!diagnosticsOn_);
}

bool SizingSession::TypeValue(GridId id, int row, const std::string& text) {
    if (id != GridId::Par1 && id != GridId::All) {
        return false;
    }
    TextGrid& grid = Grid(id);
    const int j = grid.ItemAt(row);
    if (row < 1 || j < 0) {
        return false;
    }
    grid.SetCell(1, row, text);
    if (TrimBlanks(text).empty()) {
        Notify(Changed::InputGrids | MarkModified());
        return false;
    }
    const std::optional<double> number = ParseNumber(text);
    if (!number) {
        Notify(Changed::InputGrids | MarkModified());
        return false;
    }
    items[static_cast<size_t>(j)].dV = *number;
    Notify(Changed::InputGrids | MarkModified());
    return true;
}

void SizingSession::ChooseUnit(GridId id, int row, const std::string& unitText) {
    if (id != GridId::Par1 && id != GridId::All) {
        return;
    }
    TextGrid& grid = Grid(id);
    const int j = grid.ItemAt(row);
    if (row < 1 || j < 0) {
        return;
    }
    grid.SetCell(2, row, unitText);
    items[static_cast<size_t>(j)].asNowUnit = StripUnitParentheses(unitText);
    Notify(Changed::InputGrids | MarkModified());
}

bool SizingSession::PickDensity(int choiceIndex) {
    const int row = sgPar1.RowOfItem(P::Rho);
    if (row < 0 || choiceIndex < 0 || choiceIndex + 1 >= sgDensity.RowCount()) {
        return false;
    }
    sgPar1.SetCell(1, row, sgDensity.Cell(1, choiceIndex + 1));
    Notify(Changed::InputGrids | MarkModified());
    return true;
}

void SizingSession::ClearResults() {
    profile_.reset();
    PaintClearedProfile(canvas_);
    moRlt.clear();
    meSingleRlt.clear();
    sgMotorRlt.ClearRows(1);
    for (int& row : matchMotorRows) {
        row = -1;
    }
    utilisation.fill(MotorUtilisation{});
    detailMotor = -1;
    sgPar3.ClearColumn(1, 1);
    Notify(Changed::Profile | Changed::Memo | Changed::Detail | Changed::Matches | Changed::ResultGrid);
}

double SizingSession::InShownUnit(int item, double base) const {
    const std::optional<double> factor = BaseUnitFactor(unitSystem_, StripUnitParentheses(Unit(item)));
    return factor ? base / *factor : base;
}

void SizingSession::StoreInertia(InertiaTarget target, double kgm2) {
    const int item = ItemOf(target);
    const double base = unitSystem_ == UnitSystem::MI ? kgm2 * kInertiaSItoMI : kgm2;
    Value(item) = InShownUnit(item, base);
    SetupGrids(mechanism_);
    Notify(Changed::Grids | MarkModified());
}

bool SizingSession::ReplaceDensity(int densityRow) {
    if (densityRow < 1 || densityRow > static_cast<int>(kMaterials.size())) {
        return false;
    }
    const double densitySI = kMaterials[static_cast<size_t>(densityRow - 1)].densitySI;
    // Base units: kg/m^3 in SI, lb/ft^3 in MI (the table shows lb/inch^3).
    const double base =
        unitSystem_ == UnitSystem::MI ? densitySI * kDensitySItoMI * kCubicInchesPerCubicFoot : densitySI;
    for (TextGrid* grid : {&sgPar1, &sgAll}) {
        const int row = grid->RowOfItem(P::Rho);
        if (row > 0) {
            Value(P::Rho) = InShownUnit(P::Rho, base);
            grid->SetCell(1, row, FormatNumber(Value(P::Rho)));
            Notify(Changed::InputGrids | MarkModified());
            return true;
        }
    }
    statusText = Msg(90, "Can't Replace Density");
    Notify(Changed::Status);
    return false;
}

}  // namespace harvel

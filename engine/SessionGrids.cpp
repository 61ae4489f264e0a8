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

// The order the grids list the items in: the catalogue's, with the jerk
// limitation beside the acceleration and deceleration times it shapes.
constexpr std::array<int, kParameterCount> kGridOrder = [] {
    std::array<int, kParameterCount> order{};
    int k = 0;
    for (int j = 0; j < kParameterCount; ++j) {
        if (j == P::JK) {
            continue;
        }
        order[static_cast<std::size_t>(k++)] = j;
        if (j == P::tD) {
            order[static_cast<std::size_t>(k++)] = P::JK;
        }
    }
    return order;
}();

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

TextGrid& SizingSession::MutableGrid(GridId id) {
    return const_cast<TextGrid&>(std::as_const(*this).Grid(id));
}

const TextGrid& SizingSession::Grid(GridId id) const {
    switch (id) {
        case GridId::Par1:
            return sgPar1_;
        case GridId::Par3:
            return sgPar3_;
        case GridId::All:
            return sgAll_;
        case GridId::Motor:
            WritePendingMotorResults();
            return sgMotor_;
        case GridId::MotorRlt:
            return sgMotorRlt_;
        case GridId::Density:
            break;
    }
    return sgDensity_;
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
            CSIZEITEM& item = items_[static_cast<size_t>(r.item)];
            item.Name = Msg(r.rotaryMessage, r.rotaryName);
            item.asUnit_SI = std::string(r.rotaryUnits);
            item.asUnit_MI = std::string(r.rotaryUnits);
            item.SetUnitType(unitSystem_);
        }
    } else if (previousMechanism_ == Mechanism::RotaryTable) {
        for (const RelabelledItem& r : kRelabelled) {
            CSIZEITEM& item = items_[static_cast<size_t>(r.item)];
            const ItemLabels built = BuiltInLabels(r.item);
            item.Name = Msg(r.usualMessage, r.usualName);
            item.asUnit_SI = std::string(built.unitsSI);
            item.asUnit_MI = std::string(built.unitsMI);
            item.SetUnitType(unitSystem_);
        }
    }
}

std::string SizingSession::ResultCellText(int item) const {
    // A result figure shows only where the last result worked it out: a
    // figure of no run, or of a run that stopped before it, stays empty.
    const bool figure =
        result_ && result_->inputs.mechanism == mechanism_ && result_->Figure(item).has_value();
    return figure ? FormatNumber(items_[static_cast<size_t>(item)].dV) : std::string();
}

void SizingSession::SetupGrids(Mechanism mechanism) {
    gridsReady_ = false;
    SetupOneGridHeader(sgPar1_);
    SetupOneGridHeader(sgAll_);
    SetupOneGridHeader(sgPar3_);
    RelabelRotaryItems(mechanism);
    previousMechanism_ = mechanism;

    const int bit = InfoOf(mechanism).bit;
    // Input cells show their texts (what was typed, refused or not); result
    // cells show the values.
    auto append = [this](TextGrid& grid, int j, std::string first, const CSIZEITEM& item) {
        // The grid keeps one spare row at its end while it grows.
        const int row = grid.RowCount() - 1;
        grid.SetCell(0, row, std::move(first));
        grid.SetCell(1, row, &grid == &sgPar3_ ? ResultCellText(j) : valueText_[static_cast<size_t>(j)]);
        // Every unit in parentheses, chosen or as the unit system gives it.
        grid.SetCell(2, row, ShownUnitText(item.asNowUnit));
        grid.SetCell(3, row, item.Name);
        grid.rowMap[static_cast<size_t>(row)] = j;
        grid.SetRowCount(row + 2);
    };
    for (int j : kGridOrder) {
        const CSIZEITEM& item = items_[static_cast<size_t>(j)];
        if ((item.FModel & bit) != 0) {
            std::string first = j >= P::Rho && j <= P::EtaM ? tables_.Symbol(1000 + j, item.Abbr) : item.Abbr;
            append(sgPar1_, j, std::move(first), item);
        }
        if ((item.FRltFlg & bit) != 0) {
            append(sgPar3_, j, item.Abbr, item);
        }
        if ((item.FModel & bit) == 0 && (item.FRltFlg & bit) == 0) {
            append(sgAll_, j, item.Abbr, item);
        }
    }
    for (TextGrid* grid : {&sgPar1_, &sgAll_, &sgPar3_}) {
        grid->SetRowCount(grid->RowCount() - 1);
    }
    gridsReady_ = true;
}

void SizingSession::RefreshGridValues() {
    // After a calculation that got past its input check, every input takes
    // back the value it was typed with (the run worked in base units) and
    // its cell shows it; every result of the mechanism shows its new value.
    // A refused input keeps the text the user typed.
    const int bit = InfoOf(mechanism_).bit;
    for (int j = 0; j < kParameterCount; ++j) {
        CSIZEITEM& item = items_[static_cast<size_t>(j)];
        std::string& text = valueText_[static_cast<size_t>(j)];
        if ((item.FRltFlg & bit) != 0) {
            text = FormatNumber(item.dV);
        } else if (inputCheckPassed_) {
            item.RestoreTyped();
            text = FormatNumber(item.dV);
        }
    }
    for (TextGrid* grid : {&sgPar1_, &sgAll_}) {
        for (int r = 1; r < grid->RowCount(); ++r) {
            const int j = grid->ItemAt(r);
            if (j >= 0) {
                grid->SetCell(1, r, valueText_[static_cast<size_t>(j)]);
            }
        }
    }
    for (int r = 1; r < sgPar3_.RowCount(); ++r) {
        const int j = sgPar3_.ItemAt(r);
        if (j >= 0) {
            sgPar3_.SetCell(1, r, ResultCellText(j));
        }
    }
}

void SizingSession::FillMotorTable() {
    // Written when the table is next read: a catalogue of 10,000 motors is
    // written into the table only where the table is shown.
    motorTablePending_ = true;
    motorResultsPending_ = true;
}

void SizingSession::WriteMotorTable() const {
    sgMotor_.SetSize(16, MotorCount() + 1);
    const bool mi = unitSystem_ == UnitSystem::MI;
    sgMotor_.SetCell(0, 0, "");
    sgMotor_.SetCell(1, 0, Msg(11, "馬達"));
    sgMotor_.SetCell(2, 0, Msg(12, "瓦特數(W)"));
    sgMotor_.SetCell(3, 0, mi ? Msg(18, "JM 額定慣量(lb.ft^2)") : Msg(14, "JM 額定慣量(Kg.m^2)"));
    sgMotor_.SetCell(4, 0, mi ? Msg(19, "Ttyp 額定扭矩(lb.ft)") : Msg(15, "Ttyp 額定扭矩(N.m)"));
    sgMotor_.SetCell(5, 0, mi ? Msg(20, "Tmax 最大扭矩(lb.ft)") : Msg(16, "Tmax 最大扭矩(N.m)"));
    sgMotor_.SetCell(6, 0, mi ? Msg(21, "EP 電容儲存能量(J)") : Msg(17, "EP 電容儲存能量(J)"));
    sgMotor_.SetCell(7, 0, Msg(13, "最高轉速(rpm)"));
    const char* resultHeads[] = {"Trms", "TA", "TD", "Pr", "EA", "ED", "EE", "ER"};
    for (int c = 0; c < 8; ++c) {
        sgMotor_.SetCell(8 + c, 0, resultHeads[c]);
    }
    for (int i = 0; i < MotorCount(); ++i) {
        const CMOTORSPC& m = motors_[static_cast<size_t>(i)];
        const int r = i + 1;
        const double numbers[] = {m.dJM, m.dTtyp, m.dTmax, m.dEP, m.dNmax};
        sgMotor_.SetCell(0, r, m.asDrive);
        sgMotor_.SetCell(1, r, m.asModel);
        sgMotor_.SetCell(2, r, FormatInteger(m.nWatt));
        for (int c = 0; c < 5; ++c) {
            sgMotor_.SetCell(3 + c, r, FormatNumber(numbers[c]));
        }
    }
}

void SizingSession::FillMotorResults() {
    // The catalogue columns change only with the unit system (FillMotorTable).
    if (!motorTablePending_ && (sgMotor_.RowCount() != MotorCount() + 1 || sgMotor_.ColCount() != 16)) {
        FillMotorTable();
        return;
    }
    // Written when the table is next read: after a run that is when the
    // window shows the table, not in every Calculate.
    motorResultsPending_ = true;
}

void SizingSession::WritePendingMotorResults() const {
    if (motorTablePending_) {
        motorTablePending_ = false;
        WriteMotorTable();
    }
    if (!motorResultsPending_) {
        return;
    }
    motorResultsPending_ = false;
    const DecimalSeparatorScope separator;
    // The figures of a run that succeeded; none of a run that did not.
    const bool figures = result_ && result_->Succeeded();
    for (int i = 0; i < MotorCount(); ++i) {
        const CMOTORSPC& m = motors_[static_cast<size_t>(i)];
        const double numbers[] = {m.dTrms, m.dTA, m.dTD, m.dPr, m.dEA, m.dED, m.dEE, m.dER};
        for (int c = 0; c < 8; ++c) {
            sgMotor_.SetCell(8 + c, i + 1, figures ? FormatNumber(numbers[c]) : std::string());
        }
    }
}

void SizingSession::FillDensityTable() {
    const bool mi = unitSystem_ == UnitSystem::MI;
    const double factor = mi ? kDensitySItoMI : 1.0;
    const std::string unit(mi ? kDensityUnitMI : kDensityUnitSI);
    sgDensity_.SetSize(3, kDensityRowCount + 1);
    cbCBX_.clear();
    for (int r = 1; r <= kDensityRowCount; ++r) {
        const DensityRow& entry = kDensityRows[static_cast<size_t>(r - 1)];
        const std::string name = Msg(entry.message, entry.name);
        // A heading names its group only; the choices keep one entry per
        // row, so a choice's index is its row minus one.
        const std::string density =
            entry.IsHeading() ? std::string() : FormatNumber(entry.densitySI * factor);
        sgDensity_.SetCell(0, r, name);
        sgDensity_.SetCell(1, r, density);
        sgDensity_.SetCell(2, r, entry.IsHeading() ? std::string() : unit);
        cbCBX_.push_back(name + density);
    }
}

void SizingSession::ApplyLookedUpTexts() {
    for (int j = 0; j < kParameterCount; ++j) {
        CSIZEITEM& item = items_[static_cast<size_t>(j)];
        item.Name = Msg(100 + j, item.Name);
    }
    items_[P::DeltaS].Abbr = Delta() + "S";
    items_[P::DeltaP].Abbr = Delta() + "P";
}

}  // namespace harvel

/*
 * Presents one grid of the calculator as a table and edits its value cells in place. The model
 * holds no texts of its own: it reads the calculator's current rows on demand and caches only the
 * row count, so a change in the number of rows has to reach it through Rebuild or RefreshTexts. A
 * keystroke travels from the editor through commitData, setModelData and setData to the
 * calculator's EditValue. The dataChanged that follows brings the view back to setEditorData,
 * which leaves an editor alone when its text already matches.
 */
#include "ui/InertiaGridModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QStandardItemModel>
#include <algorithm>
#include <cmath>

#include "model/DensityTable.h"
#include "model/NumberText.h"
#include "ui/QtText.h"

namespace harvel::ui {

namespace {

const QColor kAbbreviationColour(0xee, 0xf1, 0xf5);
const QColor kRefusedColour(255, 205, 205);

}  // namespace

InertiaGridModel::InertiaGridModel(InertiaCalculator& calc, InertiaGridId grid, QObject* parent)
    : QAbstractTableModel(parent), calc_(calc), grid_(grid) {
    // The heading row and the empty last row are not counted: 7 text rows give 5 model rows. The
    // size becomes an int before the subtraction, so a grid of 0 or 1 rows gives a negative number
    // that is clamped to 0 instead of wrapping round.
    rows_ = std::max(0, static_cast<int>(Rows().size()) - 2);
}

int InertiaGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int InertiaGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

int InertiaGridModel::ItemAt(int row) const {
    return InertiaCalculator::ItemOfRow(Rows(), GridRow(row));
}

bool InertiaGridModel::IsBadValue(int row) const {
    if (ItemAt(row) < 0) {
        return false;
    }
    const std::optional<double> value = ParseNumber(Rows()[static_cast<size_t>(GridRow(row))][kValueColumn]);
    // Zero is accepted. Text that does not parse, an infinity, a NaN and anything below zero are
    // refused.
    return !value || !std::isfinite(*value) || *value < 0;
}

QVariant InertiaGridModel::data(const QModelIndex& index, int role) const {
    // Both limits are needed: rows_ is the count last announced to the view, and the calculator's
    // grid may already be shorter when the view asks before the next Rebuild.
    if (!index.isValid() || index.row() >= rows_ || GridRow(index.row()) >= static_cast<int>(Rows().size())) {
        return {};
    }
    const int row = index.row();
    const int column = index.column();
    const std::string& text = Rows()[static_cast<size_t>(GridRow(row))][static_cast<size_t>(column)];
    switch (role) {
        case Qt::DisplayRole:
            // Six significant digits, as the results show them (a value in
            // inches has many); the editor and the tooltip give every digit.
            return Q(column == kValueColumn ? RoundedNumber(text, 6) : text);
        case Qt::EditRole:
            return Q(text);
        case Qt::ToolTipRole:
            if (column == kValueColumn && IsBadValue(row)) {
                const std::optional<double> value = ParseNumber(text);
                // IsBadValue has already refused the cell, so a finite number here can only be
                // negative: "-5" gets message 42, "abc" gets 41.
                return Q(value && std::isfinite(*value)
                             ? calc_.Message(42, "Input Error! This value must not be negative.")
                             : calc_.Message(41, "Input Error! This value is not a number."));
            }
            return Q(text);
        case Qt::BackgroundRole:
            // The order decides the colour: the refused tint comes before the editable test, since
            // a bad value cell is editable as well and would otherwise get the plain base colour.
            if (column == kValueColumn && IsBadValue(row)) {
                return kRefusedColour;
            }
            if (column == 0) {
                return kAbbreviationColour;
            }
            if ((flags(index) & Qt::ItemIsEditable) != 0) {
                return QApplication::palette().color(QPalette::Base);
            }
            return {};
        case Qt::FontRole:
            if (column == 0) {
                QFont bold = QApplication::font();
                bold.setBold(true);
                return bold;
            }
            return {};
        case Qt::TextAlignmentRole:
            return column == kValueColumn ? int(Qt::AlignRight | Qt::AlignVCenter)
                                          : int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant InertiaGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Anything but a heading text goes to the base class, which also supplies plain section
    // numbers while the grid has no rows.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns &&
        !Rows().empty()) {
        return Q(Rows().front()[static_cast<size_t>(section)]);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags InertiaGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == kValueColumn && ItemAt(index.row()) >= 0) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

bool InertiaGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // An invalid index stops here too, because flags never marks one as editable.
    if (role != Qt::EditRole || (flags(index) & Qt::ItemIsEditable) == 0) {
        return false;
    }
    const std::string text = value.toString().toStdString();
    // An editor commits on each keystroke and can commit the same text again when it closes.
    // Unchanged text counts as success but reaches neither the calculator nor the signals.
    if (Rows()[static_cast<size_t>(GridRow(index.row()))][kValueColumn] == text) {
        return true;
    }
    // The calculator edits the cell it remembers: this one.
    if (calc_.SelectedGrid != grid_ || calc_.SelectedRow != GridRow(index.row()) ||
        calc_.SelectedCol != kValueColumn) {
        calc_.SelectCell(grid_, kValueColumn, GridRow(index.row()));
    }
    // EditValue takes no position, so the selection above must already point at this cell;
    // otherwise the text would go to whichever cell was selected last.
    calc_.EditValue(text);
    emit dataChanged(index, index);
    emit valueEdited();
    return true;
}

void InertiaGridModel::Rebuild() {
    beginResetModel();
    // The count changes only between the begin and end calls, so the view never sees a new count
    // without a reset.
    rows_ = std::max(0, static_cast<int>(Rows().size()) - 2);
    endResetModel();
}

void InertiaGridModel::RefreshTexts() {
    const int rows = std::max(0, static_cast<int>(Rows().size()) - 2);
    // dataChanged cannot announce added or removed rows, so a different count needs the full
    // reset, which also closes open editors.
    if (rows != rows_) {
        Rebuild();
        return;
    }
    // With no rows, index(-1, ...) would be invalid, so only the header is announced.
    if (rows_ > 0) {
        emit dataChanged(index(0, 0), index(rows_ - 1, kColumns - 1));
    }
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

// ---- Editors

QWidget* InertiaGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    // An index from another model, such as a proxy, fails this cast and gets Qt's standard editor.
    const auto* model = qobject_cast<const InertiaGridModel*>(index.model());
    if (model == nullptr) {
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    InertiaCalculator& calc = model->calculator();
    if (model->ItemAt(index.row()) == IX::Rho) {
        // The materials under their headings, each with its density; a
        // density can be typed as well (steel is often taken as 7850).
        auto* combo = new QComboBox(parent);
        combo->setObjectName("cbCBX");
        combo->setEditable(true);
        // Enter must not add the typed text to the list, because the entries have to stay in step
        // with kDensityRows.
        combo->setInsertPolicy(QComboBox::NoInsert);
        const QString unit = Q(calc.UnitText(IX::Rho));
        // Headings are added as entries too, so entry i of the list is row i of kDensityRows. The
        // heading loop below and ChooseMaterial(choice) both count on that.
        for (const DensityRow& entry : kDensityRows) {
            const QString name = Q(calc.AppMessage(entry.message, entry.name));
            combo->addItem(entry.IsHeading()
                               ? name
                               : name + QStringLiteral("  ") + Q(FormatNumber(entry.densitySI)) +
                                     QStringLiteral(" ") + unit);
        }
        if (auto* items = qobject_cast<QStandardItemModel*>(combo->model())) {
            for (int i = 0; i < items->rowCount(); ++i) {
                if (kDensityRows[static_cast<size_t>(i)].IsHeading()) {
                    QStandardItem* heading = items->item(i);
                    heading->setFlags(heading->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
                    QFont bold = heading->font();
                    bold.setBold(true);
                    heading->setFont(bold);
                }
            }
        }
        combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
        const InertiaGridId grid = model->grid();
        const int gridRow = InertiaGridModel::GridRow(index.row());
        // activated fires only for a choice by the user, not for changes made in code. The chosen
        // entry reads as name, density and unit, so the edit text is first replaced with the
        // cell's own text; without that, commitData would pass the whole entry on as the value.
        connect(combo, &QComboBox::activated, this, [this, combo, &calc, grid, gridRow](int choice) {
            calc.SelectCell(grid, InertiaGridModel::kValueColumn, gridRow);
            if (calc.ChooseMaterial(choice)) {
                combo->setEditText(Q(calc.Grid(grid)[static_cast<size_t>(gridRow)][1]));
                emit const_cast<InertiaGridDelegate*>(this)->commitData(combo);
            }
        });
        connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                [this, combo] { emit const_cast<InertiaGridDelegate*>(this)->commitData(combo); });
        combo->lineEdit()->installEventFilter(const_cast<InertiaGridDelegate*>(this));
        return combo;
    }
    auto* edit = new QLineEdit(parent);
    edit->setObjectName("edValue");
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(edit, &QLineEdit::textEdited, this,
            [this, edit] { emit const_cast<InertiaGridDelegate*>(this)->commitData(edit); });
    return edit;
}

void InertiaGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // While the user types, the committed text comes back here unchanged. Setting it again
        // would move the cursor and select everything, so the next key would overwrite the value.
        // A freshly opened editor is empty, differs from a filled cell, and so starts with its
        // text selected.
        if (edit->text() != text) {
            edit->setText(text);
            edit->selectAll();
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->currentText() != text) {
            const QSignalBlocker blocker(combo);
            // The index is cleared before the text is set, since clearing it can empty the edit
            // field. The blocker keeps the combo's own signals quiet meanwhile.
            combo->setCurrentIndex(-1);
            combo->setEditText(text);
            combo->lineEdit()->selectAll();
        }
    }
}

void InertiaGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // The text is passed on unchecked, even when it is no number: the model then tints the
        // cell and explains it in the tooltip.
        model->setData(index, edit->text(), Qt::EditRole);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
    }
}

void InertiaGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

bool InertiaGridDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            QWidget* editor = qobject_cast<QWidget*>(object);
            // In the density cell the key arrives at the line edit inside the combo, but the view
            // knows the combo as the editor, so the commit has to name the parent. Keys sent to
            // the combo itself go on to the base class.
            if (auto* edit = qobject_cast<QLineEdit*>(object);
                edit != nullptr && qobject_cast<QComboBox*>(edit->parentWidget()) != nullptr) {
                editor = edit->parentWidget();
            }
            if (editor != nullptr && qobject_cast<QComboBox*>(object) == nullptr) {
                // The value is committed before the move is requested, while this editor still
                // exists. Returning true keeps the key from being handled a second time.
                emit commitData(editor);
                emit moveRequested(key == Qt::Key_Up ? -1 : +1);
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace harvel::ui

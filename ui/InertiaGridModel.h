#pragma once
// InertiaGridModel: one grid of the inertia calculator (the weight grid or
// the inertia grid) as a Qt table model, the way GridModel shows the main
// window's grids. Row 0 of the calculator's grid is the horizontal header;
// the item rows follow (the empty row after them has nothing to show). The
// columns are the abbreviation, the value, the unit and the name; the row
// key stays in the calculator. Edits go to the calculator's operations
// (SelectCell, EditValue), never into the grid text directly.
//
// InertiaGridDelegate: the in-place editors. A value cell gets a line edit
// ("edValue") that hands every keystroke to the calculator, so the value
// follows the typing; the density cell gets the material list ("cbCBX"),
// whose headings cannot be chosen, and a density can be typed as well. Up
// and Down move the editor to the row above or below.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include "engine/InertiaCalculator.h"

namespace harvel::ui {

class InertiaGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 4;
    static constexpr int kValueColumn = 1;

    InertiaGridModel(InertiaCalculator& calc, InertiaGridId grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // After the calculator rebuilt its grids: the rows anew (open editors
    // close). After a value changed elsewhere: the texts only.
    void Rebuild();
    void RefreshTexts();

    InertiaGridId grid() const { return grid_; }
    InertiaCalculator& calculator() const { return calc_; }
    // The calculator item of a model row, -1 when none.
    int ItemAt(int row) const;
    // The calculator grid row of a model row (its heading row is 0).
    static int GridRow(int modelRow) { return modelRow + 1; }
    // A value cell the calculation refuses (not a number, negative): tinted,
    // and its tooltip says why.
    bool IsBadValue(int row) const;

signals:
    // A value was typed: a cell of the other grid may show the same item.
    void valueEdited();

private:
    const InertiaGridRows& Rows() const { return calc_.Grid(grid_); }

    InertiaCalculator& calc_;
    InertiaGridId grid_;
    int rows_ = 0;
};

class InertiaGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit InertiaGridDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

signals:
    // Up (-1) or Down (+1) in an editor: the view moves the editor.
    void moveRequested(int rows) const;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};

}  // namespace harvel::ui

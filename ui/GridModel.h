#pragma once
// GridModel: one grid of the session (parameters, results, motors, density,
// matches) as a Qt table model. Row 0 of the session grid is the horizontal
// header; data rows follow. Edits go to the session's operations (TypeValue,
// ChooseUnit), never into the grid text directly.
//
// GridDelegate: the in-place editors of the parameter grids. A value cell
// gets a line edit that hands every keystroke to the session, so the value
// follows the typing; Up and Down move the editor to the next row. The unit
// cell of an item with two or more units gets a list of them; the density
// cell gets the density list, and a density can be typed as well.

#include <QAbstractTableModel>
#include <QColor>
#include <QStyledItemDelegate>
#include <optional>

#include "engine/SizingSession.h"
#include "text/LanguageTables.h"
#include "ui/UtilisationPainter.h"

namespace harvel::ui {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(SizingSession& session, GridId grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Mirrors the session grid again: new rows reset the model, the same
    // shape only reports the changed texts (an open editor stays open).
    // True when the views have something new to show (a reset, a changed
    // heading or row), so that they need fit their columns only then.
    virtual bool Refresh();

    GridId grid() const { return grid_; }
    SizingSession& session() const { return session_; }
    // The catalogue item of a model row, -1 when the grid has no row map.
    int ItemAt(int row) const;
    // A value cell the calculation would refuse (blank, no number, a comma
    // where the language writes a point, outside the item's range): tinted,
    // and its tooltip says why.
    bool IsBadValue(int row, int column) const;
    // The note on an input value cell that the calculation takes but that
    // is seldom meant (a ratio above 1), as the cell holds it; empty elsewhere.
    std::string NoteOf(int row, int column) const;
    // The tints of a refused value cell and of a cell with a note.
    static QColor RefusedTint() { return {255, 205, 205}; }
    static QColor NoteTint() { return {255, 232, 160}; }
    // The results' look follows whether they belong to the inputs on show
    // (grey when not), and the texts the language gives: every cell repaints.
    virtual void RefreshStyle();
    // Whether this grid shows results that belong to earlier inputs.
    bool ShowsStaleResults() const;
    bool IsEditableGrid() const { return grid_ == GridId::Par1 || grid_ == GridId::All; }
    // Numbers are shown to this many significant digits (RoundedNumber; 0
    // for every digit); the editor and the tooltip keep the full text.
    void setShownDigits(int digits);
    int shownDigits() const { return shownDigits_; }
    // A heading row of the density table (bold, cannot be selected).
    bool IsDensityHeading(int row) const;

private:
    const TextGrid& Grid() const { return session_.Grid(grid_); }
    // Notes what the views show now: each row's item and texts, headings first.
    void RememberShown();
    // A cell's text as shown, the number rounded to the shown digits. Views
    // ask for every cell at every paint and column fit, so each text is
    // rounded once and kept until it changes.
    QString DisplayText(int column, int gridRow) const;

    SizingSession& session_;
    GridId grid_;
    int rows_ = 0;
    int columns_ = 0;
    std::vector<int> shownItems_;
    std::vector<std::string> shownTexts_;  // row by row
    int shownDigits_ = 0;
    struct Displayed {
        std::string text;  // the grid's text it was made from
        QString shown;
        bool made = false;
    };
    mutable std::vector<Displayed> displayed_;  // row by row, as shownTexts_
};

// The suggested matches (sgMotorRlt) with one more column after the motor:
// the smallest margin of each match, coloured by its band, its limits in the
// tooltip. Every column sorts by kSortRole: numbers as numbers, the margin
// by its value.
class MatchModel : public GridModel {
    Q_OBJECT
public:
    static constexpr int kSortRole = Qt::UserRole;

    MatchModel(SizingSession& session, const LanguageTables& tables, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The margins change with every run, even where the grid's texts stay.
    bool Refresh() override;
    // Also looks the margin column's words up again (a language change).
    void RefreshStyle() override;

    static constexpr int kMarginColumn = 2;

private:
    // The session grid's column shown in `column` (not the margin column).
    QModelIndex GridIndex(const QModelIndex& index) const;
    // The words of the margin column, looked up once per refresh rather
    // than at every cell painted.
    const UtilisationTexts& Texts() const;

    const LanguageTables& tables_;
    mutable std::optional<UtilisationTexts> texts_;
};

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    // Up (-1) or Down (+1) in a value editor: the view moves the editor.
    void moveRequested(const QModelIndex& from, int rows) const;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    static void ShowCellState(QWidget* editor, const QModelIndex& index);
};

}  // namespace harvel::ui

#pragma once
// The table views of the main window's grids, and how their columns fit.
//
// Every grid of the window is made here, so they all look and move alike:
// no row numbers, alternating rows, Tab leaving the view, the arrow keys
// moving within it. An input grid edits in place with one GridDelegate of
// its own; Enter and the arrow keys in its editor move to the next row, and
// closing the editor ends the session's typing (the next text is a new undo
// step).

#include <QObject>
#include <functional>

class QAbstractItemModel;
class QTableView;

namespace harvel {
class SizingSession;
}

namespace harvel::ui {

// A read-only grid: whole rows are selected, one at a time.
QTableView* MakeGridView(QAbstractItemModel* model, const char* name);
// An input grid of `session`, edited in place.
QTableView* MakeInputGridView(QAbstractItemModel* model, const char* name, SizingSession& session);

// Closes the editor of `view` (if open) and makes the cell `rows` below
// (above, when negative) current; nothing beyond the last or first row.
void MoveEditor(QTableView* view, int rows);

// Each column as wide as its cells (icons counted) and the longest word of
// its heading; long headings wrap onto a second line.
void FitColumns(QTableView* view);

// Fits a result or catalogue view's columns, which measures every cell: at
// once when its tab is the current one, else when the tab comes up. A fit
// asked for several times while the tab is hidden is done once.
class ColumnFit : public QObject {
    Q_OBJECT
public:
    // `fit` fits `view` (FitColumns unless given).
    explicit ColumnFit(QTableView* view, std::function<void(QTableView*)> fit = FitColumns);

    void FitWhenShown();
    bool pending() const { return pending_; }

private:
    QTableView* view_;
    std::function<void(QTableView*)> fit_;
    bool pending_ = false;
    bool watching_ = false;
};

}  // namespace harvel::ui

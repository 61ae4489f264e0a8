#pragma once
// A string grid held as text, the way the windows' grids hold their cells.
//
// The session keeps every grid of the main window as a TextGrid; the windows
// only mirror it. Cells are addressed as Cell(col, row) with row 0 the header.
// Changing the row or column count keeps the cells that remain in range and
// gives new cells empty text. The row map, where a grid has one, names for each
// row the catalogue item it shows (-1 for the header and unmapped rows).

#include <string>
#include <vector>

namespace harvel {

class TextGrid {
public:
    TextGrid() = default;
    TextGrid(int cols, int rows) { SetSize(cols, rows); }

    int RowCount() const { return static_cast<int>(cells_.size()); }
    int ColCount() const { return cols_; }

    void SetSize(int cols, int rows) {
        SetColCount(cols);
        SetRowCount(rows);
    }
    void SetRowCount(int rows);
    void SetColCount(int cols);

    // Out-of-range reads give an empty text; writes out of range are ignored.
    const std::string& Cell(int col, int row) const;
    void SetCell(int col, int row, std::string text);

    // Empties every cell of rows `firstRow` onwards (the rows stay).
    void ClearRows(int firstRow);
    // Empties column `col` of rows `firstRow` onwards.
    void ClearColumn(int col, int firstRow);

    // Catalogue item shown in `row`, -1 when none.
    int ItemAt(int row) const;
    // The row that shows item `item`, -1 when none.
    int RowOfItem(int item) const;

    std::vector<int> rowMap;  // one entry per row, -1 where no item
    int fixedRows = 1;

private:
    int cols_ = 0;
    std::vector<std::vector<std::string>> cells_;  // [row][col]
};

}  // namespace harvel

/*
 * Keeps cell text as rows of equal length, cols_ strings each, and resizes rowMap with the rows,
 * so checks against the two counts are enough to index a cell.
 */
#include "engine/TextGrid.h"

#include <algorithm>
#include <utility>

namespace harvel {

namespace {
// Cell returns a reference, so its out-of-range answer must outlive the call.
const std::string kEmpty;
}

void TextGrid::SetRowCount(int rows) {
    rows = std::max(rows, 0);
    cells_.resize(static_cast<size_t>(rows), std::vector<std::string>(static_cast<size_t>(cols_)));
    // Remaining rows keep their items; growing from 3 rows to 5 puts -1 at rows 3 and 4.
    rowMap.resize(static_cast<size_t>(rows), -1);
}

void TextGrid::SetColCount(int cols) {
    cols_ = std::max(cols, 0);
    for (auto& row : cells_) {
        row.resize(static_cast<size_t>(cols_));
    }
}

const std::string& TextGrid::Cell(int col, int row) const {
    if (row < 0 || row >= RowCount() || col < 0 || col >= cols_) {
        return kEmpty;
    }
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TextGrid::SetCell(int col, int row, std::string text) {
    if (row < 0 || row >= RowCount() || col < 0 || col >= cols_) {
        return;
    }
    cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = std::move(text);
}

// Leaves rowMap as it is, so emptied rows still name their items.
void TextGrid::ClearRows(int firstRow) {
    for (int r = std::max(firstRow, 0); r < RowCount(); ++r) {
        for (auto& cell : cells_[static_cast<size_t>(r)]) {
            cell.clear();
        }
    }
}

void TextGrid::ClearColumn(int col, int firstRow) {
    for (int r = std::max(firstRow, 0); r < RowCount(); ++r) {
        SetCell(col, r, std::string());
    }
}

int TextGrid::ItemAt(int row) const {
    if (row < 0 || row >= static_cast<int>(rowMap.size())) {
        return -1;
    }
    return rowMap[static_cast<size_t>(row)];
}

int TextGrid::RowOfItem(int item) const {
    // Skips the header; of duplicates the topmost row wins, and item -1 finds the first unmapped
    // row.
    for (size_t r = 1; r < rowMap.size(); ++r) {
        if (rowMap[r] == item) {
            return static_cast<int>(r);
        }
    }
    return -1;
}

}  // namespace harvel

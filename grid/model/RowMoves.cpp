/*
 * Shifts, opens, removes and copies blocks of whole rows, each by one RotateRows call that brings
 * the rows from its second index on to its first. Every function checks its blocks before touching
 * the grid, and the rows that come round are then renewed or overwritten where needed.
 */
#include "grid/model/RowMoves.h"

namespace grid {

namespace {

bool IsScrollableBlock(const CGridCtrl& grid, int32_t first, int32_t count) {
    // Subtracting the count from the row count, instead of adding it to `first`, keeps a huge
    // count from overflowing.
    return count > 0 && first >= grid.GetFixedRowCount() && first <= grid.GetRowCount() - count;
}

}  // namespace

bool MoveRowBlock(CGridCtrl& grid, int32_t first, int32_t count, int32_t offset) {
    if (!IsScrollableBlock(grid, first, count) || !IsScrollableBlock(grid, first + offset, count)) {
        return false;
    }
    if (offset < 0) {
        return grid.RotateRows(first + offset, first, first + count);
    }
    return grid.RotateRows(first, first + count, first + count + offset);
}

bool PushRowsDown(CGridCtrl& grid, int32_t first, int32_t count) {
    if (!IsScrollableBlock(grid, first, count)) {
        return false;
    }
    // The rows pushed out at the bottom come round to the top, renewed.
    const int32_t last = grid.GetRowCount();
    grid.RotateRows(first, last - count, last);
    for (int32_t row = first; row < first + count; ++row) {
        grid.RenewRow(row);
    }
    return true;
}

bool PullRowsUp(CGridCtrl& grid, int32_t first, int32_t count) {
    if (!IsScrollableBlock(grid, first, count)) {
        return false;
    }
    const int32_t last = grid.GetRowCount();
    grid.RotateRows(first, first + count, last);
    for (int32_t row = last - count; row < last; ++row) {
        grid.RenewRow(row);
    }
    return true;
}

bool CopyRowsBelow(CGridCtrl& grid, int32_t first, int32_t count) {
    if (!IsScrollableBlock(grid, first, count) || !IsScrollableBlock(grid, first + count, count)) {
        return false;
    }
    const int32_t last = grid.GetRowCount();
    // With 10 rows, first 2 and count 3, rows 7 to 9 come round to 5 to 7 and are overwritten by
    // copies of 2 to 4. The second check above keeps the two parts of the rotation from
    // overlapping.
    grid.RotateRows(first + count, last - count, last);
    for (int32_t offset = 0; offset < count; ++offset) {
        grid.CopyRow(first + offset, first + count + offset);
    }
    return true;
}

}  // namespace grid

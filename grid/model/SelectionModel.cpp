/*
 * Works out which cells a selection covers and swaps one selection for the next. Extent turns the
 * anchor and a cell into a range; Apply takes a range, rebuilds the selection from the snapshot
 * and hands back the old one. The cell store supplies the sizes, the fixed counts and the holes
 * that are left out.
 */
#include "grid/model/SelectionModel.h"

#include <algorithm>

namespace grid {

namespace {

int32_t RaiseTo(int32_t index, int32_t floor) {
    // A negative index means no row or column and must stay negative for Apply to recognise it:
    // with a floor of 1, 0 becomes 1 but -1 stays -1.
    return index >= 0 ? std::max(index, floor) : index;
}

}  // namespace

CellRange SelectionModel::Bounds() const {
    if (selected_.Empty()) {
        return CellRange(store_.RowCount(), store_.ColumnCount(), -1, -1);
    }
    return selected_.Bounds();
}

void SelectionModel::Clear() {
    snapshot_.Clear();
    selected_.Clear();
}

void SelectionModel::ClipTo(int32_t rows, int32_t columns) {
    selected_.ClipTo(rows, columns);
    snapshot_.ClipTo(rows, columns);
}

std::optional<CellRange> SelectionModel::Extent(const CCellID& current,
                                                SelectionShape shape) const {
    const int32_t fixedRows = store_.FixedRowCount();
    const int32_t fixedColumns = store_.FixedColumnCount();
    const int32_t lastRow = store_.RowCount() - 1;
    const int32_t lastColumn = store_.ColumnCount() - 1;
    const bool valid = store_.IsValid(current.row, current.col);
    switch (shape) {
        case SelectionShape::All:
            return CellRange(fixedRows, fixedColumns, lastRow, lastColumn);
        case SelectionShape::Columns:
            // Only the column is held against the fixed count, so a cell in a heading row will do.
            // The anchor is not checked: with one fixed column, an anchor in column 0 and a cell
            // in column 3 give 0 to 3, which Apply raises to 1 to 3.
            if (!valid || current.col < fixedColumns) {
                return std::nullopt;
            }
            return CellRange(fixedRows, std::min(anchor_.col, current.col), lastRow,
                             std::max(anchor_.col, current.col));
        case SelectionShape::Rows:
            if (!valid || current.row < fixedRows) {
                return std::nullopt;
            }
            return CellRange(std::min(anchor_.row, current.row), fixedColumns,
                             std::max(anchor_.row, current.row), lastColumn);
        case SelectionShape::Cells:
            if (!valid || current.row < fixedRows || current.col < fixedColumns) {
                return std::nullopt;
            }
            return CellRange(std::min(anchor_.row, current.row), std::min(anchor_.col, current.col),
                             std::max(anchor_.row, current.row),
                             std::max(anchor_.col, current.col));
        case SelectionShape::None:
            break;
    }
    return std::nullopt;
}

CellSelection SelectionModel::Apply(const CellRange& requested, bool selectCells) {
    const CellRange range(RaiseTo(requested.minRow, store_.FixedRowCount()),
                          RaiseTo(requested.minCol, store_.FixedColumnCount()),
                          RaiseTo(requested.maxRow, store_.FixedRowCount()),
                          RaiseTo(requested.maxCol, store_.FixedColumnCount()));
    // A range reaching beyond the grid selects nothing.
    const bool applied =
        range.IsValid() && range.maxRow < store_.RowCount() && range.maxCol < store_.ColumnCount();
    // Copied before anything changes, since the caller needs the old cells for repainting.
    CellSelection before = selected_;
    if (selectCells) {
        selected_.Clear();
        // A range with no row clears; one with a row keeps what Ctrl held.
        const bool keepsSnapshot =
            range.minRow >= 0 && range.minCol >= 0 && range.maxRow >= 0 && range.maxCol >= 0;
        if (keepsSnapshot) {
            selected_ = snapshot_;
            // The grid may have shrunk since the snapshot was taken.
            selected_.ClipTo(store_.RowCount(), store_.ColumnCount());
        }
        if (applied) {
            selected_.Add(range);
        }
        LeaveOutHoles();
    } else if (applied) {
        selected_.Remove(range);
    }
    return before;
}

void SelectionModel::LeaveOutHoles() {
    if (store_.Holes().Empty() || selected_.Empty()) {
        return;
    }
    // The bounds are taken once, before the first removal, so shrinking the selection does not cut
    // the walk short.
    for (const CCellID& slot : store_.Holes().Within(selected_.Bounds())) {
        selected_.Remove(slot.row, slot.col);
    }
}

}  // namespace grid

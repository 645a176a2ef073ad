/*
 * Moves, renews and copies whole scrollable rows, leaving the fixed columns' cells where they are.
 * Each operation changes the store first and then records an undo change that can exchange the old
 * and new arrangement. RowsRotated and RowsPutBack serve both the first change and its undoing, so
 * heights, repainting and announcements follow the cells in the same way each time.
 */
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "grid/GridCtrl.h"

namespace grid {

bool CGridCtrl::AreScrollableRows(int32_t first, int32_t last) const {
    // Ranges are half-open: `last` may equal the row count, and an empty range is refused.
    return first >= GetFixedRowCount() && first < last && last <= GetRowCount();
}

bool CGridCtrl::RotateRows(int32_t first, int32_t middle, int32_t last) {
    if (!AreScrollableRows(first, last) || middle < first || middle > last) {
        return false;
    }
    // Either end as `middle` leaves the order as it is, so this succeeds without recording a
    // change.
    if (middle == first || middle == last) {
        return true;
    }
    const int32_t firstColumn = GetFixedColumnCount();
    store_.RotateRowCells(first, middle, last, firstColumn);
    RowsRotated(first, middle, last);
    if (UndoHistory* history = store_.History(); history != nullptr && store_.Journaling()) {
        history->Record(std::make_unique<RowRotation>(store_, static_cast<RowTarget&>(*this), first,
                                                      middle, last, firstColumn));
    }
    return true;
}

bool CGridCtrl::RenewRow(int32_t row) {
    if (!AreScrollableRows(row, row + 1)) {
        return false;
    }
    std::vector<std::unique_ptr<CGridCellBase>> cells;
    cells.reserve(static_cast<std::size_t>(GetColumnCount() - GetFixedColumnCount()));
    for (int32_t column = GetFixedColumnCount(); column < GetColumnCount(); ++column) {
        cells.push_back(CreateCell(row, column));
    }
    // A null from CreateCell is passed on as an empty place. The height set next is recorded
    // separately from the cells.
    ReplaceRowCells(row, std::move(cells));
    if (ResizeAxis(Dimension::Rows, row, store_.NewRowHeight())) {
        UpdateScrollBars();
    }
    return true;
}

bool CGridCtrl::CopyRow(int32_t from, int32_t to) {
    if (!AreScrollableRows(from, from + 1) || !AreScrollableRows(to, to + 1)) {
        return false;
    }
    if (from == to) {
        return true;
    }
    std::vector<std::unique_ptr<CGridCellBase>> cells;
    cells.reserve(static_cast<std::size_t>(GetColumnCount() - GetFixedColumnCount()));
    for (int32_t column = GetFixedColumnCount(); column < GetColumnCount(); ++column) {
        const CGridCellBase* cell = GetCell(from, column);
        // A missing source cell gives a null entry, so the target gets an empty place there too
        // and the vector still has one entry per scrollable column.
        std::unique_ptr<CGridCellBase> copy = cell != nullptr ? cell->Clone() : nullptr;
        if (copy) {
            // The copy is content; where the user is stays with the original.
            copy->SetState(copy->GetState() & ~StateFocused);
        }
        cells.push_back(std::move(copy));
    }
    ReplaceRowCells(to, std::move(cells));
    if (ResizeAxis(Dimension::Rows, to, GetRowHeight(from))) {
        UpdateScrollBars();
    }
    return true;
}

void CGridCtrl::ReplaceRowCells(int32_t row, std::vector<std::unique_ptr<CGridCellBase>> cells) {
    const int32_t firstColumn = GetFixedColumnCount();
    store_.ExchangeRowCells(row, firstColumn, cells);
    // `cells` now holds the row's old cells: the journal keeps them to put back.
    if (UndoHistory* history = store_.History(); history != nullptr && store_.Journaling()) {
        history->Record(std::make_unique<RowCellsChange>(store_, static_cast<RowTarget&>(*this),
                                                         row, firstColumn, std::move(cells)));
    }
    // An empty place has nothing to select, so a selection left from the old cell is dropped.
    for (int32_t column = firstColumn; column < GetColumnCount(); ++column) {
        if (GetCell(row, column) == nullptr) {
            selection_.Remove(row, column);
        }
    }
    RowsPutBack(row, row + 1);
}

void CGridCtrl::RowsRotated(int32_t first, int32_t middle, int32_t last) {
    Axis& heights = layout_.AxisOf(Dimension::Rows);
    std::vector<int32_t> sizes;
    sizes.reserve(static_cast<std::size_t>(last - first));
    for (int32_t row = first; row < last; ++row) {
        sizes.push_back(heights.Size(row));
    }
    // With `first` 2, `middle` 3 and `last` 6, heights 20, 30, 40, 50 become 30, 40, 50, 20.
    // Working on a copy keeps SetSize from overwriting heights still to be read.
    std::rotate(sizes.begin(), sizes.begin() + (middle - first), sizes.end());
    for (int32_t row = first; row < last; ++row) {
        const int32_t size = sizes[static_cast<std::size_t>(row - first)];
        if (heights.Size(row) != size) {
            // Set on the axis directly, not through ResizeAxis, so no size change is recorded:
            // RowRotation calls this method again when it is exchanged, and that brings the
            // heights back.
            heights.SetSize(row, size);
        }
    }
    RowsPutBack(first, last);
}

void CGridCtrl::RowsPutBack(int32_t first, int32_t last) {
    InvalidateRows(first, last);
    Announce(platform::AccessibilityEvent::TableChanged);
}

// One band from the first to the last changed row in sight, across the window.
void CGridCtrl::InvalidateRows(int32_t first, int32_t last) {
    if (!HasLiveWindow() || !allowDraw_) {
        return;
    }
    const CellRange visible = GetVisibleDataRange();
    // `last` is exclusive, hence the minus one. For rows [5, 40) with 10 to 20 in sight, the band
    // runs from 10 to 20; if none is in sight, `top` exceeds `bottom` and nothing is repainted.
    const int32_t top = std::max(first, visible.minRow);
    const int32_t bottom = std::min(last - 1, visible.maxRow);
    platform::Rect topRect;
    platform::Rect bottomRect;
    if (top > bottom || !GetCellRect(top, 0, topRect) || !GetCellRect(bottom, 0, bottomRect)) {
        return;
    }
    // Column 0 supplied only the top and bottom edges; the width comes from the client area, so
    // the fixed columns repaint as well when heights have moved.
    const platform::Rect client = window_->GetClientRect();
    InvalidateClientRect({client.left, topRect.top, client.right, bottomRect.bottom + 1});
}

}  // namespace grid

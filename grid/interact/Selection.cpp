#include <algorithm>

#include "grid/GridCtrl.h"
#include "platform/Platform.h"

namespace grid {

namespace {

// Shows the wait cursor while a range is applied.
class WaitCursor {
  public:
    explicit WaitCursor(platform::System& system) : system_(system) { system_.PushWaitCursor(); }
    ~WaitCursor() { system_.PopWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    platform::System& system_;
};

int32_t RaiseTo(int32_t index, int32_t floor) {
    return index >= 0 ? std::max(index, floor) : index;
}

}  // namespace

void CGridCtrl::SelectCellRange(const CellRange& requested, bool repaintNow, bool selectCells) {
    const WaitCursor waiting(platform_.GetSystem());
    std::unique_ptr<platform::Surface> surface = repaintNow ? GetWindowSurface() : nullptr;

    CellRange visible;
    CellRange visibleHeadings;
    if (HasLiveWindow()) {
        visible = GetVisibleDataRange();
        visibleHeadings = GetVisibleRowHeadingRange();
    }
    const auto shown = [&](int32_t row, int32_t column) {
        return visible.InRange(row, column) || visibleHeadings.InRange(row, column);
    };
    const auto repaint = [&](int32_t row, int32_t column) {
        if (!shown(row, column)) {
            return;
        }
        if (surface) {
            RepaintCell(row, column, surface.get());
        } else {
            InvalidateCell(row, column);
        }
    };

    const CellRange range(
        RaiseTo(requested.minRow, fixedRowCount_), RaiseTo(requested.minCol, fixedColumnCount_),
        RaiseTo(requested.maxRow, fixedRowCount_), RaiseTo(requested.maxCol, fixedColumnCount_));

    // A range reaching beyond the grid selects nothing, so it repaints nothing either.
    const bool applied = IsValid(range);
    if (selectCells) {
        for (const CCellID& cell : selectedCells_.Cells()) {
            if (!IsValid(cell)) {
                selectedCells_.Remove(cell.row, cell.col);
                continue;
            }
            SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~StateSelected);
            // Cells the new range selects again are repainted when that happens.
            if (!applied || !range.InRange(cell.row, cell.col)) {
                repaint(cell.row, cell.col);
            }
        }
        if (range.minRow < 0) {
            return;
        }
        if (range.minCol >= 0 && range.maxRow >= 0 && range.maxCol >= 0) {
            for (const CCellID& cell : previousSelection_.Cells()) {
                if (IsValid(cell)) {
                    SetItemState(cell.row, cell.col,
                                 GetItemState(cell.row, cell.col) | StateSelected);
                    repaint(cell.row, cell.col);
                }
            }
        }
    }

    if (!applied) {
        return;
    }
    for (int32_t row = range.minRow; row <= range.maxRow; ++row) {
        for (int32_t column = range.minCol; column <= range.maxCol; ++column) {
            if (IsCellSelected(row, column) == selectCells) {
                continue;
            }
            const uint32_t state = GetItemState(row, column);
            SetItemState(row, column,
                         selectCells ? (state | StateSelected) : (state & ~StateSelected));
            repaint(row, column);
        }
    }
}

void CGridCtrl::ClearSelection() {
    previousSelection_.Clear();
    SelectCellRange(CellRange(), false, true);
    SetFocusedCell(-1, -1);
}

void CGridCtrl::SelectAllNonFixed() {
    SelectCellRange(CellRange(fixedRowCount_, fixedColumnCount_, rowCount_ - 1, columnCount_ - 1),
                    false, true);
}

void CGridCtrl::SelectColumnSpan(const CCellID& current) {
    if (!IsValid(current) || current.col < fixedColumnCount_) {
        return;
    }
    SelectCellRange(CellRange(fixedRowCount_, std::min(selectionStartCell_.col, current.col),
                              rowCount_ - 1, std::max(selectionStartCell_.col, current.col)),
                    false, true);
}

void CGridCtrl::SelectRowSpan(const CCellID& current, bool repaintNow, bool selectCells) {
    if (!IsValid(current) || current.row < fixedRowCount_) {
        return;
    }
    SelectCellRange(CellRange(std::min(selectionStartCell_.row, current.row), fixedColumnCount_,
                              std::max(selectionStartCell_.row, current.row), columnCount_ - 1),
                    repaintNow, selectCells);
}

void CGridCtrl::SelectCellBlock(const CCellID& current, bool repaintNow, bool selectCells) {
    if (!IsValid(current) || current.row < fixedRowCount_ || current.col < fixedColumnCount_) {
        return;
    }
    SelectCellRange(CellRange(std::min(selectionStartCell_.row, current.row),
                              std::min(selectionStartCell_.col, current.col),
                              std::max(selectionStartCell_.row, current.row),
                              std::max(selectionStartCell_.col, current.col)),
                    repaintNow, selectCells);
}

void CGridCtrl::ExtendSelectionTo(const CCellID& current) {
    switch (mouseMode_) {
        case ModeSelectAll:
            SelectAllNonFixed();
            break;
        case ModeSelectColumns:
            SelectColumnSpan(current);
            break;
        case ModeSelectRows:
            SelectRowSpan(current, false, true);
            break;
        case ModeSelectCells:
            SelectCellBlock(current, false, true);
            break;
        default:
            break;
    }
}

CellRange CGridCtrl::GetSelectionBounds() const {
    CellRange bounds(rowCount_, columnCount_, -1, -1);
    selectedCells_.ForEach([&bounds](const CCellID& cell) {
        bounds.minRow = std::min(bounds.minRow, cell.row);
        bounds.minCol = std::min(bounds.minCol, cell.col);
        bounds.maxRow = std::max(bounds.maxRow, cell.row);
        bounds.maxCol = std::max(bounds.maxCol, cell.col);
    });
    return bounds;
}

void CGridCtrl::OnEditSelectAll() {
    NotifyParent(clickDownCell_.row, clickDownCell_.col, NotifySelChanging);
    SelectAllNonFixed();
    NotifyParent(focusCell_.row, focusCell_.col, NotifySelChanged);
}

}  // namespace grid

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
    const auto repaint = [&](int32_t row, int32_t column) {
        if (surface) {
            RepaintCell(row, column, surface.get());
        } else {
            InvalidateCell(row, column);
        }
    };

    const CellRange range(RaiseTo(requested.minRow, GetFixedRowCount()),
                          RaiseTo(requested.minCol, GetFixedColumnCount()),
                          RaiseTo(requested.maxRow, GetFixedRowCount()),
                          RaiseTo(requested.maxCol, GetFixedColumnCount()));

    // A range reaching beyond the grid selects nothing.
    const bool applied = IsValid(range);
    const CellSelection before = selectedCells_;
    if (selectCells) {
        selectedCells_.Clear();
        // A range with no row clears; one with a row keeps what Ctrl held.
        const bool keepsPrevious =
            range.minRow >= 0 && range.minCol >= 0 && range.maxRow >= 0 && range.maxCol >= 0;
        if (keepsPrevious) {
            selectedCells_ = previousSelection_;
            selectedCells_.ClipTo(GetRowCount(), GetColumnCount());
        }
        if (applied) {
            selectedCells_.Add(range);
        }
        LeaveOutEmptySlots();
    } else if (applied) {
        selectedCells_.Remove(range);
    }

    // Only cells in view are drawn again: every cell a selection covered
    // before or covers now, or every cell a deselection took out.
    for (const CellRange* area : {&visible, &visibleHeadings}) {
        if (!area->IsValid()) {
            continue;
        }
        for (int32_t row = area->minRow; row <= area->maxRow; ++row) {
            for (int32_t column = area->minCol; column <= area->maxCol; ++column) {
                const bool seen = area == &visibleHeadings && visible.InRange(row, column);
                const bool was = before.Contains(row, column);
                const bool is = selectedCells_.Contains(row, column);
                if (!seen && (selectCells ? (was || is) : (was != is))) {
                    repaint(row, column);
                }
            }
        }
    }
    Announce(platform::AccessibilityEvent::SelectionChanged);
}

void CGridCtrl::LeaveOutEmptySlots() {
    if (store_.Holes().Empty() || selectedCells_.Empty()) {
        return;
    }
    for (const CCellID& slot : store_.Holes().Within(selectedCells_.Bounds())) {
        selectedCells_.Remove(slot.row, slot.col);
    }
}

void CGridCtrl::ClearSelection() {
    previousSelection_.Clear();
    SelectCellRange(CellRange(), false, true);
    SetFocusedCell(-1, -1);
}

void CGridCtrl::SelectAllNonFixed() {
    SelectCellRange(CellRange(GetFixedRowCount(), GetFixedColumnCount(), GetRowCount() - 1,
                              GetColumnCount() - 1),
                    false, true);
}

void CGridCtrl::SelectColumnSpan(const CCellID& current) {
    if (!IsValid(current) || current.col < GetFixedColumnCount()) {
        return;
    }
    SelectCellRange(CellRange(GetFixedRowCount(), std::min(selectionStartCell_.col, current.col),
                              GetRowCount() - 1, std::max(selectionStartCell_.col, current.col)),
                    false, true);
}

void CGridCtrl::SelectRowSpan(const CCellID& current, bool repaintNow, bool selectCells) {
    if (!IsValid(current) || current.row < GetFixedRowCount()) {
        return;
    }
    SelectCellRange(CellRange(std::min(selectionStartCell_.row, current.row), GetFixedColumnCount(),
                              std::max(selectionStartCell_.row, current.row), GetColumnCount() - 1),
                    repaintNow, selectCells);
}

void CGridCtrl::SelectCellBlock(const CCellID& current, bool repaintNow, bool selectCells) {
    if (!IsValid(current) || current.row < GetFixedRowCount() ||
        current.col < GetFixedColumnCount()) {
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
    if (selectedCells_.Empty()) {
        return CellRange(GetRowCount(), GetColumnCount(), -1, -1);
    }
    return selectedCells_.Bounds();
}

bool CGridCtrl::SelectFromReader(const CellRange& range) {
    const bool clearing = range == CellRange();
    // A block of headings alone holds no cell a reader could select.
    const bool headingsOnly =
        range.maxRow < GetFixedRowCount() || range.maxCol < GetFixedColumnCount();
    if (!enableSelection_ || (!clearing && (!IsValid(range) || headingsOnly))) {
        return false;
    }
    const CCellID first(std::max(range.minRow, GetFixedRowCount()),
                        std::max(range.minCol, GetFixedColumnCount()));
    NotifyParent(first.row, first.col, NotifySelChanging);
    previousSelection_.Clear();
    SelectCellRange(range, false, true);
    if (!clearing) {
        SetFocusedCell(first.row, first.col);
    }
    NotifyParent(focusCell_.row, focusCell_.col, NotifySelChanged);
    return true;
}

void CGridCtrl::OnEditSelectAll() {
    NotifyParent(clickDownCell_.row, clickDownCell_.col, NotifySelChanging);
    SelectAllNonFixed();
    NotifyParent(focusCell_.row, focusCell_.col, NotifySelChanged);
}

}  // namespace grid

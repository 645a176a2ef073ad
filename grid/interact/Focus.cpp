#include "grid/GridCtrl.h"

namespace grid {

CCellID CGridCtrl::SetFocusedCell(int32_t row, int32_t column) {
    if (CCellID(row, column) == selection_.Focus()) {
        return selection_.Focus();
    }
    const CCellID old = selection_.Focus();
    if (row != -1 && row < GetFixedRowCount()) {
        row = GetFixedRowCount();
    }
    if (column != -1 && column < GetFixedColumnCount()) {
        column = GetFixedColumnCount();
    }
    // Raised past the last row or column (every row fixed, say) there is no
    // cell to focus. Kept as it was, it would turn into a focus without its
    // focus mark once rows or columns are added.
    if (row >= 0 && column >= 0 && !IsValid(row, column)) {
        row = -1;
        column = -1;
    }
    selection_.SetFocus(CCellID(row, column));

    // The headings of the focus row and column look pressed, so they redraw too.
    if (IsValid(old)) {
        SetItemState(old.row, old.col, GetItemState(old.row, old.col) & ~StateFocused);
        RepaintCell(old.row, old.col);
        if (old.col != column) {
            for (int32_t r = 0; r < GetFixedRowCount(); ++r) {
                RepaintCell(r, old.col);
            }
        }
        if (old.row != row) {
            for (int32_t c = 0; c < GetFixedColumnCount(); ++c) {
                RepaintCell(old.row, c);
            }
        }
    }
    if (IsValid(selection_.Focus())) {
        SetItemState(row, column, GetItemState(row, column) | StateFocused);
        RepaintCell(row, column);
        if (old.col != column) {
            for (int32_t r = 0; r < GetFixedRowCount(); ++r) {
                RepaintCell(r, column);
            }
        }
        if (old.row != row) {
            for (int32_t c = 0; c < GetFixedColumnCount(); ++c) {
                RepaintCell(row, c);
            }
        }
    }
    Announce(platform::AccessibilityEvent::FocusMoved, selection_.Focus().row,
             selection_.Focus().col);
    return old;
}

void CGridCtrl::CloseActiveEditor() {
    if (CGridCellBase* cell = GetCell(selection_.Focus().row, selection_.Focus().col)) {
        cell->EndEdit();
    }
}

}  // namespace grid

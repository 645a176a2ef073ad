/*
 * Decides whether a press on the focus cell's text waits to become an edit, and settles it at the
 * release: an unmoved press opens the editor, a moved one counts as a click that clears the
 * selection.
 */
#include "grid/interact/PendingEdit.h"

#include "grid/GridCtrl.h"
#include "grid/interact/CellPoint.h"

namespace grid {

bool PendingEdit::Begins(const CCellID& cell, const CCellID& focus, platform::Point point) const {
    return cell == focus && IsOnCellText(grid_, cell, point) &&
           grid_.CanEditCell(cell.row, cell.col);
}

void PendingEdit::Release(bool moved, const CCellID& pressed, platform::Point point) {
    const CCellID focus = grid_.GetFocusedCell();
    const platform::Point inFocus = RelativeToCell(grid_, focus, point);
    if (!moved) {
        grid_.BeginCellEdit(focus.row, focus.col, inFocus, kOpenWithCaretAtEnd);
        return;
    }
    if (CGridCellBase* cell = grid_.GetCell(focus.row, focus.col)) {
        cell->OnClick(inFocus);
    }
    grid_.NotifyParent(pressed.row, pressed.col, NotifyClick);
    grid_.NotifyParent(pressed.row, pressed.col, NotifySelChanging);
    grid_.ClearSelection();
    // Read again, since the calls above may have changed the focus found at the start.
    const CCellID cleared = grid_.GetFocusedCell();
    grid_.NotifyParent(cleared.row, cleared.col, NotifySelChanged);
}

}  // namespace grid

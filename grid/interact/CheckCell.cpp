#include <algorithm>

#include "grid/GridCtrl.h"
#include "grid/GridNotify.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/model/UndoStep.h"
#include "platform/VirtualKeys.h"

namespace grid {

int32_t CGridCellCheck::BoxSide() const {
    const CGridCtrl* grid = GetGrid();
    return grid != nullptr
               ? grid->GetSystemMetric(platform::SystemMetric::HorizontalScrollArrowWidth)
               : platform::CurrentPlatform().GetSystem().GetSystemMetric(
                     platform::SystemMetric::HorizontalScrollArrowWidth);
}

platform::Rect CGridCellCheck::GetBoxRect() const {
    const int32_t side = BoxSide();
    const int32_t margin = BoxMargin();
    const platform::Rect& cell = lastDrawnRect_;
    platform::Rect box{cell.left + margin, cell.top + margin, cell.left + margin + side,
                       cell.top + margin + side};
    // The drawn rectangle includes its bottom row.
    const int32_t height = cell.bottom - cell.top + 1;
    if (height < side + 2 * margin) {
        box.top = cell.top + (height - side) / 2;
        box.bottom = box.top + side;
    }
    return box;
}

platform::Size CGridCellCheck::MeasureCell(platform::Surface* surface) const {
    platform::Size size = CGridCell::MeasureCell(surface);
    const int32_t room = BoxSide() + 2 * BoxMargin();
    size.cx += room;
    size.cy = std::max(size.cy, room);
    return size;
}

bool CGridCellCheck::GetTextArea(platform::Rect& rect) const {
    rect.left += BoxSide() + 2 * BoxMargin();
    rect.left = std::min(rect.left, rect.right);
    return true;
}

bool CGridCellCheck::Draw(platform::Surface* surface, int32_t row, int32_t column,
                          platform::Rect rect, bool eraseBackground) {
    const bool drawn = CGridCell::Draw(surface, row, column, rect, eraseBackground);
    lastDrawnRect_ = rect;
    if (surface != nullptr) {
        surface->DrawCheckBox(GetBoxRect(), checked_);
    }
    return drawn;
}

void CGridCellCheck::OnClick(platform::Point pointInCell) {
    const platform::Point point{pointInCell.x + lastDrawnRect_.left,
                                pointInCell.y + lastDrawnRect_.top};
    CGridCtrl* grid = GetGrid();
    // Before the first draw there is no box to hit.
    if (grid == nullptr || !grid->IsEditable() || lastDrawnRect_.IsEmpty()) {
        return;
    }
    const CCellID cell = grid->HitTestCell(point, true);
    if ((grid->GetItemState(cell.row, cell.col) & StateReadOnly) != 0) {
        return;
    }
    if (GetBoxRect().Contains(point)) {
        grid->ToggleCheck(cell.row, cell.col);
    }
}

bool CGridCtrl::ToggleCheck(int32_t row, int32_t column) {
    auto* check = dynamic_cast<CGridCellCheck*>(GetCell(row, column));
    if (check == nullptr || !editable_ || (GetItemState(row, column) & StateReadOnly) != 0) {
        return false;
    }
    const UndoStep step(*this, kStepCheck);
    // The mark lives on the cell object, out of the store's sight.
    store_.JournalCell(row, column);
    // The cell asks for its own repaint once it has been drawn.
    check->SetCheck(!check->GetCheck());
    NoteContentChanged();
    Announce(platform::AccessibilityEvent::CellChanged, row, column);
    return true;
}

void CGridCtrl::ReplaceCheckMark(int32_t row, int32_t column, bool checked) {
    const auto checkAt = [this, row, column] {
        return dynamic_cast<CGridCellCheck*>(GetCell(row, column));
    };
    if (!editable_ || checkAt() == nullptr || (GetItemState(row, column) & StateReadOnly) != 0) {
        return;
    }
    // The host may change the grid while it is told: the cell is looked up again after.
    if (NotifyParent(row, column, NotifyBeginEdit) < 0) {
        return;
    }
    CGridCellCheck* check = checkAt();
    if (check == nullptr || check->GetCheck() == checked) {
        return;
    }
    // The mark lives on the cell object, out of the store's sight.
    store_.JournalCell(row, column);
    check->SetCheck(checked);
    if (NotifyParent(row, column, NotifyEndEdit) < 0) {
        if (CGridCellCheck* refused = checkAt()) {
            refused->SetCheck(!checked);
        }
        return;
    }
    SetModified(row, column);
    Announce(platform::AccessibilityEvent::CellChanged, row, column);
}

bool CGridCtrl::ToggleCheckByKey(uint32_t character) {
    if (character != platform::VK_SPACE) {
        return false;
    }
    const CCellID focus = selection_.Focus();
    const auto* check = dynamic_cast<const CGridCellCheck*>(GetCell(focus.row, focus.col));
    // Typing into a check cell's open editor stays typing.
    if (check == nullptr || check->IsEditing()) {
        return false;
    }
    // A check cell that may not change takes the key all the same: Space
    // never opens its text for editing.
    if (ToggleCheck(focus.row, focus.col)) {
        NotifyParent(focus.row, focus.col, NotifyClick);
    }
    return true;
}

}  // namespace grid

#include <algorithm>

#include "grid/GridCtrl.h"
#include "grid/cells/GridCellCombo.h"
#include "grid/interact/InPlaceList.h"
#include "grid/render/FocusFrame.h"
#include "platform/VirtualKeys.h"

namespace grid {

bool CGridCellCombo::Edit(int32_t row, int32_t column, const platform::Rect& rect,
                          platform::Point /*point*/, uint32_t id, uint32_t character) {
    // A second request while the list is open must not open a second list.
    if (IsEditing()) {
        return true;
    }
    CGridCtrl* grid = GetGrid();
    if (grid == nullptr) {
        return false;
    }
    SetEditState(true, nullptr);
    CInPlaceList* list =
        CInPlaceList::Create(*grid, rect, listStyle_, id, row, column, options_, GetText());
    if (list == nullptr) {
        SetEditState(false, nullptr);
        return false;
    }
    list_ = list;
    // Last: opening can run host code that replaces this cell.
    list->Open(character);
    return true;
}

void CGridCellCombo::EndEdit() {
    if (list_ != nullptr) {
        list_->EndEdit();
    }
}

void CGridCellCombo::LeaveEditState() {
    CGridCell::LeaveEditState();
    list_ = nullptr;
}

platform::Size CGridCellCombo::MeasureCell(platform::Surface* surface) const {
    platform::Size size = CGridCell::MeasureCell(surface);
    const CGridCtrl* grid = GetGrid();
    if (grid == nullptr) {
        return size;
    }
    size.cx += grid->GetSystemMetric(platform::SystemMetric::VerticalScrollBarWidth);
    size.cy =
        std::max(size.cy, grid->GetSystemMetric(platform::SystemMetric::HorizontalScrollBarHeight));
    return size;
}

bool CGridCellCombo::Draw(platform::Surface* surface, int32_t row, int32_t column,
                          platform::Rect rect, bool eraseBackground) {
    CGridCtrl* grid = GetGrid();
    if (grid == nullptr) {
        return false;
    }
    const platform::Rect whole = rect;
    std::optional<platform::Rect> button;
    if (grid->IsEditable() && (grid->GetItemState(row, column) & StateReadOnly) == 0 &&
        !IsEditing()) {
        const int32_t buttonHeight =
            grid->GetSystemMetric(platform::SystemMetric::HorizontalScrollBarHeight);
        const int32_t buttonWidth =
            grid->GetSystemMetric(platform::SystemMetric::VerticalScrollBarWidth);
        if (buttonHeight < rect.Width() && buttonHeight < rect.Height()) {
            button = platform::Rect{rect.right - buttonWidth, rect.top, rect.right,
                                    rect.top + buttonHeight};
            rect.right -= buttonWidth;
        }
    }
    // No text shows under an open list.
    bool drawn = false;
    if (IsEditing()) {
        const std::u16string text = GetText();
        SetText(u"");
        drawn = CGridCell::Draw(surface, row, column, rect, eraseBackground);
        SetText(text);
    } else {
        drawn = CGridCell::Draw(surface, row, column, rect, eraseBackground);
    }
    // The button goes on top, so the cell's fill does not clip its edge.
    if (button && surface != nullptr) {
        surface->DrawDropDownButton(*button);
        // In a row taller than the button the cell's own background goes on
        // below it, as the rest of the cell was drawn narrower.
        const std::optional<platform::COLORREF> fill = BackgroundFill(row, column, eraseBackground);
        if (drawn && fill && button->bottom <= whole.bottom) {
            surface->FillSolidRect(
                {button->left, button->bottom, whole.right + 1, whole.bottom + 1}, *fill);
        }
        // The button is part of the cell: the frames go round it too.
        if (drawn) {
            DrawStateFrames(*this, *surface, whole, row, column, fill);
        }
    }
    return drawn;
}

void CGridCellCombo::OnClick(platform::Point pointInCell) {
    CGridCtrl* grid = GetGrid();
    if (grid == nullptr) {
        return;
    }
    const CellRange bounds = grid->GetSelectionBounds();
    if (!bounds.IsValid() || bounds.minRow != bounds.maxRow || bounds.minCol != bounds.maxCol) {
        return;
    }
    const int32_t row = bounds.minRow;
    const int32_t column = bounds.minCol;
    platform::Rect rect;
    if (!grid->GetCellRect(row, column, rect)) {
        return;
    }
    const int32_t width = rect.right - rect.left + 1;
    const int32_t height = rect.bottom - rect.top + 1;
    const int32_t buttonWidth =
        grid->GetSystemMetric(platform::SystemMetric::VerticalScrollBarWidth);
    if (pointInCell.x <= width - buttonWidth || pointInCell.x >= width || pointInCell.y >= height) {
        return;
    }
    // The button obeys the same rules as any other way into an edit.
    if (!grid->CanEditCell(row, column) || grid->NotifyParent(row, column, NotifyBeginEdit) < 0) {
        return;
    }
    grid->OpenCellEditor(row, column, pointInCell, platform::VK_LBUTTON);
}

bool CGridCtrl::DropListOpen(int32_t row, int32_t column) {
    if (dynamic_cast<CGridCellCombo*>(GetCell(row, column)) == nullptr) {
        return false;
    }
    // A list cell opens its list whatever the character; this one says "no key".
    BeginCellEdit(row, column, {-1, -1}, 0);
    const CGridCellBase* cell = GetCell(row, column);
    return cell != nullptr && cell->IsEditing();
}

}  // namespace grid

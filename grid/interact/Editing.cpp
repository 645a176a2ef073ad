#include "grid/GridCtrl.h"
#include "platform/VirtualKeys.h"

namespace grid {

namespace {

// Keys that, ending an edit, move on and open the next cell's editor.
bool MovesToNextEditor(uint32_t key) {
    return key == platform::VK_TAB || (key >= platform::VK_PRIOR && key <= platform::VK_DOWN);
}

}  // namespace

bool CGridCtrl::CanEditCell(int32_t row, int32_t column) const {
    return IsValid(row, column) && editable_ && (GetItemState(row, column) & StateReadOnly) == 0;
}

void CGridCtrl::BeginCellEdit(int32_t row, int32_t column, platform::Point point,
                              uint32_t character) {
    HideTitleTip();
    if (!CanEditCell(row, column)) {
        return;
    }
    ScrollCellIntoView(row, column);
    platform::Rect rect;
    if (!IsCellShown(row, column) || !GetCellRect(row, column, rect)) {
        return;
    }
    if (NotifyParent(row, column, NotifyBeginEdit) < 0) {
        return;
    }
    OpenCellEditor(row, column, point, character);
}

bool CGridCtrl::OpenCellEditor(int32_t row, int32_t column, platform::Point point,
                               uint32_t character) {
    if (IsValid(editing_.OpenCell()) && editing_.OpenCell() != CCellID(row, column)) {
        const CCellID open = editing_.Forget();
        if (CGridCellBase* other = GetCell(open.row, open.col);
            other != nullptr && other->IsEditing()) {
            other->EndEdit();
        }
    }
    // The host may have changed the grid while it was asked or while the
    // other editor ended.
    platform::Rect rect;
    if (!HasLiveWindow() || !CanEditCell(row, column) || !GetCellRect(row, column, rect)) {
        return false;
    }
    CGridCellBase* cell = GetCell(row, column);
    if (cell == nullptr || !cell->Edit(row, column, rect, point, kInPlaceEditorId, character)) {
        return false;
    }
    // Opening may have run host code that replaced the cell: look it up again.
    CGridCellBase* opened = GetCell(row, column);
    if (opened != nullptr && opened->IsEditing()) {
        editing_.Opened(CCellID(row, column));
    }
    return true;
}

bool CGridCtrl::IsChildWindow(const platform::Window* window) const {
    if (window == nullptr || !HasLiveWindow() || !window->IsWindow()) {
        return false;
    }
    const platform::Window* owner = window->GetOwner();
    return (owner != nullptr ? owner : window->GetParent()) == window_.get();
}

intptr_t CGridCtrl::OnNotify(uint32_t id, const platform::NMHDR& header) {
    // Only a window of the grid's own speaks for an editor: anything else may
    // be a bare header with no record behind it.
    if (id == kInPlaceEditorId && header.code == NotifyEndEdit && IsChildWindow(header.hwndFrom)) {
        intptr_t result = 0;
        OnEditorEnded(reinterpret_cast<const platform::DisplayInfoRequest&>(header), result);
        return result;
    }
    return platform::WindowSink::OnNotify(id, header);
}

void CGridCtrl::OnEditorEnded(const platform::DisplayInfoRequest& record, intptr_t& result) {
    result = 0;
    const platform::CellItem& item = record.item;
    EndEditorEdit(
        {.cell = CCellID(item.row, item.column),
         .text = (item.mask & platform::kCellItemText) != 0 ? item.text : u"",
         .key = (item.mask & platform::kCellItemData) != 0 ? static_cast<uint32_t>(item.data) : 0});
}

void CGridCtrl::EndEditorEdit(const EditEnd& end) {
    editing_.Ended(end.cell);
    if (!HasLiveWindow()) {
        return;
    }
    {
        const EditSession::Committing committing(editing_, end.key);
        OnCellEditEnded(end.cell.row, end.cell.col, end.text);
    }
    // The commit drew the cell while it was still in edit (a list cell then
    // shows neither its text nor its button); the closing editor uncovers it
    // now, so it is drawn again as it is at rest.
    if (const CGridCellBase* cell = GetCell(end.cell.row, end.cell.col);
        cell != nullptr && !cell->IsEditing() && HasLiveWindow()) {
        RepaintCell(end.cell.row, end.cell.col);
    }
    if (MovesToNextEditor(end.key)) {
        OnKeyDown(end.key, 0, 0);
        BeginCellEdit(selection_.Focus().row, selection_.Focus().col, {-1, -1}, end.key);
    }
}

}  // namespace grid

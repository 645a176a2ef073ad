#include <utility>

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
    if (IsValid(openEditorCell_) && openEditorCell_ != CCellID(row, column)) {
        const CCellID open = openEditorCell_;
        openEditorCell_ = CCellID();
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
        openEditorCell_ = CCellID(row, column);
    }
    return true;
}

intptr_t CGridCtrl::OnNotify(uint32_t id, const platform::NMHDR& header) {
    if (header.code == NotifyEndEdit && id == kInPlaceEditorId) {
        OnEditorEnded(reinterpret_cast<const platform::DisplayInfoRequest&>(header));
        return 0;
    }
    return platform::WindowSink::OnNotify(id, header);
}

void CGridCtrl::OnEditorEnded(const platform::DisplayInfoRequest& record) {
    if (openEditorCell_ == CCellID(record.item.row, record.item.column)) {
        openEditorCell_ = CCellID();
    }
    if (!HasLiveWindow()) {
        return;
    }
    const auto key = static_cast<uint32_t>(record.item.data);
    const std::optional<uint32_t> outer = std::exchange(editEndKey_, key);
    OnCellEditEnded(record.item.row, record.item.column, record.item.text);
    editEndKey_ = outer;
    if (MovesToNextEditor(key)) {
        OnKeyDown(key, 0, 0);
        BeginCellEdit(selection_.Focus().row, selection_.Focus().col, {-1, -1}, key);
    }
}

}  // namespace grid

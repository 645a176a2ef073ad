/*
 * Carries an edit from its last key to the record the grid receives. LeaveWithKey stores the key
 * and moves the focus, and ReportEnd later sends that key with the text. The grid is looked up
 * afresh through a weak token at each step, since it may go away in between.
 */
#include "grid/interact/InPlaceEditor.h"

#include "grid/GridCtrl.h"
#include "grid/GridNotify.h"

namespace grid {

CInPlaceEditor::CInPlaceEditor(CGridCtrl& grid, int32_t row, int32_t column)
    : row_(row), column_(column), grid_(grid.LifeToken()) {}

CGridCtrl* CInPlaceEditor::Grid() const {
    const std::shared_ptr<CGridCtrl*> token = grid_.lock();
    return token ? *token : nullptr;
}

void CInPlaceEditor::LeaveWithKey(uint32_t key) {
    // Stored before the focus moves, because losing it can run EndEdit and ReportEnd at once. That
    // may also delete the editor, so no member may be used afterwards.
    lastKey_ = key;
    if (CGridCtrl* grid = Grid(); grid != nullptr && grid->HasLiveWindow()) {
        // Losing the focus ends the edit.
        grid->GetGridWindow()->SetFocus();
    } else {
        EndEdit();
    }
}

void CInPlaceEditor::ReportEnd(const platform::Window& control, const std::u16string& text) {
    // A grid that is gone takes no record: its window may be gone with it.
    if (CGridCtrl* grid = Grid(); grid == nullptr || !grid->HasLiveWindow()) {
        return;
    }
    platform::Window* target = control.GetOwner();
    if (target == nullptr) {
        target = control.GetParent();
    }
    if (target == nullptr || !target->IsWindow() || target->GetSink() == nullptr) {
        return;
    }
    platform::DisplayInfoRequest record;
    record.hdr.hwndFrom = &control;
    record.hdr.idFrom = control.GetId();
    record.hdr.code = NotifyEndEdit;
    record.item.row = row_;
    record.item.column = column_;
    record.item.mask = platform::kCellItemText | platform::kCellItemData;
    record.item.text = text;
    record.item.data = static_cast<intptr_t>(lastKey_);
    // Only the header is passed, but the grid casts it back to the whole record, so hdr must
    // belong to a DisplayInfoRequest.
    target->GetSink()->OnNotify(record.hdr.idFrom, record.hdr);
}

void CInPlaceEditor::HandFocusToGrid(const platform::Window& control) {
    // Focus that has already moved elsewhere is not pulled back.
    if (!control.IsWindow() || !control.HasFocus()) {
        return;
    }
    if (CGridCtrl* grid = Grid(); grid != nullptr && grid->HasLiveWindow()) {
        grid->GetGridWindow()->SetFocus();
    }
}

}  // namespace grid

/*
 * Opens a text editor in place over a cell, feeds it typed characters and ends it; it also sets
 * the cursor shown over cells. Edit marks the cell as editing, creates the editor, records its
 * control and opens it last. Further Edit calls during the edit pass their character to the editor
 * already there.
 */
#include "grid/GridCtrl.h"
#include "grid/cells/GridCell.h"
#include "grid/interact/InPlaceEdit.h"
#include "platform/TextFormat.h"

namespace grid {

bool CGridCell::Edit(int32_t row, int32_t column, const platform::Rect& rect,
                     platform::Point /*point*/, uint32_t id, uint32_t character) {
    if (IsEditing()) {
        platform::Window* window = GetEditorWindow();
        if (auto* editor =
                window != nullptr ? dynamic_cast<CInPlaceEdit*>(window->GetSink()) : nullptr) {
            editor->TypeCharacter(character);
        } else if (auto* control = dynamic_cast<platform::EditControl*>(window)) {
            control->SendChar(character);
        }
        return true;
    }
    CGridCtrl* grid = GetGrid();
    if (grid == nullptr) {
        return false;
    }
    const uint32_t format = GetFormat();
    uint32_t alignment = platform::ES_LEFT;
    // Right is tested first, so a format with both bits set is aligned right; with neither, the
    // text stays left.
    if ((format & platform::DT_RIGHT) != 0) {
        alignment = platform::ES_RIGHT;
    } else if ((format & platform::DT_CENTER) != 0) {
        alignment = platform::ES_CENTER;
    }
    // Marked before there is a window, so that a request arriving during creation takes the branch
    // above and makes no second editor.
    SetEditState(true, nullptr);
    CInPlaceEdit* editor =
        CInPlaceEdit::Create(*grid, rect, alignment, id, row, column, GetText(), character);
    if (editor == nullptr) {
        SetEditState(false, nullptr);
        return false;
    }
    SetEditState(true, &editor->Control());
    // Last: opening can run host code that replaces this cell.
    editor->Open();
    return true;
}

void CGridCell::EndEdit() {
    platform::Window* window = GetEditorWindow();
    // Also the case while the editor is still being created: the cell is marked as editing but has
    // no window yet.
    if (window == nullptr) {
        return;
    }
    if (auto* editor = dynamic_cast<CInPlaceEdit*>(window->GetSink())) {
        editor->EndEdit();
    }
}

bool CGridCellBase::OnSetCursor() {
    if (CGridCtrl* grid = GetGrid(); grid != nullptr && grid->HasLiveWindow()) {
        grid->GetGridWindow()->SetCursor(platform::CursorShape::Arrow);
    }
    return true;
}

}  // namespace grid

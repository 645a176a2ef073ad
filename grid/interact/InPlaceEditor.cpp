#include "grid/interact/InPlaceEditor.h"

#include "grid/GridCtrl.h"

namespace grid {

CInPlaceEditor::CInPlaceEditor(CGridCtrl& grid, int32_t row, int32_t column)
    : row_(row), column_(column), grid_(grid.LifeToken()) {}

CGridCtrl* CInPlaceEditor::Grid() const {
    const std::shared_ptr<CGridCtrl*> token = grid_.lock();
    return token ? *token : nullptr;
}

void CInPlaceEditor::LeaveWithKey(uint32_t key) {
    lastKey_ = key;
    if (CGridCtrl* grid = Grid(); grid != nullptr && grid->HasLiveWindow()) {
        // Losing the focus ends the edit.
        grid->GetGridWindow()->SetFocus();
    } else {
        EndEdit();
    }
}

void CInPlaceEditor::ReportEnd(const std::u16string& text) {
    if (CGridCtrl* grid = Grid(); grid != nullptr && grid->HasLiveWindow()) {
        grid->OnEditorEnded({.cell = CCellID(row_, column_), .text = text, .key = lastKey_});
    }
}

void CInPlaceEditor::HandFocusToGrid(const platform::Window& control) {
    if (!control.IsWindow() || !control.HasFocus()) {
        return;
    }
    if (CGridCtrl* grid = Grid(); grid != nullptr && grid->HasLiveWindow()) {
        grid->GetGridWindow()->SetFocus();
    }
}

}  // namespace grid

/*
 * Runs the copy, cut, paste and select-all commands and tells whether each can run at the moment.
 * OnCommand returns true once a known id has been handed to its handler, whatever came of it, and
 * false for other ids. OnQueryCommandEnabled answers 1 for enabled, 0 for disabled and -1 for an
 * id it does not know. Both switches have to list the same ids.
 */
#include "grid/GridCtrl.h"

namespace grid {

namespace {

// The standard edit commands the grid handles.
constexpr uint32_t ID_EDIT_COPY = 57634;
constexpr uint32_t ID_EDIT_CUT = 57635;
constexpr uint32_t ID_EDIT_PASTE = 57637;
constexpr uint32_t ID_EDIT_SELECT_ALL = 57642;

}  // namespace

bool CGridCtrl::OnCommand(uint32_t id, uint32_t /*code*/, platform::Window* /*source*/) {
    switch (id) {
        case ID_EDIT_COPY:
            OnEditCopy();
            return true;
        case ID_EDIT_CUT:
            OnEditCut();
            return true;
        case ID_EDIT_PASTE:
            OnEditPaste();
            return true;
        case ID_EDIT_SELECT_ALL:
            OnEditSelectAll();
            return true;
        default:
            return false;
    }
}

int CGridCtrl::OnQueryCommandEnabled(uint32_t id) {
    switch (id) {
        case ID_EDIT_COPY:
            return EditorWithSelectedText() != nullptr || CountSelectedCells() > 0 ? 1 : 0;
        case ID_EDIT_CUT:
            // Text selected in an open editor is enough by itself; editable_ is asked for the
            // cells alone.
            return EditorWithSelectedText() != nullptr || (editable_ && CountSelectedCells() > 0)
                       ? 1
                       : 0;
        case ID_EDIT_PASTE: {
            // A row picked by its heading leaves no focus cell, yet the paste
            // has its selection to go to.
            const CCellID target = SelectionOrFocusCell();
            // The order matters: the item state is read only for a valid target, and the clipboard
            // is asked last.
            return IsValid(target) && editable_ &&
                           (GetItemState(target.row, target.col) & StateReadOnly) == 0 &&
                           platform_.GetClipboard().HasText()
                       ? 1
                       : 0;
        }
        case ID_EDIT_SELECT_ALL:
            return enableSelection_ ? 1 : 0;
        default:
            return -1;
    }
}

}  // namespace grid

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "grid/FlagScope.h"
#include "grid/GridCtrl.h"
#include "grid/exchange/ClipboardText.h"
#include "grid/model/UndoStep.h"
#include "platform/TextConversion.h"

namespace grid {

namespace {

// Many cells change at once: drawing is held while they do, and the window is
// drawn once afterwards if `change` reports a changed cell, rather than cell
// by cell as they go. A whole repaint also shows what the host changed while
// it was told of each cell.
template <class Change>
void DrawnOnceAfter(CGridCtrl& grid, bool& allowDraw, Change change) {
    bool changed = false;
    {
        const FlagSetting drawingHeld(allowDraw, false);
        changed = change();
    }
    if (changed) {
        grid.Refresh();
    }
}

}  // namespace

std::unique_ptr<platform::DataSource> CGridCtrl::BuildClipboardData() {
    const CellRange bounds = GetSelectionBounds();
    if (!IsValid(bounds)) {
        return nullptr;
    }
    try {
        auto source = std::make_unique<platform::DataSource>();
        source->CacheText(BuildClipboardText(*this, bounds));
        return source;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CGridCtrl::ReplaceCellText(int32_t row, int32_t column, std::u16string_view text) {
    if (!editable_ || !IsValid(row, column)) {
        return;
    }
    // Read-only is the cell's own state: no need to ask the selection.
    if (const CGridCellBase* cell = GetCell(row, column);
        cell != nullptr && (cell->GetState() & StateReadOnly) != 0) {
        return;
    }
    if (NotifyParent(row, column, NotifyBeginEdit) < 0) {
        return;
    }
    const std::u16string old = GetItemText(row, column);
    if (text == old) {
        return;
    }
    SetItemText(row, column, text);
    if (!AcceptEditText(row, column, text) || NotifyParent(row, column, NotifyEndEdit) < 0) {
        SetItemText(row, column, old);
        return;
    }
    // As SetModified, without the selection's round trip where the cell
    // carries no selected bit of its own for it to take over.
    if (CGridCellBase* cell = GetCell(row, column);
        cell != nullptr && (cell->GetState() & StateSelected) == 0) {
        cell->SetState(cell->GetState() | StateModified);
        NoteContentChanged();
    } else {
        SetModified(row, column);
    }
    RepaintCell(row, column);
}

void CGridCtrl::ClearSelectedText() {
    if (!editable_) {
        return;
    }
    const UndoStep step(*this, kStepDelete);
    DrawnOnceAfter(*this, allowDraw_, [this] {
        bool cleared = false;
        // Over a copy: each replaced text tells the host, which may change the selection.
        for (const CellRange& block : selection_.Cells().Blocks()) {
            for (int32_t row = block.minRow; row <= block.maxRow; ++row) {
                for (int32_t column = block.minCol; column <= block.maxCol; ++column) {
                    ReplaceCellText(row, column, {});
                    cleared = true;
                }
            }
        }
        return cleared;
    });
}

namespace {

// Lays pasted cells onto the grid from a top-left cell, stepping over hidden
// rows and columns; text beyond the last row or column is dropped.
class PasteTarget {
  public:
    PasteTarget(CGridCtrl& grid, int32_t row, int32_t column)
        : grid_(grid), row_(row), column_(column), pasted_(row, column, -1, -1) {}

    bool BeginLine() {
        if (started_) {
            ++lineOffset_;
        }
        started_ = true;
        targetRow_ = row_ + lineOffset_;
        while (targetRow_ < grid_.GetRowCount() && grid_.GetRowHeight(targetRow_) <= 0) {
            ++targetRow_;
            ++lineOffset_;
        }
        columnOffset_ = 0;
        // Every further line lands below the grid.
        return targetRow_ < grid_.GetRowCount();
    }

    // A cell's UTF-8, decoded here: the text is never decoded whole.
    bool Cell(std::string_view bytes) {
        int32_t targetColumn = column_ + columnOffset_;
        while (targetColumn < grid_.GetColumnCount() && grid_.GetColumnWidth(targetColumn) <= 0) {
            ++targetColumn;
            ++columnOffset_;
        }
        // The rest of the line lands right of the grid.
        if (!grid_.IsValid(targetRow_, targetColumn)) {
            return false;
        }
        decoded_.clear();
        platform::AppendFromUtf8(decoded_, bytes);
        grid_.ReplaceCellText(targetRow_, targetColumn, TrimPasted(decoded_));
        // The host may have changed the grid while it was asked. Most pasted
        // cells were not selected: those need no change.
        if (const uint32_t state = grid_.GetItemState(targetRow_, targetColumn);
            (state & StateSelected) != 0) {
            grid_.SetItemState(targetRow_, targetColumn, state & ~StateSelected);
        }
        pasted_.maxRow = std::max(pasted_.maxRow, targetRow_);
        pasted_.maxCol = std::max(pasted_.maxCol, targetColumn);
        ++columnOffset_;
        return true;
    }

    const CellRange& Pasted() const { return pasted_; }

  private:
    CGridCtrl& grid_;
    const int32_t row_;
    const int32_t column_;
    CellRange pasted_;
    bool started_ = false;
    int32_t lineOffset_ = 0;
    int32_t columnOffset_ = 0;
    int32_t targetRow_ = 0;
    // One buffer for every cell's decoded text.
    std::u16string decoded_;
};

}  // namespace

bool CGridCtrl::ApplyClipboardText(int32_t row, int32_t column, const platform::DataObject& data) {
    if (!IsValid(row, column) || !editable_ || (GetItemState(row, column) & StateReadOnly) != 0 ||
        !data.IsTextAvailable()) {
        return false;
    }
    std::optional<std::string> block;
    try {
        block = data.GetTextBlock();
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!block) {
        return false;
    }
    const UndoStep step(*this, kStepPaste);
    PasteTarget target(*this, row, column);
    DrawnOnceAfter(*this, allowDraw_, [&] {
        WalkPastedText(platform::TextBeforeZero(*block), target);
        return target.Pasted().IsValid();
    });
    SelectCellRange(target.Pasted(), false, true);
    return true;
}

platform::EditControl* CGridCtrl::EditorWithSelectedText() const {
    const CGridCellBase* cell = GetCell(editing_.OpenCell().row, editing_.OpenCell().col);
    if (cell == nullptr || !cell->IsEditing()) {
        return nullptr;
    }
    auto* editor = dynamic_cast<platform::EditControl*>(cell->GetEditorWindow());
    return editor != nullptr && editor->IsWindow() && editor->HasSelectedText() ? editor : nullptr;
}

// Copy and Cut take the open editor's selected text when it has some, and
// the selected cells otherwise, whether a key, a menu or the ribbon asked.
void CGridCtrl::OnEditCopy() {
    if (platform::EditControl* editor = EditorWithSelectedText()) {
        editor->Copy();
        return;
    }
    if (std::unique_ptr<platform::DataSource> source = BuildClipboardData()) {
        platform_.GetClipboard().SetData(std::move(source));
    }
}

void CGridCtrl::OnEditCut() {
    if (platform::EditControl* editor = EditorWithSelectedText()) {
        editor->Cut();
        return;
    }
    if (!editable_) {
        return;
    }
    std::unique_ptr<platform::DataSource> source = BuildClipboardData();
    if (!source) {
        return;
    }
    platform_.GetClipboard().SetData(std::move(source));
    const UndoStep step(*this, kStepCut);
    ClearSelectedText();
}

CCellID CGridCtrl::SelectionOrFocusCell() const {
    if (const CellRange bounds = GetSelectionBounds(); bounds.IsValid()) {
        return {bounds.minRow, bounds.minCol};
    }
    return IsValid(selection_.Focus()) ? selection_.Focus() : CCellID();
}

void CGridCtrl::OnEditPaste() {
    if (!editable_) {
        return;
    }
    CCellID target = SelectionOrFocusCell();
    if (!IsValid(target)) {
        target = GetTopLeftDataCell();
    }
    if (!IsValid(target)) {
        return;
    }
    // An open text editor takes the text at its caret; an open list does not.
    if (CGridCellBase* cell = GetCell(target.row, target.col);
        cell != nullptr && cell->IsEditing()) {
        if (auto* editor = dynamic_cast<platform::EditControl*>(cell->GetEditorWindow())) {
            editor->Paste();
            return;
        }
    }
    const std::unique_ptr<platform::DataObject> reader = platform_.GetClipboard().AttachReader();
    if (reader) {
        ApplyClipboardText(target.row, target.col, *reader);
    }
}

}  // namespace grid

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "grid/FlagScope.h"
#include "grid/GridCtrl.h"
#include "grid/cells/GridCell.h"
#include "grid/cells/GridCellCheck.h"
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
// rows and columns; text beyond the last row or column is dropped and counted.
class PasteTarget {
  public:
    PasteTarget(CGridCtrl& grid, int32_t row, int32_t column)
        : grid_(grid), row_(row), column_(column), pasted_(row, column, -1, -1) {}

    void BeginLine() {
        if (started_) {
            ++lineOffset_;
        }
        started_ = true;
        cellsInLine_ = 0;
        if (belowGrid_) {
            ++linesBelow_;
            return;
        }
        targetRow_ = row_ + lineOffset_;
        while (targetRow_ < grid_.GetRowCount() && grid_.GetRowHeight(targetRow_) <= 0) {
            ++targetRow_;
            ++lineOffset_;
        }
        belowGrid_ = targetRow_ >= grid_.GetRowCount();
        linesBelow_ = belowGrid_ ? 1 : 0;
        columnOffset_ = 0;
    }

    void Cell(std::string_view bytes) { Place(bytes, false); }
    void QuotedCell(std::string_view bytes) { Place(bytes, true); }

    const CellRange& Pasted() const { return pasted_; }

    // Lines below the last row, up to the last that holds a field.
    int32_t RowsLeftOut() const { return rowsLeftOut_; }
    // Fields of the widest line right of the last column.
    int32_t ColumnsLeftOut() const {
        int32_t room = 0;
        for (int32_t column = column_; column < grid_.GetColumnCount(); ++column) {
            room += grid_.GetColumnWidth(column) > 0 ? 1 : 0;
        }
        return std::max(0, widestLine_ - room);
    }

  private:
    // A cell's UTF-8, decoded here: the text is never decoded whole.
    void Place(std::string_view bytes, bool quoted) {
        widestLine_ = std::max(widestLine_, ++cellsInLine_);
        if (belowGrid_) {
            rowsLeftOut_ = linesBelow_;
            return;
        }
        int32_t targetColumn = column_ + columnOffset_;
        while (targetColumn < grid_.GetColumnCount() && grid_.GetColumnWidth(targetColumn) <= 0) {
            ++targetColumn;
            ++columnOffset_;
        }
        ++columnOffset_;
        if (!grid_.IsValid(targetRow_, targetColumn)) {
            return;
        }
        decoded_.clear();
        platform::AppendFromUtf8(decoded_, bytes);
        // A quoted field's white space is part of it.
        const std::u16string_view text =
            quoted ? std::u16string_view(decoded_) : TrimPasted(decoded_);
        if (const CGridCellBase* cell = grid_.GetCell(targetRow_, targetColumn);
            cell != nullptr && typeid(*cell) != typeid(CGridCell) &&
            dynamic_cast<const CGridCellCheck*>(cell) != nullptr) {
            // A check cell takes a mark; any other text leaves it as it is.
            if (const std::optional<bool> mark = CGridCellCheck::ReadMark(TrimPasted(text))) {
                grid_.ReplaceCheckMark(targetRow_, targetColumn, *mark);
            }
        } else {
            grid_.ReplaceCellText(targetRow_, targetColumn, text);
        }
        // The host may have changed the grid while it was asked. Most pasted
        // cells were not selected: those need no change.
        if (const uint32_t state = grid_.GetItemState(targetRow_, targetColumn);
            (state & StateSelected) != 0) {
            grid_.SetItemState(targetRow_, targetColumn, state & ~StateSelected);
        }
        pasted_.maxRow = std::max(pasted_.maxRow, targetRow_);
        pasted_.maxCol = std::max(pasted_.maxCol, targetColumn);
    }

    CGridCtrl& grid_;
    const int32_t row_;
    const int32_t column_;
    CellRange pasted_;
    bool started_ = false;
    int32_t lineOffset_ = 0;
    int32_t columnOffset_ = 0;
    int32_t targetRow_ = 0;
    // Once a line lands below the last row, every further line does too.
    bool belowGrid_ = false;
    int32_t linesBelow_ = 0;
    int32_t rowsLeftOut_ = 0;
    int32_t cellsInLine_ = 0;
    int32_t widestLine_ = 0;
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
    if (const int32_t rows = target.RowsLeftOut(), columns = target.ColumnsLeftOut();
        rows > 0 || columns > 0) {
        TellPasteCutOff(row, column, rows, columns);
    }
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

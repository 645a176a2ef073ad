/*
 * Reads and changes single cells, sizes rows and columns, and settles an ended edit with the cell
 * and the host. Selection is kept apart from the cells: writing a state splits the selected bit
 * off, and reading one merges it in again. Text goes through the store, and an old size is handed
 * to it before a new one is set, while font, colours and format go straight to the cell. An ended
 * edit writes its text first and asks for consent afterwards, so a refusal means writing the old
 * text back.
 */
#include <algorithm>
#include <limits>

#include "grid/GridCtrl.h"
#include "grid/model/UndoStep.h"

namespace grid {

namespace {
int32_t ClampToInt32(int64_t value) {
    // Only the upper end needs holding, since a count is not negative: 3,000,000,000 selected
    // cells are reported as 2,147,483,647 rather than wrapping round.
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

// One attribute setter's body: outside the grid there is no cell to change.
template <typename Change>
bool ChangeCell(CGridCellBase* cell, Change change) {
    if (cell == nullptr) {
        return false;
    }
    change(*cell);
    return true;
}
}  // namespace

bool CGridCtrl::SetItemText(int32_t row, int32_t column, std::u16string_view text) {
    // The modified mark leaves the selection alone, so the cell takes it directly.
    if (!store_.SetText(row, column, text, true)) {
        return false;
    }
    Announce(platform::AccessibilityEvent::CellChanged, row, column);
    return true;
}

std::u16string CGridCtrl::GetItemText(int32_t row, int32_t column) const {
    const CGridCellBase* cell = GetCell(row, column);
    return cell != nullptr ? cell->GetText() : std::u16string();
}

bool CGridCtrl::HasSelectedBit(int32_t row, int32_t column) const {
    const CGridCellBase* cell = GetCell(row, column);
    // A cell given the bit directly, outside the grid, still shows it.
    return cell != nullptr && (selection_.Contains(row, column) || cell->IsSelected());
}

bool CGridCtrl::IsCellSelected(int32_t row, int32_t column) const {
    return enableSelection_ && HasSelectedBit(row, column);
}

int32_t CGridCtrl::CountSelectedCells() const {
    return ClampToInt32(selection_.Size());
}

bool CGridCtrl::SetItemState(int32_t row, int32_t column, uint32_t state) {
    // Outside the grid nothing changes: no selection for a cell that is not there.
    CGridCellBase* cell = GetCell(row, column);
    if (cell == nullptr) {
        return false;
    }
    // The grid keeps the selection; the cell keeps the rest of its state.
    if ((state & StateSelected) != 0) {
        selection_.Add(row, column);
    } else {
        selection_.Remove(row, column);
    }
    // The selected bit is masked off so that the cell keeps no second copy; HasSelectedBit also
    // asks the cell, and a stale bit there would outlive removal from the selection.
    cell->SetState(state & ~StateSelected);
    return true;
}

uint32_t CGridCtrl::GetItemState(int32_t row, int32_t column) const {
    const CGridCellBase* cell = GetCell(row, column);
    if (cell == nullptr) {
        return 0;
    }
    return cell->GetState() | (selection_.Contains(row, column) ? StateSelected : 0);
}

bool CGridCtrl::SetItemFont(int32_t row, int32_t column, const platform::LOGFONT* font) {
    return ChangeCell(GetCell(row, column), [font](CGridCellBase& cell) { cell.SetFont(font); });
}

bool CGridCtrl::SetItemBkColour(int32_t row, int32_t column, platform::COLORREF colour) {
    return ChangeCell(GetCell(row, column),
                      [colour](CGridCellBase& cell) { cell.SetBackColor(colour); });
}

bool CGridCtrl::SetItemFgColour(int32_t row, int32_t column, platform::COLORREF colour) {
    return ChangeCell(GetCell(row, column),
                      [colour](CGridCellBase& cell) { cell.SetTextColor(colour); });
}

bool CGridCtrl::SetItemFormat(int32_t row, int32_t column, uint32_t format) {
    return ChangeCell(GetCell(row, column),
                      [format](CGridCellBase& cell) { cell.SetFormat(format); });
}

void CGridCtrl::SetModified(int32_t row, int32_t column) {
    if (row >= 0 && column >= 0) {
        // The state is read through GetItemState, which adds the selected bit from the selection.
        // With the cell's own state alone, SetItemState would find the bit missing and deselect
        // the place.
        SetItemState(row, column, GetItemState(row, column) | StateModified);
        NoteContentChanged();
    }
}

// --- dimensions ------------------------------------------------------------------

bool CGridCtrl::ResizeAxis(Dimension d, int32_t index, int32_t size) {
    Axis& axis = layout_.AxisOf(d);
    if (!axis.Contains(index) || size < 0) {
        return false;
    }
    // The old size has to be recorded before SetSize overwrites it. Setting a row of height 20 to
    // 20 again records nothing, so no empty change lands in the history.
    if (const int32_t old = axis.Size(index); old != size) {
        store_.JournalSize(d, index, old);
    }
    return axis.SetSize(index, size);
}

bool CGridCtrl::SetRowHeight(int32_t row, int32_t height) {
    if (!ResizeAxis(Dimension::Rows, row, height)) {
        return false;
    }
    UpdateScrollBars();
    return true;
}

bool CGridCtrl::SetColumnWidth(int32_t column, int32_t width) {
    if (!ResizeAxis(Dimension::Columns, column, width)) {
        return false;
    }
    UpdateScrollBars();
    return true;
}

int32_t CGridCtrl::GetHeadingRowsHeight() const {
    return layout_.HeadingExtent(Dimension::Rows);
}

int32_t CGridCtrl::GetHeadingColumnsWidth() const {
    return layout_.HeadingExtent(Dimension::Columns);
}

int32_t CGridCtrl::GetTotalHeight() const {
    return layout_.TotalExtent(Dimension::Rows);
}

int32_t CGridCtrl::GetTotalWidth() const {
    return layout_.TotalExtent(Dimension::Columns);
}

// --- notifications and edit commit --------------------------------------------------

intptr_t CGridCtrl::NotifyParent(int32_t row, int32_t column, int32_t code) {
    // A destroyed window is no window: nothing is sent for it.
    if (!HasLiveWindow()) {
        // Zero is also what OnCellEditEnded takes as consent, so an edit that ends without a live
        // window keeps its text.
        return 0;
    }
    platform::GridNotification notification;
    notification.hdr.code = code;
    notification.row = row;
    notification.column = column;
    return SendToHost(notification.hdr);
}

void CGridCtrl::TellPasteCutOff(int32_t row, int32_t column, int32_t rowsLeftOut,
                                int32_t columnsLeftOut) {
    if (!HasLiveWindow()) {
        return;
    }
    PasteCutOff notification;
    notification.hdr.code = NotifyPasteCutOff;
    notification.row = row;
    notification.column = column;
    notification.rowsLeftOut = rowsLeftOut;
    notification.columnsLeftOut = columnsLeftOut;
    SendToHost(notification.hdr);
}

intptr_t CGridCtrl::SendToHost(platform::NMHDR& header) {
    // The window is used without a test here, so callers check HasLiveWindow first. The owner
    // hears the message if there is one, otherwise the parent; without a live target that has a
    // sink the answer is 0.
    header.hwndFrom = window_.get();
    header.idFrom = window_->GetId();
    platform::Window* target = window_->GetOwner();
    if (target == nullptr) {
        target = window_->GetParent();
    }
    if (target == nullptr || !target->IsWindow() || target->GetSink() == nullptr) {
        return 0;
    }
    return target->GetSink()->OnNotify(header.idFrom, header);
}

void CGridCtrl::OnCellEditEnded(int32_t row, int32_t column, std::u16string text) {
    // Lives until the function returns, so the new text, the modified mark and a possible return
    // to the old text all fall within one step.
    const UndoStep step(*this, kStepTyping);
    const std::u16string old = GetItemText(row, column);
    CGridCellBase* cell = GetCell(row, column);
    if (text != old && cell != nullptr) {
        // The text goes in before anyone is asked, so a host that reads the cell in its handler
        // sees the new text. The mark is left to SetModified, which also counts the change.
        store_.SetText(row, column, text, false);
        SetModified(row, column);
        // The cell is asked first, and if it refuses, the host is not notified. A host answer of 0
        // or more keeps the text; -1 leads to the branch that restores the old one.
        if (AcceptEditText(row, column, text) && NotifyParent(row, column, NotifyEndEdit) >= 0) {
            SetModified(row, column);
            RepaintCell(row, column);
        } else {
            // The host's handler may have replaced the cell; look it up again.
            store_.SetText(row, column, old, false);
            SetModified(row, column);
        }
    }
    // Runs for unchanged text too, since the cell must leave its edit state either way. The
    // pointer from above is not reused, because the host may have replaced or removed the cell
    // meanwhile.
    if (CGridCellBase* current = GetCell(row, column)) {
        current->LeaveEditState();
    }
    if (text != old) {
        Announce(platform::AccessibilityEvent::CellChanged, row, column);
    }
}

bool CGridCtrl::AcceptEditText(int32_t row, int32_t column, std::u16string_view text) {
    CGridCellBase* cell = GetCell(row, column);
    // A place without a cell has nothing that could object, so it counts as accepted.
    return cell == nullptr || cell->AcceptEditText(text);
}

}  // namespace grid

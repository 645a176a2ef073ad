/*
 * Connects the grid to an undo history that it does not own, and works without one. A step is
 * bracketed by two snapshots of focus, anchor and selection, with the store's recorded changes
 * between them. Undo and redo share one path, which first closes the open editor, then replays,
 * then refreshes the whole view. The methods at the end are the callbacks through which replayed
 * changes reach the grid.
 */
#include <memory>
#include <utility>

#include "grid/GridCtrl.h"

namespace grid {

namespace {

// Where the user was: focus, anchor and the selected blocks.
class GridPlace final : public UndoPlace {
  public:
    GridPlace(CGridCtrl& grid, const CCellID& focus, const CCellID& anchor,
              const CellSelection& selected)
        : grid_(grid), focus_(focus), anchor_(anchor), selected_(selected) {}
    void Restore() const override { grid_.RestorePlace(focus_, anchor_, selected_); }
    size_t Bytes() const override { return sizeof(*this) + selected_.Bytes(); }

  private:
    CGridCtrl& grid_;
    CCellID focus_;
    CCellID anchor_;
    // A copy, so later selection changes leave the snapshot alone. The grid is held by reference
    // and must outlive the history's steps.
    CellSelection selected_;
};

}  // namespace

void CGridCtrl::SetUndoHistory(UndoHistory* history) {
    store_.SetJournal(history, history != nullptr ? this : nullptr);
}

void CGridCtrl::NoteContentChanged() {
    ++contentChanges_;
    // Only a change made while the history neither records nor replays is reported, since the
    // history's steps know nothing of it. A recorded change is already in a step, and a replayed
    // one is counted by Replay.
    if (UndoHistory* history = store_.History();
        history != nullptr && !history->IsRecording() && !history->IsReplaying()) {
        history->NoteUnrecordedChange();
    }
}

void CGridCtrl::JournalRow(int32_t row) {
    for (int32_t column = 0; column < GetColumnCount(); ++column) {
        store_.JournalCell(row, column);
    }
}

void CGridCtrl::BeginUndoStep(std::u16string name) {
    UndoHistory* history = store_.History();
    // Replaying can run host handlers that edit the grid and open steps of their own. These calls
    // are ignored, in EndUndoStep too, so that they do not disturb the history being walked.
    if (history == nullptr || history->IsReplaying()) {
        return;
    }
    history->BeginStep(std::move(name),
                       std::make_unique<GridPlace>(*this, selection_.Focus(), selection_.Anchor(),
                                                   selection_.Cells()));
}

void CGridCtrl::EndUndoStep() {
    UndoHistory* history = store_.History();
    if (history == nullptr || history->IsReplaying()) {
        return;
    }
    history->EndStep(std::make_unique<GridPlace>(*this, selection_.Focus(), selection_.Anchor(),
                                                 selection_.Cells()));
}

bool CGridCtrl::CanUndo() const {
    const UndoHistory* history = store_.History();
    return history != nullptr && history->CanUndo();
}

bool CGridCtrl::CanRedo() const {
    const UndoHistory* history = store_.History();
    return history != nullptr && history->CanRedo();
}

std::u16string CGridCtrl::GetUndoName() const {
    const UndoHistory* history = store_.History();
    return history != nullptr ? history->UndoName() : std::u16string();
}

std::u16string CGridCtrl::GetRedoName() const {
    const UndoHistory* history = store_.History();
    return history != nullptr ? history->RedoName() : std::u16string();
}

bool CGridCtrl::Undo() {
    return Replay(true);
}

bool CGridCtrl::Redo() {
    return Replay(false);
}

bool CGridCtrl::Replay(bool undo) {
    UndoHistory* history = store_.History();
    if (history == nullptr) {
        return false;
    }
    // The open editor's text is the user's latest change: it becomes a step
    // of its own before anything is taken back.
    CloseActiveEditor();
    // The open cell is looked up after the editor has closed, and may be null when there is none.
    if (CGridCellBase* cell = GetCell(editing_.OpenCell().row, editing_.OpenCell().col)) {
        cell->EndEdit();
    }
    const bool replayed = undo ? history->Undo() : history->Redo();
    if (replayed) {
        // A step taken back is a change, but a recorded one.
        ++contentChanges_;
        // PutSizeBack changes only the axis, so the scroll bars and the view are brought up to
        // date here, once for the whole step.
        UpdateScrollBars();
        Refresh();
    }
    return replayed;
}

void CGridCtrl::RestorePlace(const CCellID& focus, const CCellID& anchor,
                             const CellSelection& selected) {
    // The saved focus may lie outside the table as it now is; a default cell id then stands in for
    // it, and no scrolling takes place.
    const CCellID place = IsValid(focus) ? focus : CCellID();
    // The host hears of the move as of any other, so what it derives from the
    // focus (the sheet's headings) follows it rather than coming back from the step.
    NotifyParent(place.row, place.col, NotifySelChanging);
    // Clipping works on a copy because the snapshot may be restored again later, when the table
    // may have its larger size back.
    CellSelection kept = selected;
    kept.ClipTo(GetRowCount(), GetColumnCount());
    selection_.Replace(std::move(kept));
    selection_.SetAnchor(IsValid(anchor) ? anchor : CCellID());
    // The selection and anchor are already in place at this point, so a host handling the closing
    // notification finds the restored state complete.
    SetFocusedCell(place.row, place.col);
    NotifyParent(place.row, place.col, NotifySelChanged);
    if (IsValid(focus)) {
        ScrollCellIntoView(focus.row, focus.col);
    }
    Refresh();
    Announce(platform::AccessibilityEvent::SelectionChanged);
}

void CGridCtrl::CellPutBack(int32_t row, int32_t column) {
    InvalidateCell(row, column);
    Announce(platform::AccessibilityEvent::CellChanged, row, column);
}

int32_t CGridCtrl::PutSizeBack(Dimension d, int32_t index, int32_t size) {
    Axis& axis = layout_.AxisOf(d);
    const int32_t old = axis.Size(index);
    axis.SetSize(index, size);
    // Handing back the size just replaced lets the caller keep it for the opposite direction:
    // putting 20 over 35 returns 35.
    return old;
}

}  // namespace grid

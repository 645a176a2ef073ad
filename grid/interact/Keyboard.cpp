/*
 * Turns keystrokes in the grid into edits, undo steps, focus moves and scrolling. OnKeyDown runs
 * Ctrl commands, then works out the next focus cell from the key, passing over rows and columns of
 * size zero. Only if that cell differs from the focus does it update the selection, tell the
 * parent, move the focus and scroll the cell into view. Typed characters come through OnChar or
 * OnInputMethodChar and can open the focus cell's editor. Selection and pointer state are shared
 * with the mouse code, so moves by key leave the selection alone during a mouse drag.
 */
#include <algorithm>
#include <array>
#include <optional>

#include "grid/GridCtrl.h"
#include "grid/cells/GridCellCombo.h"
#include "grid/model/UndoStep.h"
#include "platform/VirtualKeys.h"

namespace grid {

namespace {

using platform::ScrollBarKind;

// Inside a dialog box these flags claim the arrows, Tab and typed characters for the grid;
// otherwise the dialog would use Tab and the arrows to move between its controls.
constexpr uint32_t kDialogCode =
    platform::DLGC_WANTARROWS | platform::DLGC_WANTTAB | platform::DLGC_WANTCHARS;
// Leaves Tab out, so that Ctrl+Tab stays with the dialog.
constexpr uint32_t kDialogCodeWithControl = platform::DLGC_WANTARROWS | platform::DLGC_WANTCHARS;

// The first entry of positive size in [first, last], or -1. Zero-size rows and
// columns are skipped without walking them one by one.
int32_t FirstShown(const Axis& axis, int32_t first, int32_t last) {
    if (first > last) {
        return -1;
    }
    // The first entry that brings the running size to 1 is the first with any size, and it may lie
    // past last. With sizes 0, 0, 25 from index 4 the result is 6.
    const int32_t found = axis.FindReaching(first, 1);
    return found <= last ? found : -1;
}

// The last entry of positive size in [first, last], or -1.
int32_t LastShown(const Axis& axis, int32_t first, int32_t last) {
    if (first > last || first < 0) {
        return -1;
    }
    // The range end is exclusive, hence last + 1. The final unit of the total lies in the last
    // entry with any size: sizes 20, 0, 30, 0 sum to 50, and offset 49 falls in the third.
    const int64_t total = axis.SumRange(first, last + 1);
    return total > 0 ? axis.FindCovering(first, total - 1) : -1;
}

// Index 0 is a valid find. Callers that pass the current index as the fallback make a failed
// search stay put.
int32_t Or(int32_t found, int32_t fallback) {
    return found >= 0 ? found : fallback;
}

// An arrow key moves the focus one shown row or column forward or back.
struct ArrowMove {
    Dimension d;
    bool forward;
};

std::optional<ArrowMove> ArrowMoveOf(uint32_t key) {
    switch (key) {
        case platform::VK_DOWN:
            return ArrowMove{Dimension::Rows, true};
        case platform::VK_UP:
            return ArrowMove{Dimension::Rows, false};
        case platform::VK_RIGHT:
            return ArrowMove{Dimension::Columns, true};
        case platform::VK_LEFT:
            return ArrowMove{Dimension::Columns, false};
        default:
            return std::nullopt;
    }
}

// The bars a key scrolled; each hears once, at the end, that scrolling stopped.
class ScrolledBars {
  public:
    void Note(Dimension d) { scrolled_[Slot(d)] = true; }
    bool Has(Dimension d) const { return scrolled_[Slot(d)]; }

  private:
    static size_t Slot(Dimension d) { return d == Dimension::Rows ? 0 : 1; }
    std::array<bool, 2> scrolled_{};
};

}  // namespace

uint32_t CGridCtrl::OnGetDlgCode() {
    return platform_.GetSystem().GetKeyModifiers().control ? kDialogCodeWithControl : kDialogCode;
}

void CGridCtrl::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    // Escape cancels a border drag: letting the mouse go ends it without a resize.
    if (key == platform::VK_ESCAPE && pointer_.IsSizing() && HasLiveWindow() &&
        window_->HasCapture()) {
        // The capture change arrives at PointerController::CaptureLost, which erases the drag line
        // and goes idle without calling Finish.
        window_->ReleaseCapture();
        return;
    }
    if (!IsValid(selection_.Focus())) {
        platform::WindowSink::OnKeyDown(key, repeat, flags);
        return;
    }
    const platform::KeyModifiers modifiers = platform_.GetSystem().GetKeyModifiers();
    // Ctrl commands do not return: the key goes on to the main switch below, where the letters
    // reach the default case and Ctrl+Home and Ctrl+End get their own meaning.
    if (modifiers.control) {
        switch (key) {
            case platform::VK_C:
            case platform::VK_INSERT:
                OnEditCopy();
                break;
            case platform::VK_X:
                OnEditCut();
                break;
            case platform::VK_V:
                OnEditPaste();
                break;
            case platform::VK_A:
                OnEditSelectAll();
                break;
            case platform::VK_Z:
                if (modifiers.shift) {
                    Redo();
                } else {
                    Undo();
                }
                break;
            case platform::VK_Y:
                Redo();
                break;
            case platform::VK_ADD: {
                const UndoStep step(*this, kStepFit);
                FitAllColumns();
                NoteContentChanged();
                Refresh();
                break;
            }
            default:
                break;
        }
    }
    if (modifiers.shift && key == platform::VK_INSERT) {
        OnEditPaste();
        platform::WindowSink::OnKeyDown(key, repeat, flags);
        return;
    }
    // A clipboard command may have cleared the focus.
    if (!IsValid(selection_.Focus())) {
        return;
    }

    const Axis& rowSizes = layout_.AxisOf(Dimension::Rows);
    const Axis& columnSizes = layout_.AxisOf(Dimension::Columns);
    // Read after the Ctrl commands, so that the move starts from the counts and focus they left.
    const int32_t lastRow = GetRowCount() - 1;
    const int32_t lastColumn = GetColumnCount() - 1;
    const int32_t row = selection_.Focus().row;
    const int32_t column = selection_.Focus().col;
    CCellID next = selection_.Focus();
    bool wrapped = false;
    ScrolledBars scrolled;
    const std::optional<ArrowMove> arrow = ArrowMoveOf(key);

    switch (key) {
        case platform::VK_DELETE:
            ClearSelectedText();
            break;
        case platform::VK_DOWN:
        case platform::VK_UP:
        case platform::VK_RIGHT:
        case platform::VK_LEFT: {
            const Axis& axis = layout_.AxisOf(arrow->d);
            int32_t& at = IndexOf(next, arrow->d);
            // The search starts beside the focus and stops at the grid's edge, or at the fixed
            // cells when going back; with nothing shown that way the index stays.
            at = arrow->forward ? Or(FirstShown(axis, at + 1, layout_.Count(arrow->d) - 1), at)
                                : Or(LastShown(axis, layout_.FixedCount(arrow->d), at - 1), at);
            break;
        }
        case platform::VK_TAB:
            if (!modifiers.shift) {
                // Tab in the last column goes to the first shown non-fixed column of the next
                // shown row. If no row below is shown, next keeps the focus cell and no move
                // follows.
                if (column == lastColumn && row < lastRow) {
                    const int32_t below = FirstShown(rowSizes, row + 1, lastRow);
                    if (below >= 0) {
                        next.row = below;
                        next.col =
                            Or(FirstShown(columnSizes, GetFixedColumnCount(), lastColumn), column);
                        wrapped = true;
                    }
                } else {
                    next.col = Or(FirstShown(columnSizes, column + 1, lastColumn), column);
                }
            } else {
                if (column == GetFixedColumnCount() && row > GetFixedRowCount()) {
                    // The search leaves out the first non-fixed row, which is the fallback. With
                    // one fixed row and the focus in row 4, rows 3 and 2 are tried, then row 1 is
                    // taken.
                    next.row = Or(LastShown(rowSizes, GetFixedRowCount() + 1, row - 1),
                                  GetFixedRowCount());
                    next.col =
                        Or(LastShown(columnSizes, GetFixedColumnCount(), lastColumn), column);
                    wrapped = true;
                } else {
                    next.col =
                        Or(LastShown(columnSizes, GetFixedColumnCount(), column - 1), column);
                }
            }
            break;
        case platform::VK_NEXT:
        case platform::VK_PRIOR: {
            const bool down = key == platform::VK_NEXT;
            const int32_t before = GetTopLeftDataCell().row;
            OnVScroll(down ? platform::SB_PAGEDOWN : platform::SB_PAGEUP, 0);
            const int32_t after = GetTopLeftDataCell().row;
            scrolled.Note(Dimension::Rows);
            // The focus moves by as many rows as the view did: if the top row goes from 10 to 30,
            // a focus in row 12 lands in row 32. If the view did not move, the focus goes to the
            // last or first non-fixed row.
            if (after == before) {
                next.row = down ? lastRow : GetFixedRowCount();
            } else if (down) {
                next.row = std::min(row + (after - before), lastRow);
            } else {
                next.row = std::max(row + (after - before), GetFixedRowCount());
            }
            break;
        }
        case platform::VK_HOME:
        case platform::VK_END: {
            // To the first (last) shown column; with Ctrl to the first (last)
            // shown row, else to the nearest shown row from here that way.
            const bool toEnd = key == platform::VK_END;
            const uint32_t code = toEnd ? platform::SB_BOTTOM : platform::SB_TOP;
            int32_t fromRow = row;
            if (modifiers.control) {
                OnVScroll(code, 0);
                fromRow = toEnd ? lastRow : GetFixedRowCount();
                scrolled.Note(Dimension::Rows);
            }
            OnHScroll(code, 0);
            scrolled.Note(Dimension::Columns);
            // End searches back from the given index and Home forward. With one fixed column, five
            // in all and the last one hidden, End tries 4 down to 1 and stops at 3.
            const auto edge = [&](Dimension d, int32_t from) {
                const Axis& axis = layout_.AxisOf(d);
                const int32_t fixed = layout_.FixedCount(d);
                const int32_t last = layout_.Count(d) - 1;
                return toEnd ? Or(LastShown(axis, fixed, from), fixed)
                             : Or(FirstShown(axis, from, last), last);
            };
            next.col = edge(Dimension::Columns, toEnd ? lastColumn : GetFixedColumnCount());
            next.row = edge(Dimension::Rows, fromRow);
            break;
        }
        case platform::VK_F2:
            BeginCellEdit(row, column, {-1, -1}, kOpenWithCaretAtEnd);
            break;
        case platform::VK_F4:
            // Drops a list cell's list open, as F4 does for drop-down lists
            // on the desktop; other cells have no list to show.
            DropListOpen(row, column);
            break;
        default:
            platform::WindowSink::OnKeyDown(key, repeat, flags);
            return;
    }

    if (next == selection_.Focus()) {
        return;
    }
    // During a mouse drag the selection belongs to the pointer, so only the focus moves.
    if (!pointer_.IsBusy()) {
        selection_.DropSnapshot();
        // Shift with an arrow keeps the anchor, so the block grows from it: anchor (2, 2) and next
        // (4, 2) span three rows. With Tab, Shift only gives the direction, so the anchor follows.
        if (!modifiers.shift || key == platform::VK_TAB) {
            selection_.SetAnchor(next);
        }
        NotifyParent(next.row, next.col, NotifySelChanging);
        ExtendSelection(next, SelectionShape::Cells);
        NotifyParent(next.row, next.col, NotifySelChanged);
    }
    SetFocusedCell(next.row, next.col);

    if (!IsCellShown(next.row, next.col)) {
        if (arrow) {
            OnScroll(arrow->d, arrow->forward ? platform::SB_LINEDOWN : platform::SB_LINEUP);
            scrolled.Note(arrow->d);
        } else if (key == platform::VK_TAB) {
            if (!wrapped) {
                OnHScroll(modifiers.shift ? platform::SB_LINEUP : platform::SB_LINEDOWN, 0);
                scrolled.Note(Dimension::Columns);
            } else if (!modifiers.shift) {
                // A wrap changes the row, so the view goes one line down and back to the left
                // edge; the Shift+Tab wrap mirrors this.
                OnVScroll(platform::SB_LINEDOWN, 0);
                SetScrollPosition(ScrollBarKind::Horizontal, 0);
                scrolled.Note(Dimension::Rows);
            } else {
                OnVScroll(platform::SB_LINEUP, 0);
                SetScrollPosition(ScrollBarKind::Horizontal,
                                  layout_.ScrollMaximum(Dimension::Columns));
                scrolled.Note(Dimension::Rows);
            }
        }
        ScrollCellIntoView(next.row, next.col);
        Refresh();
    }
    ScrollCellIntoView(next.row, next.col);
    for (const Dimension d : {Dimension::Columns, Dimension::Rows}) {
        if (scrolled.Has(d)) {
            OnScroll(d, platform::SB_ENDSCROLL);
        }
    }
}

void CGridCtrl::OnChar(uint32_t character, uint32_t repeat, uint32_t flags) {
    const bool control = platform_.GetSystem().GetKeyModifiers().control;
    // The toggle is tested last because it has an effect: it runs only when the other conditions
    // let the character through, and a key it takes opens no editor.
    if (!control && !pointer_.IsBusy() && character != platform::VK_ESCAPE &&
        character != platform::VK_TAB && !ToggleCheckByKey(character)) {
        BeginCellEdit(selection_.Focus().row, selection_.Focus().col, {-1, -1}, character);
    }
    platform::WindowSink::OnChar(character, repeat, flags);
}

// Unlike OnChar, this tries no check toggle and returns without calling the base handler.
uint32_t CGridCtrl::OnInputMethodChar(uint32_t character, uint32_t /*flags*/) {
    const bool control = platform_.GetSystem().GetKeyModifiers().control;
    if (!control && !pointer_.IsBusy() && character != platform::VK_ESCAPE) {
        BeginCellEdit(selection_.Focus().row, selection_.Focus().col, {-1, -1}, character);
    }
    return 0;
}

}  // namespace grid

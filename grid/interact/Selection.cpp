/*
 * Applies selection changes to the grid: range requests end in SelectCellRange, which updates the
 * selection model, redraws the affected cells in view and announces the change to accessibility
 * clients. The span methods first ask the model for the extent between its own state and a given
 * cell, and change nothing when it yields none. SelectFromReader and OnEditSelectAll also tell the
 * parent, before the change and again after it.
 */
#include <algorithm>

#include "grid/GridCtrl.h"
#include "platform/Platform.h"

namespace grid {

namespace {

// Shows the wait cursor while a range is applied.
class WaitCursor {
  public:
    // Push and pop are tied to the object's lifetime, so the cursor stack stays balanced on every
    // way out of the scope. Copying is deleted because a copy would pop twice for one push.
    explicit WaitCursor(platform::System& system) : system_(system) { system_.PushWaitCursor(); }
    ~WaitCursor() { system_.PopWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    platform::System& system_;
};

// The shape a drag in this mouse mode gives the selection.
SelectionShape ShapeOf(MouseMode mode) {
    switch (mode) {
        case ModeSelectAll:
            return SelectionShape::All;
        case ModeSelectColumns:
            return SelectionShape::Columns;
        case ModeSelectRows:
            return SelectionShape::Rows;
        case ModeSelectCells:
            return SelectionShape::Cells;
        default:
            return SelectionShape::None;
    }
}

}  // namespace

void CGridCtrl::SelectCellRange(const CellRange& requested, bool repaintNow, bool selectCells) {
    const WaitCursor waiting(platform_.GetSystem());
    // Null when no immediate repaint is wanted or no surface is to be had; the cells are then
    // invalidated instead of drawn here.
    std::unique_ptr<platform::Surface> surface = repaintNow ? GetWindowSurface() : nullptr;

    // Without a live window both ranges stay as constructed; the loop below skips a range that is
    // not valid.
    CellRange visible;
    CellRange visibleHeadings;
    if (HasLiveWindow()) {
        visible = GetVisibleDataRange();
        visibleHeadings = GetVisibleRowHeadingRange();
    }
    const auto repaint = [&](int32_t row, int32_t column) {
        if (surface) {
            RepaintCell(row, column, surface.get());
        } else {
            InvalidateCell(row, column);
        }
    };

    // The model changes here, before anything is drawn, so repainted cells show the new state. The
    // earlier selection is kept for the comparison below.
    const CellSelection before = selection_.Apply(requested, selectCells);

    // Only cells in view are drawn again: every cell a selection covered
    // before or covers now, or every cell a deselection took out.
    for (const CellRange* area : {&visible, &visibleHeadings}) {
        if (!area->IsValid()) {
            continue;
        }
        for (int32_t row = area->minRow; row <= area->maxRow; ++row) {
            for (int32_t column = area->minCol; column <= area->maxCol; ++column) {
                // A cell lying in both ranges was handled in the first pass and is not drawn
                // twice.
                const bool seen = area == &visibleHeadings && visible.InRange(row, column);
                const bool was = before.Contains(row, column);
                const bool is = selection_.Contains(row, column);
                // If rows 2 to 4 were selected and rows 2 to 5 are now, selecting redraws rows 2
                // to 5, while a deselection that leaves only row 2 redraws rows 3 and 4.
                if (!seen && (selectCells ? (was || is) : (was != is))) {
                    repaint(row, column);
                }
            }
        }
    }
    Announce(platform::AccessibilityEvent::SelectionChanged);
}

void CGridCtrl::ClearSelection() {
    selection_.DropSnapshot();
    SelectCellRange(CellRange(), false, true);
    SetFocusedCell(-1, -1);
}

void CGridCtrl::SelectAllNonFixed() {
    ExtendSelection(selection_.Anchor(), SelectionShape::All);
}

void CGridCtrl::SelectColumnSpan(const CCellID& current) {
    ExtendSelection(current, SelectionShape::Columns);
}

void CGridCtrl::SelectRowSpan(const CCellID& current, bool repaintNow, bool selectCells) {
    if (const std::optional<CellRange> range = selection_.Extent(current, SelectionShape::Rows)) {
        SelectCellRange(*range, repaintNow, selectCells);
    }
}

void CGridCtrl::SelectCellBlock(const CCellID& current, bool repaintNow, bool selectCells) {
    if (const std::optional<CellRange> range = selection_.Extent(current, SelectionShape::Cells)) {
        SelectCellRange(*range, repaintNow, selectCells);
    }
}

void CGridCtrl::ExtendSelectionTo(const CCellID& current) {
    ExtendSelection(current, ShapeOf(pointer_.Mode()));
}

// Always selects and invalidates rather than painting at once; callers needing other choices use
// SelectRowSpan or SelectCellBlock.
void CGridCtrl::ExtendSelection(const CCellID& current, SelectionShape shape) {
    if (const std::optional<CellRange> range = selection_.Extent(current, shape)) {
        SelectCellRange(*range, false, true);
    }
}

CellRange CGridCtrl::GetSelectionBounds() const {
    return selection_.Bounds();
}

bool CGridCtrl::SelectFromReader(const CellRange& range) {
    // A default-constructed range is the request to clear; it skips the validity and headings
    // checks, but not the check that selection is enabled.
    const bool clearing = range == CellRange();
    // A block of headings alone holds no cell a reader could select.
    const bool headingsOnly =
        range.maxRow < GetFixedRowCount() || range.maxCol < GetFixedColumnCount();
    if (!enableSelection_ || (!clearing && (!IsValid(range) || headingsOnly))) {
        return false;
    }
    // The first cell outside the headings: with one fixed row and one fixed column, a range
    // starting at 0,0 gives 1,1. Only the notification and the focus use it; the range itself is
    // applied uncut.
    const CCellID first(std::max(range.minRow, GetFixedRowCount()),
                        std::max(range.minCol, GetFixedColumnCount()));
    NotifyParent(first.row, first.col, NotifySelChanging);
    selection_.DropSnapshot();
    SelectCellRange(range, false, true);
    if (!clearing) {
        SetFocusedCell(first.row, first.col);
    }
    // The focus is read again from the model, since SetFocusedCell may have run in between.
    NotifyParent(selection_.Focus().row, selection_.Focus().col, NotifySelChanged);
    return true;
}

void CGridCtrl::OnEditSelectAll() {
    NotifyParent(pointer_.PressCell().row, pointer_.PressCell().col, NotifySelChanging);
    SelectAllNonFixed();
    NotifyParent(selection_.Focus().row, selection_.Focus().col, NotifySelChanged);
}

}  // namespace grid

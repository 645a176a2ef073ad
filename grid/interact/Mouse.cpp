/*
 * Routes the grid window's mouse, timer, capture and cursor events to the pointer controller,
 * which holds the drag state, and acts on what it returns. Move tells whether the pointer is
 * merely hovering, Release whether the window is still there, and DoubleClick whether the base
 * handler should run. Presses on fixed cells come back from the controller through
 * OnHeadingRowPress and OnHeadingColumnPress, which set the selecting mode. Right clicks are
 * handled here without the controller.
 */
#include <algorithm>

#include "grid/GridCtrl.h"
#include "grid/interact/CellPoint.h"
#include "platform/InputFlags.h"

namespace grid {

namespace {

// Tells the grid's owner (else its parent) of a click, after the current
// event; dropped if the grid's window is gone by then.
void PostClickCommand(platform::Window& window) {
    platform::Window* target =
        window.GetOwner() != nullptr ? window.GetOwner() : window.GetParent();
    if (target == nullptr || !target->IsWindow() || target->GetSink() == nullptr) {
        return;
    }
    platform::WindowSink* sink = target->GetSink();
    platform::Window* source = &window;
    const uint32_t id = window.GetId();
    window.Post([sink, source, id] { sink->OnCommand(id, kClickCommandCode, source); });
}

}  // namespace

bool CGridCtrl::IsInColumnResizeArea(platform::Point point) {
    return pointer_.IsOnBorder(point, Dimension::Columns);
}

bool CGridCtrl::IsInRowResizeArea(platform::Point point) {
    return pointer_.IsOnBorder(point, Dimension::Rows);
}

void CGridCtrl::OnLButtonDown(uint32_t flags, platform::Point point) {
    pointer_.Press(flags, point);
}

void CGridCtrl::OnMouseMove(uint32_t /*flags*/, platform::Point point) {
    if (!pointer_.Move(point)) {
        return;
    }
    const CCellID cell = HitTestCell(point, true);
    if (CGridCellBase* object = GetCell(cell.row, cell.col)) {
        object->OnHover();
        ShowTitleTipFor(cell);
    }
}

void CGridCtrl::OnLButtonUp(uint32_t flags, platform::Point point) {
    platform::WindowSink::OnLButtonUp(flags, point);
    // Release runs cell and host code that may destroy the window; it then returns false, and
    // window_ is not touched.
    if (pointer_.Release(point) && IsValid(pointer_.PressCell())) {
        PostClickCommand(*window_);
    }
}

void CGridCtrl::OnLButtonDblClk(uint32_t flags, platform::Point point) {
    if (pointer_.DoubleClick(point)) {
        platform::WindowSink::OnLButtonDblClk(flags, point);
    }
}

void CGridCtrl::OnRButtonUp(uint32_t flags, platform::Point point) {
    platform::WindowSink::OnRButtonUp(flags, point);
    const CCellID cell = HitTestCell(point, true);
    CloseActiveEditor();
    if (!IsValid(cell)) {
        NotifyParent(-1, -1, NotifyRightClick);
        return;
    }
    // The focus is cleared first, so the cell takes it anew even if it already had it. A click on
    // a heading goes to the nearest non-fixed cell: with one fixed row, (0, 3) gives (1, 3).
    SetFocusedCell(-1, -1);
    SetFocusedCell(std::max(cell.row, GetFixedRowCount()),
                   std::max(cell.col, GetFixedColumnCount()));
    if (CGridCellBase* object = GetCell(cell.row, cell.col)) {
        object->OnRightClick(RelativeToCell(*this, cell, point));
    }
    NotifyParent(cell.row, cell.col, NotifyRightClick);
}

void CGridCtrl::OnTimer(platform::TimerId id) {
    if (id == kAutoScrollTimerId) {
        pointer_.Tick();
    }
}

void CGridCtrl::OnCaptureChanged(platform::Window* gaining) {
    // A change to the grid's own window is not a loss.
    if (gaining != window_.get()) {
        pointer_.CaptureLost();
    }
}

bool CGridCtrl::OnSetCursor(uint32_t hitTest) {
    if (hitTest != platform::HTCLIENT || !HasLiveWindow()) {
        return platform::WindowSink::OnSetCursor(hitTest);
    }
    // The border cursor follows the mode left by earlier pointer events; the pointer's present
    // position is not tested for it.
    if (const std::optional<platform::CursorShape> border = pointer_.BorderCursor()) {
        window_->SetCursor(*border);
        return true;
    }
    platform::Point pointer;
    if (window_->GetCursorPos(pointer)) {
        const CCellID cell = HitTestCell(pointer, true);
        if (CGridCellBase* object = GetCell(cell.row, cell.col)) {
            return object->OnSetCursor();
        }
    }
    window_->SetCursor(platform::CursorShape::Arrow);
    return true;
}

void CGridCtrl::OnHeadingColumnPress(const CCellID& cell) {
    if (!IsValid(cell)) {
        return;
    }
    // The mode must be set before ExtendSelectionTo, since it picks the shape of the selection.
    pointer_.SetMode(cell.row < GetFixedRowCount() ? ModeSelectAll : ModeSelectRows);
    ExtendSelectionTo(cell);
}

void CGridCtrl::OnHeadingRowPress(const CCellID& cell) {
    if (!IsValid(cell)) {
        return;
    }
    // Press tests the row first, so a corner cell comes here and selects everything.
    pointer_.SetMode(cell.col < GetFixedColumnCount() ? ModeSelectAll : ModeSelectColumns);
    ExtendSelectionTo(cell);
}

}  // namespace grid

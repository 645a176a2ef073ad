/*
 * Runs the mouse as a state machine: mode_ says what the pointer is doing, and press, move and
 * release lead it from idle through selecting, border sizing or a pending edit back to idle. Press
 * records pressPoint_, pressCell_ and buttonDown_, which the later calls rely on, and picks the
 * mode. Move feeds the selection or border drag, or looks for a border when no drag runs, and
 * Release finishes the work. CaptureLost ends a drag that gets no release. Cell and host callbacks
 * can destroy the window, so Release checks it again after them.
 */
#include "grid/interact/PointerController.h"

#include <array>

#include "grid/GridCtrl.h"
#include "grid/interact/CellPoint.h"
#include "platform/InputFlags.h"

namespace grid {

namespace {

// Borders are looked for in this order: a corner belongs to the column's.
constexpr std::array<Dimension, 2> kBorderOrder = {Dimension::Columns, Dimension::Rows};

// ModeSelectAll is left out, so a drag that began on the corner cell extends nothing.
bool IsSelecting(MouseMode mode) {
    return mode == ModeSelectColumns || mode == ModeSelectRows || mode == ModeSelectCells;
}

MouseMode BorderMode(Dimension d) {
    return d == Dimension::Columns ? ModeColumnBorder : ModeRowBorder;
}

MouseMode SizingMode(Dimension d) {
    return d == Dimension::Columns ? ModeSizeColumn : ModeSizeRow;
}

platform::CursorShape BorderCursorOf(Dimension d) {
    return d == Dimension::Columns ? platform::CursorShape::SizeWestEast
                                   : platform::CursorShape::SizeNorthSouth;
}

// The direction whose border the pointer rests on in this mode.
std::optional<Dimension> RestingOn(MouseMode mode) {
    if (mode == ModeColumnBorder || mode == ModeRowBorder) {
        return mode == ModeColumnBorder ? Dimension::Columns : Dimension::Rows;
    }
    return std::nullopt;
}

// The direction being resized in this mode.
std::optional<Dimension> Sizing(MouseMode mode) {
    if (mode == ModeSizeColumn || mode == ModeSizeRow) {
        return mode == ModeSizeColumn ? Dimension::Columns : Dimension::Rows;
    }
    return std::nullopt;
}

}  // namespace

// Resting on a border is not busy, so typing still opens an editor there: ModeColumnBorder gives
// false, ModeSizeColumn true.
bool PointerController::IsBusy() const {
    return mode_ != ModeIdle && !RestingOn(mode_);
}

bool PointerController::IsSizing() const {
    return Sizing(mode_).has_value();
}

std::optional<platform::CursorShape> PointerController::BorderCursor() const {
    if (const std::optional<Dimension> d = RestingOn(mode_)) {
        return BorderCursorOf(*d);
    }
    return std::nullopt;
}

std::optional<Dimension> PointerController::BorderAt(platform::Point point) const {
    for (const Dimension d : kBorderOrder) {
        if (borderDrag_.IsOnBorder(point, d)) {
            return d;
        }
    }
    return std::nullopt;
}

bool PointerController::HoverBorder(platform::Point point) {
    const std::optional<Dimension> d = BorderAt(point);
    if (!d) {
        return false;
    }
    // The cursor is set only when the mode changes, not on every move along the same border.
    if (mode_ != BorderMode(*d)) {
        grid_.GetGridWindow()->SetCursor(BorderCursorOf(*d));
        mode_ = BorderMode(*d);
    }
    return true;
}

void PointerController::Press(uint32_t flags, platform::Point point) {
    if (!grid_.HasLiveWindow()) {
        return;
    }
    const bool shift = (flags & platform::MK_SHIFT) != 0;
    const bool control = (flags & platform::MK_CONTROL) != 0;
    grid_.GetGridWindow()->SetFocus();
    pressPoint_ = point;
    buttonDown_ = true;

    // Stored even when invalid, so that Move and OnLButtonUp can tell that the press hit no cell.
    pressCell_ = grid_.HitTestCell(point, true);
    if (!grid_.IsValid(pressCell_)) {
        return;
    }
    // Shift keeps the anchor, so the selection stretches from it to the pressed cell; with no
    // valid anchor, the focus serves as one.
    if (shift) {
        if (!grid_.IsValid(selection_.Anchor())) {
            selection_.SetAnchor(selection_.Focus());
        }
    } else {
        selection_.SetAnchor(pressCell_);
    }
    grid_.CloseActiveEditor();
    if (CGridCellBase* cell = grid_.GetCell(pressCell_.row, pressCell_.col)) {
        cell->OnPress(RelativeToCell(grid_, pressCell_, point));
    }
    // Returns with no capture and no drag timer; a move or the release decides what becomes of the
    // press.
    if (!control && pendingEdit_.Begins(pressCell_, selection_.Focus(), point)) {
        mode_ = ModeEditPending;
        return;
    }

    if (grid_.IsCellSelected(pressCell_.row, pressCell_.col)) {
        grid_.SetFocusedCell(pressCell_.row, pressCell_.col);
        if (control) {
            grid_.SelectCellBlock(pressCell_, true, false);
            return;
        }
    } else if (!RestingOn(mode_)) {
        // A press on a hovered border skips this and leaves the focus alone, as it starts a
        // resize. A press on a fixed cell takes the focus away.
        const bool nonFixed = pressCell_.row >= grid_.GetFixedRowCount() &&
                              pressCell_.col >= grid_.GetFixedColumnCount();
        if (nonFixed) {
            grid_.SetFocusedCell(pressCell_.row, pressCell_.col);
        } else {
            grid_.SetFocusedCell(-1, -1);
        }
    }

    // With the capture, the release arrives even if the button comes up outside the window.
    grid_.GetGridWindow()->SetCapture();
    if (mode_ == ModeIdle) {
        // No hover came before the press: a border under it counts as hovered.
        HoverBorder(point);
    }

    if (const std::optional<Dimension> d = RestingOn(mode_)) {
        mode_ = SizingMode(*d);
        borderDrag_.Start(*d, point, pressCell_);
    } else {
        grid_.NotifyParent(pressCell_.row, pressCell_.col, NotifySelChanging);
        selection_.DropSnapshot();
        // The snapshot has to be taken before ExtendSelectionTo changes the selection.
        if (control) {
            selection_.TakeSnapshot();
        }
        if (pressCell_.row < grid_.GetFixedRowCount()) {
            grid_.OnHeadingRowPress(pressCell_);
        } else if (pressCell_.col < grid_.GetFixedColumnCount()) {
            grid_.OnHeadingColumnPress(pressCell_);
        } else {
            mode_ = ModeSelectCells;
            grid_.ExtendSelectionTo(pressCell_);
            // Only a cell selection starts the timer here; its ticks come back through Tick, which
            // scrolls the grid during the drag.
            dragSelection_.StartTimer();
        }
    }
    lastPoint_ = point;
}

bool PointerController::Move(platform::Point point) {
    // Points outside the client area are ignored, so lastPoint_ keeps its earlier value.
    if (!grid_.HasLiveWindow() || !grid_.GetGridWindow()->GetClientRect().Contains(point)) {
        return false;
    }
    if (buttonDown_ && mode_ != ModeIdle) {
        if (!grid_.IsValid(pressCell_)) {
            lastPoint_ = point;
            return false;
        }
        if (IsSelecting(mode_)) {
            const bool wholeLines = mode_ == ModeSelectColumns || mode_ == ModeSelectRows;
            // A refused point is not recorded, so lastPoint_ still holds the last one followed.
            if (!dragSelection_.Follow(point, wholeLines)) {
                return false;
            }
        } else if (const std::optional<Dimension> d = Sizing(mode_)) {
            borderDrag_.Follow(*d, lastPoint_, point);
        } else if (mode_ == ModeEditPending || mode_ == ModeDragPending) {
            // Any movement after pressing on the focus cell's text cancels the edit.
            mode_ = ModeDragPending;
            grid_.OnBeginDrag();
        }
        lastPoint_ = point;
        return false;
    }

    if (!HoverBorder(point) && mode_ != ModeIdle) {
        grid_.GetGridWindow()->SetCursor(platform::CursorShape::Arrow);
        mode_ = ModeIdle;
    }
    lastPoint_ = point;
    return mode_ == ModeIdle;
}

bool PointerController::Release(platform::Point point) {
    // Cleared before the capture is let go: a CaptureLost raised by that returns early and leaves
    // mode_ for the branches below.
    buttonDown_ = false;
    if (!grid_.HasLiveWindow()) {
        return false;
    }
    platform::Window* window = grid_.GetGridWindow();
    window->ConfineCursor(nullptr);
    if (window->HasCapture()) {
        window->ReleaseCapture();
    }
    dragSelection_.StopTimer(true);

    if (mode_ == ModeEditPending || mode_ == ModeDragPending) {
        pendingEdit_.Release(mode_ == ModeDragPending, pressCell_, point);
    } else if (const std::optional<Dimension> d = Sizing(mode_)) {
        borderDrag_.Finish(*d, lastPoint_, pressPoint_, point, pressCell_);
    } else {
        const CCellID focus = selection_.Focus();
        // Worked out before NotifyParent, whose host code may scroll the grid or resize cells.
        const platform::Point inFocus = RelativeToCell(grid_, focus, point);
        grid_.NotifyParent(focus.row, focus.col, NotifySelChanged);
        if (CGridCellBase* cell = grid_.GetCell(focus.row, focus.col)) {
            cell->OnClick(inFocus);
        }
        grid_.NotifyParent(pressCell_.row, pressCell_.col, NotifyClick);
    }
    mode_ = ModeIdle;
    // The Ctrl+press snapshot serves only the drag it started.
    selection_.DropSnapshot();
    // The cell and host calls above may have destroyed the window.
    if (!grid_.HasLiveWindow()) {
        return false;
    }
    grid_.GetGridWindow()->SetCursor(platform::CursorShape::Arrow);
    return true;
}

bool PointerController::DoubleClick(platform::Point point) {
    const CCellID cell = grid_.HitTestCell(point, true);
    if (!grid_.IsValid(cell)) {
        return false;
    }
    // The release of the first click set the mode to idle, and the pointer need
    // not move before the double click: a border under it counts as hovered.
    MouseMode mode = mode_;
    // Only the local copy changes; mode_ stays idle, so a double click leaves no hover state
    // behind.
    if (mode == ModeIdle) {
        if (const std::optional<Dimension> d = BorderAt(point)) {
            mode = BorderMode(*d);
        }
    }
    if (const std::optional<Dimension> d = RestingOn(mode)) {
        // A false result also keeps OnLButtonDblClk from calling the base handler.
        return borderDrag_.Fit(*d, point, cell);
    }
    if (mode == ModeIdle) {
        const platform::Point inCell = RelativeToCell(grid_, cell, point);
        const bool nonFixed =
            cell.row >= grid_.GetFixedRowCount() && cell.col >= grid_.GetFixedColumnCount();
        // Fixed cells open no editor here but still get OnDoubleClick and the notification.
        if (nonFixed && grid_.IsValid(pressCell_) && IsOnCellText(grid_, cell, point)) {
            grid_.BeginCellEdit(cell.row, cell.col, inCell, kOpenWithCaretAtEnd);
        }
        if (CGridCellBase* object = grid_.GetCell(cell.row, cell.col)) {
            object->OnDoubleClick(inCell);
        }
        grid_.NotifyParent(cell.row, cell.col, NotifyDoubleClick);
    }
    return true;
}

void PointerController::Tick() {
    if (grid_.HasLiveWindow()) {
        dragSelection_.AutoScroll();
    }
}

void PointerController::CaptureLost() {
    const bool live = grid_.HasLiveWindow();
    dragSelection_.StopTimer(live);
    // At a normal release the button is already marked up, and Release does the finishing itself.
    if (!buttonDown_) {
        return;
    }
    // A border drag takes its line away, and a selection drag is reported
    // finished, as at a release; hovering must not extend it later.
    const MouseMode ending = mode_;
    if (const std::optional<Dimension> d = Sizing(mode_); d && live) {
        borderDrag_.Erase(*d, lastPoint_);
    }
    if (live) {
        grid_.GetGridWindow()->ConfineCursor(nullptr);
    }
    buttonDown_ = false;
    mode_ = ModeIdle;
    // Reported once mode_ is idle, so host code that asks finds no drag running.
    if (ending == ModeSelectAll || IsSelecting(ending)) {
        const CCellID focus = selection_.Focus();
        grid_.NotifyParent(focus.row, focus.col, NotifySelChanged);
    }
}

}  // namespace grid

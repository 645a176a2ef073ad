#include <algorithm>

#include "grid/GridCtrl.h"
#include "grid/layout/Coordinates.h"
#include "grid/model/UndoStep.h"
#include "platform/InputFlags.h"
#include "platform/VirtualKeys.h"

namespace grid {

namespace {

constexpr uint32_t kOpenWithCaretAtEnd = platform::VK_LBUTTON;

bool IsSelecting(MouseMode mode) {
    return mode == ModeSelectColumns || mode == ModeSelectRows || mode == ModeSelectCells;
}

}  // namespace

platform::Point CGridCtrl::RelativeToCell(const CCellID& cell, platform::Point point) {
    platform::Point origin;
    if (!GetCellTopLeft(cell.row, cell.col, origin)) {
        return {0, 0};
    }
    return {point.x - origin.x, point.y - origin.y};
}

bool CGridCtrl::IsOnCellText(const CCellID& cell, platform::Point point) {
    CGridCellBase* object = GetCell(cell.row, cell.col);
    platform::Rect rect;
    if (object == nullptr || !GetCellRect(cell.row, cell.col, rect) || !object->GetTextArea(rect)) {
        return false;
    }
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top &&
           point.y <= rect.bottom;
}

bool CGridCtrl::IsInColumnResizeArea(platform::Point point) {
    return IsInResizeArea(point, Dimension::Columns);
}

bool CGridCtrl::IsInRowResizeArea(platform::Point point) {
    return IsInResizeArea(point, Dimension::Rows);
}

// On a border between two headings of d, within the capture range.
bool CGridCtrl::IsInResizeArea(platform::Point point, Dimension d) {
    const Dimension across = Across(d);
    if (CoordinateOf(point, across) >= layout_.HeadingExtent(across)) {
        return false;
    }
    const CCellID cell = HitTestCell(point, true);
    platform::Point origin;
    if (!IsValid(cell) || !GetCellTopLeft(cell.row, cell.col, origin)) {
        return false;
    }
    const int32_t index = IndexOf(cell, d);
    const int32_t coordinate = CoordinateOf(point, d);
    const int32_t start = CoordinateOf(origin, d);
    // The far edge is summed wide: a size may reach the int32 limit.
    return (coordinate - start < kResizeCaptureRange && index != 0) ||
           (int64_t{start} + layout_.AxisOf(d).Size(index) - coordinate < kResizeCaptureRange);
}

void CGridCtrl::DrawSizingLine(platform::Surface& surface, platform::Point point, bool columns) {
    const platform::Rect client = window_->GetClientRect();
    if (columns) {
        surface.InvertRect({point.x, 0, point.x + kSizingLineWidth, client.bottom});
    } else {
        surface.InvertRect({0, point.y, client.right, point.y + kSizingLineWidth});
    }
}

void CGridCtrl::StartSizing(platform::Point point, bool columns) {
    mouseMode_ = columns ? ModeSizeColumn : ModeSizeRow;
    platform::Rect visibleRect;
    GetVisibleDataRange(&visibleRect);
    const Axis& axis = layout_.AxisOf(columns ? Dimension::Columns : Dimension::Rows);
    const int32_t last = (columns ? GetColumnCount() : GetRowCount()) - 1;
    const int32_t coordinate = columns ? point.x : point.y;
    const int32_t visibleEdge = columns ? visibleRect.right : visibleRect.bottom;
    int32_t& index = columns ? clickDownCell_.col : clickDownCell_.row;

    // A last entry too narrow to grab by its own border is grabbed at the edge of the cells.
    const bool lastIsNarrow = axis.Size(last) < kResizeCaptureRange;
    if (lastIsNarrow && std::abs(coordinate - visibleEdge) < kResizeCaptureRange) {
        index = last;
    }
    platform::Point start;
    if (!GetCellTopLeft(columns ? 0 : index, columns ? index : 0, start)) {
        return;
    }
    if (std::unique_ptr<platform::Surface> surface = GetWindowSurface()) {
        DrawSizingLine(*surface, point, columns);
    }
    const int32_t startCoordinate = columns ? start.x : start.y;
    if (coordinate - startCoordinate < kResizeCaptureRange && !(index == last && lastIsNarrow) &&
        index > 0) {
        // The left (top) border of this entry is the right (bottom) border of the one before.
        --index;
        if (!GetCellTopLeft(columns ? 0 : index, columns ? index : 0, start)) {
            return;
        }
    }
    // The pointer stays at or beyond the entry's start + 1, so the entry keeps a pixel.
    const platform::Rect client = window_->GetClientRect();
    platform::Rect confine = client;
    if (columns) {
        confine.left = start.x + 1;
        confine.right = confine.left + client.Width() - GetHeadingColumnsWidth();
    } else {
        confine.top = start.y + 1;
        confine.bottom = confine.top + client.Height() - GetHeadingRowsHeight();
    }
    window_->ConfineCursor(&confine);
}

void CGridCtrl::OnLButtonDown(uint32_t flags, platform::Point point) {
    if (!HasLiveWindow()) {
        return;
    }
    const bool shift = (flags & platform::MK_SHIFT) != 0;
    const bool control = (flags & platform::MK_CONTROL) != 0;
    window_->SetFocus();
    clickDownPoint_ = point;
    leftButtonDown_ = true;

    clickDownCell_ = HitTestCell(point, true);
    if (!IsValid(clickDownCell_)) {
        return;
    }
    if (shift) {
        if (!IsValid(selection_.Anchor())) {
            selection_.SetAnchor(selection_.Focus());
        }
    } else {
        selection_.SetAnchor(clickDownCell_);
    }
    CloseActiveEditor();
    if (CGridCellBase* cell = GetCell(clickDownCell_.row, clickDownCell_.col)) {
        cell->OnPress(RelativeToCell(clickDownCell_, point));
    }
    if (clickDownCell_ == selection_.Focus() && !control && IsOnCellText(clickDownCell_, point) &&
        CanEditCell(clickDownCell_.row, clickDownCell_.col)) {
        mouseMode_ = ModeEditPending;
        return;
    }

    if (IsCellSelected(clickDownCell_.row, clickDownCell_.col)) {
        SetFocusedCell(clickDownCell_.row, clickDownCell_.col);
        if (control) {
            SelectCellBlock(clickDownCell_, true, false);
            return;
        }
    } else if (mouseMode_ != ModeColumnBorder && mouseMode_ != ModeRowBorder) {
        const bool nonFixed =
            clickDownCell_.row >= GetFixedRowCount() && clickDownCell_.col >= GetFixedColumnCount();
        if (nonFixed) {
            SetFocusedCell(clickDownCell_.row, clickDownCell_.col);
        } else {
            SetFocusedCell(-1, -1);
        }
    }

    window_->SetCapture();
    if (mouseMode_ == ModeIdle) {
        if (IsInColumnResizeArea(point)) {
            window_->SetCursor(platform::CursorShape::SizeWestEast);
            mouseMode_ = ModeColumnBorder;
        } else if (IsInRowResizeArea(point)) {
            window_->SetCursor(platform::CursorShape::SizeNorthSouth);
            mouseMode_ = ModeRowBorder;
        }
    }

    if (mouseMode_ == ModeColumnBorder) {
        StartSizing(point, true);
    } else if (mouseMode_ == ModeRowBorder) {
        StartSizing(point, false);
    } else {
        NotifyParent(clickDownCell_.row, clickDownCell_.col, NotifySelChanging);
        selection_.DropSnapshot();
        if (control) {
            selection_.TakeSnapshot();
        }
        if (clickDownCell_.row < GetFixedRowCount()) {
            OnHeadingRowPress(clickDownCell_);
        } else if (clickDownCell_.col < GetFixedColumnCount()) {
            OnHeadingColumnPress(clickDownCell_);
        } else {
            mouseMode_ = ModeSelectCells;
            ExtendSelectionTo(clickDownCell_);
            autoScrollTimer_ = window_->SetTimer(kAutoScrollTimerId, kAutoScrollIntervalMs);
        }
    }
    lastMousePoint_ = point;
}

void CGridCtrl::OnMouseMove(uint32_t /*flags*/, platform::Point point) {
    if (!HasLiveWindow() || !window_->GetClientRect().Contains(point)) {
        return;
    }
    if (leftButtonDown_ && mouseMode_ != ModeIdle) {
        if (!IsValid(clickDownCell_)) {
            lastMousePoint_ = point;
            return;
        }
        if (IsSelecting(mouseMode_)) {
            const CCellID cell = HitTestCell(point, true);
            if (!IsValid(cell)) {
                return;
            }
            if (cell != selection_.Focus()) {
                ExtendSelectionTo(cell);
                const bool nonFixed =
                    cell.row >= GetFixedRowCount() && cell.col >= GetFixedColumnCount();
                if (nonFixed || mouseMode_ == ModeSelectColumns || mouseMode_ == ModeSelectRows) {
                    SetFocusedCell(cell.row, cell.col);
                }
            }
        } else if (mouseMode_ == ModeSizeColumn || mouseMode_ == ModeSizeRow) {
            if (std::unique_ptr<platform::Surface> surface = GetWindowSurface()) {
                const bool columns = mouseMode_ == ModeSizeColumn;
                DrawSizingLine(*surface, lastMousePoint_, columns);
                DrawSizingLine(*surface, point, columns);
            }
        } else if (mouseMode_ == ModeEditPending || mouseMode_ == ModeDragPending) {
            // Any movement after pressing on the focus cell's text cancels the edit.
            mouseMode_ = ModeDragPending;
            OnBeginDrag();
        }
        lastMousePoint_ = point;
        return;
    }

    if (IsInColumnResizeArea(point)) {
        if (mouseMode_ != ModeColumnBorder) {
            window_->SetCursor(platform::CursorShape::SizeWestEast);
            mouseMode_ = ModeColumnBorder;
        }
    } else if (IsInRowResizeArea(point)) {
        if (mouseMode_ != ModeRowBorder) {
            window_->SetCursor(platform::CursorShape::SizeNorthSouth);
            mouseMode_ = ModeRowBorder;
        }
    } else if (mouseMode_ != ModeIdle) {
        window_->SetCursor(platform::CursorShape::Arrow);
        mouseMode_ = ModeIdle;
    }
    if (mouseMode_ != ModeIdle) {
        lastMousePoint_ = point;
        return;
    }
    const CCellID cell = HitTestCell(point, true);
    if (CGridCellBase* object = GetCell(cell.row, cell.col)) {
        object->OnHover();
        ShowTitleTipFor(cell);
    }
    lastMousePoint_ = point;
}

void CGridCtrl::OnLButtonUp(uint32_t flags, platform::Point point) {
    platform::WindowSink::OnLButtonUp(flags, point);
    leftButtonDown_ = false;
    if (!HasLiveWindow()) {
        return;
    }
    window_->ConfineCursor(nullptr);
    if (window_->HasCapture()) {
        window_->ReleaseCapture();
    }
    if (autoScrollTimer_ != 0) {
        window_->KillTimer(autoScrollTimer_);
        autoScrollTimer_ = 0;
    }

    const CCellID focus = selection_.Focus();
    const platform::Point inFocus = RelativeToCell(focus, point);
    switch (mouseMode_) {
        case ModeEditPending:
            BeginCellEdit(focus.row, focus.col, inFocus, kOpenWithCaretAtEnd);
            break;
        case ModeDragPending:
            if (CGridCellBase* cell = GetCell(focus.row, focus.col)) {
                cell->OnClick(inFocus);
            }
            NotifyParent(clickDownCell_.row, clickDownCell_.col, NotifyClick);
            NotifyParent(clickDownCell_.row, clickDownCell_.col, NotifySelChanging);
            ClearSelection();
            NotifyParent(selection_.Focus().row, selection_.Focus().col, NotifySelChanged);
            break;
        case ModeSizeColumn:
        case ModeSizeRow: {
            const bool columns = mouseMode_ == ModeSizeColumn;
            if (std::unique_ptr<platform::Surface> surface = GetWindowSurface()) {
                DrawSizingLine(*surface, lastMousePoint_, columns);
            }
            platform::Point start;
            if (point != clickDownPoint_ && point != platform::Point{0, 0} &&
                GetCellTopLeft(clickDownCell_.row, clickDownCell_.col, start)) {
                const UndoStep step(*this, kStepResize);
                if (columns) {
                    SetColumnWidth(clickDownCell_.col, std::max(point.x - start.x, 0));
                } else {
                    SetRowHeight(clickDownCell_.row, std::max(point.y - start.y, 0));
                }
                NoteContentChanged();
                UpdateScrollBars();
            }
            // A scroll during the drag may have painted over the line, so the
            // erase above can draw it back: one repaint leaves nothing behind.
            Refresh();
            break;
        }
        default:
            NotifyParent(focus.row, focus.col, NotifySelChanged);
            if (CGridCellBase* cell = GetCell(focus.row, focus.col)) {
                cell->OnClick(inFocus);
            }
            NotifyParent(clickDownCell_.row, clickDownCell_.col, NotifyClick);
            break;
    }
    mouseMode_ = ModeIdle;
    // The Ctrl+press snapshot serves only the drag it started.
    selection_.DropSnapshot();
    if (!HasLiveWindow()) {
        return;
    }
    window_->SetCursor(platform::CursorShape::Arrow);

    if (IsValid(clickDownCell_)) {
        platform::Window* target =
            window_->GetOwner() != nullptr ? window_->GetOwner() : window_->GetParent();
        if (target != nullptr && target->IsWindow() && target->GetSink() != nullptr) {
            platform::WindowSink* sink = target->GetSink();
            platform::Window* source = window_.get();
            const uint32_t id = window_->GetId();
            // After the current event; dropped if the grid's window is gone by then.
            window_->Post([sink, source, id] { sink->OnCommand(id, kClickCommandCode, source); });
        }
    }
}

void CGridCtrl::OnLButtonDblClk(uint32_t flags, platform::Point point) {
    const CCellID cell = HitTestCell(point, true);
    if (!IsValid(cell)) {
        return;
    }
    // The release of the first click set the mode to idle, and the pointer need
    // not move before the double click: a border under it counts as hovered.
    MouseMode mode = mouseMode_;
    if (mode == ModeIdle) {
        if (IsInColumnResizeArea(point)) {
            mode = ModeColumnBorder;
        } else if (IsInRowResizeArea(point)) {
            mode = ModeRowBorder;
        }
    }
    if (mode == ModeColumnBorder || mode == ModeRowBorder) {
        const bool columns = mode == ModeColumnBorder;
        platform::Point start;
        if (!GetCellTopLeft(columns ? 0 : cell.row, columns ? cell.col : 0, start)) {
            return;
        }
        int32_t index = columns ? cell.col : cell.row;
        if ((columns ? point.x - start.x : point.y - start.y) < kResizeCaptureRange) {
            --index;
        }
        while (index >= 0 && (columns ? GetColumnWidth(index) : GetRowHeight(index)) == 0) {
            --index;
        }
        if (index < 0) {
            return;
        }
        const UndoStep step(*this, kStepFit);
        if (columns) {
            FitColumnWidth(index, kAutoSizeStyle, true);
        } else {
            FitRowHeight(index);
        }
        NoteContentChanged();
        Refresh();
    } else if (mode == ModeIdle) {
        const platform::Point inCell = RelativeToCell(cell, point);
        const bool nonFixed = cell.row >= GetFixedRowCount() && cell.col >= GetFixedColumnCount();
        if (nonFixed && IsValid(clickDownCell_) && IsOnCellText(cell, point)) {
            BeginCellEdit(cell.row, cell.col, inCell, kOpenWithCaretAtEnd);
        }
        if (CGridCellBase* object = GetCell(cell.row, cell.col)) {
            object->OnDoubleClick(inCell);
        }
        NotifyParent(cell.row, cell.col, NotifyDoubleClick);
    }
    platform::WindowSink::OnLButtonDblClk(flags, point);
}

void CGridCtrl::OnRButtonUp(uint32_t flags, platform::Point point) {
    platform::WindowSink::OnRButtonUp(flags, point);
    const CCellID cell = HitTestCell(point, true);
    CloseActiveEditor();
    if (!IsValid(cell)) {
        NotifyParent(-1, -1, NotifyRightClick);
        return;
    }
    SetFocusedCell(-1, -1);
    SetFocusedCell(std::max(cell.row, GetFixedRowCount()),
                   std::max(cell.col, GetFixedColumnCount()));
    if (CGridCellBase* object = GetCell(cell.row, cell.col)) {
        object->OnRightClick(RelativeToCell(cell, point));
    }
    NotifyParent(cell.row, cell.col, NotifyRightClick);
}

void CGridCtrl::OnTimer(platform::TimerId id) {
    if (id != kAutoScrollTimerId || !HasLiveWindow()) {
        return;
    }
    platform::Point pointer;
    if (!window_->GetCursorPos(pointer)) {
        return;
    }
    const platform::Rect client = window_->GetClientRect();
    const int32_t headingHeight = GetHeadingRowsHeight();
    const int32_t headingWidth = GetHeadingColumnsWidth();
    // Right and bottom lie just outside the client area; the selection must end
    // at the last row and column in view, where the focus went.
    const int32_t lastX = std::max(client.left, client.right - 1);
    const int32_t lastY = std::max(client.top, client.bottom - 1);
    const int32_t clampedX = std::clamp(pointer.x, client.left, lastX);
    const int32_t clampedY = std::clamp(pointer.y, client.top, lastY);

    if (pointer.y > client.bottom) {
        OnKeyDown(platform::VK_DOWN, 0, 0);
        ExtendSelectionTo(HitTestCell({clampedX, lastY}, true));
    } else if (pointer.y < headingHeight) {
        OnKeyDown(platform::VK_UP, 0, 0);
        ExtendSelectionTo(
            HitTestCell({clampedX, ClampCoordinate(int64_t{headingHeight} + 1)}, true));
    }
    if (pointer.x > client.right) {
        OnKeyDown(platform::VK_RIGHT, 0, 0);
        ExtendSelectionTo(HitTestCell({lastX, clampedY}, true));
    } else if (pointer.x < headingWidth) {
        OnKeyDown(platform::VK_LEFT, 0, 0);
        ExtendSelectionTo(
            HitTestCell({ClampCoordinate(int64_t{headingWidth} + 1), clampedY}, true));
    }
}

void CGridCtrl::StopSizingFeedback() {
    if ((mouseMode_ == ModeSizeColumn || mouseMode_ == ModeSizeRow) && HasLiveWindow()) {
        if (std::unique_ptr<platform::Surface> surface = GetWindowSurface()) {
            DrawSizingLine(*surface, lastMousePoint_, mouseMode_ == ModeSizeColumn);
        }
        window_->ConfineCursor(nullptr);
        mouseMode_ = ModeIdle;
        leftButtonDown_ = false;
    }
}

void CGridCtrl::OnCaptureChanged(platform::Window* gaining) {
    if (gaining == window_.get()) {
        return;
    }
    if (autoScrollTimer_ != 0 && HasLiveWindow()) {
        window_->KillTimer(autoScrollTimer_);
    }
    autoScrollTimer_ = 0;
    if (!leftButtonDown_) {
        return;
    }
    // The release will go to the window that took the mouse, so the gesture
    // ends here: a border drag takes its line away, and a selection drag is
    // reported finished, as at a release; hovering must not extend it later.
    const MouseMode ending = mouseMode_;
    StopSizingFeedback();
    if (HasLiveWindow()) {
        window_->ConfineCursor(nullptr);
    }
    leftButtonDown_ = false;
    mouseMode_ = ModeIdle;
    if (ending == ModeSelectAll || IsSelecting(ending)) {
        NotifyParent(selection_.Focus().row, selection_.Focus().col, NotifySelChanged);
    }
}

bool CGridCtrl::OnSetCursor(uint32_t hitTest) {
    if (hitTest != platform::HTCLIENT || !HasLiveWindow()) {
        return platform::WindowSink::OnSetCursor(hitTest);
    }
    if (mouseMode_ == ModeRowBorder) {
        window_->SetCursor(platform::CursorShape::SizeNorthSouth);
    } else if (mouseMode_ == ModeColumnBorder) {
        window_->SetCursor(platform::CursorShape::SizeWestEast);
    } else {
        platform::Point pointer;
        if (window_->GetCursorPos(pointer)) {
            const CCellID cell = HitTestCell(pointer, true);
            if (CGridCellBase* object = GetCell(cell.row, cell.col)) {
                return object->OnSetCursor();
            }
        }
        window_->SetCursor(platform::CursorShape::Arrow);
    }
    return true;
}

void CGridCtrl::OnHeadingColumnPress(const CCellID& cell) {
    if (!IsValid(cell)) {
        return;
    }
    mouseMode_ = cell.row < GetFixedRowCount() ? ModeSelectAll : ModeSelectRows;
    ExtendSelectionTo(cell);
}

void CGridCtrl::OnHeadingRowPress(const CCellID& cell) {
    if (!IsValid(cell)) {
        return;
    }
    mouseMode_ = cell.col < GetFixedColumnCount() ? ModeSelectAll : ModeSelectColumns;
    ExtendSelectionTo(cell);
}

}  // namespace grid

/*
 * Extends the grid's selection while the pointer is dragged. Follow extends it to the cell at a
 * given point; AutoScroll reads the pointer itself and tries rows, then columns, so a pointer past
 * a corner scrolls both ways. The selection is only read here: changes go through grid_.
 */
#include "grid/interact/DragSelection.h"

#include <algorithm>

#include "grid/GridCtrl.h"
#include "grid/layout/Coordinates.h"
#include "platform/VirtualKeys.h"

namespace grid {

namespace {

// The arrow key that moves the focus a line toward the near or far edge along d.
uint32_t StepKey(Dimension d, bool towardFar) {
    if (d == Dimension::Rows) {
        return towardFar ? platform::VK_DOWN : platform::VK_UP;
    }
    return towardFar ? platform::VK_RIGHT : platform::VK_LEFT;
}

}  // namespace

void DragSelection::StartTimer() {
    timer_ = grid_.GetGridWindow()->SetTimer(kAutoScrollTimerId, kAutoScrollIntervalMs);
}

void DragSelection::StopTimer(bool live) {
    // The identifier is cleared even without a window, so Timer() then reads 0.
    if (timer_ != 0 && live) {
        grid_.GetGridWindow()->KillTimer(timer_);
    }
    timer_ = 0;
}

bool DragSelection::Follow(platform::Point point, bool wholeLines) {
    const CCellID cell = grid_.HitTestCell(point, true);
    if (!grid_.IsValid(cell)) {
        return false;
    }
    // Nothing is done while the focus is already on this cell. A heading cell extends the
    // selection but takes no focus unless wholeLines is set.
    if (cell != selection_.Focus()) {
        grid_.ExtendSelectionTo(cell);
        const bool nonFixed = cell.row >= layout_.FixedCount(Dimension::Rows) &&
                              cell.col >= layout_.FixedCount(Dimension::Columns);
        if (nonFixed || wholeLines) {
            grid_.SetFocusedCell(cell.row, cell.col);
        }
    }
    return true;
}

void DragSelection::AutoScroll() {
    platform::Point pointer;
    platform::Window& window = *grid_.GetGridWindow();
    if (!window.GetCursorPos(pointer)) {
        return;
    }
    const platform::Rect client = window.GetClientRect();
    ScrollToward(Dimension::Rows, pointer, client);
    ScrollToward(Dimension::Columns, pointer, client);
}

void DragSelection::ScrollToward(Dimension d, platform::Point pointer,
                                 const platform::Rect& client) {
    const int32_t heading = layout_.HeadingExtent(d);
    const int32_t along = CoordinateOf(pointer, d);
    // With a heading extent of 40 and a far edge of 300, 39 steps back, 40 to 300 does nothing and
    // 301 steps on.
    const bool towardFar = along > FarEdge(client, d);
    if (!towardFar && along >= heading) {
        return;
    }
    grid_.OnKeyDown(StepKey(d, towardFar), 0, 0);

    // Scrolled to the end, the client area may hold empty room past the last
    // line: the selection must end on the last cells in view, where the focus went.
    platform::Rect cells;
    grid_.GetVisibleDataRange(&cells);
    const Dimension across = Across(d);
    // An empty range with both edges at 40 gives 40, not 39.
    const int32_t last = std::max(NearEdge(cells, d), FarEdge(cells, d) - 1);
    const int32_t lastAcross = std::max(NearEdge(cells, across), FarEdge(cells, across) - 1);
    // The lower bound is the client's edge, not the cells', so a pointer level with the headings
    // can still reach them.
    const int32_t clampedAcross =
        std::clamp(CoordinateOf(pointer, across), NearEdge(client, across), lastAcross);
    const int32_t target = towardFar ? last : ClampCoordinate(int64_t{heading} + 1);
    grid_.ExtendSelectionTo(grid_.HitTestCell(PointAt(d, target, clampedAcross), true));
}

}  // namespace grid

/*
 * Sizes rows and columns by their heading borders, with one set of code for both dimensions. The
 * object holds no drag state: the caller keeps the pressed point, the point last drawn and the
 * cell, and passes them back. A drag goes from Start through repeated Follow calls to Finish,
 * while Fit stands alone for a double click. IsOnBorder changes nothing and can be asked at any
 * time.
 */
#include "grid/interact/BorderDrag.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "grid/GridCtrl.h"
#include "grid/model/UndoStep.h"

namespace grid {

bool BorderDrag::IsOnBorder(platform::Point point, Dimension d) const {
    const Dimension across = Across(d);
    // Borders are grabbed in the heading strip alone: for columns, the point's y has to lie within
    // the heading's height.
    if (CoordinateOf(point, across) >= layout_.HeadingExtent(across)) {
        return false;
    }
    const CCellID cell = grid_.HitTestCell(point, true);
    platform::Point origin;
    if (!grid_.IsValid(cell) || !grid_.GetCellTopLeft(cell.row, cell.col, origin)) {
        return false;
    }
    const int32_t index = IndexOf(cell, d);
    const int32_t coordinate = CoordinateOf(point, d);
    // With a start of 100 and a size of 50, the near test takes coordinates below 100 plus the
    // range, and the far test those above 150 minus the range. Index 0 has no entry before it to
    // size, so its near edge does not count.
    const int32_t start = CoordinateOf(origin, d);
    // The far edge is summed wide: a size may reach the int32 limit.
    return (coordinate - start < kResizeCaptureRange && index != 0) ||
           (int64_t{start} + layout_.AxisOf(d).Size(index) - coordinate < kResizeCaptureRange);
}

bool BorderDrag::OriginOf(Dimension d, int32_t index, platform::Point& origin) const {
    const CCellID cell = CellAt(d, index, 0);
    return grid_.GetCellTopLeft(cell.row, cell.col, origin);
}

void BorderDrag::DrawLine(platform::Surface& surface, Dimension d, platform::Point point) const {
    const Dimension across = Across(d);
    const platform::Rect client = grid_.GetGridWindow()->GetClientRect();
    platform::Rect line;
    // The coordinate across d is not used, so points that differ only in it give the same line.
    NearEdge(line, d) = CoordinateOf(point, d);
    FarEdge(line, d) = CoordinateOf(point, d) + kSizingLineWidth;
    FarEdge(line, across) = FarEdge(client, across);
    surface.InvertRect(line);
}

void BorderDrag::Start(Dimension d, platform::Point point, CCellID& cell) {
    platform::Rect visibleRect;
    grid_.GetVisibleDataRange(&visibleRect);
    const Axis& axis = layout_.AxisOf(d);
    const int32_t last = layout_.Count(d) - 1;
    const int32_t coordinate = CoordinateOf(point, d);
    // A reference into the caller's cell: the changes made to it below are how the caller, and
    // later Finish, learn which entry is being sized.
    int32_t& index = IndexOf(cell, d);

    // A last entry too narrow to grab by its own border is grabbed at the edge of the cells.
    const bool lastIsNarrow = axis.Size(last) < kResizeCaptureRange;
    if (lastIsNarrow && std::abs(coordinate - FarEdge(visibleRect, d)) < kResizeCaptureRange) {
        index = last;
    }
    platform::Point start;
    if (!OriginOf(d, index, start)) {
        return;
    }
    if (std::unique_ptr<platform::Surface> surface = grid_.GetWindowSurface()) {
        DrawLine(*surface, d, point);
    }
    // A press at 101 on entry 3, which starts at 100, sizes entry 2. A narrow last entry is
    // exempt: a press near its far border is also near its start, and would otherwise go to its
    // neighbour.
    if (coordinate - CoordinateOf(start, d) < kResizeCaptureRange &&
        !(index == last && lastIsNarrow) && index > 0) {
        // The near border of this entry is the far border of the one before.
        --index;
        // Read again, as the confinement below is measured from the entry really sized.
        if (!OriginOf(d, index, start)) {
            return;
        }
    }
    // The pointer stays at or beyond the entry's start + 1, so the entry keeps a pixel.
    platform::Window& window = *grid_.GetGridWindow();
    const platform::Rect client = window.GetClientRect();
    platform::Rect confine = client;
    // The span is as long as the client area less the heading. With a start of 100, a client from
    // 0 to 500 and a heading of 40, the pointer is held between 101 and 561.
    NearEdge(confine, d) = CoordinateOf(start, d) + 1;
    FarEdge(confine, d) = NearEdge(confine, d) + (FarEdge(client, d) - NearEdge(client, d)) -
                          layout_.HeadingExtent(d);
    window.ConfineCursor(&confine);
}

void BorderDrag::Follow(Dimension d, platform::Point drawn, platform::Point point) {
    if (std::unique_ptr<platform::Surface> surface = grid_.GetWindowSurface()) {
        // The second inversion restores the pixels, so `drawn` has to be the point of the last
        // line drawn; with another point, two lines would stay.
        DrawLine(*surface, d, drawn);
        DrawLine(*surface, d, point);
    }
}

void BorderDrag::Erase(Dimension d, platform::Point drawn) {
    if (std::unique_ptr<platform::Surface> surface = grid_.GetWindowSurface()) {
        DrawLine(*surface, d, drawn);
    }
}

void BorderDrag::SetSize(Dimension d, int32_t index, int32_t size) {
    if (d == Dimension::Columns) {
        grid_.SetColumnWidth(index, size);
    } else {
        grid_.SetRowHeight(index, size);
    }
}

void BorderDrag::Finish(Dimension d, platform::Point drawn, platform::Point pressed,
                        platform::Point released, const CCellID& cell) {
    Erase(d, drawn);
    platform::Point start;
    // A release where the press was is a plain click and leaves the size alone, as does a release
    // at (0, 0).
    if (released != pressed && released != platform::Point{0, 0} &&
        grid_.GetCellTopLeft(cell.row, cell.col, start)) {
        // Opened before the size changes, so that the change falls inside the step.
        const UndoStep step(grid_, kStepResize);
        // A start of 100 and a release at 160 give 60; a release at 90 gives -10, which is raised
        // to 0.
        SetSize(d, IndexOf(cell, d),
                std::max(CoordinateOf(released, d) - CoordinateOf(start, d), 0));
        grid_.NoteContentChanged();
        grid_.UpdateScrollBars();
    }
    // A scroll during the drag may have painted over the line, so the erase
    // above can draw it back: one repaint leaves nothing behind.
    grid_.Refresh();
}

bool BorderDrag::Fit(Dimension d, platform::Point point, const CCellID& cell) {
    // A copy, unlike in Start: the caller's cell keeps its index.
    int32_t index = IndexOf(cell, d);
    platform::Point start;
    if (!OriginOf(d, index, start)) {
        return false;
    }
    if (CoordinateOf(point, d) - CoordinateOf(start, d) < kResizeCaptureRange) {
        --index;
    }
    // Entries of size 0 show no border of their own, so the border hit belongs to the nearest one
    // before them that has an extent. If entry 2 has size 0, a hit near the start of entry 3 fits
    // entry 1.
    while (index >= 0 && layout_.AxisOf(d).Size(index) == 0) {
        --index;
    }
    // Reached at the near edge of entry 0, or when the entries before the border have no extent.
    // No undo step has been opened yet.
    if (index < 0) {
        return false;
    }
    const UndoStep step(grid_, kStepFit);
    if (d == Dimension::Columns) {
        grid_.FitColumnWidth(index, kAutoSizeStyle, true);
    } else {
        grid_.FitRowHeight(index);
    }
    grid_.NoteContentChanged();
    grid_.Refresh();
    return true;
}

}  // namespace grid

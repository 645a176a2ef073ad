/*
 * Paints the grid, either whole or cell by cell. OnPaint leads to OnDraw, which lays down the
 * background, draws the heading and data cells in four bands and finishes with the grid lines;
 * this order matters because each layer covers part of the one before. RepaintCell does the same
 * for one cell straight away, and InvalidateCell leaves it to a later paint. Cell rectangles
 * include their right and bottom pixels, which is where the lines run, so areas passed on for
 * invalidating are grown by one.
 */
#include <algorithm>

#include "grid/GridCtrl.h"
#include "grid/layout/Coordinates.h"
#include "grid/render/MemDC.h"

namespace grid {

namespace {

// The entries of one axis a band of cells covers, and the edge its walk starts at.
struct Span {
    int32_t first;
    // Included in the walk; a span whose last lies below its first is empty, as 0 to -1 is when
    // there are no fixed rows.
    int32_t last;
    // The pixel just before the first entry, so a walk from the window's edge starts at -1.
    int64_t edge;
};

// One band of cells to draw: a span of rows by a span of columns.
struct Band {
    Span rows;
    Span columns;
    bool clipTest;
};

// Calls visit(index, near, far) for each entry of the span with a size, its
// near and far edges in client coordinates. With a clip, entries before the
// clip's near side are skipped and the walk ends past its far side.
template <typename Visit>
void WalkSpan(const Axis& axis, Dimension d, const Span& span, const platform::Rect* clip,
              Visit&& visit) {
    // Edges are summed wide: every size may reach the int32 limit.
    int64_t edge = span.edge;
    for (int32_t index = span.first; index <= span.last; ++index) {
        const int32_t size = axis.Size(index);
        // A hidden entry takes no room, so the edge stays where it is for the next one.
        if (size <= 0) {
            continue;
        }
        // With the edge at 9 and a size of 20, the entry covers pixels 10 to 29, and the next one
        // starts at 30.
        const int32_t near = ClampCoordinate(edge + 1);
        const int32_t far = ClampCoordinate(edge + size);
        edge += size;
        // The clip's far side is excluded but an entry's far edge is included, hence the different
        // comparisons. For a clip from 29 to 50, an entry ending at 29 is still drawn, while one
        // starting at 50 ends the walk.
        if (clip != nullptr && near >= FarEdge(*clip, d)) {
            break;
        }
        if (clip != nullptr && far < NearEdge(*clip, d)) {
            continue;
        }
        visit(index, near, far);
    }
}

}  // namespace

void CGridCtrl::OnPaint() {
    if (!HasLiveWindow()) {
        return;
    }
    std::unique_ptr<platform::Surface> paint = window_->BeginPaint();
    if (!paint) {
        return;
    }
    if (kDoubleBuffer) {
        CMemDC2 buffer(*paint);
        OnDraw(buffer.Surface());
    } else {
        OnDraw(*paint);
    }
}

// All erasing happens in OnDraw.
bool CGridCtrl::OnEraseBkgnd(platform::Surface& /*surface*/) {
    // Reports the background as erased, which avoids a separate erase and the flicker it brings.
    return true;
}

void CGridCtrl::OnDraw(platform::Surface& surface) {
    platform::Rect clip;
    if (!allowDraw_ || !surface.GetClipBox(clip)) {
        return;
    }
    // Has to come first: the cells below are drawn without erasing, so one with no colour of its
    // own shows this background.
    PaintBackground(surface);

    // Headings may be far wider than any window; drawing needs them only up to the bound.
    const int32_t headingHeight = ClampCoordinate(GetHeadingRowsHeight());
    const int32_t headingWidth = ClampCoordinate(GetHeadingColumnsWidth());
    const CCellID topLeft = GetTopLeftDataCell();
    platform::Rect visibleRect;
    const CellRange visible = GetVisibleDataRange(&visibleRect);

    const auto heading = [&](Dimension d) {
        return d == Dimension::Rows ? headingHeight : headingWidth;
    };
    const auto headingSpan = [&](Dimension d) { return Span{0, layout_.FixedCount(d) - 1, -1}; };
    const auto dataSpan = [&](Dimension d) {
        // Starts at the first scrolled-in entry, right after the headings: with headings 25 pixels
        // high the edge is 24 and the first data row begins at 25.
        return Span{IndexOf(topLeft, d), MaxOf(visible, d), heading(d) - 1};
    };
    // The bands are the corner, the row headings, the column headings and the data. Only the
    // corner is walked without a clip, as it does not scroll.
    const Band bands[] = {
        {headingSpan(Dimension::Rows), headingSpan(Dimension::Columns), false},
        {dataSpan(Dimension::Rows), headingSpan(Dimension::Columns), true},
        {headingSpan(Dimension::Rows), dataSpan(Dimension::Columns), true},
        {dataSpan(Dimension::Rows), dataSpan(Dimension::Columns), true},
    };
    const Axis& rows = layout_.AxisOf(Dimension::Rows);
    const Axis& columns = layout_.AxisOf(Dimension::Columns);
    for (const Band& band : bands) {
        const platform::Rect* bandClip = band.clipTest ? &clip : nullptr;
        WalkSpan(
            rows, Dimension::Rows, band.rows, bandClip,
            [&](int32_t row, int32_t top, int32_t bottom) {
                WalkSpan(
                    columns, Dimension::Columns, band.columns, bandClip,
                    [&](int32_t column, int32_t left, int32_t right) {
                        if (CGridCellBase* cell = GetCell(row, column)) {
                            cell->SetPosition(row, column);
                            cell->Draw(&surface, row, column, {left, top, right, bottom}, false);
                        }
                    });
            });
    }

    // The lines come after the cells, whose fills also cover the last pixel row and column.
    const platform::Pen previous = surface.SelectPen({false, kGridLineColour});
    // Vertical lines close each shown column on its far edge, then horizontal ones each shown row.
    for (const Dimension d : {Dimension::Columns, Dimension::Rows}) {
        if ((gridLines_ & (d == Dimension::Columns ? GVL_VERT : GVL_HORZ)) == 0) {
            continue;
        }
        const Dimension across = Across(d);
        WalkSpan(layout_.AxisOf(d), d, dataSpan(d), nullptr,
                 [&](int32_t /*index*/, int32_t /*near*/, int32_t line) {
                     // Lines start where the headings end, as headings draw their own edges, and
                     // stop at the end of the visible cells, leaving the empty area beyond without
                     // lines.
                     surface.MoveTo(PointAt(d, line, heading(across)));
                     surface.LineTo(PointAt(d, line, FarEdge(visibleRect, across)));
                 });
    }
    surface.SelectPen(previous);
}

void CGridCtrl::PaintBackground(platform::Surface& surface) {
    platform::Rect clip;
    if (!surface.GetClipBox(clip)) {
        return;
    }
    platform::Rect visibleRect;
    GetVisibleDataRange(&visibleRect);
    const int32_t headingWidth = ClampCoordinate(GetHeadingColumnsWidth());
    const int32_t headingHeight = ClampCoordinate(GetHeadingRowsHeight());

    if (clip.left < headingWidth && clip.top < headingHeight) {
        surface.FillSolidRect({clip.left, clip.top, headingWidth, headingHeight},
                              store_.DefaultCell(true, true)->GetBackColor());
    }
    if (clip.left < headingWidth && clip.top < visibleRect.bottom) {
        surface.FillSolidRect({clip.left, clip.top, headingWidth, visibleRect.bottom},
                              store_.DefaultCell(false, true)->GetBackColor());
    }
    if (clip.top < headingHeight && clip.right > headingWidth && clip.left < visibleRect.right) {
        surface.FillSolidRect({headingWidth - 1, clip.top, visibleRect.right, headingHeight},
                              store_.DefaultCell(true, false)->GetBackColor());
    }
    platform::Rect overlap;
    // The overlap may still reach under the headings, so its near sides are moved past them.
    if (platform::IntersectRects(visibleRect, clip, overlap)) {
        // Headings that fill the window leave no data area to fill.
        const platform::Rect data{std::max(headingWidth, overlap.left),
                                  std::max(headingHeight, overlap.top), overlap.right,
                                  overlap.bottom};
        if (!data.IsEmpty()) {
            surface.FillSolidRect(data, store_.DefaultCell(false, false)->GetBackColor());
        }
    }
    // This strip takes the clip's full height, and the one below stops where it begins. With
    // visible cells up to 200 by 100 and a clip of 300 by 150, the right strip covers 200 to 300
    // over all 150 rows, and the bottom one covers 0 to 200 from 100 to 150.
    if (visibleRect.right < clip.right) {
        surface.FillSolidRect({visibleRect.right, clip.top, clip.right, clip.bottom},
                              gridBackgroundColour_);
    }
    if (visibleRect.bottom < clip.bottom && clip.left < visibleRect.right) {
        surface.FillSolidRect({clip.left, visibleRect.bottom, visibleRect.right, clip.bottom},
                              gridBackgroundColour_);
    }
}

bool CGridCtrl::RepaintCell(int32_t row, int32_t column, platform::Surface* surface) {
    platform::Rect rect;
    if (!allowDraw_ || !IsCellShown(row, column) || !GetCellRect(row, column, rect)) {
        return false;
    }
    // Owns the window's surface until the function returns, since `surface` only points to it.
    std::unique_ptr<platform::Surface> own;
    if (surface == nullptr) {
        own = GetWindowSurface();
        surface = own.get();
        // With no surface to draw on, the cell is invalidated instead, and that counts as success.
        if (surface == nullptr) {
            platform::Rect area = rect;
            area.right += 1;
            area.bottom += 1;
            InvalidateClientRect(area);
            return true;
        }
    }
    CGridCellBase* cell = GetCell(row, column);
    // Erasing is asked for because no background pass ran before this; otherwise the old text
    // would show through in a cell without its own colour.
    const bool result = cell != nullptr && cell->Draw(surface, row, column, rect, true);

    // The cell's fill has just covered its lines, so they are drawn again; heading cells have
    // edges of their own.
    if (row >= GetFixedRowCount() && column >= GetFixedColumnCount()) {
        const platform::Pen previous = surface->SelectPen({false, kGridLineColour});
        if ((gridLines_ & GVL_HORZ) != 0) {
            surface->MoveTo({rect.left, rect.bottom});
            surface->LineTo({rect.right + 1, rect.bottom});
        }
        if ((gridLines_ & GVL_VERT) != 0) {
            surface->MoveTo({rect.right, rect.top});
            surface->LineTo({rect.right, rect.bottom + 1});
        }
        surface->SelectPen(previous);
    }
    return result;
}

bool CGridCtrl::RepaintRow(int32_t row) {
    std::unique_ptr<platform::Surface> surface = GetWindowSurface();
    bool result = true;
    for (int32_t column = 0; column < GetColumnCount(); ++column) {
        // The call stands before the `&&`, so one failure does not keep the remaining cells from
        // being painted. A column that is not shown makes the result false.
        result = RepaintCell(row, column, surface.get()) && result;
    }
    return result;
}

bool CGridCtrl::InvalidateCell(int32_t row, int32_t column) {
    platform::Rect rect;
    if (!HasLiveWindow() || !allowDraw_ || !IsValid(row, column) || !IsCellShown(row, column) ||
        !GetCellRect(row, column, rect)) {
        return false;
    }
    // Includes the pixel row and column of the grid lines in the area to repaint.
    rect.right += 1;
    rect.bottom += 1;
    InvalidateClientRect(rect);
    return true;
}

}  // namespace grid

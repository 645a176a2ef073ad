#include <algorithm>

#include "grid/GridCtrl.h"
#include "grid/layout/Coordinates.h"
#include "grid/render/MemDC.h"

namespace grid {

namespace {

// One band of cells to draw: rows and columns with the edge each walk starts at.
struct Band {
    int32_t firstRow;
    int32_t lastRow;
    int64_t rowEdge;
    int32_t firstColumn;
    int32_t lastColumn;
    int64_t columnEdge;
    bool clipTest;
};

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
    return true;
}

void CGridCtrl::OnDraw(platform::Surface& surface) {
    platform::Rect clip;
    if (!allowDraw_ || !surface.GetClipBox(clip)) {
        return;
    }
    PaintBackground(surface);

    // Headings may be far wider than any window; drawing needs them only up to the bound.
    const int32_t headingHeight = ClampCoordinate(GetHeadingRowsHeight());
    const int32_t headingWidth = ClampCoordinate(GetHeadingColumnsWidth());
    const CCellID topLeft = GetTopLeftDataCell();
    platform::Rect visibleRect;
    const CellRange visible = GetVisibleDataRange(&visibleRect);

    const Band bands[] = {
        {0, GetFixedRowCount() - 1, -1, 0, GetFixedColumnCount() - 1, -1, false},
        {topLeft.row, visible.maxRow, headingHeight - 1, 0, GetFixedColumnCount() - 1, -1, true},
        {0, GetFixedRowCount() - 1, -1, topLeft.col, visible.maxCol, headingWidth - 1, true},
        {topLeft.row, visible.maxRow, headingHeight - 1, topLeft.col, visible.maxCol,
         headingWidth - 1, true},
    };
    for (const Band& band : bands) {
        // Edges are summed wide: every size may reach the int32 limit.
        int64_t rowEdge = band.rowEdge;
        for (int32_t row = band.firstRow; row <= band.lastRow; ++row) {
            const int32_t height = GetRowHeight(row);
            if (height <= 0) {
                continue;
            }
            platform::Rect rect;
            rect.top = ClampCoordinate(rowEdge + 1);
            rect.bottom = ClampCoordinate(rowEdge + height);
            rowEdge += height;
            if (band.clipTest && rect.top >= clip.bottom) {
                break;
            }
            if (band.clipTest && rect.bottom < clip.top) {
                continue;
            }
            int64_t columnEdge = band.columnEdge;
            for (int32_t column = band.firstColumn; column <= band.lastColumn; ++column) {
                const int32_t width = GetColumnWidth(column);
                if (width <= 0) {
                    continue;
                }
                rect.left = ClampCoordinate(columnEdge + 1);
                rect.right = ClampCoordinate(columnEdge + width);
                columnEdge += width;
                if (band.clipTest && rect.left >= clip.right) {
                    break;
                }
                if (band.clipTest && rect.right < clip.left) {
                    continue;
                }
                if (CGridCellBase* cell = GetCell(row, column)) {
                    cell->SetPosition(row, column);
                    cell->Draw(&surface, row, column, rect, false);
                }
            }
        }
    }

    const platform::Pen previous = surface.SelectPen({false, kGridLineColour});
    // Vertical lines close each shown column, then horizontal ones each shown row.
    const auto heading = [&](Dimension d) {
        return d == Dimension::Rows ? headingHeight : headingWidth;
    };
    for (const Dimension d : {Dimension::Columns, Dimension::Rows}) {
        if ((gridLines_ & (d == Dimension::Columns ? GVL_VERT : GVL_HORZ)) == 0) {
            continue;
        }
        const Dimension across = Across(d);
        const Axis& axis = layout_.AxisOf(d);
        int64_t edge = heading(d);
        for (int32_t index = IndexOf(topLeft, d); index <= MaxOf(visible, d); ++index) {
            const int32_t size = axis.Size(index);
            if (size <= 0) {
                continue;
            }
            edge += size;
            const int32_t line = ClampCoordinate(edge - 1);
            surface.MoveTo(PointAt(d, line, heading(across)));
            surface.LineTo(PointAt(d, line, FarEdge(visibleRect, across)));
        }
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
    if (platform::IntersectRects(visibleRect, clip, overlap)) {
        // Headings that fill the window leave no data area to fill.
        const platform::Rect data{std::max(headingWidth, overlap.left),
                                  std::max(headingHeight, overlap.top), overlap.right,
                                  overlap.bottom};
        if (!data.IsEmpty()) {
            surface.FillSolidRect(data, store_.DefaultCell(false, false)->GetBackColor());
        }
    }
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
    std::unique_ptr<platform::Surface> own;
    if (surface == nullptr) {
        own = GetWindowSurface();
        surface = own.get();
        if (surface == nullptr) {
            platform::Rect area = rect;
            area.right += 1;
            area.bottom += 1;
            InvalidateClientRect(area);
            return true;
        }
    }
    CGridCellBase* cell = GetCell(row, column);
    const bool result = cell != nullptr && cell->Draw(surface, row, column, rect, true);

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
    rect.right += 1;
    rect.bottom += 1;
    InvalidateClientRect(rect);
    return true;
}

}  // namespace grid

#pragma once

#include <cstdint>

#include "grid/CellId.h"
#include "platform/Geometry.h"
#include "platform/Window.h"

namespace grid {

// One of the grid's two mirror-image directions. Row and column code is
// written once over it: rows run down the window, columns across.
enum class Dimension { Rows, Columns };

inline constexpr Dimension Across(Dimension d) {
    return d == Dimension::Rows ? Dimension::Columns : Dimension::Rows;
}

// The row or the column of a cell.
inline int32_t IndexOf(const CCellID& cell, Dimension d) {
    return d == Dimension::Rows ? cell.row : cell.col;
}
inline int32_t& IndexOf(CCellID& cell, Dimension d) {
    return d == Dimension::Rows ? cell.row : cell.col;
}
// The cell at an index along d and another across it.
inline CCellID CellAt(Dimension d, int32_t along, int32_t across) {
    return d == Dimension::Rows ? CCellID(along, across) : CCellID(across, along);
}

// The first and last row or column of a range.
inline int32_t MinOf(const CellRange& range, Dimension d) {
    return d == Dimension::Rows ? range.minRow : range.minCol;
}
inline int32_t MaxOf(const CellRange& range, Dimension d) {
    return d == Dimension::Rows ? range.maxRow : range.maxCol;
}

// A point's coordinate along d: y for rows, x for columns.
inline int32_t CoordinateOf(platform::Point point, Dimension d) {
    return d == Dimension::Rows ? point.y : point.x;
}
inline platform::Point PointAt(Dimension d, int32_t along, int32_t across) {
    return d == Dimension::Rows ? platform::Point{across, along} : platform::Point{along, across};
}
// The near (top or left) and far (bottom or right) edge of a rectangle along d.
inline int32_t NearEdge(const platform::Rect& rect, Dimension d) {
    return d == Dimension::Rows ? rect.top : rect.left;
}
inline int32_t FarEdge(const platform::Rect& rect, Dimension d) {
    return d == Dimension::Rows ? rect.bottom : rect.right;
}
inline int32_t& NearEdge(platform::Rect& rect, Dimension d) {
    return d == Dimension::Rows ? rect.top : rect.left;
}
inline int32_t& FarEdge(platform::Rect& rect, Dimension d) {
    return d == Dimension::Rows ? rect.bottom : rect.right;
}

// The scroll bar that moves along d.
inline constexpr platform::ScrollBarKind BarOf(Dimension d) {
    return d == Dimension::Rows ? platform::ScrollBarKind::Vertical
                                : platform::ScrollBarKind::Horizontal;
}
inline constexpr Dimension DimensionOf(platform::ScrollBarKind bar) {
    return bar == platform::ScrollBarKind::Vertical ? Dimension::Rows : Dimension::Columns;
}

}  // namespace grid

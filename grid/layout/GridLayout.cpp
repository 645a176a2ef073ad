/*
 * Turns scroll positions into the first scrolled entry shown, then works out cell edges, hit tests
 * and the visible range from it. AxisView holds the arithmetic for one direction; GridLayout runs
 * it for rows and for columns and pairs the results. The edge, hit and range queries take the
 * top-left cell as an argument, so the caller must have it worked out first.
 */
#include "grid/layout/GridLayout.h"

#include <algorithm>
#include <limits>

namespace grid {

namespace {
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}
}  // namespace

// With one fixed entry, ten in all and sizes of 20, position 20 ends exactly at entry 1 and gives
// 2, while 21 cuts into entry 2 and gives 3. The result stops at the last entry, so that one stays
// shown at the far end.
int32_t TopLeftIndex(const Axis& axis, int32_t fixedCount, int32_t count, int32_t position) {
    if (position <= 0 || fixedCount >= count - 1) {
        return fixedCount;
    }
    const int32_t reached = axis.FindReaching(fixedCount, position) + 1;
    return std::max(fixedCount, std::min(reached, count - 1));
}

std::optional<int64_t> AxisView::EdgeOf(int32_t index) const {
    // Fixed entries also come before topLeft, so testing them second would report them as scrolled
    // out.
    if (index < fixedCount) {
        return axis.SumBefore(index);
    }
    if (index < topLeft) {
        return std::nullopt;
    }
    return heading + axis.SumRange(topLeft, index);
}

int32_t AxisView::HitTest(int32_t coordinate, bool allowFixed) const {
    if (coordinate < 0) {
        return -1;
    }
    if (coordinate < heading) {
        return allowFixed ? axis.FindCovering(0, coordinate) : -1;
    }
    const int32_t index = axis.FindCovering(topLeft, coordinate - heading);
    return index < count ? index : -1;
}

std::pair<int32_t, int32_t> AxisView::LastVisible(int32_t clientEdge) const {
    const int64_t room = static_cast<int64_t>(clientEdge) - heading;
    const int32_t last = axis.FindReaching(topLeft, room);
    // The entries run out early: with heading 20, two entries of 30 and a client edge of 100, the
    // shown part ends at 80.
    if (last >= count) {
        const int64_t end = heading + axis.SumRange(topLeft, count);
        return {count - 1, static_cast<int32_t>(std::min<int64_t>(end, clientEdge))};
    }
    return {last, clientEdge};
}

int32_t GridLayout::HeadingExtent(Dimension d) const {
    return ClampToInt32(AxisOf(d).SumBefore(FixedCount(d)));
}

int32_t GridLayout::TotalExtent(Dimension d) const {
    return ClampToInt32(AxisOf(d).Total());
}

std::pair<bool, bool> GridLayout::NoteClientSize(const platform::Rect& client) {
    const bool wider = client.Width() > lastClientSize_.cx;
    const bool taller = client.Height() > lastClientSize_.cy;
    // Stored only after both comparisons. It starts at zero, so the first non-empty size counts as
    // growth.
    lastClientSize_ = {client.Width(), client.Height()};
    return {wider, taller};
}

void GridLayout::FindTopLeft(int32_t rowPosition, int32_t columnPosition) {
    topLeft_.col = TopLeftIndex(columns_, FixedCount(Dimension::Columns), Count(Dimension::Columns),
                                columnPosition);
    topLeft_.row =
        TopLeftIndex(rows_, FixedCount(Dimension::Rows), Count(Dimension::Rows), rowPosition);
}

std::optional<CellEdges> GridLayout::EdgesOf(int32_t row, int32_t column,
                                             const CCellID& topLeft) const {
    const std::optional<int64_t> x = View(Dimension::Columns, topLeft).EdgeOf(column);
    const std::optional<int64_t> y = View(Dimension::Rows, topLeft).EdgeOf(row);
    if (!x || !y) {
        return std::nullopt;
    }
    return CellEdges{*x, *y};
}

CCellID GridLayout::HitTest(platform::Point point, const CCellID& topLeft, bool allowFixed) const {
    // Each direction misses on its own, so one index can be -1 while the other is valid.
    return {View(Dimension::Rows, topLeft).HitTest(point.y, allowFixed),
            View(Dimension::Columns, topLeft).HitTest(point.x, allowFixed)};
}

CellRange GridLayout::VisibleRange(const CCellID& topLeft, const platform::Rect& client,
                                   platform::Rect* shown) const {
    const auto [lastRow, bottom] = View(Dimension::Rows, topLeft).LastVisible(client.bottom);
    const auto [lastColumn, right] = View(Dimension::Columns, topLeft).LastVisible(client.right);
    if (shown != nullptr) {
        *shown = {0, 0, right, bottom};
    }
    return {topLeft.row, topLeft.col, lastRow, lastColumn};
}

}  // namespace grid

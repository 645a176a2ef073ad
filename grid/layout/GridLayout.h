#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "grid/CellId.h"
#include "grid/Dimension.h"
#include "grid/layout/Axis.h"
#include "grid/model/CellStore.h"

namespace grid {

// Scroll-bar visibility bits.
inline constexpr uint32_t kHorizontalBarShown = 1;
inline constexpr uint32_t kVerticalBarShown = 2;

inline constexpr uint32_t BarShownBit(Dimension d) {
    return d == Dimension::Rows ? kVerticalBarShown : kHorizontalBarShown;
}

// The first scrolled entry shown for a scroll position: a position inside an
// entry skips that entry as well.
int32_t TopLeftIndex(const Axis& axis, int32_t fixedCount, int32_t count, int32_t position);

// One direction as the window shows it: the sizes, the fixed entries at the
// near edge and the first scrolled entry shown after them.
struct AxisView {
    const Axis& axis;
    int32_t fixedCount;
    int32_t count;
    int32_t topLeft;
    int32_t heading;

    // Offset of an entry's near edge from the window's edge, or empty when scrolled out.
    std::optional<int64_t> EdgeOf(int32_t index) const;
    int32_t HitTest(int32_t coordinate, bool allowFixed) const;
    // The last entry shown before the client edge, and where the shown entries end.
    std::pair<int32_t, int32_t> LastVisible(int32_t clientEdge) const;
};

// Offsets of a cell's left and top edges from the window's, summed wide.
struct CellEdges {
    int64_t left;
    int64_t top;
};

// The sizes of the rows and columns, how far the window is scrolled along
// each and which cells it shows. Asks the cell store for the counts.
class GridLayout {
  public:
    explicit GridLayout(const CellStore& store) : store_(store) {}

    Axis& AxisOf(Dimension d) { return d == Dimension::Rows ? rows_ : columns_; }
    const Axis& AxisOf(Dimension d) const { return d == Dimension::Rows ? rows_ : columns_; }
    int32_t Count(Dimension d) const { return store_.Count(d); }
    int32_t FixedCount(Dimension d) const { return store_.FixedCount(d); }
    // The heading rows' height or the heading columns' width.
    int32_t HeadingExtent(Dimension d) const;
    // The height of all rows or the width of all columns.
    int32_t TotalExtent(Dimension d) const;

    int32_t ScrollMaximum(Dimension d) const {
        return d == Dimension::Rows ? verticalScrollMaximum_ : horizontalScrollMaximum_;
    }
    void SetScrollMaximum(Dimension d, int32_t maximum) {
        (d == Dimension::Rows ? verticalScrollMaximum_ : horizontalScrollMaximum_) = maximum;
    }
    uint32_t BarsVisible() const { return barsVisible_; }
    void SetBarsVisible(uint32_t bits) { barsVisible_ = bits; }
    bool IsBarShown(Dimension d) const { return (barsVisible_ & BarShownBit(d)) != 0; }
    // Remembers the client area's size and tells for each direction whether it grew.
    std::pair<bool, bool> NoteClientSize(const platform::Rect& client);

    // The first data cell shown, worked out from the scroll positions and
    // kept until marked stale.
    bool TopLeftKnown() const { return topLeft_.row >= 0 && topLeft_.col >= 0; }
    const CCellID& TopLeft() const { return topLeft_; }
    void FindTopLeft(int32_t rowPosition, int32_t columnPosition);
    void MarkTopLeftStale() { topLeft_.row = -1; }

    AxisView View(Dimension d, const CCellID& topLeft) const {
        return {AxisOf(d), FixedCount(d), Count(d), IndexOf(topLeft, d), HeadingExtent(d)};
    }
    // A cell's edges with the given first data cell shown; empty when scrolled out.
    std::optional<CellEdges> EdgesOf(int32_t row, int32_t column, const CCellID& topLeft) const;
    CCellID HitTest(platform::Point point, const CCellID& topLeft, bool allowFixed) const;
    // The data cells shown in a client area, and (in `shown`) where they end.
    CellRange VisibleRange(const CCellID& topLeft, const platform::Rect& client,
                           platform::Rect* shown) const;

  private:
    const CellStore& store_;
    Axis rows_;
    Axis columns_;
    CCellID topLeft_;
    int32_t verticalScrollMaximum_ = 0;
    int32_t horizontalScrollMaximum_ = 0;
    uint32_t barsVisible_ = 0;
    // The client area at the last size change.
    platform::Size lastClientSize_{};
};

}  // namespace grid

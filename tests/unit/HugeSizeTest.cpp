// Row heights and column widths up to the int32 limit are accepted; nothing
// the grid works out from them may overflow: rectangles stay well formed,
// painting draws only well-formed shapes, scrolling moves forward.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "grid/GridCtrl.h"
#include "grid/layout/Coordinates.h"
#include "platform/VirtualKeys.h"
#include "tests/support/FakePlatform.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::ScrollBarKind;

// The largest int32, so adding even one pixel to a row or column of this size no longer fits the
// type.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr Rect kWindow{0, 0, 400, 300};
constexpr int32_t kRows = 6;
constexpr int32_t kColumns = 5;

// The constructor below applies an entry only when its index is 0 or more, so 0 is a real target:
// it resizes the heading row or column. The size next to a -1 is ignored.
struct HugeCase {
    const char* name;
    int32_t row;  // -1: no row changed
    int32_t height;
    int32_t column;  // -1: no column changed
    int32_t width;
};

// The sizes sit where 32-bit sums break: kMax overflows when 1 is added, kMax - 1 when 2 is added,
// and kMax / 2 + 1 is 1073741824, which overflows once doubled.
const HugeCase kCases[] = {
    {"widest data column", -1, 0, 2, kMax},
    {"two widest data columns", -1, 0, 3, kMax},
    {"widest heading column", -1, 0, 0, kMax},
    {"tallest data row", 2, kMax, -1, 0},
    {"tallest heading row", 0, kMax, -1, 0},
    {"tallest row and widest column", 3, kMax, 1, kMax},
    {"just below the limit", 1, kMax - 1, 1, kMax - 1},
    {"half the limit", 4, kMax / 2 + 1, 4, kMax / 2 + 1},
};

// Builds the 6 x 5 grid for one case. The platform member comes before the grid, so it is
// constructed first and destroyed last, and the fake is in place for the grid's whole life.
class HugeSizeGrid {
  public:
    explicit HugeSizeGrid(const HugeCase& c) {
        // EXPECT is used because ASSERT leaves through a return statement, which a constructor
        // does not allow.
        EXPECT_TRUE(grid.Create(kWindow, nullptr));
        grid.SetRowCount(kRows);
        grid.SetColumnCount(kColumns);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        if (c.row >= 0) {
            EXPECT_TRUE(grid.SetRowHeight(c.row, c.height));
        }
        if (c.column >= 0) {
            EXPECT_TRUE(grid.SetColumnWidth(c.column, c.width));
        }
        // Every other row and column huge as well when the case asks for two.
        if (c.column == 3) {
            // Only the case with column 3 gets here, so columns 2 and 3 together span 2 * kMax =
            // 4294967294 px, about twice what an int32 can hold.
            EXPECT_TRUE(grid.SetColumnWidth(2, c.width));
        }
    }

    // The cast is unchecked and relies on the grid's window having been made by the fake platform.
    fake::FakeWindow& Window() { return *static_cast<fake::FakeWindow*>(grid.GetGridWindow()); }

    fake::FakePlatform platform;
    grid::CGridCtrl grid;
};

// Not turned inside out, and held near the coordinate bound (a frame or a line
// width may lie past it).
bool WellFormed(const Rect& rect) {
    constexpr int32_t kBound = grid::kMaxCoordinate + 8;
    // One pixel of inversion is tolerated so that an empty rectangle passes: with left 10, a right
    // of 9 is accepted and 8 is not.
    return rect.right >= rect.left - 1 && rect.bottom >= rect.top - 1 && rect.left >= -kBound &&
           rect.right <= kBound && rect.top >= -kBound && rect.bottom <= kBound;
}

std::string Show(const Rect& r) {
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + "}";
}

TEST(HugeSizes, CellRectanglesStayWellFormedAtEveryScrollPosition) {
    for (const HugeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        HugeSizeGrid g(c);
        // The scroll steps build on each other: each code starts from the position the previous
        // one left, on both axes, and all cells are checked again after each step.
        for (uint32_t code : {platform::SB_TOP, platform::SB_LINEDOWN, platform::SB_PAGEDOWN,
                              platform::SB_LINEDOWN, platform::SB_BOTTOM}) {
            g.grid.OnVScroll(code, 0);
            g.grid.OnHScroll(code, 0);
            for (int32_t row = 0; row < kRows; ++row) {
                for (int32_t column = 0; column < kColumns; ++column) {
                    Rect rect;
                    // Cells for which no rectangle is reported are skipped; the rule holds for the
                    // rectangles actually handed out.
                    if (g.grid.GetCellRect(row, column, rect)) {
                        EXPECT_TRUE(WellFormed(rect)) << row << "," << column << " " << Show(rect);
                    }
                }
            }
        }
    }
}

TEST(HugeSizes, PaintingDrawsOnlyWellFormedShapes) {
    for (const HugeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        HugeSizeGrid g(c);
        g.grid.SetFocusedCell(2, 2);
        for (uint32_t code : {platform::SB_TOP, platform::SB_LINEDOWN, platform::SB_BOTTOM}) {
            g.grid.OnVScroll(code, 0);
            g.grid.OnHScroll(code, 0);
            // Clearing first leaves only the shapes of the paint that follows, so a failure
            // belongs to the current scroll step.
            g.Window().ClearRecords();
            g.Window().Paint();
            // With an empty log the loop below would pass without having checked anything.
            ASSERT_FALSE(g.Window().Log().empty());
            for (const fake::DrawOp& op : g.Window().Log()) {
                if (op.kind == fake::DrawOp::Kind::Line) {
                    continue;  // a line's ends may run either way
                }
                EXPECT_TRUE(WellFormed(op.rect))
                    << static_cast<int>(op.kind) << " " << Show(op.rect);
            }
        }
    }
}

TEST(HugeSizes, ScrollingPastAHugeEntryMovesForwardAndStaysInRange) {
    for (const HugeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        HugeSizeGrid g(c);
        for (ScrollBarKind bar : {ScrollBarKind::Vertical, ScrollBarKind::Horizontal}) {
            const bool vertical = bar == ScrollBarKind::Vertical;
            // Read once per bar, since scrolling changes no row height or column width.
            const int32_t maximum = vertical
                                        ? g.grid.Layout().ScrollMaximum(grid::Dimension::Rows)
                                        : g.grid.Layout().ScrollMaximum(grid::Dimension::Columns);
            int32_t before = g.grid.GetScrollPosition(bar);
            // The checks allow equality because a step taken at the maximum has nowhere to go;
            // what must not happen is a jump back, as a wrapped sum would cause.
            for (uint32_t code : {platform::SB_LINEDOWN, platform::SB_LINEDOWN,
                                  platform::SB_PAGEDOWN, platform::SB_LINEDOWN}) {
                vertical ? g.grid.OnVScroll(code, 0) : g.grid.OnHScroll(code, 0);
                const int32_t after = g.grid.GetScrollPosition(bar);
                EXPECT_GE(after, before);
                EXPECT_LE(after, maximum);
                before = after;
            }
            // The value in before carries over from the last downward step, so the first upward
            // step is compared with where the way down ended.
            for (uint32_t code : {platform::SB_LINEUP, platform::SB_PAGEUP, platform::SB_LINEUP}) {
                vertical ? g.grid.OnVScroll(code, 0) : g.grid.OnHScroll(code, 0);
                const int32_t after = g.grid.GetScrollPosition(bar);
                EXPECT_LE(after, before);
                EXPECT_GE(after, 0);
                before = after;
            }
        }
    }
}

// A dragged thumb may leave the position inside an entry; a line down from
// there must show the next entry, not creep through a huge one by the height
// of the entry after it.
TEST(HugeSizes, ALineDownFromInsideAHugeEntryShowsTheNextEntry) {
    constexpr int32_t kManyRows = 40;
    constexpr int32_t kHugeRow = 2;
    fake::FakePlatform platform;
    grid::CGridCtrl grid;
    ASSERT_TRUE(grid.Create(kWindow, nullptr));
    grid.SetRowCount(kManyRows);
    grid.SetColumnCount(kColumns);
    grid.SetFixedRowCount(1);
    ASSERT_TRUE(grid.SetRowHeight(kHugeRow, kMax / 2));
    auto& window = *static_cast<fake::FakeWindow*>(grid.GetGridWindow());
    // At position 0 row 1 is on top, so its height plus 1000 lies 1000 px inside row 2. The
    // position goes into the fake scroll bar because the handler gets 0 as its position argument.
    window.ScrollBar(ScrollBarKind::Vertical).trackPosition = grid.GetRowHeight(1) + 1000;
    grid.OnVScroll(platform::SB_THUMBTRACK, 0);
    // From inside row 2 the first data cell is reported in row 3, so the line down has to bring
    // row 4.
    ASSERT_EQ(grid.GetTopLeftDataCell().row, kHugeRow + 1);
    grid.OnVScroll(platform::SB_LINEDOWN, 0);
    EXPECT_EQ(grid.GetTopLeftDataCell().row, kHugeRow + 2);
}

TEST(HugeSizes, PointerGesturesOverHugeEntriesKeepTheGridConsistent) {
    for (const HugeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        HugeSizeGrid g(c);
        // Over every heading border in view, then a drag selection that auto-scrolls.
        for (int32_t x = 0; x < kWindow.right; x += 3) {
            g.grid.OnMouseMove(0, {x, 5});
            // x runs to 399 while the window is 300 px high, so the later moves in this direction
            // fall below it.
            g.grid.OnMouseMove(0, {5, x});
        }
        g.grid.OnMouseMove(0, {kWindow.right / 2, kWindow.bottom / 2});
        g.grid.OnLButtonDown(0, {kWindow.right / 2, kWindow.bottom / 2});
        for (Point outside : {Point{kWindow.right + 50, kWindow.bottom + 50}, Point{-20, -20}}) {
            // OnTimer receives only the timer id, so the pointer is placed first: at (450,350),
            // past the bottom right corner, then at (-20,-20), past the top left.
            g.Window().SetPointer(outside);
            g.grid.OnTimer(grid::kAutoScrollTimerId);
        }
        g.grid.OnLButtonUp(0, {kWindow.right / 2, kWindow.bottom / 2});
        const grid::CCellID focus = g.grid.GetFocusedCell();
        // No focus is a legal outcome: with the widest heading column the press at (200,150) lands
        // in a heading, not in a data cell.
        EXPECT_TRUE(focus == grid::CCellID(-1, -1) || g.grid.IsValid(focus));
        for (const grid::CellRange& block : g.grid.GetSelectedCellMap().Blocks()) {
            EXPECT_TRUE(g.grid.IsValid(block));
        }
    }
}

}  // namespace

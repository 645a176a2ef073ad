/*
 * Checks how a grid turns scroll positions, row heights and column widths into cells and pixels,
 * and how scroll messages move and repaint it. The fixtures lay a grid out on a fake platform,
 * then read back the fake window's scroll bars, invalidations and posted messages. Most tests set
 * a scroll position first and compare hit tests, cell rects or ranges with numbers worked out by
 * hand. Recorded calls are cleared after setup and before a step whose repaints are counted. The
 * last fixture compares a million uneven rows with plain loops.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "grid/GridCtrl.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostedGrid.h"

namespace platform {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of the
// type it prints. Moved into the unnamed namespace below, it would no longer be picked up for
// failed Rect comparisons.
[[maybe_unused]] static void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom << ")";
}
}  // namespace platform

namespace grid {
// Kept in namespace grid for the same lookup, so a failed comparison reads as (row,column), the
// order the case tables use.
[[maybe_unused]] static void PrintTo(const CCellID& cell, std::ostream* out) {
    *out << "(" << cell.row << "," << cell.col << ")";
}
}  // namespace grid

namespace {

using grid::CCellID;
using platform::Point;
using platform::Rect;
using platform::ScrollBarKind;

// The fake's text metrics make the default cell 22 px high and 98 px wide.
constexpr int32_t kRowHeight = 22;
// Column 0 has this width too unless Lay narrows it, which is why data starts at x = 98 in the
// windowless test.
constexpr int32_t kColumnWidth = 98;
constexpr int32_t kHeadingColumnWidth = 40;
// A shown bar takes 17 px plus a border from the client area.
constexpr int32_t kBarRoom = 18;
constexpr Rect kWindow{0, 0, 400, 200};
constexpr int32_t kWheelNotch = 120;
// A marker, not a count to multiply by: with this setting the wheel cases expect one posted page
// scroll per notch.
constexpr uint32_t kPagePerNotch = 0xFFFFFFFFu;

// A windowed grid with one heading row and one heading column; the heading
// column is narrower than the data columns so x and y cannot be mixed up.
class GridGeometry : public ::testing::Test {
  protected:
    // Has to run before a test touches `window`, which stays null until then. The wheel test never
    // calls it, because it lays out grids of its own through Lay.
    void Build(int32_t rows, int32_t columns, Rect rect = kWindow) {
        window = Lay(grid, rows, columns, rect);
    }
    // Takes the grid as a parameter, so a test can lay out one other than the fixture's. The
    // heading width is set after the layout, once column 0 exists, and the records are cleared
    // last, so repaints caused by setup do not count in a test. Returns null if the grid got no
    // window.
    static fake::FakeWindow* Lay(grid::CGridCtrl& g, int32_t rows, int32_t columns, Rect rect) {
        fake::LayOutGrid(g, nullptr, rect, {.rows = rows, .columns = columns});
        auto* made = static_cast<fake::FakeWindow*>(g.GetGridWindow());
        if (made == nullptr) {
            return nullptr;
        }
        g.SetColumnWidth(0, kHeadingColumnWidth);
        made->ClearRecords();
        return made;
    }
    int32_t VerticalPosition() const { return grid.GetScrollPosition(ScrollBarKind::Vertical); }
    int32_t HorizontalPosition() const { return grid.GetScrollPosition(ScrollBarKind::Horizontal); }

    // Declared before the grid, so the fake is in place when the grid's constructor reads its
    // settings, and is still there when the grid is destroyed. The members `platform` and `grid`
    // share their names with namespaces; that works because a name before `::` is looked up among
    // namespaces and types, not variables.
    fake::FakePlatform platform;
    grid::CGridCtrl grid;
    // Borrowed from `grid` through GetGridWindow; the fixture does not delete it.
    fake::FakeWindow* window = nullptr;
};

// 30 rows of 22 px need a vertical bar: 638 px to scroll, 178 px shown, so the
// bar's position runs from 0 to 638 - 178 = 460.
constexpr int32_t kTallRows = 30;
constexpr int32_t kTallColumns = 4;
constexpr int32_t kShownHeight = kWindow.bottom - kRowHeight;
// Leaves out the heading row, which does not scroll. The result also equals the bar's inclusive
// maximum minus its page plus one: 637 - 178 + 1 = 460.
constexpr int32_t kLastPosition = (kTallRows - 1) * kRowHeight - kShownHeight;

// A grid that, while it handles its own size change, resizes another grid's
// window, as a host answering the end of an edit might.
class ResizingNeighbour : public grid::CGridCtrl {
  public:
    // Moves the other window first and then lets the base class do its own work, so the
    // neighbour's resize runs nested inside this grid's size handling.
    void CloseActiveEditor() override {
        if (neighbour != nullptr) {
            neighbour->MoveWindow(neighbourRect, true);
        }
        CGridCtrl::CloseActiveEditor();
    }
    // Not owned. While it is null the class behaves like a plain grid.
    platform::Window* neighbour = nullptr;
    Rect neighbourRect;
};

// The second resize arrives while the first is still being handled, so it takes effect only if one
// grid's busy state does not hold back another. At 200 px the 8 data rows need 176 of 178 px and
// no bar shows; at 100 px only 78 px are left for them, so a bar has to appear.
TEST_F(GridGeometry, AGridResizedWhileAnotherHandlesItsSizeKeepsItsBarsInStep) {
    Build(9, kTallColumns);
    ASSERT_FALSE(window->ScrollBar(ScrollBarKind::Vertical).shown);
    ResizingNeighbour other;
    ASSERT_TRUE(other.Create(kWindow, nullptr));
    // Set after Create, so that nothing done while creating `other` can resize the grid under test
    // too early.
    other.neighbour = window;
    other.neighbourRect = {0, 0, kWindow.right, kWindow.bottom / 2};

    // One pixel taller than before, so the size really changes and the handler has something to
    // do.
    other.GetGridWindow()->MoveWindow({0, 0, kWindow.right, kWindow.bottom + 1}, true);

    EXPECT_EQ(window->GetClientRect().bottom, kWindow.bottom / 2);
    EXPECT_TRUE(window->ScrollBar(ScrollBarKind::Vertical).shown);
}

TEST_F(GridGeometry, LineDownScrollsOneRowAndMovesTheTopLeftRow) {
    Build(kTallRows, kTallColumns);
    ASSERT_EQ(grid.GetTopLeftDataCell(), CCellID(1, 1));

    grid.OnVScroll(platform::SB_LINEDOWN, 0);

    EXPECT_EQ(VerticalPosition(), kRowHeight);
    EXPECT_EQ(grid.GetTopLeftDataCell(), CCellID(2, 1));
}

// The top-left row is the first one that starts at or after the position, so a row cut by even one
// pixel is passed over. For 30, row 1 ends at 22 and row 2 at 44, which gives row 3. For 460, 21
// rows end at 462, which gives row 22.
TEST_F(GridGeometry, ScrollPositionSkipsEveryRowItReachesInto) {
    struct Case {
        const char* name;
        int32_t position;
        int32_t topLeftRow;
    };
    const Case cases[] = {
        {.name = "top", .position = 0, .topLeftRow = 1},
        {.name = "one pixel in", .position = 1, .topLeftRow = 2},
        {.name = "exactly one row", .position = 22, .topLeftRow = 2},
        {.name = "partly into the second row", .position = 30, .topLeftRow = 3},
        {.name = "last position", .position = kLastPosition, .topLeftRow = 22},
    };
    Build(kTallRows, kTallColumns);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetScrollPosition(ScrollBarKind::Vertical, c.position);
        EXPECT_EQ(grid.GetTopLeftDataCell().row, c.topLeftRow);
    }
}

TEST_F(GridGeometry, ZeroSizedEntriesAreSkippedByLineScrolls) {
    // Columns 1 and 3 are hidden: a line right steps over column 1 onto column
    // 2's width, and a line left back over column 3 onto column 2's.
    constexpr int32_t kNarrow = 60;
    struct Case {
        const char* name;
        uint32_t code;
        int32_t start;
        int32_t position;
        int32_t topLeftColumn;
    };
    // At 158 the columns passed are 0 + 60 + 0 + 98 px wide, so column 5 is top-left and a line
    // left takes off column 4's 98 px, leaving 60. At 60 the walk stops right after column 2, so
    // the hidden column 3 counts as the top-left one.
    const Case cases[] = {
        {.name = "right over a hidden column",
         .code = platform::SB_LINEDOWN,
         .start = 0,
         .position = kNarrow,
         .topLeftColumn = 3},
        {.name = "left over a hidden column",
         .code = platform::SB_LINEUP,
         .start = kNarrow + kColumnWidth,
         .position = kNarrow,
         .topLeftColumn = 3},
        {.name = "left back to the start",
         .code = platform::SB_LINEUP,
         .start = kNarrow,
         .position = 0,
         .topLeftColumn = 1},
    };
    Build(3, 12);
    grid.SetColumnWidth(1, 0);
    grid.SetColumnWidth(2, kNarrow);
    grid.SetColumnWidth(3, 0);
    // The columns need 40 + 60 + 8 * 98 = 884 px, far more than 400. Without a bar the positions
    // below could not be reached.
    ASSERT_NE(grid.Layout().BarsVisible() & grid::kHorizontalBarShown, 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetScrollPosition(ScrollBarKind::Horizontal, c.start);
        window->ClearRecords();
        grid.OnHScroll(c.code, 0);
        EXPECT_EQ(HorizontalPosition(), c.position);
        EXPECT_EQ(grid.GetTopLeftDataCell().col, c.topLeftColumn);
        // Horizontal scrolling repaints everything right of the heading columns.
        ASSERT_EQ(window->Invalidations().size(), 1u);
        // Starts at y = 0 because the column headings move sideways with the data, and ends at 200
        // - 18 = 182, above the horizontal bar. The right edge is the full 400 because three rows
        // need no vertical bar.
        const Rect area{kHeadingColumnWidth, 0, kWindow.right, kWindow.bottom - kBarRoom};
        EXPECT_EQ(window->Invalidations()[0].area, std::optional(area));
    }
}

// A repaint is expected when the top-left row changes, not whenever the position does. Line, page
// and thumb scrolls invalidate the data area, while jumps to the top or bottom invalidate the
// whole window.
TEST_F(GridGeometry, ScrollCodesMoveAndRepaintOnlyWhenTheyCan) {
    enum class Repaint { None, DataArea, Whole };
    struct Case {
        const char* name;
        uint32_t code;
        int32_t start;
        int32_t track;
        int32_t position;
        Repaint repaint;
    };
    // From 30 the top-left row is 3, so a line up subtracts row 2's 22 px and gives 8, not a
    // multiple of the row height. A page moves by the 178 px shown and stops at the ends: 100 -
    // 178 becomes 0. The thumb positions 23 and 30 both lie inside row 2, so row 3 stays on top
    // and nothing is repainted.
    const Case cases[] = {
        {.name = "line down",
         .code = platform::SB_LINEDOWN,
         .start = 0,
         .track = 0,
         .position = 22,
         .repaint = Repaint::DataArea},
        {.name = "line down at the bar's end",
         .code = platform::SB_LINEDOWN,
         .start = kLastPosition,
         .track = 0,
         .position = kLastPosition,
         .repaint = Repaint::None},
        {.name = "line up by the row above the top-left one",
         .code = platform::SB_LINEUP,
         .start = 30,
         .track = 0,
         .position = 8,
         .repaint = Repaint::DataArea},
        {.name = "line up at the top",
         .code = platform::SB_LINEUP,
         .start = 0,
         .track = 0,
         .position = 0,
         .repaint = Repaint::None},
        {.name = "page down",
         .code = platform::SB_PAGEDOWN,
         .start = 0,
         .track = 0,
         .position = kShownHeight,
         .repaint = Repaint::DataArea},
        {.name = "page up stops at 0",
         .code = platform::SB_PAGEUP,
         .start = 100,
         .track = 0,
         .position = 0,
         .repaint = Repaint::DataArea},
        {.name = "page up at the top",
         .code = platform::SB_PAGEUP,
         .start = 0,
         .track = 0,
         .position = 0,
         .repaint = Repaint::None},
        {.name = "thumb track to another row",
         .code = platform::SB_THUMBTRACK,
         .start = 0,
         .track = 66,
         .position = 66,
         .repaint = Repaint::DataArea},
        {.name = "thumb within the same top-left row",
         .code = platform::SB_THUMBPOSITION,
         .start = 23,
         .track = 30,
         .position = 30,
         .repaint = Repaint::None},
        {.name = "top",
         .code = platform::SB_TOP,
         .start = 44,
         .track = 0,
         .position = 0,
         .repaint = Repaint::Whole},
        {.name = "top when there",
         .code = platform::SB_TOP,
         .start = 0,
         .track = 0,
         .position = 0,
         .repaint = Repaint::None},
        {.name = "bottom",
         .code = platform::SB_BOTTOM,
         .start = 0,
         .track = 0,
         .position = kLastPosition,
         .repaint = Repaint::Whole},
        {.name = "end of scroll",
         .code = platform::SB_ENDSCROLL,
         .start = 44,
         .track = 0,
         .position = 44,
         .repaint = Repaint::None},
    };
    Build(kTallRows, kTallColumns);
    // Starts at x = 0 because the row headings scroll along with their rows. The heading row above
    // y = 22 stays put and is left out.
    const Rect dataArea{0, kRowHeight, kWindow.right - kBarRoom, kWindow.bottom};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetScrollPosition(ScrollBarKind::Vertical, c.start);
        // The bar's track position and the handler's argument get the same value, so the case
        // holds whichever of the two the grid reads.
        window->ScrollBar(ScrollBarKind::Vertical).trackPosition = c.track;
        // Has to follow SetScrollPosition, or a repaint caused by moving to the start position
        // would be counted as the scroll code's own.
        window->ClearRecords();

        grid.OnVScroll(c.code, c.track);

        EXPECT_EQ(VerticalPosition(), c.position);
        const auto& invalidations = window->Invalidations();
        switch (c.repaint) {
            case Repaint::None:
                EXPECT_TRUE(invalidations.empty());
                break;
            case Repaint::DataArea:
                ASSERT_EQ(invalidations.size(), 1u);
                EXPECT_EQ(invalidations[0].area, std::optional(dataArea));
                EXPECT_TRUE(invalidations[0].erase);
                break;
            case Repaint::Whole:
                ASSERT_EQ(invalidations.size(), 1u);
                EXPECT_FALSE(invalidations[0].area.has_value());
                EXPECT_TRUE(invalidations[0].erase);
                break;
        }
    }
}

// The wheel handler posts scroll messages instead of scrolling at once. The position must
// therefore still be the start value after OnMouseWheel and change only when the posted messages
// are pumped.
TEST_F(GridGeometry, WheelPostsLineOrPageScrollsThatRunLater) {
    struct Case {
        const char* name;
        uint32_t lines;
        int16_t delta;
        int32_t start;
        std::size_t posted;
        int32_t position;
    };
    // The number of posts is lines * |delta| / 120, rounded down: half a notch at three lines is
    // 1.5 and posts 1, and 119 at one line posts none. Each posted line moves 22 px, so three
    // lines up from 110 end at 44. Two pages up from 460 end at 460 - 356 = 104.
    const Case cases[] = {
        {.name = "one notch up, three lines",
         .lines = 3,
         .delta = kWheelNotch,
         .start = 110,
         .posted = 3,
         .position = 44},
        {.name = "two notches down, three lines",
         .lines = 3,
         .delta = -2 * kWheelNotch,
         .start = 0,
         .posted = 6,
         .position = 132},
        {.name = "half a notch up, three lines",
         .lines = 3,
         .delta = kWheelNotch / 2,
         .start = 44,
         .posted = 1,
         .position = 22},
        {.name = "less than a line",
         .lines = 1,
         .delta = kWheelNotch - 1,
         .start = 44,
         .posted = 0,
         .position = 44},
        {.name = "a page per notch, down",
         .lines = kPagePerNotch,
         .delta = -kWheelNotch,
         .start = 0,
         .posted = 1,
         .position = kShownHeight},
        {.name = "a page per notch, two up",
         .lines = kPagePerNotch,
         .delta = 2 * kWheelNotch,
         .start = kLastPosition,
         .posted = 2,
         .position = kLastPosition - 2 * kShownHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The grid reads the setting once, when it is made.
        platform.wheelScrollLines = c.lines;
        grid::CGridCtrl wheeled;
        fake::FakeWindow* w = Lay(wheeled, kTallRows, kTallColumns, kWindow);
        ASSERT_NE(w, nullptr);
        wheeled.SetScrollPosition(ScrollBarKind::Vertical, c.start);
        // Taken just before the wheel call, since layout and scrolling may have made default calls
        // of their own.
        const int defaultsBefore = w->DefaultCalls();

        wheeled.OnMouseWheel(0, c.delta, {0, 0});

        // The message goes on to the default handling exactly once, even when the turn was too
        // small to post a scroll.
        EXPECT_EQ(w->DefaultCalls(), defaultsBefore + 1);
        EXPECT_EQ(w->PostedCount(), c.posted);
        EXPECT_EQ(wheeled.GetScrollPosition(ScrollBarKind::Vertical), c.start);
        w->PumpPosted();
        EXPECT_EQ(wheeled.GetScrollPosition(ScrollBarKind::Vertical), c.position);
    }
}

// The steps run in order on one grid, so the bar has to disappear again as well as appear. The
// maximum is the last scrollable pixel, one less than the total: 9 rows of 22 px give 197. Both
// maximum and page are 0 while everything fits.
TEST_F(GridGeometry, VerticalBarFollowsRowsAndWindowSize) {
    struct Step {
        const char* name;
        int32_t rows;
        int32_t windowHeight;
        bool shown;
        int32_t maximum;
        int32_t page;
    };
    // 178 px show below the heading row: 8 data rows (176 px) fit, 9 do not.
    const Step steps[] = {
        {.name = "rows fit",
         .rows = 9,
         .windowHeight = 200,
         .shown = false,
         .maximum = 0,
         .page = 0},
        {.name = "one row too many",
         .rows = 10,
         .windowHeight = 200,
         .shown = true,
         .maximum = 197,
         .page = 178},
        {.name = "back to fitting",
         .rows = 9,
         .windowHeight = 200,
         .shown = false,
         .maximum = 0,
         .page = 0},
        {.name = "window made shorter",
         .rows = 9,
         .windowHeight = 150,
         .shown = true,
         .maximum = 175,
         .page = 128},
    };
    // Starts with the heading row alone, so the first step already has to add rows.
    Build(1, kTallColumns);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        grid.SetRowCount(step.rows);
        // In the first three steps the height stays at 200, so the row count is what changes the
        // bar. In the last one the rows stay and the height drops, leaving 150 - 22 = 128 px as
        // the page.
        window->MoveWindow({0, 0, kWindow.right, step.windowHeight}, true);
        const fake::FakeScrollBar& bar = window->ScrollBar(ScrollBarKind::Vertical);
        EXPECT_EQ(bar.shown, step.shown);
        EXPECT_EQ((grid.Layout().BarsVisible() & grid::kVerticalBarShown) != 0, step.shown);
        EXPECT_EQ(grid.Layout().ScrollMaximum(grid::Dimension::Rows), step.maximum);
        EXPECT_EQ(bar.maximum, step.maximum);
        EXPECT_EQ(bar.page, step.page);
        // The columns end at 40 + 3 * 98 = 334, which still fits in the 382 px left beside a
        // vertical bar.
        EXPECT_FALSE(window->ScrollBar(ScrollBarKind::Horizontal).shown);
    }
}

// Row and column are looked up separately and a miss in one gives -1 for that part alone. A point
// right of the last column still reports its row, and one in a forbidden heading band still
// reports the other coordinate.
TEST_F(GridGeometry, HitTestFindsEachPartIndependently) {
    struct Case {
        const char* name;
        int32_t position;
        Point point;
        bool allowFixed;
        CCellID cell;
    };
    constexpr int32_t kLastColumnEnd = kHeadingColumnWidth + 3 * kColumnWidth;
    // Cell edges are half open: x = 333 is the last pixel of column 3 and 334 is already outside.
    // At y = 50 the row is 2, which covers 44 to 65. At the last position rows 22 to 29 fill 22 +
    // 8 * 22 = 198 px, so y = 197 hits row 29 and y = 198 hits none.
    const Case cases[] = {
        {.name = "corner", .position = 0, .point = {5, 5}, .allowFixed = true, .cell = {0, 0}},
        {.name = "last pixel of the corner",
         .position = 0,
         .point = {kHeadingColumnWidth - 1, kRowHeight - 1},
         .allowFixed = true,
         .cell = {0, 0}},
        {.name = "first data pixel",
         .position = 0,
         .point = {kHeadingColumnWidth, kRowHeight},
         .allowFixed = true,
         .cell = {1, 1}},
        {.name = "heading row band",
         .position = 0,
         .point = {100, 10},
         .allowFixed = true,
         .cell = {0, 1}},
        {.name = "heading row band, fixed cells not allowed",
         .position = 0,
         .point = {100, 10},
         .allowFixed = false,
         .cell = {-1, 1}},
        {.name = "heading column band, fixed cells not allowed",
         .position = 0,
         .point = {10, 100},
         .allowFixed = false,
         .cell = {4, -1}},
        {.name = "last pixel of the last column",
         .position = 0,
         .point = {kLastColumnEnd - 1, 50},
         .allowFixed = true,
         .cell = {2, 3}},
        {.name = "right of the last column",
         .position = 0,
         .point = {kLastColumnEnd, 50},
         .allowFixed = true,
         .cell = {2, -1}},
        {.name = "left of the window",
         .position = 0,
         .point = {-1, 50},
         .allowFixed = true,
         .cell = {2, -1}},
        {.name = "scrolled: first data row",
         .position = 30,
         .point = {100, kRowHeight},
         .allowFixed = true,
         .cell = {3, 1}},
        {.name = "scrolled: heading row stays",
         .position = 30,
         .point = {100, 10},
         .allowFixed = true,
         .cell = {0, 1}},
        {.name = "scrolled to the end: last row",
         .position = kLastPosition,
         .point = {100, 197},
         .allowFixed = true,
         .cell = {29, 1}},
        {.name = "scrolled to the end: below the last row",
         .position = kLastPosition,
         .point = {100, 198},
         .allowFixed = true,
         .cell = {-1, 1}},
    };
    Build(kTallRows, kTallColumns);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetScrollPosition(ScrollBarKind::Vertical, c.position);
        EXPECT_EQ(grid.HitTestCell(c.point, c.allowFixed), c.cell);
    }
}

TEST_F(GridGeometry, WithEveryColumnFixedThereIsNoDataCellToHit) {
    Build(kTallRows, kTallColumns);
    grid.SetFixedColumnCount(kTallColumns);

    // One past the last column index, 3, so callers must not take this column as that of an
    // existing cell.
    EXPECT_EQ(grid.GetTopLeftDataCell().col, kTallColumns);
    // Equal to a default CCellID as a whole, although y = 50 lies on row 2. This differs from the
    // heading band cases of the previous test, where the found coordinate is kept.
    EXPECT_EQ(grid.HitTestCell({5, 50}, false), CCellID());
    EXPECT_EQ(grid.HitTestCell({5, 50}, true), CCellID(2, 0));
}

// GetCellRect gives inclusive edges: the 98 px column at x = 40 ends at 137. A cell below the
// window still gets a rect, here 22 + 28 * 22 = 638 for row 29, but a data row scrolled out above
// gets none, not even in its heading column.
TEST_F(GridGeometry, CellRectsFollowTheScrolledTopLeftCell) {
    struct Case {
        const char* name;
        int32_t position;
        CCellID cell;
        std::optional<Rect> rect;
    };
    const Case cases[] = {
        {.name = "corner", .position = 0, .cell = {0, 0}, .rect = Rect{0, 0, 39, 21}},
        {.name = "first data cell", .position = 0, .cell = {1, 1}, .rect = Rect{40, 22, 137, 43}},
        {.name = "below the window's bottom",
         .position = 0,
         .cell = {29, 3},
         .rect = Rect{236, 638, 333, 659}},
        {.name = "scrolled out above", .position = 44, .cell = {2, 1}, .rect = std::nullopt},
        {.name = "scrolled out above, in the heading column",
         .position = 44,
         .cell = {2, 0},
         .rect = std::nullopt},
        {.name = "new top-left row", .position = 44, .cell = {3, 0}, .rect = Rect{0, 22, 39, 43}},
        {.name = "heading row ignores scrolling",
         .position = 44,
         .cell = {0, 1},
         .rect = Rect{40, 0, 137, 21}},
        {.name = "row outside the grid", .position = 0, .cell = {30, 0}, .rect = std::nullopt},
        {.name = "negative column", .position = 0, .cell = {1, -1}, .rect = std::nullopt},
    };
    Build(kTallRows, kTallColumns);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetScrollPosition(ScrollBarKind::Vertical, c.position);
        Rect rect;
        // The rect is compared only when the call succeeds, so nothing is expected of its contents
        // after a false result.
        const bool found = grid.GetCellRect(c.cell.row, c.cell.col, rect);
        ASSERT_EQ(found, c.rect.has_value());
        if (found) {
            EXPECT_EQ(rect, *c.rect);
        }
    }
}

// One visible pixel is enough. The client area ends with pixel row 199, so a cell starting there
// counts as shown and one starting at 200 or later does not.
TEST_F(GridGeometry, ACellShowingBySinglePixelIsShown) {
    struct Case {
        const char* name;
        int32_t position;
        CCellID cell;
        bool shown;
    };
    // With row 1 one pixel taller, row 9 starts on the last client pixel row.
    const Case cases[] = {
        {.name = "last client pixel row", .position = 0, .cell = {9, 1}, .shown = true},
        {.name = "just below", .position = 0, .cell = {10, 1}, .shown = false},
        {.name = "last column", .position = 0, .cell = {1, 3}, .shown = true},
        {.name = "scrolled out above", .position = 44, .cell = {2, 1}, .shown = false},
        {.name = "heading of a scrolled grid", .position = 44, .cell = {0, 1}, .shown = true},
        {.name = "outside the grid", .position = 0, .cell = {30, 1}, .shown = false},
    };
    Build(kTallRows, kTallColumns);
    // Makes row 9 start at 22 + 23 + 7 * 22 = 199. With equal rows it would start at 198 and show
    // two pixels, which would not test the edge.
    grid.SetRowHeight(1, kRowHeight + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetScrollPosition(ScrollBarKind::Vertical, c.position);
        EXPECT_EQ(grid.IsCellShown(c.cell.row, c.cell.col), c.shown);
    }
}

// The range includes a last row that shows only in part: at position 0, row 9 starts at 198 and is
// cut by the edge at 200. The rect begins at the window's corner, headings included, and its right
// and bottom are one past the last pixel, unlike the inclusive edges of GetCellRect.
TEST_F(GridGeometry, VisibleRangeEndsAtTheClientEdgeOrTheLastRow) {
    struct Case {
        const char* name;
        int32_t position;
        grid::CellRange range;
        Rect rect;
    };
    constexpr int32_t kClientRight = kWindow.right - kBarRoom;
    constexpr int32_t kLastColumnEnd = kHeadingColumnWidth + 3 * kColumnWidth;
    // Keeps the expected right edge that of the last column. If wider columns broke this, the
    // client edge would cut the rect and the table would need other numbers.
    static_assert(kLastColumnEnd < kClientRight);
    const Case cases[] = {
        {.name = "rows run past the bottom",
         .position = 0,
         .range = {1, 1, 9, 3},
         .rect = {0, 0, kLastColumnEnd, kWindow.bottom}},
        {.name = "rows end first",
         .position = kLastPosition,
         .range = {22, 1, 29, 3},
         .rect = {0, 0, kLastColumnEnd, kRowHeight + 8 * kRowHeight}},
    };
    Build(kTallRows, kTallColumns);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetScrollPosition(ScrollBarKind::Vertical, c.position);
        Rect rect;
        EXPECT_EQ(grid.GetVisibleDataRange(&rect), c.range);
        EXPECT_EQ(rect, c.rect);
        // The row headings cover the same rows as the data range, narrowed to column 0.
        EXPECT_EQ(grid.GetVisibleRowHeadingRange(),
                  grid::CellRange(c.range.minRow, 0, c.range.maxRow, 0));
    }
}

// Columns 1..9 of 98 px except column 3, which is hidden; no vertical bar.
class GridGeometryIntoView : public GridGeometry {
  protected:
    // A failed assertion here keeps the test body from running, so the tests can rely on the bars
    // being as stated. The focus is set last, and the tests check that scrolling a cell into view
    // leaves it on the window.
    void SetUp() override {
        Build(5, 10);
        grid.SetColumnWidth(kHiddenColumn, 0);
        ASSERT_NE(grid.Layout().BarsVisible() & grid::kHorizontalBarShown, 0u);
        ASSERT_EQ(grid.Layout().BarsVisible() & grid::kVerticalBarShown, 0u);
        window->SetFocus();
    }
    static constexpr int32_t kHiddenColumn = 3;
};

// From 294 the first line left takes off column 4's 98 px and makes the hidden column 3 top-left
// at 196. The second takes off column 2's 98 px and stops at 98, where column 2 is the first one
// shown.
TEST_F(GridGeometryIntoView, ScrollsLeftOneColumnPerHiddenColumnOfPositiveWidth) {
    // Columns 1, 2, 3 (hidden) and 4 are scrolled out: the top-left column is 5.
    grid.SetScrollPosition(ScrollBarKind::Horizontal, 3 * kColumnWidth);
    ASSERT_EQ(grid.GetTopLeftDataCell().col, 5);

    grid.ScrollCellIntoView(2, 2);

    // Two line-lefts (for columns 4 and 2), none for the hidden column 3.
    EXPECT_EQ(HorizontalPosition(), kColumnWidth);
    EXPECT_EQ(grid.GetTopLeftDataCell().col, 2);
    Rect rect;
    ASSERT_TRUE(grid.GetCellRect(2, 2, rect));
    EXPECT_EQ(rect.left, kHeadingColumnWidth);
    EXPECT_TRUE(window->HasFocus());
}

// Beside the 40 px heading there is room for three columns of 98 px but not four, so column 9
// shows whole once column 7 is top-left, with its right edge at 333. From column 6 that edge would
// lie at 431, outside the client area.
TEST_F(GridGeometryIntoView, ScrollsRightUntilTheWholeCellShows) {
    grid.ScrollCellIntoView(2, 9);

    Rect rect;
    ASSERT_TRUE(grid.GetCellRect(2, 9, rect));
    // Strictly less, because the cell's right edge is its last pixel while the client's is one
    // past its last.
    EXPECT_LT(rect.right, window->GetClientRect().right);
    EXPECT_GE(rect.left, kHeadingColumnWidth);
    EXPECT_EQ(grid.GetTopLeftDataCell().col, 7);
    EXPECT_TRUE(window->HasFocus());
}

// A 600 px row can never fit in the 178 px below the heading, so waiting for the whole cell to
// show would scroll past it. The scrolling has to end once the row is top-left, even though its
// bottom is still cut off.
TEST_F(GridGeometry, ScrollIntoViewOfARowTallerThanTheWindowStopsWithItOnTop) {
    Build(10, kTallColumns);
    constexpr int32_t kTallRow = 5;
    grid.SetRowHeight(kTallRow, 3 * kWindow.bottom);

    grid.ScrollCellIntoView(kTallRow, 1);

    EXPECT_EQ(grid.GetTopLeftDataCell().row, kTallRow);
    Rect rect;
    ASSERT_TRUE(grid.GetCellRect(kTallRow, 1, rect));
    EXPECT_EQ(rect.top, kRowHeight);
}

// Rects and the top-left cell depend on counts and sizes alone, so they work before a window
// exists, while IsCellShown and the bars report nothing shown. Column 0 keeps the default width
// here, so cell (2, 2) starts at 98 + 98 = 196.
TEST(GridGeometryWithoutWindow, GeometryWorksAndNothingIsShown) {
    fake::FakePlatform platform;
    grid::CGridCtrl grid;
    grid.SetRowCount(kTallRows);
    grid.SetColumnCount(kTallColumns);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    // Called on purpose without a window; it must leave the bars hidden and the position at 0.
    grid.UpdateScrollBars();

    EXPECT_EQ(grid.GetTopLeftDataCell(), CCellID(1, 1));
    Rect rect;
    ASSERT_TRUE(grid.GetCellRect(2, 2, rect));
    EXPECT_EQ(rect, (Rect{196, 44, 293, 65}));
    EXPECT_FALSE(grid.IsCellShown(1, 1));
    EXPECT_EQ(grid.Layout().BarsVisible(), 0u);
    EXPECT_EQ(grid.GetScrollPosition(ScrollBarKind::Vertical), 0);
}

// A million rows with some taller and some hidden ones, checked against plain
// running sums over the same heights.
class GridGeometryLarge : public ::testing::Test {
  protected:
    static constexpr int32_t kRows = 1'000'000;
    static constexpr int32_t kTallEvery = 997;
    static constexpr int32_t kTallHeight = 40;
    static constexpr int32_t kHiddenEvery = 1009;

    // The hidden rule is checked before the tall one, but the two do not meet here: the first row
    // divisible by both is 997 * 1009 = 1005973, beyond the last row.
    static int32_t HeightOf(int32_t row) {
        if (row == 0) {
            return kRowHeight;
        }
        if (row % kHiddenEvery == 0) {
            return 0;
        }
        return row % kTallEvery == 0 ? kTallHeight : kRowHeight;
    }

    void SetUp() override {
        fake::LayOutGrid(grid, nullptr, kWindow, {.rows = kRows, .columns = 2});
        ASSERT_NE(grid.GetGridWindow(), nullptr);
        heights.resize(kRows);
        for (int32_t row = 0; row < kRows; ++row) {
            heights[static_cast<std::size_t>(row)] = HeightOf(row);
            // Rows of the usual height are left to the grid's default, so just the exceptions are
            // set. The expected heights in the table still cover each row.
            if (HeightOf(row) != kRowHeight) {
                grid.SetRowHeight(row, HeightOf(row));
            }
        }
    }

    int32_t H(int32_t row) const { return heights[static_cast<std::size_t>(row)]; }

    // Starts at row 1, since the heading row does not scroll, and sums in 64 bits like the other
    // loops here.
    int64_t NaiveTotal() const {
        int64_t total = 0;
        for (int32_t row = 1; row < kRows; ++row) {
            total += H(row);
        }
        return total;
    }
    // Same rule as in ScrollPositionSkipsEveryRowItReachesInto: add rows until their sum reaches
    // the position and return the next one. Position 0 gives row 1, position 1 gives row 2, and
    // the result never goes past the last row.
    int32_t NaiveTopLeftRow(int32_t position) const {
        int32_t row = 1;
        int64_t total = 0;
        while (position > 0 && row < kRows - 1) {
            total += H(row);
            ++row;
            if (total >= position) {
                break;
            }
        }
        return row;
    }
    // Needs `row` at or below `topLeftRow`; for a row above it the loop does not run and the
    // heading's bottom comes back.
    int64_t NaiveTop(int32_t topLeftRow, int32_t row) const {
        int64_t y = kRowHeight;
        for (int32_t r = topLeftRow; r < row; ++r) {
            y += H(r);
        }
        return y;
    }
    // Expects y at or below the heading row's bottom. A hidden row adds nothing to `bottom`, so it
    // can never be the row that first passes y. Returns -1 when the rows end above y.
    int32_t NaiveHitRow(int32_t topLeftRow, int32_t y) const {
        int64_t bottom = kRowHeight;
        for (int32_t row = topLeftRow; row < kRows; ++row) {
            bottom += H(row);
            if (bottom > y) {
                return row;
            }
        }
        return -1;
    }

    fake::FakePlatform platform;
    grid::CGridCtrl grid;
    std::vector<int32_t> heights;
};

TEST_F(GridGeometryLarge, WalksAgreeWithPlainSums) {
    const int64_t total = NaiveTotal();
    ASSERT_EQ(grid.Layout().ScrollMaximum(grid::Dimension::Rows), total - 1);

    const int32_t middle = static_cast<int32_t>(total / 2);
    // A position just past a hidden row, so the walk must step over it.
    const int32_t pastHidden = static_cast<int32_t>(NaiveTop(1, kHiddenEvery * 500)) - kRowHeight;
    // The plain `pastHidden` is the pixel where hidden row 504500 starts, which makes that row
    // top-left. One pixel more has to pass it and row 504501, giving 504502. No position is 0,
    // which the last check in the loop relies on.
    const int32_t positions[] = {1,          middle,         middle + 7,
                                 pastHidden, pastHidden + 1, static_cast<int32_t>(total / 3)};
    for (const int32_t position : positions) {
        SCOPED_TRACE(position);
        grid.SetScrollPosition(ScrollBarKind::Vertical, position);
        ASSERT_EQ(grid.GetScrollPosition(ScrollBarKind::Vertical), position);

        const int32_t topLeft = NaiveTopLeftRow(position);
        ASSERT_EQ(grid.GetTopLeftDataCell().row, topLeft);

        // The span of 1500 rows is longer than 997 and 1009, so it always holds at least one tall
        // and one hidden row, and its end lies far below the window.
        for (const int32_t offset : {0, 1, 3, 1500}) {
            const int32_t row = topLeft + offset;
            Rect rect;
            ASSERT_TRUE(grid.GetCellRect(row, 1, rect));
            EXPECT_EQ(rect.top, NaiveTop(topLeft, row));
            // For a hidden row this puts the bottom one pixel above the top; GetCellRect still has
            // to succeed for it.
            EXPECT_EQ(rect.bottom, NaiveTop(topLeft, row) + H(row) - 1);
        }
        for (const int32_t y : {kRowHeight, kRowHeight + 21, 100, kWindow.bottom - 1}) {
            // Column 0 is not narrowed in this fixture, so x = 99 is needed to land in data column
            // 1.
            EXPECT_EQ(grid.HitTestCell({kColumnWidth + 1, y}).row, NaiveHitRow(topLeft, y));
        }
        Rect rect;
        // The top-left row is at least 2 here, so the row before it is a data row scrolled out
        // above. With top-left row 1 this would ask for the heading row, which does have a rect.
        ASSERT_FALSE(grid.GetCellRect(topLeft - 1, 1, rect));
    }
}

}  // namespace

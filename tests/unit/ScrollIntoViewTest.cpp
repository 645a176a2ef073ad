// ScrollCellIntoView moves a far target into view in one step. It must end
// exactly where scrolling line by line ends: the same positions, bars, repaint
// and focus. The line-by-line walk is kept here as the reference model and run
// on a twin grid for every case.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "grid/GridCtrl.h"
#include "tests/support/FakePlatform.h"

namespace {

using platform::Rect;
using platform::ScrollBarKind;
using FakeBar = fake::FakeScrollBar;

// Row and column sizes below are fractions of this limit, so that summed offsets come close to it
// without passing it.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The walk as it used to be made: one line request per row or column of
// positive size passed, then single lines while the cell sticks out.
void ReferenceScrollCellIntoView(grid::CGridCtrl& grid, int32_t row, int32_t column) {
    // The visible range is read once, before the first request, and all four loops count from it.
    // The moves they cause don't change how many requests are made. Columns are walked before
    // rows.
    platform::Window* window = grid.GetGridWindow();
    // Read before any scrolling, because the end of the walk gives focus back only to a window
    // that had it. A grid without focus is not handed any here.
    const bool hadFocus = window->HasFocus();
    const grid::CellRange visible = grid.GetVisibleDataRange();
    // One request goes out per column of positive width between the last visible one and the
    // target, the target included. A zero-width column is stepped over without a request, since a
    // line spent on it would carry the view one column too far. A target inside the visible range
    // runs neither this loop nor the next.
    for (int32_t c = visible.maxCol + 1; c <= column; ++c) {
        if (grid.GetColumnWidth(c) > 0) {
            grid.OnHScroll(platform::SB_LINEDOWN, 0);
        }
    }
    for (int32_t c = visible.minCol - 1; c >= column; --c) {
        if (grid.GetColumnWidth(c) > 0) {
            grid.OnHScroll(platform::SB_LINEUP, 0);
        }
    }
    for (int32_t r = visible.maxRow + 1; r <= row; ++r) {
        if (grid.GetRowHeight(r) > 0) {
            grid.OnVScroll(platform::SB_LINEDOWN, 0);
        }
    }
    // The count runs down to the target even when that is a fixed row. For row 0 it goes on
    // through the fixed rows, asking for a line up for each one of positive height.
    for (int32_t r = visible.minRow - 1; r >= row; --r) {
        if (grid.GetRowHeight(r) > 0) {
            grid.OnVScroll(platform::SB_LINEUP, 0);
        }
    }
    Rect rect;
    // When no rectangle can be had for the cell there is nothing to measure, so the closing single
    // lines are skipped.
    if (grid.GetCellRect(row, column, rect)) {
        const Rect client = window->GetClientRect();
        // Lines continue while the right edge sticks out, but stop once the left edge has reached
        // the headings. A cell wider than the space left for data could otherwise be scrolled on
        // for good without ever fitting. Without a horizontal bar there are no lines to ask for.
        while (rect.right > client.right && rect.left > grid.GetHeadingColumnsWidth() &&
               (grid.Layout().BarsVisible() & grid::kHorizontalBarShown) != 0) {
            const int32_t before = grid.GetScrollPosition(ScrollBarKind::Horizontal);
            grid.OnHScroll(platform::SB_LINEDOWN, 0);
            // An unchanged position means the request had no effect, and without this exit the
            // loop would not end. When the position did change, the same condition also refreshes
            // rect for the next round.
            if (grid.GetScrollPosition(ScrollBarKind::Horizontal) == before ||
                !grid.GetCellRect(row, column, rect)) {
                break;
            }
        }
        // The same rule for height: a row of 900 in a window of 300 can't fit, so the walk ends
        // when its top reaches the heading rows, with its bottom still outside.
        while (rect.bottom > client.bottom && rect.top > grid.GetHeadingRowsHeight() &&
               (grid.Layout().BarsVisible() & grid::kVerticalBarShown) != 0) {
            const int32_t before = grid.GetScrollPosition(ScrollBarKind::Vertical);
            grid.OnVScroll(platform::SB_LINEDOWN, 0);
            if (grid.GetScrollPosition(ScrollBarKind::Vertical) == before ||
                !grid.GetCellRect(row, column, rect)) {
                break;
            }
        }
    }
    if (hadFocus) {
        window->SetFocus();
    }
}

// How a grid is shaped: counts and sizes, set the same way on both twins.
struct Shape {
    using Sizes = std::function<void(grid::CGridCtrl&)>;
    // Left non-explicit so that the case table and the tests can write a shape as plain braces,
    // such as {200, 20}. That gives one fixed row, one fixed column, a 400 by 300 window and
    // untouched sizes.
    Shape(int32_t rowCount, int32_t columnCount, int32_t fixedRowCount = 1,
          int32_t fixedColumnCount = 1, Rect windowRect = {0, 0, 400, 300}, Sizes setSizes = {})
        : rows(rowCount),
          columns(columnCount),
          fixedRows(fixedRowCount),
          fixedColumns(fixedColumnCount),
          window(windowRect),
          sizes(std::move(setSizes)) {}
    int32_t rows;
    int32_t columns;
    int32_t fixedRows;
    int32_t fixedColumns;
    Rect window;
    // Called once for each twin, so it must set the same sizes each time. Empty means the grid
    // keeps the sizes it was created with.
    Sizes sizes;
};

// What one run leaves behind, copied out of the grid so that a later run can't alter it. Two
// outcomes are compared only through Describe, so a new field counts for nothing until it is
// written there too.
struct Outcome {
    int32_t horizontal = 0;
    int32_t vertical = 0;
    grid::CCellID topLeft;
    uint32_t bars = 0;
    int32_t horizontalMaximum = 0;
    int32_t verticalMaximum = 0;
    bool focused = false;
    bool repainted = false;
    // The walk may invalidate many times where the single step does so once or twice, so the areas
    // are merged and their number is not kept.
    Rect repaintArea{};  // union of the invalidated areas
    bool wholeWindow = false;
    // Empty when the grid gives no rectangle for the target after the scroll.
    std::optional<Rect> cell;
};

// Turns an outcome into one line of text, so that a single comparison covers all the fields and a
// failure prints both states in full.
std::string Describe(const Outcome& o) {
    std::string text = "h=" + std::to_string(o.horizontal) + " v=" + std::to_string(o.vertical) +
                       " topLeft=(" + std::to_string(o.topLeft.row) + "," +
                       std::to_string(o.topLeft.col) + ") bars=" + std::to_string(o.bars) +
                       " max=" + std::to_string(o.horizontalMaximum) + "/" +
                       std::to_string(o.verticalMaximum) + " focus=" + std::to_string(o.focused) +
                       " repaint=" + std::to_string(o.repainted) + (o.wholeWindow ? " whole" : "");
    const Rect& a = o.repaintArea;
    text += " area=(" + std::to_string(a.left) + "," + std::to_string(a.top) + "," +
            std::to_string(a.right) + "," + std::to_string(a.bottom) + ")";
    // A missing cell leaves this part out, so a target with a rectangle and one without can't
    // compare equal.
    if (o.cell) {
        const Rect& c = *o.cell;
        text += " cell=(" + std::to_string(c.left) + "," + std::to_string(c.top) + "," +
                std::to_string(c.right) + "," + std::to_string(c.bottom) + ")";
    }
    return text;
}

// A grid with its fake window, built from a shape and driven through single scroll runs. Two of
// them built from one shape start out alike, which is what makes their outcomes comparable.
class Twin {
  public:
    Twin(fake::FakePlatform& /*platform*/, const Shape& shape) {
        // A constructor can't hold a fatal ASSERT, so a failed creation is reported and the setup
        // carries on.
        EXPECT_TRUE(grid.Create(shape.window, nullptr));
        grid.SetRowCount(shape.rows);
        grid.SetColumnCount(shape.columns);
        grid.SetFixedRowCount(shape.fixedRows);
        grid.SetFixedColumnCount(shape.fixedColumns);
        // Sizes come after the counts, because the size functions loop over the row and column
        // counts of the grid. The bars are updated last, when the total extent is settled.
        if (shape.sizes) {
            shape.sizes(grid);
        }
        grid.UpdateScrollBars();
    }
    // The cast is unchecked: it holds only because the tests create a FakePlatform before the
    // grid, so the window is a fake one.
    fake::FakeWindow& Window() { return *static_cast<fake::FakeWindow*>(grid.GetGridWindow()); }

    // Puts the grid at a start position, scrolls by the walk or by the call under test, and
    // collects the result. It can be repeated on one twin. Passing false for focus doesn't take
    // focus away, so an unfocused start needs a twin that hasn't been focused before.
    Outcome Run(int32_t horizontal, int32_t vertical, grid::CCellID target, bool focus,
                bool reference) {
        grid.SetScrollPosition(ScrollBarKind::Horizontal, horizontal);
        grid.SetScrollPosition(ScrollBarKind::Vertical, vertical);
        if (focus) {
            Window().SetFocus();
        }
        // Must follow the positioning and the focus call, so that repaints caused by the setup are
        // not counted as part of the scroll.
        Window().ClearRecords();
        if (reference) {
            ReferenceScrollCellIntoView(grid, target.row, target.col);
        } else {
            grid.ScrollCellIntoView(target.row, target.col);
        }
        Outcome o;
        o.horizontal = grid.GetScrollPosition(ScrollBarKind::Horizontal);
        o.vertical = grid.GetScrollPosition(ScrollBarKind::Vertical);
        o.topLeft = grid.GetTopLeftDataCell();
        o.bars = grid.Layout().BarsVisible();
        o.horizontalMaximum = Window().ScrollBar(ScrollBarKind::Horizontal).maximum;
        o.verticalMaximum = Window().ScrollBar(ScrollBarKind::Vertical).maximum;
        o.focused = Window().HasFocus();
        for (const fake::Invalidation& invalidation : Window().Invalidations()) {
            o.repainted = true;
            // An invalidation without an area stands for the whole window. It is flagged apart and
            // kept out of the union.
            if (!invalidation.area) {
                o.wholeWindow = true;
                continue;
            }
            const Rect& area = *invalidation.area;
            Rect& u = o.repaintArea;
            // The first area replaces the empty start value. Merging with {0, 0, 0, 0} instead
            // would drag the left and top edges to 0: {50, 22, 400, 300} would become {0, 0, 400,
            // 300}.
            u = u.IsEmpty() ? area
                            : Rect{std::min(u.left, area.left), std::min(u.top, area.top),
                                   std::max(u.right, area.right), std::max(u.bottom, area.bottom)};
        }
        Rect rect;
        if (grid.GetCellRect(target.row, target.col, rect)) {
            o.cell = rect;
        }
        return o;
    }

    grid::CGridCtrl grid;
};

struct Start {
    int32_t horizontal;
    int32_t vertical;
};

// Runs one case on the model and on the grid, from the same start.
void ExpectSameAsWalk(const Shape& shape, Start start, grid::CCellID target, bool focus = true) {
    fake::FakePlatform platform;
    Twin model(platform, shape);
    Twin subject(platform, shape);
    // The model finishes and its outcome is copied before the subject runs, so focus moving
    // between two windows of one platform can't change the expected values.
    const Outcome expected = model.Run(start.horizontal, start.vertical, target, focus, true);
    const Outcome actual = subject.Run(start.horizontal, start.vertical, target, focus, false);
    EXPECT_EQ(Describe(actual), Describe(expected))
        << "target (" << target.row << "," << target.col << ") from h=" << start.horizontal
        << " v=" << start.vertical;
}

// Sizes by index: every third entry hidden, the others of mixed sizes.
void MixedSizes(grid::CGridCtrl& grid) {
    for (int32_t r = grid.GetFixedRowCount(); r < grid.GetRowCount(); ++r) {
        // Visible heights fall between 5 and 35: row 4 gets 5 + 28 = 33, row 5 gets 5 + 35 % 31 =
        // 9, and row 6 is hidden. Fixed rows keep their size.
        grid.SetRowHeight(r, r % 3 == 0 ? 0 : 5 + (r * 7) % 31);
    }
    for (int32_t c = grid.GetFixedColumnCount(); c < grid.GetColumnCount(); ++c) {
        // Visible widths fall between 20 and 89: column 4 gets 20 + 52 = 72, column 7 gets 20 + 91
        // % 70 = 41.
        grid.SetColumnWidth(c, c % 3 == 0 ? 0 : 20 + (c * 13) % 70);
    }
}

struct Case {
    const char* name;
    Shape shape;
    Start start;
    grid::CCellID target;
};

TEST(ScrollIntoViewInOneStep, EndsWhereTheLineByLineWalkEnds) {
    const auto hideRows = [](grid::CGridCtrl& g) {
        // Hides rows 5, 9, 13 and so on, which leaves the targets in rows 180 and 7 visible.
        for (int32_t r = 5; r < g.GetRowCount(); r += 4) {
            g.SetRowHeight(r, 0);
        }
        g.SetColumnWidth(4, 0);
    };
    // The two tall rows add up to 1,610,612,734, which leaves room under the int32_t limit for the
    // ordinary rows.
    const auto huge = [](grid::CGridCtrl& g) {
        g.SetRowHeight(3, kMax / 2);
        g.SetRowHeight(40, kMax / 4);
        g.SetColumnWidth(2, kMax / 2);
    };
    // The target in row 99 is itself hidden here, so the walk makes no requests past row 49.
    const auto hiddenTail = [](grid::CGridCtrl& g) {
        for (int32_t r = 50; r < g.GetRowCount(); ++r) {
            g.SetRowHeight(r, 0);
        }
    };
    const auto tallTarget = [](grid::CGridCtrl& g) { g.SetRowHeight(70, 900); };
    // Vertical starts are written for rows of 22: 22 * 150 is the start of a row and + 9 lies
    // inside it. Horizontal ones use columns of 98 in the same way. Starts such as 1'000'000'000
    // on 200 ordinary rows lie far past the end and rely on the grid to limit them.
    const Case cases[] = {
        {"down far, uniform", {200, 20}, {0, 0}, {150, 3}},
        {"down to the last row", {200, 20}, {0, 0}, {199, 19}},
        {"down from inside a row", {200, 20}, {0, 101}, {120, 1}},
        {"down from the bar's end", {200, 20}, {0, 1'000'000'000}, {199, 1}},
        {"up far from a row start", {200, 20}, {0, 22 * 150}, {10, 1}},
        {"up far from inside a row", {200, 20}, {0, 22 * 150 + 9}, {10, 1}},
        {"up to a fixed row", {200, 20}, {0, 22 * 150 + 9}, {0, 0}},
        {"left and right", {200, 20}, {98 * 12 + 50, 0}, {2, 2}},
        {"right far", {200, 20}, {0, 0}, {2, 19}},
        {"partly shown target", {200, 20}, {0, 0}, {13, 4}},
        {"already shown", {200, 20}, {0, 44}, {5, 2}},
        {"hidden rows and a hidden column",
         {200, 20, 1, 1, {0, 0, 400, 300}, hideRows},
         {0, 0},
         {180, 9}},
        {"hidden rows, up from inside",
         {200, 20, 1, 1, {0, 0, 400, 300}, hideRows},
         {205, 22 * 140 + 13},
         {7, 3}},
        {"mixed sizes, down", {300, 30, 1, 1, {0, 0, 400, 300}, MixedSizes}, {0, 0}, {287, 26}},
        {"mixed sizes, up from inside",
         {300, 30, 1, 1, {0, 0, 400, 300}, MixedSizes},
         {777, 3001},
         {8, 2}},
        {"mixed sizes, several fixed",
         {300, 30, 3, 2, {0, 0, 400, 300}, MixedSizes},
         {333, 2222},
         {4, 4}},
        {"hidden rows to the end", {100, 5, 1, 1, {0, 0, 400, 300}, hiddenTail}, {0, 0}, {99, 2}},
        {"huge sizes, down", {60, 6, 1, 1, {0, 0, 400, 300}, huge}, {0, 0}, {55, 5}},
        {"huge sizes, up", {60, 6, 1, 1, {0, 0, 400, 300}, huge}, {1'000'000'000, kMax}, {2, 1}},
        {"target taller than the window",
         {100, 5, 1, 1, {0, 0, 400, 300}, tallTarget},
         {0, 0},
         {70, 1}},
        {"window smaller than the headings", {100, 5, 1, 1, {0, 0, 30, 15}}, {0, 0}, {80, 4}},
        {"only fixed columns", {100, 2, 1, 2}, {0, 0}, {60, 1}},
    };
    for (const Case& c : cases) {
        // Adds the case name to any failure. The comparison is not fatal, so the remaining cases
        // still run.
        SCOPED_TRACE(c.name);
        ExpectSameAsWalk(c.shape, c.start, c.target);
    }
}

TEST(ScrollIntoViewInOneStep, LeavesTheFocusAloneWhenTheGridHadNone) {
    ExpectSameAsWalk({200, 20}, {0, 0}, {150, 3}, false);
}

// Random shapes, starts and targets against the model: what the table cannot
// think of (zero runs at either end, a position clamped by the bar's page).
TEST(ScrollIntoViewInOneStep, MatchesTheWalkOnRandomGrids) {
    // A fixed seed repeats the same draws on each run with a given standard library. The
    // distribution's algorithm is left to the library, so another one may produce other grids.
    std::mt19937 random(20261215);
    const auto pick = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    constexpr int kGrids = 40;
    constexpr int kTargetsPerGrid = 12;
    for (int g = 0; g < kGrids; ++g) {
        Shape shape(pick(1, 400), pick(1, 30));
        // Capped by the row count, so a small grid can consist of fixed rows alone, with no data
        // rows to scroll.
        shape.fixedRows = pick(0, std::min(3, shape.rows));
        shape.fixedColumns = pick(0, std::min(2, shape.columns));
        shape.window = {0, 0, pick(20, 700), pick(20, 500)};
        const uint32_t seed = static_cast<uint32_t>(random());
        // The seed is captured by value and a fresh generator starts from it on each call. Both
        // twins, and all targets of this grid, therefore get identical sizes. Drawing from the
        // outer generator here would give each twin its own.
        shape.sizes = [seed](grid::CGridCtrl& grid) {
            std::mt19937 sizes(seed);
            const auto size = [&](int32_t most) {
                // Kinds 0 and 1 out of 8 hide the entry, about one in four. The rest get a size
                // from 1 to most.
                const uint32_t kind = sizes() % 8;
                if (kind < 2) {
                    return 0;  // hidden
                }
                return static_cast<int32_t>(1 + sizes() % static_cast<uint32_t>(most));
            };
            // Fixed rows are included, so headings can be hidden as well.
            for (int32_t r = 0; r < grid.GetRowCount(); ++r) {
                grid.SetRowHeight(r, size(60));
            }
            for (int32_t c = 0; c < grid.GetColumnCount(); ++c) {
                grid.SetColumnWidth(c, size(150));
            }
        };
        for (int t = 0; t < kTargetsPerGrid; ++t) {
            const Start start{pick(0, 3000), pick(0, 12000)};
            const grid::CCellID target(pick(0, shape.rows - 1), pick(0, shape.columns - 1));
            SCOPED_TRACE("grid " + std::to_string(g) + " target " + std::to_string(t));
            ExpectSameAsWalk(shape, start, target);
        }
    }
}

// A million rows: the far target is reached with one move, not a line request
// (and a repaint request) per row.
TEST(ScrollIntoViewInOneStep, AMillionRowsAwayIsOneMove) {
    constexpr int32_t kRows = 1'000'000;
    fake::FakePlatform platform;
    Twin twin(platform, {kRows, 2});
    fake::FakeWindow& window = twin.Window();
    // Held by reference, so the page read after the run is the bar's current one, while end is
    // worked out beforehand.
    const FakeBar& bar = window.ScrollBar(ScrollBarKind::Vertical);
    // The last position that still fills the page: a maximum of 99 and a page of 10 give 90, which
    // shows 90 to 99.
    const int32_t end = bar.maximum - bar.page + 1;

    const Outcome down = twin.Run(0, 0, {kRows - 1, 1}, true, false);
    EXPECT_EQ(down.vertical, end);
    // Integer division counts the whole rows that fit: a page of 278 with rows of 22 would hold 12
    // and put row 999,988 on top.
    EXPECT_EQ(down.topLeft.row, kRows - (bar.page / twin.grid.GetRowHeight(1)));
    // The far move, and one last line for the row it leaves partly shown.
    EXPECT_EQ(window.Invalidations().size(), 2u) << Describe(down);
    EXPECT_TRUE(down.focused);

    // Starts where the first run ended. Run clears the records first, so the count below covers
    // this move alone.
    const Outcome up = twin.Run(0, end, {1, 1}, true, false);
    EXPECT_EQ(up.vertical, 0);
    EXPECT_EQ(window.Invalidations().size(), 1u) << Describe(up);
}

}  // namespace

/*
 * Compares what the grid paints with what it should paint, operation by operation, as lines of
 * text. The fixture lays out a grid on a fake window that logs drawing operations; a test changes
 * or paints the grid and then reads that log. Describe words a recorded operation and the small
 * builders such as Fill and Line word an expected one, so the two must agree letter for letter.
 * Cells hold their own address as text, which lets the text operations alone tell which cells were
 * drawn and in what order. A test has to call Build before anything else, since Build finds the
 * window that the log comes from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"
#include "platform/HeadlessPlatform.h"
#include "platform/TextConversion.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GridDump.h"
#include "tests/support/HostedGrid.h"

namespace {

using platform::COLORREF;
using platform::Rect;
using platform::ScrollBarKind;
using Kind = fake::DrawOp::Kind;

// The edges stand in the order left, top, right, bottom, without saying whether right and bottom
// are included; that depends on the operation.
std::string Box(const Rect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// Pads to six digits, so 0xff reads 0000ff. A value above 0xffffff keeps its extra digits, and
// even eight of them with the terminator fit the buffer.
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%06x", value);
    return text;
}

// One recorded operation as a line of text, so a failed comparison reads as a diff.
std::string Describe(const fake::DrawOp& op) {
    // These wordings are repeated in the builders below; a change on one side alone makes the
    // comparisons of that kind fail.
    switch (op.kind) {
        case Kind::Fill:
            return "fill " + Box(op.rect) + " " + Hex(op.colour);
        case Kind::Frame:
            return "frame " + Box(op.rect) + " " + Hex(op.colour);
        case Kind::SunkenEdge:
            return "sunken " + Box(op.rect);
        case Kind::Line:
            return "line " + Box(op.rect) + " " + Hex(op.colour);
        case Kind::Text:
            return "text '" + fake::Utf8(op.text) + "' " + Box(op.rect) + " " + Hex(op.colour);
        case Kind::Copy:
            return "copy " + Box(op.rect);
        // A kind without its own wording still yields a line, so it cannot slip unnoticed through
        // a comparison of the whole log.
        default:
            return "other " + Box(op.rect);
    }
}

// Passes through the same Box and Hex as Describe, so number formatting cannot be the cause of a
// mismatch.
std::string Fill(Rect r, COLORREF c) {
    return "fill " + Box(r) + " " + Hex(c);
}
std::string Frame(Rect r, COLORREF c) {
    return "frame " + Box(r) + " " + Hex(c);
}
std::string Sunken(Rect r) {
    return "sunken " + Box(r);
}
// A line from (x0, y0) to (x1, y1), the end point excluded.
std::string Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, COLORREF c) {
    // Here the rectangle is only a carrier for two points: left and top hold the start, right and
    // bottom the end.
    return "line " + Box({x0, y0, x1, y1}) + " " + Hex(c);
}
std::string Text(const std::string& text, Rect r, COLORREF c) {
    return "text '" + text + "' " + Box(r) + " " + Hex(c);
}
std::string Copy(Rect r) {
    return "copy " + Box(r);
}

// The operations of one kind, described.
std::vector<std::string> OpsOf(const std::vector<fake::DrawOp>& log, Kind kind) {
    std::vector<std::string> lines;
    for (const fake::DrawOp& op : log) {
        if (op.kind == kind) {
            lines.push_back(Describe(op));
        }
    }
    return lines;
}

// Which cells drew their text, in drawing order.
std::vector<std::string> DrawnCells(const std::vector<fake::DrawOp>& log) {
    std::vector<std::string> cells;
    for (const fake::DrawOp& op : log) {
        if (op.kind == Kind::Text) {
            cells.push_back(fake::Utf8(op.text));
        }
    }
    return cells;
}

// Picks grid lines by their colour, not by their place, so lines drawn in another colour are left
// out.
std::vector<std::string> GridLines(const std::vector<fake::DrawOp>& log) {
    std::vector<std::string> lines;
    for (const fake::DrawOp& op : log) {
        if (op.kind == Kind::Line && op.colour == grid::kGridLineColour) {
            lines.push_back(Describe(op));
        }
    }
    return lines;
}

// Build writes this text into the cells and the tests look for it in the log, which is how a text
// operation is traced back to its cell.
std::string Name(int32_t row, int32_t column) {
    return std::to_string(row) + "," + std::to_string(column);
}

constexpr COLORREF kWhite = platform::RGB(255, 255, 255);
constexpr COLORREF kBlack = platform::RGB(0, 0, 0);
// The fake surfaces' own background, which the off-screen buffer starts with.
constexpr COLORREF kSurfaceBackground = 0x00FFFFFF;
// The tests expect headings on the button face colour and the area outside the cells on the button
// shadow colour.
const COLORREF kFace = platform::ClassicSysColor(platform::SystemColor::ButtonFace);
const COLORREF kShadow = platform::ClassicSysColor(platform::SystemColor::ButtonShadow);
constexpr COLORREF kLines = grid::kGridLineColour;

// With 5 rows and 4 columns 266 pixels stay free on the right and 90 below; with 30 rows the cells
// run past the bottom edge.
constexpr Rect kWindow{0, 0, 600, 200};
constexpr int32_t kW = 40;  // the heading column
constexpr int32_t kH = 22;  // the heading row, and every row
// Build sets the width of column 0 only, so this value and kH must equal the sizes that the other
// columns and the rows have after the layout.
constexpr int32_t kColumnWidth = 98;
// The distance from a cell's left and top edge to its text.
constexpr int32_t kMargin = 7;

// A grid narrower and shorter than its window, one heading row and column,
// each cell showing its own address.
class GridPaint : public ::testing::Test {
  protected:
    void Build(int32_t rows, int32_t columns) {
        fake::LayOutGrid(grid, nullptr, kWindow, {.rows = rows, .columns = columns});
        // The cast holds because the grid's window was made by the fake platform below.
        window = static_cast<fake::FakeWindow*>(grid.GetGridWindow());
        ASSERT_NE(window, nullptr);
        grid.SetColumnWidth(0, kW);
        for (int32_t row = 0; row < rows; ++row) {
            for (int32_t column = 0; column < columns; ++column) {
                grid.SetItemText(row, column, platform::FromUtf8(Name(row, column)));
            }
        }
        // Comes last, so that a test's log begins with its own operations and not with those of
        // the set-up.
        window->ClearRecords();
    }
    // A data cell's rectangle (right and bottom included) while nothing is scrolled.
    static Rect CellAt(int32_t row, int32_t column) {
        // CellAt(2, 2) gives left 40 + 98 = 138, top 44, right 235 and bottom 65. The column must
        // be 1 or more: column 0 has another width and would come out at -58.
        const int32_t left = kW + (column - 1) * kColumnWidth;
        const int32_t top = row * kH;
        return {left, top, left + kColumnWidth - 1, top + kH - 1};
    }
    std::vector<fake::DrawOp>& Log() { return window->Log(); }

    // Declared before the grid, so it is constructed first and destroyed last; the grid needs a
    // platform for its whole life.
    fake::FakePlatform platform;
    grid::CGridCtrl grid;
    // Not owned here; it is the window that the grid reports as its own.
    fake::FakeWindow* window = nullptr;
};

// 5 rows and 4 columns end at (334, 110), well inside the 600 x 200 window.
constexpr int32_t kRows = 5;
constexpr int32_t kColumns = 4;
// Both limits are exclusive: the last column's last pixel is at 333 and the last row's at 109.
constexpr int32_t kRight = kW + 3 * kColumnWidth;
constexpr int32_t kBottom = kRows * kH;

TEST_F(GridPaint, FullPaintLayersBackgroundCellsAndLines) {
    Build(kRows, kColumns);
    window->Paint();

    // The fills are compared in drawing order: buffer, corner, heading column, heading row, data
    // area, then the rest of the window. That rest is two strips that do not overlap, because the
    // right one takes the full height and the lower one stops at kRight.
    const std::vector<std::string> backgrounds = {
        Fill(kWindow, kSurfaceBackground),
        Fill({0, 0, kW, kH}, kFace),
        Fill({0, 0, kW, kBottom}, kFace),
        Fill({kW - 1, 0, kRight, kH}, kFace),
        Fill({kW, kH, kRight, kBottom}, kWhite),
        Fill({kRight, 0, kWindow.right, kWindow.bottom}, kShadow),
        Fill({0, kBottom, kRight, kWindow.bottom}, kShadow),
    };
    EXPECT_EQ(OpsOf(Log(), Kind::Fill), backgrounds);

    // Headings come before data: the corner, then down the heading column, along the heading row,
    // and only then the data cells row by row.
    std::vector<std::string> order = {"0,0"};
    for (int32_t row = 1; row < kRows; ++row) {
        order.push_back(Name(row, 0));
    }
    for (int32_t column = 1; column < kColumns; ++column) {
        order.push_back(Name(0, column));
    }
    for (int32_t row = 1; row < kRows; ++row) {
        for (int32_t column = 1; column < kColumns; ++column) {
            order.push_back(Name(row, column));
        }
    }
    EXPECT_EQ(DrawnCells(Log()), order);

    // Vertical lines come first, on the last pixel column of their cells at x = 137, 235 and 333,
    // then horizontal ones at y = 43, 65, 87 and 109. They start at kH and kW, so the headings
    // carry none.
    std::vector<std::string> lines;
    for (int32_t column = 1; column < kColumns; ++column) {
        const int32_t x = CellAt(1, column).right;
        lines.push_back(Line(x, kH, x, kBottom, kLines));
    }
    for (int32_t row = 1; row < kRows; ++row) {
        const int32_t y = CellAt(row, 1).bottom;
        lines.push_back(Line(kW, y, kRight, y, kLines));
    }
    EXPECT_EQ(GridLines(Log()), lines);
    // back() on an empty vector is undefined, so the test has to stop here if nothing was
    // recorded.
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Describe(Log().back()), Copy(kWindow));
}

TEST_F(GridPaint, BackgroundFillsOnlyWhatTheClipBoxReaches) {
    struct Case {
        const char* name;
        Rect clip;
        std::vector<std::string> fills;
    };
    // A fill is not simply cut to the clip box. For the clip {400, 50, 500, 150} the right strip
    // still begins at its own left edge, 334, while top, right and bottom follow the clip; for
    // {10, 30, 60, 60} the heading column starts at 10, 30 but runs on to its own end at 110.
    const Case cases[] = {
        {.name = "one data cell",
         .clip = {138, 44, 236, 66},
         .fills = {Fill({138, 44, 236, 66}, kWhite)}},
        {.name = "right of the last column",
         .clip = {400, 50, 500, 150},
         .fills = {Fill({kRight, 50, 500, 150}, kShadow)}},
        {.name = "below the last row",
         .clip = {0, 150, 100, 190},
         .fills = {Fill({0, kBottom, kRight, 190}, kShadow)}},
        {.name = "heading column and first data column",
         .clip = {10, 30, 60, 60},
         .fills = {Fill({10, 30, kW, kBottom}, kFace), Fill({kW, 30, 60, 60}, kWhite)}},
    };
    Build(kRows, kColumns);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh log and surface for each case keep the fills from adding up, and the window's
        // own log stays out of it.
        auto log = std::make_shared<std::vector<fake::DrawOp>>();
        fake::FakeSurface target(log, platform.metrics, c.clip);
        grid.PaintBackground(target);
        EXPECT_EQ(OpsOf(*log, Kind::Fill), c.fills);
    }
}

// The corner is drawn although its pixels, up to 40 by 22, lie outside the repainted area.
TEST_F(GridPaint, RepaintOfOneDataCellDrawsThatCellAndTheCornerOnly) {
    Build(kRows, kColumns);
    const Rect cell = CellAt(2, 2);
    // CellAt includes the last pixels and a paint area does not, hence the + 1: the area is {138,
    // 44, 236, 66}.
    const Rect area{cell.left, cell.top, cell.right + 1, cell.bottom + 1};

    window->Paint(area);

    EXPECT_EQ(DrawnCells(Log()), (std::vector<std::string>{"0,0", "2,2"}));
    // The buffer background and the cell background have the same value, so the two fills read
    // alike and their number is what counts.
    EXPECT_EQ(OpsOf(Log(), Kind::Fill),
              (std::vector{Fill(area, kSurfaceBackground), Fill(area, kWhite)}));
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Describe(Log().back()), Copy(area));
}

TEST_F(GridPaint, ZeroWidthColumnGetsNeitherCellsNorGridLine) {
    Build(kRows, kColumns);
    grid.SetColumnWidth(2, 0);
    window->ClearRecords();

    window->Paint();

    const std::vector<std::string> cells = DrawnCells(Log());
    // The texts are "row,column", so the ending ",2" picks out column 2.
    EXPECT_EQ(std::count_if(cells.begin(), cells.end(),
                            [](const std::string& name) { return name.ends_with(",2"); }),
              0);
    // Column 3 moves left into the place of the hidden column, and the cells now end at 40 + 2 *
    // 98 = 236.
    const int32_t right = kW + 2 * kColumnWidth;
    std::vector<std::string> lines = {
        Line(CellAt(1, 1).right, kH, CellAt(1, 1).right, kBottom, kLines),
        Line(right - 1, kH, right - 1, kBottom, kLines),
    };
    for (int32_t row = 1; row < kRows; ++row) {
        const int32_t y = CellAt(row, 1).bottom;
        lines.push_back(Line(kW, y, right, y, kLines));
    }
    EXPECT_EQ(GridLines(Log()), lines);
}

TEST_F(GridPaint, ScrolledPaintStartsAtTheTopLeftRowAndStopsAtTheWindow) {
    constexpr int32_t kManyRows = 30;
    constexpr int32_t kTopRow = 3;
    // Below the heading 178 pixels remain, room for eight full rows and 2 pixels of a ninth; that
    // partly visible row 11 is drawn as well.
    constexpr int32_t kLastShownRow = 11;  // 9 rows of 22 px reach the 200 px bottom
    Build(kManyRows, kColumns);
    // 44 pixels are two rows, so rows 1 and 2 are scrolled away and row 3 comes directly under the
    // heading.
    grid.SetScrollPosition(ScrollBarKind::Vertical, 2 * kH);
    window->Paint();

    std::vector<std::string> order = {"0,0"};
    for (int32_t row = kTopRow; row <= kLastShownRow; ++row) {
        order.push_back(Name(row, 0));
    }
    for (int32_t column = 1; column < kColumns; ++column) {
        order.push_back(Name(0, column));
    }
    for (int32_t row = kTopRow; row <= kLastShownRow; ++row) {
        for (int32_t column = 1; column < kColumns; ++column) {
            order.push_back(Name(row, column));
        }
    }
    EXPECT_EQ(DrawnCells(Log()), order);
    const auto first = std::find_if(Log().begin(), Log().end(), [](const fake::DrawOp& op) {
        return op.kind == Kind::Text && fake::Utf8(op.text) == "3,1";
    });
    ASSERT_NE(first, Log().end());
    EXPECT_EQ(first->rect.top, kH + kMargin);
}

TEST_F(GridPaint, NothingIsDrawnWhileDrawingIsNotAllowed) {
    Build(kRows, kColumns);
    grid.SetRedraw(false);
    window->Paint();

    // The buffer still gets its starting background, but the grid adds no fill or text of its own.
    EXPECT_EQ(OpsOf(Log(), Kind::Fill), std::vector{Fill(kWindow, kSurfaceBackground)});
    EXPECT_TRUE(DrawnCells(Log()).empty());
    EXPECT_FALSE(grid.RepaintCell(2, 2));
    EXPECT_FALSE(grid.InvalidateCell(2, 2));
}

TEST_F(GridPaint, RepaintOfTheFocusCellErasesItAndRedrawsItsGridLines) {
    Build(kRows, kColumns);
    grid.SetFocusedCell(2, 2);
    window->ClearRecords();

    EXPECT_TRUE(grid.RepaintCell(2, 2));

    const Rect cell = CellAt(2, 2);
    // Compares the log as a whole: a direct repaint of one cell uses no buffer, so neither a
    // buffer fill nor a copy may appear.
    std::vector<std::string> ops;
    for (const fake::DrawOp& op : Log()) {
        ops.push_back(Describe(op));
    }
    // The order matters. The erase covers {138, 44, 236, 66}, including the last pixel row and
    // column where the grid lines lie, so the lines have to be drawn again after it.
    const std::vector<std::string> expected = {
        Fill({cell.left, cell.top, cell.right + 1, cell.bottom + 1}, kWhite),
        Frame(cell, kBlack),
        Text("2,2",
             {cell.left + kMargin, cell.top + kMargin, cell.right - kMargin + 2,
              cell.bottom - kMargin + 2},
             kBlack),
        Line(cell.left, cell.bottom, cell.right + 1, cell.bottom, kLines),
        Line(cell.right, cell.top, cell.right, cell.bottom + 1, kLines),
    };
    EXPECT_EQ(ops, expected);
}

TEST_F(GridPaint, RepaintOfAHeadingCellLeavesTheGridLinesAlone) {
    Build(kRows, kColumns);
    EXPECT_TRUE(grid.RepaintCell(0, 2));
    EXPECT_EQ(DrawnCells(Log()), std::vector<std::string>{"0,2"});
    EXPECT_TRUE(GridLines(Log()).empty());
}

TEST_F(GridPaint, RepaintRowDrawsOnlyRowsThatShow) {
    struct Case {
        const char* name;
        int32_t row;
        bool result;
        std::vector<std::string> cells;
    };
    // With row 3 on top, row 20 would begin at 22 + 17 * 22 = 396, far below the 200 pixel window;
    // row 30 is one past the last row, 29.
    const Case cases[] = {
        {.name = "scrolled out above", .row = 1, .result = false, .cells = {}},
        {.name = "below the window", .row = 20, .result = false, .cells = {}},
        {.name = "outside the grid", .row = 30, .result = false, .cells = {}},
        {.name = "top-left row", .row = 3, .result = true, .cells = {"3,0", "3,1", "3,2", "3,3"}},
    };
    Build(30, kColumns);
    grid.SetScrollPosition(ScrollBarKind::Vertical, 2 * kH);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->ClearRecords();
        EXPECT_EQ(grid.RepaintRow(c.row), c.result);
        EXPECT_EQ(DrawnCells(Log()), c.cells);
        // A refused row must leave no operation of any kind, not just no text.
        if (c.cells.empty()) {
            EXPECT_TRUE(Log().empty());
        }
    }
}

TEST_F(GridPaint, InvalidateCellMarksItsRectangleWithTheLastPixels) {
    struct Case {
        const char* name;
        int32_t row;
        int32_t column;
        std::optional<Rect> area;
    };
    // Scrolled by two rows, row 3 lies at 22 to 44, while the heading row keeps its place at 0.
    // Right and bottom are exclusive here.
    const Case cases[] = {
        {.name = "data cell", .row = 3, .column = 2, .area = Rect{138, 22, 236, 44}},
        {.name = "heading cell", .row = 0, .column = 2, .area = Rect{138, 0, 236, 22}},
        {.name = "scrolled out above", .row = 2, .column = 2, .area = std::nullopt},
        {.name = "outside the grid", .row = 30, .column = 2, .area = std::nullopt},
    };
    Build(30, kColumns);
    grid.SetScrollPosition(ScrollBarKind::Vertical, 2 * kH);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->ClearRecords();
        EXPECT_EQ(grid.InvalidateCell(c.row, c.column), c.area.has_value());
        if (c.area) {
            ASSERT_EQ(window->Invalidations().size(), 1u);
            EXPECT_EQ(window->Invalidations()[0].area, c.area);
            EXPECT_TRUE(window->Invalidations()[0].erase);
        } else {
            EXPECT_TRUE(window->Invalidations().empty());
        }
    }
}

TEST_F(GridPaint, MovingTheFocusRedrawsTheCellsAndHeadingsThatChangeLook) {
    struct Step {
        const char* name;
        grid::CCellID focus;
        std::vector<std::string> cells;
    };
    // Old cell and its headings first, then the new ones; a heading is redrawn
    // only when its row or column gains or loses the focus.
    const Step steps[] = {
        {.name = "focus arrives", .focus = {3, 4}, .cells = {"3,4", "0,4", "3,0"}},
        {.name = "one column right", .focus = {3, 5}, .cells = {"3,4", "0,4", "3,5", "0,5"}},
        {.name = "one row down", .focus = {4, 5}, .cells = {"3,5", "3,0", "4,5", "4,0"}},
        {.name = "focus leaves", .focus = {-1, -1}, .cells = {"4,5", "0,5", "4,0"}},
    };
    constexpr int32_t kWideColumns = 6;
    Build(kRows, kWideColumns);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        window->ClearRecords();
        grid.SetFocusedCell(step.focus.row, step.focus.col);
        EXPECT_EQ(DrawnCells(Log()), step.cells);
    }
}

TEST_F(GridPaint, OnlyTheNewFocusColumnHeadingIsDrawnPressed) {
    constexpr int32_t kWideColumns = 6;
    Build(kRows, kWideColumns);
    grid.SetFocusedCell(3, 4);
    window->ClearRecords();

    grid.SetFocusedCell(3, 5);

    const Rect heading = CellAt(0, 5);
    // The old heading "0,4" is redrawn too, as the test above shows, but only the new one may have
    // a sunken edge, here {432, 0, 530, 22}.
    EXPECT_EQ(
        OpsOf(Log(), Kind::SunkenEdge),
        std::vector{Sunken({heading.left, heading.top, heading.right + 1, heading.bottom + 1})});
}

}  // namespace

/*
 * Sends mouse events to a grid in a fake window by calling its message handlers, and checks the
 * pointer mode, focus, selection, notifications, drawn sizing lines and posted commands that
 * result. MouseGrid builds the grid and its host: Start sets focus and selection and drops what
 * that recorded, then Move, Press and Release play a gesture. HostSink keeps what the host was
 * told and ProbeCell what reached a cell. Leftovers then reports a capture, timer, pointer
 * confinement or sizing line that a gesture failed to clear. Auto-scroll tests must place the fake
 * pointer before calling OnTimer, because a timer event carries no point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "grid/GridCtrl.h"
#include "grid/GridNotify.h"
#include "grid/cells/GridCell.h"
#include "platform/InputFlags.h"
#include "platform/VirtualKeys.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GridDump.h"
#include "tests/support/HostedGrid.h"

namespace grid {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// the type it prints. Without it a failed comparison would show raw bytes or another default form
// instead of row and column.
[[maybe_unused]] static void PrintTo(const CCellID& cell, std::ostream* out) {
    *out << "(" << cell.row << "," << cell.col << ")";
}
[[maybe_unused]] static void PrintTo(const CellRange& range, std::ostream* out) {
    *out << "(" << range.minRow << "," << range.minCol << ")-(" << range.maxRow << ","
         << range.maxCol << ")";
}
}  // namespace grid

namespace platform {
[[maybe_unused]] static void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom << ")";
}
}  // namespace platform

namespace {

using grid::CCellID;
using grid::CellRange;
using grid::CGridCtrl;
using grid::MouseMode;
using platform::MK_CONTROL;
using platform::MK_SHIFT;
using platform::Point;
using platform::Rect;
using platform::ScrollBarKind;

// Both counts include the headings: row 0 and column 0 are headings, so data cells run from (1,1)
// to (9,5).
constexpr int32_t kRows = 10;
constexpr int32_t kColumns = 6;
constexpr int32_t kLastRow = kRows - 1;
constexpr int32_t kLastColumn = kColumns - 1;
constexpr int32_t kRowHeight = 20;
constexpr int32_t kColumnWidth = 50;
// Room for every cell of the small grid, and some empty room right of and below them.
constexpr Rect kRoomyWindow{0, 0, 400, 300};
// The cells take 6 * 50 = 300 px across and 10 * 20 = 200 px down, so this point is past them in
// both directions and still inside the 400 x 300 window.
constexpr Point kBelowTheCells{350, 250};
// A grid larger than its window; with both bars shown the client area is
// 400 x 300, exactly 14 data rows of 20 px and 7 data columns of 50 px.
constexpr int32_t kBigRows = 100;
// At the sizes above the cells take 1500 x 2000 px, far more than the window, so both scroll bars
// are needed.
constexpr int32_t kBigColumns = 30;
constexpr Rect kScrollingWindow{0, 0, 418, 318};
// Where a press counts as on a cell's text: its text area is the left half.
constexpr int32_t kOnTextX = 5;
// 45 px into a cell 50 px wide; the text area ends at 25, so a press here hits the cell but not
// its text.
constexpr int32_t kBesideTextX = kColumnWidth - 5;
constexpr uint32_t kNoModifiers = 0;
// A distance far enough from a border not to grab it.
constexpr int32_t kAwayFromBorders = 10;

// Client point of a cell of the unscrolled grid, with an offset from its top-left corner.
constexpr Point CellPoint(int32_t row, int32_t column, int32_t dx = kColumnWidth / 2,
                          int32_t dy = kRowHeight / 2) {
    // Rows give y and columns give x: CellPoint(5, 4) is (225, 110), the middle of that cell. It
    // holds only while nothing is scrolled and the sizes are the standard ones; for a scrolled
    // grid use MouseGrid::Inside.
    return {column * kColumnWidth + dx, row * kRowHeight + dy};
}
// A point in the heading row near the border between a column and the next; dx from the border.
constexpr Point ColumnBorder(int32_t column, int32_t dx) {
    // Column 2 ends at x = 150, so ColumnBorder(2, -1) is x = 149, still in column 2, and
    // ColumnBorder(2, 2) is x = 152, already in column 3. Both lie in the heading row.
    return {(column + 1) * kColumnWidth + dx, kRowHeight / 2};
}
// A point in the heading column near the border between a row and the next; dy from the border.
constexpr Point RowBorder(int32_t row, int32_t dy) {
    // Row 3 ends at y = 80, so RowBorder(3, 1) is y = 81, in row 4 but close enough to grab the
    // border above it.
    return {kColumnWidth / 2, (row + 1) * kRowHeight + dy};
}
constexpr Point OnText(int32_t row, int32_t column) {
    return CellPoint(row, column, kOnTextX);
}
constexpr Point BesideText(int32_t row, int32_t column) {
    return CellPoint(row, column, kBesideTextX);
}

// A text cell whose text takes the left half of it and that says which of its hooks ran.
class ProbeCell : public grid::CGridCell {
  public:
    // Describes the class to the grid, which makes its cells from this descriptor: name, size, a
    // factory and the base class's descriptor. Being a local static, it has one address for the
    // whole run.
    static const platform::CRuntimeClass* RuntimeClass() {
        static const platform::CRuntimeClass descriptor{
            "ProbeCell", sizeof(ProbeCell),
            [] { return std::unique_ptr<platform::CObject>(new ProbeCell); },
            grid::CGridCell::RuntimeClass()};
        return &descriptor;
    }
    const platform::CRuntimeClass* GetRuntimeClass() const override { return RuntimeClass(); }

    // The rectangle comes in as the whole cell and goes out as the text area, so it is narrowed in
    // place: for a cell from x = 100 to 150 the text ends at 125. The tests that tell text from
    // the room beside it rest on this.
    bool GetTextArea(Rect& rect) const override {
        rect.right = rect.left + (rect.right - rect.left) / 2;
        return true;
    }
    // The hooks record and do not call the base class, so what the tests see is the grid's own
    // handling.
    void OnPress(Point p) override { Note("press", p); }
    void OnClick(Point p) override { Note("click", p); }
    void OnDoubleClick(Point p) override { Note("doubleclick", p); }
    void OnRightClick(Point p) override { Note("rightclick", p); }

    // Grows for the life of the cell. MouseGrid::Forget does not clear it, so a test either starts
    // with a fresh grid or looks at the last entry.
    std::vector<std::string> events;

  private:
    void Note(const char* what, Point p) {
        events.push_back(std::string(what) + " (" + std::to_string(p.x) + "," +
                         std::to_string(p.y) + ")");
    }
};

// The host window's handlers: record the notifications and the commands.
class HostSink : public platform::WindowSink {
  public:
    intptr_t OnNotify(uint32_t /*id*/, const platform::NMHDR& header) override {
        // The header is the start of a larger grid record, and the cast reaches the row and column
        // behind it. It holds as long as grid notifications are what this window gets.
        const auto& record = reinterpret_cast<const platform::GridNotification&>(header);
        notices.push_back(fake::NotificationName(header.code) + " (" + std::to_string(record.row) +
                          "," + std::to_string(record.column) + ")");
        return 0;
    }
    bool OnCommand(uint32_t id, uint32_t code, platform::Window* source) override {
        commands.emplace_back(id, code, source);
        return true;
    }

    std::vector<std::string> notices;
    // Kept apart from the notices because these arrive later, when the posted messages are pumped.
    // Forget leaves them alone.
    std::vector<std::tuple<uint32_t, uint32_t, platform::Window*>> commands;
};

using Notices = std::vector<std::string>;

// A hosted grid of probe cells with one heading row and one heading column,
// every row 20 px high and every column 50 px wide.
class MouseGrid : public fake::FakeGridHost<HostSink> {
  public:
    explicit MouseGrid(int32_t rows = kRows, int32_t columns = kColumns, Rect rect = kRoomyWindow) {
        // Set before the layout, so that the cells made there are probe cells; Probe relies on
        // that.
        EXPECT_TRUE(grid.SetDefaultCellType(ProbeCell::RuntimeClass()));
        fake::LayOutGrid(grid, host.get(), rect,
                         {.rows = rows,
                          .columns = columns,
                          .rowHeight = kRowHeight,
                          .columnWidth = kColumnWidth});
    }

    fake::FakeWindow& Window() { return *static_cast<fake::FakeWindow*>(grid.GetGridWindow()); }
    // The cast result is dereferenced unchecked, so the cell must exist and be a ProbeCell.
    ProbeCell& Probe(int32_t row, int32_t column) {
        return *dynamic_cast<ProbeCell*>(grid.GetCell(row, column));
    }

    // Focuses a cell and selects a block, as earlier clicks would have, and forgets what was
    // recorded.
    void Start(CCellID focus, CellRange selection) {
        // The start cell of the selection becomes the block's top-left cell, which may differ from
        // the focus. Forget comes last, so notices caused by this set-up do not show up in a
        // test's expectations.
        grid.SetFocusedCell(focus.row, focus.col);
        grid.SetSelectionStartCell({selection.minRow, selection.minCol});
        grid.SelectCellRange(selection);
        Forget();
    }
    void Start(CCellID focus) { Start(focus, {focus.row, focus.col, focus.row, focus.col}); }
    // Also used in the middle of a test, so that the next check sees just the notices of the step
    // that follows.
    void Forget() {
        sink.notices.clear();
        Window().ClearRecords();
    }

    // Asks the grid where the cell is now, so it works after scrolling, unlike CellPoint. The
    // middle is taken from the standard sizes and would be off for a resized cell.
    Point Inside(CCellID cell) {
        Point origin;
        EXPECT_TRUE(grid.GetCellTopLeft(cell.row, cell.col, origin));
        return {origin.x + kColumnWidth / 2, origin.y + kRowHeight / 2};
    }

    // These three call the grid's handlers directly, so a test decides which messages arrive and
    // in what order; a press without a hover before it is possible.
    void Move(Point p, uint32_t flags = kNoModifiers) { grid.OnMouseMove(flags, p); }
    void Press(Point p, uint32_t flags = kNoModifiers) { grid.OnLButtonDown(flags, p); }
    void Release(Point p, uint32_t flags = kNoModifiers) { grid.OnLButtonUp(flags, p); }
    // Hover, press and release, as a pointer arriving at the point and clicking would.
    void Click(Point p, uint32_t flags = kNoModifiers) {
        Move(p, flags);
        Press(p, flags);
        Release(p, flags);
    }
    // The messages of a double click: the first click, then the double click and its release.
    void DoubleClick(Point p) {
        Click(p);
        grid.OnLButtonDblClk(kNoModifiers, p);
        Release(p);
    }
    // Another window takes the mouse away before the button is released.
    void LoseCapture() {
        // The owner changes before the grid is told, so the grid finds the mouse already gone when
        // it handles the message.
        platform.capture = host.get();
        grid.OnCaptureChanged(host.get());
    }

    // Reads the window's drawing log, so it covers the strips inverted since the records were last
    // cleared.
    std::vector<Rect> InvertedRects() {
        std::vector<Rect> rects;
        for (const fake::DrawOp& op : Window().Log()) {
            if (op.kind == fake::DrawOp::Kind::Invert) {
                rects.push_back(op.rect);
            }
        }
        return rects;
    }
    // The x (columns) or y (rows) of each inverted strip drawn, in order.
    std::vector<int32_t> SizingLines() {
        std::vector<int32_t> at;
        for (const Rect& rect : InvertedRects()) {
            // A strip as wide as the sizing line stands upright and belongs to a column, so its x
            // matters; otherwise it lies across the window for a row and its y matters.
            at.push_back(rect.Width() == grid::kSizingLineWidth ? rect.left : rect.top);
        }
        return at;
    }

    // What a finished gesture must not leave behind; empty when nothing is left.
    std::string Leftovers() {
        // Collects everything instead of stopping at the first find, so a failed comparison with
        // "" names all that was left.
        std::string left;
        if (Window().HasCapture()) {
            left += "capture; ";
        }
        // Looks at both the window's timers and the id the pointer code holds: a killed timer
        // whose id is still kept counts as left over too.
        if (!Window().Timers().empty() || grid.Pointer().AutoScrollTimer() != 0) {
            left += "timer; ";
        }
        if (Window().Confinement().has_value()) {
            left += "confinement; ";
        }
        // Every inverted strip is inverted again at the same place.
        std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, int> inverted;
        for (const fake::DrawOp& op : Window().Log()) {
            if (op.kind == fake::DrawOp::Kind::Invert) {
                ++inverted[{op.rect.left, op.rect.top, op.rect.right, op.rect.bottom}];
            }
        }
        for (const auto& [rect, count] : inverted) {
            // Inverting twice restores the pixels, so an even count means the line is gone. A drag
            // that draws at x = 152, erases it there and draws at 172 without erasing leaves a
            // count of 2 at 152 and 1 at 172, and the line at 172 is reported.
            if (count % 2 != 0) {
                left += "sizing line at x " + std::to_string(std::get<0>(rect)) + " y " +
                        std::to_string(std::get<1>(rect)) + "; ";
            }
        }
        return left;
    }

    // The selected data cells of some rows: '#' selected, '.' not.
    std::string Picture(int32_t firstRow, int32_t lastRow) const {
        // Heading columns are left out, so on the small grid each row gives five marks: "#.#.."
        // means columns 1 and 3.
        std::string picture;
        for (int32_t row = firstRow; row <= lastRow; ++row) {
            for (int32_t column = grid.GetFixedColumnCount(); column < grid.GetColumnCount();
                 ++column) {
                picture += grid.IsCellSelected(row, column) ? '#' : '.';
            }
            picture += '\n';
        }
        return picture;
    }
    // The selection as a block; an empty range when the selected cells do not fill one.
    CellRange SelectedBlock() const {
        const CellRange bounds = grid.GetSelectionBounds();
        // Having nothing selected gives the same empty range as a selection with gaps. Use Picture
        // where that difference matters.
        if (!bounds.IsValid()) {
            return {};
        }
        const int32_t area =
            (bounds.maxRow - bounds.minRow + 1) * (bounds.maxCol - bounds.minCol + 1);
        // The bounds are a full block just when their area equals the number of selected cells.
        // Three cells of a 2 x 2 square have an area of 4 and a count of 3, so they give the empty
        // range.
        return area == grid.CountSelectedCells() ? bounds : CellRange();
    }

    // The width (or height) the widest (or highest) cell of a column (or row) asks for.
    int32_t WidestInColumn(int32_t column) {
        // Measures the cells one by one, independently of the code that fits a column, and
        // includes the heading cell in row 0.
        std::unique_ptr<platform::Surface> surface = Window().GetSurface();
        int32_t widest = 0;
        for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
            widest = std::max(widest, grid.GetCell(row, column)->MeasureCell(surface.get()).cx);
        }
        return widest;
    }
    // The same for a row, with the heading cell in column 0 included.
    int32_t HighestInRow(int32_t row) {
        std::unique_ptr<platform::Surface> surface = Window().GetSurface();
        int32_t highest = 0;
        for (int32_t column = 0; column < grid.GetColumnCount(); ++column) {
            highest = std::max(highest, grid.GetCell(row, column)->MeasureCell(surface.get()).cy);
        }
        return highest;
    }

    CGridCtrl grid;
};

// --- the state machine ---------------------------------------------------------------

enum class Kind { Move, Press };

// One step of a gesture; flags left out mean that no modifier key is held.
struct Event {
    Kind kind{};
    Point at{};
    uint32_t flags{};
};

// The mode is the one expected after the last event and before the release. With readOnlyFocus
// set, the focus cell (3,2) is made read-only first.
struct TransitionCase {
    const char* name{};
    std::vector<Event> events{};
    bool readOnlyFocus{};
    MouseMode mode{};
};

TEST(Mouse, ModeTransitionsAndTheReleaseThatEndsThem) {
    // x = 149, one pixel inside column 2.
    const Point border = ColumnBorder(2, -1);
    const TransitionCase cases[] = {
        {.name = "hover over a column border",
         .events = {{Kind::Move, border}},
         .mode = grid::ModeColumnBorder},
        {.name = "hover over a row border",
         .events = {{Kind::Move, RowBorder(2, -1)}},
         .mode = grid::ModeRowBorder},
        {.name = "hover off a border",
         .events = {{Kind::Move, border}, {Kind::Move, CellPoint(5, 4)}},
         .mode = grid::ModeIdle},
        {.name = "press on the focus cell's text",
         .events = {{Kind::Press, OnText(3, 2)}},
         .mode = grid::ModeEditPending},
        {.name = "ctrl+press on the focus cell's text deselects it",
         .events = {{Kind::Press, OnText(3, 2), MK_CONTROL}},
         .mode = grid::ModeIdle},
        {.name = "press beside the focus cell's text",
         .events = {{Kind::Press, BesideText(3, 2)}},
         .mode = grid::ModeSelectCells},
        {.name = "press on the text of a read-only focus cell",
         .events = {{Kind::Press, OnText(3, 2)}},
         .readOnlyFocus = true,
         .mode = grid::ModeSelectCells},
        {.name = "press on another cell",
         .events = {{Kind::Press, CellPoint(5, 4)}},
         .mode = grid::ModeSelectCells},
        {.name = "press on the top-left heading",
         .events = {{Kind::Press, CellPoint(0, 0)}},
         .mode = grid::ModeSelectAll},
        {.name = "press on a column heading",
         .events = {{Kind::Press, CellPoint(0, 3)}},
         .mode = grid::ModeSelectColumns},
        {.name = "press on a row heading",
         .events = {{Kind::Press, CellPoint(5, 0)}},
         .mode = grid::ModeSelectRows},
        {.name = "press on a hovered column border",
         .events = {{Kind::Move, border}, {Kind::Press, border}},
         .mode = grid::ModeSizeColumn},
        {.name = "press on a hovered row border",
         .events = {{Kind::Move, RowBorder(2, -1)}, {Kind::Press, RowBorder(2, -1)}},
         .mode = grid::ModeSizeRow},
        {.name = "press on a column border without a hover",
         .events = {{Kind::Press, border}},
         .mode = grid::ModeSizeColumn},
        {.name = "move after pressing on the focus cell's text",
         .events = {{Kind::Press, OnText(3, 2)}, {Kind::Move, CellPoint(3, 2, kOnTextX + 1)}},
         .mode = grid::ModeDragPending},
        {.name = "press outside the cells",
         .events = {{Kind::Press, kBelowTheCells}},
         .mode = grid::ModeIdle},
    };
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(c.name);
        MouseGrid g;
        // Puts the focus on (3,2), the cell the "focus cell" cases press; a press on its text is
        // treated differently from a press on another cell's.
        g.Start({3, 2});
        if (c.readOnlyFocus) {
            // Adds the flag to the present state, because Start has just marked this cell as
            // focused and selected and a plain assignment would wipe that out.
            g.grid.SetItemState(3, 2, g.grid.GetItemState(3, 2) | grid::StateReadOnly);
        }
        for (const Event& event : c.events) {
            if (event.kind == Kind::Move) {
                g.Move(event.at, event.flags);
            } else {
                g.Press(event.at, event.flags);
            }
        }
        EXPECT_EQ(g.grid.Pointer().Mode(), c.mode);

        // Hover cases get a release too, without a press before it. That must end in the idle mode
        // as well, so a stray release cannot leave a border mode standing.
        g.Release(c.events.back().at);
        EXPECT_EQ(g.grid.Pointer().Mode(), grid::ModeIdle);
        EXPECT_EQ(g.Leftovers(), "");
    }
}

struct CursorCase {
    const char* name{};
    Point at{};
    platform::CursorShape cursor{};
    // Left out in one case, which then expects the zero value of the mode.
    MouseMode mode{};
};

TEST(Mouse, BordersAreGrabbedOnlyInTheHeadings) {
    using platform::CursorShape;
    // The pairs share one coordinate, so the heading decides and not the distance from the border:
    // x = 149 grabs in the heading row but not at y = 90. The edge at (1,1) has no column to its
    // left to size, while x = 51 grabs the border of the heading column.
    const CursorCase cases[] = {
        {.name = "column border in the heading row",
         .at = ColumnBorder(2, -1),
         .cursor = CursorShape::SizeWestEast,
         .mode = grid::ModeColumnBorder},
        {.name = "the same x below the headings",
         .at = {ColumnBorder(2, -1).x, CellPoint(4, 0).y},
         .cursor = CursorShape::Arrow,
         .mode = grid::ModeIdle},
        {.name = "row border in the heading column",
         .at = RowBorder(3, 1),
         .cursor = CursorShape::SizeNorthSouth,
         .mode = grid::ModeRowBorder},
        {.name = "the same y right of the headings",
         .at = {CellPoint(0, 3).x, RowBorder(3, 1).y},
         .cursor = CursorShape::Arrow,
         .mode = grid::ModeIdle},
        {.name = "the left edge of the grid", .at = {1, 1}, .cursor = CursorShape::Arrow},
        {.name = "the left edge of the first data column",
         .at = ColumnBorder(0, 1),
         .cursor = CursorShape::SizeWestEast,
         .mode = grid::ModeColumnBorder},
        {.name = "the middle of a heading",
         .at = CellPoint(0, 2),
         .cursor = CursorShape::Arrow,
         .mode = grid::ModeIdle},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        MouseGrid g;
        g.Move(c.at);
        // The toolkit asks for the cursor after every move.
        g.Window().SetPointer(c.at);
        // The cursor request brings a hit code and no point, so the position has to come from the
        // pointer set just before it.
        EXPECT_TRUE(g.grid.OnSetCursor(platform::HTCLIENT));
        EXPECT_EQ(g.Window().Cursor(), c.cursor);
        EXPECT_EQ(g.grid.Pointer().Mode(), c.mode);
    }
}

// --- sizing ------------------------------------------------------------------------------

struct SizingCase {
    const char* name{};
    Point release{};
    int32_t size{};
    std::vector<int32_t> lines{};  // where the strip was inverted, in order
};

TEST(Mouse, DraggingAColumnBorderSizesTheColumnLeftOfIt) {
    // Two pixels right of the border between columns 2 and 3 grabs column 2.
    const Point press = ColumnBorder(2, 2);
    // x = 100, the fixed edge that the new width is measured from.
    const int32_t left = CellPoint(0, 2, 0).x;
    // The width runs from the left edge to the release point: press at 152, release at 172 and 172
    // - 100 = 72, which is 50 + 22. The 2 px between border and press are therefore part of the
    // result. Released at the press point without a move, the column keeps its 50 px instead of
    // becoming 52.
    const SizingCase cases[] = {
        {.name = "released 20 px further right",
         .release = {press.x + 20, press.y},
         .size = kColumnWidth + 22,
         .lines = {press.x, press.x, press.x + 20, press.x + 20}},
        {.name = "released 20 px right of the border",
         .release = {press.x + 18, press.y},
         .size = kColumnWidth + 20,
         .lines = {press.x, press.x, press.x + 18, press.x + 18}},
        {.name = "released at the press point",
         .release = press,
         .size = kColumnWidth,
         .lines = {press.x, press.x}},
        {.name = "released 30 px left",
         .release = {press.x - 30, press.y},
         .size = kColumnWidth - 28,
         .lines = {press.x, press.x, press.x - 30, press.x - 30}},
        {.name = "released where the pointer is held at the most",
         .release = {left + 1, press.y},
         .size = 1,
         .lines = {press.x, press.x, left + 1, left + 1}},
    };
    for (const SizingCase& c : cases) {
        SCOPED_TRACE(c.name);
        MouseGrid g;
        g.Start({3, 2});
        g.Move(press);
        g.Press(press);
        EXPECT_EQ(g.grid.Pointer().Mode(), grid::ModeSizeColumn);
        EXPECT_TRUE(g.Window().HasCapture());
        ASSERT_TRUE(g.Window().Confinement().has_value());
        // The pointer is held at least one pixel right of the column's left edge, so a drag can
        // narrow a column to 1 px but not hide it.
        EXPECT_EQ(g.Window().Confinement()->left, left + 1);
        // A 2-px strip over the whole height, where the pointer is.
        EXPECT_EQ(g.InvertedRects(),
                  (std::vector<Rect>{{press.x, 0, press.x + grid::kSizingLineWidth,
                                      g.Window().GetClientRect().bottom}}));

        // The case released at the press point gets no move at all, which tells a plain click on a
        // border from a drag.
        if (c.release != press) {
            g.Move(c.release);
        }
        g.Release(c.release);

        EXPECT_EQ(g.grid.GetColumnWidth(2), c.size);
        // Sizing takes nothing from the next column, which moves over at its full width.
        EXPECT_EQ(g.grid.GetColumnWidth(3), kColumnWidth);
        // The strip is inverted at the press, again there to erase it, then at the new place and
        // once more to erase it. Without a move that leaves the first two.
        EXPECT_EQ(g.SizingLines(), c.lines);
        EXPECT_EQ(g.Leftovers(), "");
        // Sizing leaves the focus and the selection alone.
        EXPECT_EQ(g.grid.GetFocusedCell(), CCellID(3, 2));
        EXPECT_EQ(g.SelectedBlock(), CellRange(3, 2, 3, 2));
    }
}

TEST(Mouse, DraggingARowBorderSizesTheRowAboveIt) {
    MouseGrid g;
    const Point press = RowBorder(2, 2);
    // y = 40; the press is at 62, two pixels below the border at 60.
    const int32_t top = CellPoint(2, 0, 0, 0).y;
    const Point release{press.x, press.y + 10};
    g.Move(press);
    g.Press(press);
    ASSERT_EQ(g.grid.Pointer().Mode(), grid::ModeSizeRow);
    ASSERT_TRUE(g.Window().Confinement().has_value());
    EXPECT_EQ(g.Window().Confinement()->top, top + 1);
    g.Move(release);
    g.Release(release);

    // Measured as for columns: the release is at y = 72, and 72 - 40 = 32, which is 20 + 12.
    EXPECT_EQ(g.grid.GetRowHeight(2), kRowHeight + 12);
    EXPECT_EQ(g.grid.GetRowHeight(3), kRowHeight);
    EXPECT_EQ(g.SizingLines(), (std::vector<int32_t>{press.y, press.y, release.y, release.y}));
    EXPECT_EQ(g.Leftovers(), "");
}

// -1 stands for none. Each case names either a fitted column or a fitted row, and all the others
// must keep their size.
struct FitCase {
    const char* name{};
    Point at{};
    int32_t hiddenColumn = -1;
    int32_t fittedColumn = -1;
    int32_t fittedRow = -1;
};

TEST(Mouse, DoubleClickOnABorderFitsItsColumnOrRow) {
    // With column 2 hidden, its left and right borders both lie at x = 100. A double click at 101
    // must fit column 1, the visible one to the left, and not open up column 2.
    const FitCase cases[] = {
        {.name = "right edge of column 2", .at = ColumnBorder(2, -2), .fittedColumn = 2},
        {.name = "left edge of column 3", .at = ColumnBorder(2, 2), .fittedColumn = 2},
        {.name = "beside a hidden column",
         .at = ColumnBorder(1, 1),
         .hiddenColumn = 2,
         .fittedColumn = 1},
        {.name = "bottom edge of row 4", .at = RowBorder(4, -1), .fittedRow = 4},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        MouseGrid g;
        // The texts are chosen so that columns 1 and 2 and row 4 need other sizes than the
        // standard ones; the line break is what makes row 4 higher.
        g.grid.SetItemText(4, 1, u"a long text in column one");
        g.grid.SetItemText(6, 2, u"the longest text of all in column two");
        g.grid.SetItemText(4, 3, u"a second line\nmakes row four high");
        if (c.hiddenColumn >= 0) {
            g.grid.SetColumnWidth(c.hiddenColumn, 0);
        }
        // Measured before the double click, so the expectation does not depend on what fitting
        // does.
        const int32_t expectedWidth = c.fittedColumn >= 0 ? g.WidestInColumn(c.fittedColumn) : 0;
        const int32_t expectedHeight = c.fittedRow >= 0 ? g.HighestInRow(c.fittedRow) : 0;
        // Guards the case itself: if the fitted size happened to equal the standard one, the test
        // would pass even when nothing was fitted.
        EXPECT_NE(c.fittedColumn >= 0 ? expectedWidth : expectedHeight,
                  c.fittedColumn >= 0 ? kColumnWidth : kRowHeight);

        g.DoubleClick(c.at);

        for (int32_t column = 0; column < kColumns; ++column) {
            // A hidden column must stay at width 0 when its neighbour is fitted.
            const int32_t untouched = column == c.hiddenColumn ? 0 : kColumnWidth;
            EXPECT_EQ(g.grid.GetColumnWidth(column),
                      column == c.fittedColumn ? expectedWidth : untouched)
                << "column " << column;
        }
        for (int32_t row = 0; row < kRows; ++row) {
            EXPECT_EQ(g.grid.GetRowHeight(row), row == c.fittedRow ? expectedHeight : kRowHeight)
                << "row " << row;
        }
        EXPECT_EQ(g.Leftovers(), "");
    }
}

TEST(Mouse, LosingTheCaptureEndsABorderDrag) {
    MouseGrid g;
    const Point press = ColumnBorder(2, 2);
    g.Move(press);
    g.Press(press);
    g.Move({press.x + 20, press.y});

    g.LoseCapture();

    EXPECT_EQ(g.grid.Pointer().Mode(), grid::ModeIdle);
    EXPECT_EQ(g.Leftovers(), "");
    // The release goes to the window that took the mouse; the border stays where it was.
    g.Move({press.x + 40, press.y});
    // The new width is applied at the release, so a drag that loses the mouse at x = 172 does not
    // make the column 72 px wide. The later move must not draw a line again either.
    EXPECT_EQ(g.grid.GetColumnWidth(2), kColumnWidth);
    EXPECT_EQ(g.Leftovers(), "");
}

// --- clicks on cells -----------------------------------------------------------------------

TEST(Mouse, AClickSelectsAndADragExtends) {
    MouseGrid g;
    g.Start({3, 2});

    g.Press(CellPoint(5, 4));
    // The press reports that the selection is changing, even before the pointer has moved.
    EXPECT_EQ(g.sink.notices, Notices{"SelChanging (5,4)"});
    EXPECT_EQ(g.grid.GetFocusedCell(), CCellID(5, 4));
    EXPECT_EQ(g.SelectedBlock(), CellRange(5, 4, 5, 4));
    EXPECT_TRUE(g.Window().HasCapture());
    // Asserted, because at() in the next line would throw if no timer had been set.
    ASSERT_EQ(g.Window().Timers().count(grid::kAutoScrollTimerId), 1U);
    EXPECT_EQ(g.Window().Timers().at(grid::kAutoScrollTimerId), grid::kAutoScrollIntervalMs);

    g.Move(CellPoint(6, 5));
    g.Move(CellPoint(7, 3));
    EXPECT_EQ(g.grid.GetFocusedCell(), CCellID(7, 3));
    // The block is worked out anew from the pressed cell (5,4) to the cell under the pointer.
    // Going to (6,5) and on to (7,3) therefore drops column 5 again and leaves rows 5 to 7 and
    // columns 3 to 4.
    EXPECT_EQ(g.SelectedBlock(), CellRange(5, 3, 7, 4));

    g.Release(CellPoint(7, 3));
    // The two closing notices name different cells: SelChanged the focus, where the drag ended,
    // and Click the cell first pressed.
    EXPECT_EQ(g.sink.notices, (Notices{"SelChanging (5,4)", "SelChanged (7,3)", "Click (5,4)"}));
    // The cell under the release gets the click, at (25,10), the middle of a 50 x 20 cell.
    EXPECT_EQ(g.Probe(7, 3).events.back(), "click (25,10)");
    EXPECT_EQ(g.Leftovers(), "");

    // Shift extends from the cell first pressed.
    g.Forget();
    g.Press(CellPoint(2, 1), MK_SHIFT);
    g.Release(CellPoint(2, 1), MK_SHIFT);
    // The start is still (5,4) from the earlier press and not (7,3), where that drag left the
    // focus; otherwise the block would reach down to row 7.
    EXPECT_EQ(g.SelectedBlock(), CellRange(2, 1, 5, 4));
    EXPECT_EQ(g.grid.GetFocusedCell(), CCellID(2, 1));
}

TEST(Mouse, APressReachesTheCellAtItsOwnCoordinates) {
    MouseGrid g;
    // Client point (157, 89). Taking off the cell's corner at (150, 80) gives the (7,9) the cell
    // must see.
    g.Press(CellPoint(4, 3, 7, 9));
    EXPECT_EQ(g.Probe(4, 3).events, std::vector<std::string>{"press (7,9)"});
    g.Release(CellPoint(4, 3, 7, 9));
}

struct FocusTextCase {
    const char* name{};
    bool moved{};
    bool opens{};
    Notices notices{};
    CCellID focus{};
    CellRange selection{};
};

TEST(Mouse, PressAndReleaseOnTheFocusCellText) {
    // Without movement the two selected cells stay selected while the editor opens. With movement
    // the press turns out not to be a request to edit, and the release clears both; SelChanged
    // then carries (-1,-1), as no focus is left.
    const FocusTextCase cases[] = {
        {.name = "without movement the editor opens",
         .moved = false,
         .opens = true,
         .notices = {"BeginEdit (3,2)"},
         .focus = {3, 2},
         .selection = {2, 1, 3, 2}},
        {.name = "with movement the selection and the focus go",
         .moved = true,
         .opens = false,
         .notices = {"Click (3,2)", "SelChanging (3,2)", "SelChanged (-1,-1)"},
         .focus = {-1, -1},
         .selection = {}},
    };
    for (const FocusTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        MouseGrid g;
        g.grid.SetItemText(3, 2, u"old");
        // The pressed cell is part of a larger selection, so the cases can show whether that
        // selection is kept or dropped.
        g.Start({3, 2}, {2, 1, 3, 2});

        g.Press(OnText(3, 2));
        // A press on the focus cell's text is held back: nothing is reported and the mouse is not
        // captured until a move or the release shows what was meant.
        EXPECT_TRUE(g.sink.notices.empty());
        EXPECT_FALSE(g.Window().HasCapture());
        if (c.moved) {
            g.Move(CellPoint(3, 2, kOnTextX + 2));
        }
        // Both cases release at the same point, 2 px from the press. The one difference is the
        // move message, so that decides between editing and clearing, not the distance.
        g.Release(CellPoint(3, 2, kOnTextX + 2));

        EXPECT_EQ(g.sink.notices, c.notices);
        EXPECT_EQ(g.grid.GetFocusedCell(), c.focus);
        EXPECT_EQ(g.SelectedBlock(), c.selection);
        fake::FakeEditControl* edit = g.platform.LastEdit();
        // Checks both directions: an editor where one is expected, none where it is not. The null
        // test below is then just for the case without one.
        ASSERT_EQ(edit != nullptr, c.opens);
        if (edit != nullptr) {
            EXPECT_EQ(edit->GetText(), u"old");
            // Start and end are equal at 3, the length of "old", so the caret stands behind the
            // text and nothing is selected.
            EXPECT_EQ(edit->SelectionStart(), 3);
            EXPECT_EQ(edit->SelectionEnd(), 3);
        }
        EXPECT_EQ(g.Leftovers(), "");
    }
}

struct DoubleClickCase {
    const char* name{};
    Point at{};
    bool opens{};
    Notices notices{};
};

TEST(Mouse, DoubleClickOnTextOpensTheEditor) {
    // The editor needs a data cell and a hit on its text. Where it opens, BeginEdit comes before
    // DoubleClick; a heading reports the double click without editing, and a point outside the
    // cells reports nothing.
    const DoubleClickCase cases[] = {
        {.name = "on the text",
         .at = OnText(5, 3),
         .opens = true,
         .notices = {"BeginEdit (5,3)", "DoubleClick (5,3)"}},
        {.name = "beside the text", .at = BesideText(5, 3), .notices = {"DoubleClick (5,3)"}},
        {.name = "on a heading's text", .at = OnText(0, 3), .notices = {"DoubleClick (0,3)"}},
        {.name = "outside the cells", .at = kBelowTheCells, .notices = {}},
    };
    for (const DoubleClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        MouseGrid g;
        // The first click of the pair is played in full and then forgotten, so the notices checked
        // below come from the double click message alone.
        g.Click(c.at);
        g.Forget();

        g.grid.OnLButtonDblClk(kNoModifiers, c.at);

        EXPECT_EQ(g.sink.notices, c.notices);
        // Checked before the release: the editor opens on the second press already.
        EXPECT_EQ(g.platform.LastEdit() != nullptr, c.opens);
        g.Release(c.at);
        EXPECT_EQ(g.Leftovers(), "");
    }
}

TEST(Mouse, CtrlPressTogglesCellsInAndOutOfTheSelection) {
    MouseGrid g;
    // Six selected cells, rows 2 to 3 and columns 1 to 3, so taking out (2,2) leaves a gap in the
    // middle of the first row.
    g.Start({3, 3}, {2, 1, 3, 3});

    // A selected cell goes at once, and the host hears nothing of it.
    g.Press(CellPoint(2, 2), MK_CONTROL);
    EXPECT_EQ(g.Picture(1, 5),
              ".....\n"
              "#.#..\n"
              "###..\n"
              ".....\n"
              ".....\n");
    EXPECT_TRUE(g.sink.notices.empty());
    // Taking a cell out is finished at the press. No drag follows from it, so the mouse is not
    // captured.
    EXPECT_FALSE(g.Window().HasCapture());
    g.Release(CellPoint(2, 2), MK_CONTROL);
    EXPECT_EQ(g.Leftovers(), "");

    // An unselected cell joins what was selected.
    g.Press(CellPoint(5, 4), MK_CONTROL);
    g.Release(CellPoint(5, 4), MK_CONTROL);
    // The gap made before is still there: adding a cell neither clears the selection nor fills it
    // up to a block.
    EXPECT_EQ(g.Picture(1, 5),
              ".....\n"
              "#.#..\n"
              "###..\n"
              ".....\n"
              "...#.\n");
    EXPECT_EQ(g.grid.GetFocusedCell(), CCellID(5, 4));
}

// --- headings -------------------------------------------------------------------------------

struct HeadingCase {
    const char* name{};
    std::vector<CCellID> path{};  // pressed at the first cell, dragged over the others
    CellRange selection{};
    CCellID focus{};
};

TEST(Mouse, HeadingPressesSelectWholeColumnsAndRows) {
    // A press alone takes the focus away, and a drag puts it on the cell under the pointer, with
    // heading row 0 or heading column 0 replaced by the first data row or column: (0,4) gives
    // (1,4). From a column heading just the column under the pointer counts, so a drag from (0,4)
    // to (6,2) selects columns 2 to 4 in full height.
    const HeadingCase cases[] = {
        {.name = "top-left selects everything",
         .path = {{0, 0}},
         .selection = {1, 1, kLastRow, kLastColumn},
         .focus = {-1, -1}},
        {.name = "a column heading",
         .path = {{0, 2}},
         .selection = {1, 2, kLastRow, 2},
         .focus = {-1, -1}},
        {.name = "a row heading",
         .path = {{4, 0}},
         .selection = {4, 1, 4, kLastColumn},
         .focus = {-1, -1}},
        {.name = "dragged along the column headings",
         .path = {{0, 2}, {0, 3}, {0, 4}},
         .selection = {1, 2, kLastRow, 4},
         .focus = {1, 4}},
        {.name = "dragged along the column headings and back",
         .path = {{0, 2}, {0, 4}, {0, 3}},
         .selection = {1, 2, kLastRow, 3},
         .focus = {1, 3}},
        {.name = "dragged from a column heading into the cells",
         .path = {{0, 4}, {6, 2}},
         .selection = {1, 2, kLastRow, 4},
         .focus = {6, 2}},
        {.name = "dragged along the row headings",
         .path = {{3, 0}, {4, 0}, {5, 0}},
         .selection = {3, 1, 5, kLastColumn},
         .focus = {5, 1}},
    };
    for (const HeadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        MouseGrid g;
        // Starts with a focus and a selection, so that a press which failed to replace them would
        // show.
        g.Start({7, 1});
        const CCellID pressed = c.path.front();
        g.Press(CellPoint(pressed.row, pressed.col));
        // Drags that start on a heading do not set the auto-scroll timer, unlike those that start
        // on a data cell.
        EXPECT_TRUE(g.Window().Timers().empty());
        for (std::size_t step = 1; step < c.path.size(); ++step) {
            g.Move(CellPoint(c.path[step].row, c.path[step].col));
        }
        // Checked while the button is still down, so the selection has to follow the drag and not
        // wait for the release.
        EXPECT_EQ(g.SelectedBlock(), c.selection);
        EXPECT_EQ(g.grid.GetFocusedCell(), c.focus);
        const CCellID last = c.path.back();
        g.Release(CellPoint(last.row, last.col));
        EXPECT_EQ(g.Leftovers(), "");
    }
}

// --- right click --------------------------------------------------------------------------------

struct RightClickCase {
    const char* name{};
    Point at{};
    CCellID focus{};
    Notices notices{};
};

TEST(Mouse, RightClickMovesOnlyTheFocus) {
    // A heading cannot hold the focus, so the nearest data cell takes it: (0,4) gives (1,4) and
    // (0,0) gives (1,1), while the notice still names the heading that was clicked. Outside the
    // cells the focus stays where it was, and the host is told with (-1,-1).
    const RightClickCase cases[] = {
        {.name = "a data cell",
         .at = CellPoint(5, 4),
         .focus = {5, 4},
         .notices = {"RightClick (5,4)"}},
        {.name = "a column heading",
         .at = CellPoint(0, 4),
         .focus = {1, 4},
         .notices = {"RightClick (0,4)"}},
        {.name = "the top-left heading",
         .at = CellPoint(0, 0),
         .focus = {1, 1},
         .notices = {"RightClick (0,0)"}},
        {.name = "outside the cells",
         .at = kBelowTheCells,
         .focus = {3, 3},
         .notices = {"RightClick (-1,-1)"}},
    };
    for (const RightClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        MouseGrid g;
        g.Start({3, 3}, {2, 2, 3, 3});

        // No right press is sent: the release alone does the work.
        g.grid.OnRButtonUp(kNoModifiers, c.at);

        EXPECT_EQ(g.grid.GetFocusedCell(), c.focus);
        // The block stays selected even when the click lands outside it, as at (5,4).
        EXPECT_EQ(g.SelectedBlock(), CellRange(2, 2, 3, 3));
        EXPECT_EQ(g.sink.notices, c.notices);
    }
}

TEST(Mouse, RightClickReachesTheCellAtItsOwnCoordinates) {
    MouseGrid g;
    // The offset (3,4) is not the middle of the cell, so handing over client coordinates or a
    // fixed point would be noticed.
    g.grid.OnRButtonUp(kNoModifiers, CellPoint(5, 4, 3, 4));
    EXPECT_EQ(g.Probe(5, 4).events, std::vector<std::string>{"rightclick (3,4)"});
}

// --- the click command ---------------------------------------------------------------------------

struct CommandCase {
    const char* name{};
    Point at{};
    bool posted{};
};

TEST(Mouse, AReleasePostsTheClickCommandToTheHost) {
    // A border counts like a cell, even though a press there starts sizing; what keeps the command
    // from being posted is a release outside the cells.
    const CommandCase cases[] = {
        {.name = "on a cell", .at = CellPoint(4, 2), .posted = true},
        {.name = "on a heading", .at = CellPoint(0, 2), .posted = true},
        {.name = "on a column border", .at = ColumnBorder(2, -1), .posted = true},
        {.name = "outside the cells", .at = kBelowTheCells, .posted = false},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        MouseGrid g;
        g.Click(c.at);
        // Posted, so the host hears of it only after the current event.
        EXPECT_TRUE(g.sink.commands.empty());
        // Delivers the posted messages. Without this call the command would still be waiting in
        // the fake window.
        g.Window().PumpPosted();
        if (c.posted) {
            // Exactly one command for one click. It is asserted because the next line reads the
            // first entry.
            ASSERT_EQ(g.sink.commands.size(), 1U);
            const auto& [id, code, source] = g.sink.commands[0];
            EXPECT_EQ(id, grid::kGridWindowId);
            EXPECT_EQ(code, grid::kClickCommandCode);
            EXPECT_EQ(source, g.grid.GetGridWindow());
        } else {
            EXPECT_TRUE(g.sink.commands.empty());
        }
    }
}

// --- auto-scroll
// ------------------------------------------------------------------------------------

enum class Where { Below, Above, RightOf, LeftOf, Inside };

struct AutoScrollCase {
    const char* name{};
    CCellID draggedTo{};
    Where pointer{};
    // How often the timer fires while the pointer rests at its place.
    int ticks = 1;
    CCellID topLeft{};
    CCellID focus{};
    CellRange selection{};
};

TEST(Mouse, HoldingTheButtonOutsideTheCellsScrollsALinePerTick) {
    // Scrolled so that rows 10 to 23 and columns 10 to 16 are in view.
    constexpr int32_t kScrolledRows = 9;
    constexpr int32_t kScrolledColumns = 9;
    const CCellID kPressed{15, 13};
    constexpr int32_t kOutside = 10;
    // Each tick moves the view by one line and takes the focus along. For "below" the view starts
    // at row 10 with row 23 as its last; one tick makes them 11 and 24, so the focus goes to 24,
    // and a second tick makes 12 and 25. The selection always runs from the pressed cell (15,13).
    // Inside the cells, ticks change nothing.
    const AutoScrollCase cases[] = {
        {.name = "below",
         .draggedTo = {23, 13},
         .pointer = Where::Below,
         .topLeft = {11, 10},
         .focus = {24, 13},
         .selection = {15, 13, 24, 13}},
        {.name = "below for two ticks",
         .draggedTo = {23, 13},
         .pointer = Where::Below,
         .ticks = 2,
         .topLeft = {12, 10},
         .focus = {25, 13},
         .selection = {15, 13, 25, 13}},
        {.name = "above",
         .draggedTo = {10, 13},
         .pointer = Where::Above,
         .topLeft = {9, 10},
         .focus = {9, 13},
         .selection = {9, 13, 15, 13}},
        {.name = "right",
         .draggedTo = {15, 16},
         .pointer = Where::RightOf,
         .topLeft = {10, 11},
         .focus = {15, 17},
         .selection = {15, 13, 15, 17}},
        {.name = "left",
         .draggedTo = {15, 10},
         .pointer = Where::LeftOf,
         .topLeft = {10, 9},
         .focus = {15, 9},
         .selection = {15, 9, 15, 13}},
        {.name = "inside",
         .draggedTo = kPressed,
         .pointer = Where::Inside,
         .ticks = 3,
         .topLeft = {10, 10},
         .focus = kPressed,
         .selection = {15, 13, 15, 13}},
    };
    for (const AutoScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        MouseGrid g(kBigRows, kBigColumns, kScrollingWindow);
        // Positions are in pixels: 9 * 20 = 180 hides nine data rows, so row 10 comes first below
        // the heading.
        g.grid.SetScrollPosition(ScrollBarKind::Vertical, kScrolledRows * kRowHeight);
        g.grid.SetScrollPosition(ScrollBarKind::Horizontal, kScrolledColumns * kColumnWidth);
        ASSERT_EQ(g.grid.GetTopLeftDataCell(), CCellID(10, 10));
        g.Press(g.Inside(kPressed));
        // Drags to the edge of the view first, as a pointer on its way out would.
        g.Move(g.Inside(c.draggedTo));

        const Rect client = g.Window().GetClientRect();
        const Point over = g.Inside(c.draggedTo);
        Point pointer = over;
        switch (c.pointer) {
            case Where::Below:
                pointer.y = client.bottom + kOutside;
                break;
            case Where::Above:
                // Half the height of the heading rows: the pointer is still in the window, but
                // headings count as outside the data cells, and so the view scrolls up.
                pointer.y = g.grid.GetHeadingRowsHeight() / 2;
                break;
            case Where::RightOf:
                pointer.x = client.right + kOutside;
                break;
            case Where::LeftOf:
                pointer.x = g.grid.GetHeadingColumnsWidth() / 2;
                break;
            case Where::Inside:
                break;
        }
        // The tick has no point of its own, so the pointer's place must be set before the timer
        // fires.
        g.Window().SetPointer(pointer);
        for (int tick = 0; tick < c.ticks; ++tick) {
            g.grid.OnTimer(grid::kAutoScrollTimerId);
        }

        EXPECT_EQ(g.grid.GetTopLeftDataCell(), c.topLeft);
        EXPECT_EQ(g.grid.GetFocusedCell(), c.focus);
        EXPECT_EQ(g.SelectedBlock(), c.selection);
        // The selection ends at the edge of what is in view.
        EXPECT_TRUE(g.grid.GetVisibleDataRange().InRange(c.selection.maxRow, c.selection.maxCol));
        EXPECT_TRUE(g.grid.GetVisibleDataRange().InRange(c.selection.minRow, c.selection.minCol));

        // Released where the pointer is, which is outside the data cells in all cases but the
        // last; the timer and the capture have to go there too.
        g.Release(pointer);
        EXPECT_EQ(g.Leftovers(), "");
    }
}

TEST(Mouse, AutoScrollIntoTheCornerPastTheLastCellsSelectsUpToThem) {
    // The client area is no whole number of lines, so scrolled to the end it
    // shows empty room right of the last column and below the last row.
    constexpr Rect kRaggedWindow{0, 0, 443, 333};
    constexpr int32_t kOutside = 10;
    // 130 ticks at one line per tick and direction: more than the 100 rows or 30 columns need, so
    // many of them fire with the view already at its end and must do no harm.
    constexpr int kEnoughTicks = kBigRows + kBigColumns;
    const CCellID kPressed{5, 3};
    const CCellID kLastCell{kBigRows - 1, kBigColumns - 1};
    MouseGrid g(kBigRows, kBigColumns, kRaggedWindow);
    g.Press(g.Inside(kPressed));
    const Rect client = g.Window().GetClientRect();
    // Past the right and the bottom edge at once, so each tick scrolls both ways.
    g.Window().SetPointer({client.right + kOutside, client.bottom + kOutside});
    for (int tick = 0; tick < kEnoughTicks; ++tick) {
        g.grid.OnTimer(grid::kAutoScrollTimerId);
    }
    Rect cells;
    g.grid.GetVisibleDataRange(&cells);
    // Makes sure that the case is the one intended. Without empty room past the last cells, the
    // checks below would prove nothing about it.
    ASSERT_LT(cells.right, client.right);
    ASSERT_LT(cells.bottom, client.bottom);
    // The pointer is over no cell, so the focus has to stop at the last one, (99,29), and not be
    // lost or run past it.
    EXPECT_EQ(g.grid.GetFocusedCell(), kLastCell);
    EXPECT_EQ(g.SelectedBlock(),
              CellRange(kPressed.row, kPressed.col, kLastCell.row, kLastCell.col));
    g.Release(g.Inside(kLastCell));
}

TEST(Mouse, OtherTimersScrollNothing) {
    MouseGrid g(kBigRows, kBigColumns, kScrollingWindow);
    g.Press(g.Inside({5, 3}));
    // One pixel below the client area, where the auto-scroll timer would scroll. That leaves the
    // timer's id as the reason why nothing moves.
    g.Window().SetPointer({g.Inside({5, 3}).x, g.Window().GetClientRect().bottom + 1});
    g.grid.OnTimer(grid::kAutoScrollTimerId + 1);
    EXPECT_EQ(g.grid.GetTopLeftDataCell(), CCellID(1, 1));
    EXPECT_EQ(g.grid.GetFocusedCell(), CCellID(5, 3));
    g.Release(g.Inside({5, 3}));
}

TEST(Mouse, LosingTheCaptureEndsADragSelection) {
    MouseGrid g;
    g.Press(CellPoint(3, 2));
    g.Move(CellPoint(4, 3));
    // Drops the notices of the press and the drag, so that what is checked below comes from losing
    // the mouse.
    g.Forget();

    g.LoseCapture();

    EXPECT_EQ(g.Leftovers(), "");
    EXPECT_EQ(g.grid.Pointer().Mode(), grid::ModeIdle);
    // The host hears how the selection ended, as at a release.
    EXPECT_EQ(g.sink.notices, Notices{"SelChanged (4,3)"});
    // With the button released elsewhere, moving over the cells selects nothing more.
    g.Move(CellPoint(6, 5));
    // The block from (3,2) to (4,3) is kept as the drag left it; losing the mouse ends the
    // selecting but does not undo it.
    EXPECT_EQ(g.SelectedBlock(), CellRange(3, 2, 4, 3));
    EXPECT_EQ(g.grid.GetFocusedCell(), CCellID(4, 3));
}

// --- odd input
// ------------------------------------------------------------------------------------

TEST(Mouse, APressEndsAnOpenEditAndKeepsItsText) {
    MouseGrid g;
    g.Start({3, 2});
    g.grid.BeginCellEdit(3, 2, {-1, -1}, platform::VK_LBUTTON);
    // Used just for the typing. The click below closes the editor, so the pointer must not be used
    // after it.
    fake::FakeEditControl* edit = g.platform.LastEdit();
    ASSERT_NE(edit, nullptr);
    edit->Type(u"typed");

    g.Click(CellPoint(6, 4));

    EXPECT_EQ(g.platform.LastEdit(), nullptr);
    // The edit ends by storing the text, not by dropping it, before the focus goes on to the
    // clicked cell.
    EXPECT_EQ(g.grid.GetItemText(3, 2), u"typed");
    EXPECT_EQ(g.grid.GetFocusedCell(), CCellID(6, 4));
    EXPECT_EQ(g.Leftovers(), "");
}

// Ways to play one press, move and release, each with something that could interrupt or upset the
// drag.
enum class Gesture { Drag, DragLosingCapture, DragWithKeys, WithEditorOpen, DoubleClick };

TEST(Mouse, NoGestureLeavesCaptureTimerOrLineBehind) {
    // Row 4 and column 3 have no size, so some points meet their borders.
    const Point points[] = {CellPoint(5, 4),
                            OnText(3, 2),
                            CellPoint(0, 3),
                            CellPoint(0, 0),
                            CellPoint(6, 0),
                            ColumnBorder(2, -1),
                            RowBorder(3, 1),
                            ColumnBorder(2, 1),
                            RowBorder(3, -1),
                            kBelowTheCells,
                            Point{-5, 40},
                            Point{120, 500},
                            Point{kColumnWidth - 1, kAwayFromBorders}};
    // Together with 13 start points, 13 end points and 5 gestures this makes 3380 runs, each on a
    // fresh grid.
    const uint32_t modifiers[] = {kNoModifiers, MK_SHIFT, MK_CONTROL, MK_SHIFT | MK_CONTROL};
    const Gesture gestures[] = {Gesture::Drag, Gesture::DragLosingCapture, Gesture::DragWithKeys,
                                Gesture::WithEditorOpen, Gesture::DoubleClick};
    for (const Gesture gesture : gestures) {
        for (const Point& from : points) {
            for (const Point& to : points) {
                for (const uint32_t flags : modifiers) {
                    MouseGrid g;
                    g.grid.SetRowHeight(4, 0);
                    // The point helpers still count hidden lines at full size, so here
                    // CellPoint(5, 4) lands on row 6 and column 5. The points are places to press,
                    // not names of cells.
                    g.grid.SetColumnWidth(3, 0);
                    g.Start({3, 2});
                    SCOPED_TRACE(testing::Message()
                                 << "gesture " << static_cast<int>(gesture) << " from (" << from.x
                                 << "," << from.y << ") to (" << to.x << "," << to.y << ") flags "
                                 << flags);
                    if (gesture == Gesture::WithEditorOpen) {
                        g.grid.BeginCellEdit(3, 2, {-1, -1}, platform::VK_LBUTTON);
                    }
                    g.Move(from, flags);
                    if (gesture == Gesture::DoubleClick) {
                        g.Press(from, flags);
                        g.Release(from, flags);
                        // Leaves the button down after the second press, so the move and release
                        // below follow a double click as they follow a plain press.
                        g.grid.OnLButtonDblClk(flags, from);
                    } else {
                        g.Press(from, flags);
                    }
                    // The button is held during this move, so its flag is added to the modifier
                    // keys.
                    g.Move(to, flags | platform::MK_LBUTTON);
                    if (gesture == Gesture::DragWithKeys) {
                        // Keys pressed in the middle of a drag move the focus or may start an
                        // edit, while the mouse is still captured.
                        g.grid.OnKeyDown(platform::VK_DOWN, 1, 0);
                        g.grid.OnKeyDown(platform::VK_TAB, 1, 0);
                        g.grid.OnChar('x', 1, 0);
                    }
                    if (gesture == Gesture::DragLosingCapture) {
                        g.LoseCapture();
                        // Everything must be gone as soon as the mouse is lost. The move, timer
                        // and release steps after it still run and must not bring anything back.
                        EXPECT_EQ(g.Leftovers(), "");
                    }
                    // Fires the timer just when one is running, since a real window would send no
                    // tick otherwise.
                    if (g.Window().Timers().count(grid::kAutoScrollTimerId) != 0) {
                        g.Window().SetPointer(to);
                        g.grid.OnTimer(grid::kAutoScrollTimerId);
                    }
                    g.Release(to, flags);
                    // Lets the host receive a posted click command before the checks, so that what
                    // its delivery does is covered as well.
                    g.Window().PumpPosted();

                    EXPECT_EQ(g.Leftovers(), "");
                    EXPECT_EQ(g.grid.Pointer().Mode(), grid::ModeIdle);
                    const CCellID focus = g.grid.GetFocusedCell();
                    // The focus may be gone, but where there is one it has to be an existing data
                    // cell: row and column from 1 up, not a heading.
                    if (focus != CCellID(-1, -1)) {
                        EXPECT_TRUE(g.grid.IsValid(focus));
                        EXPECT_GE(focus.row, 1);
                        EXPECT_GE(focus.col, 1);
                    }
                }
            }
        }
    }
}

}  // namespace

/*
 * Sends keys and characters straight to the grid's handlers on a fake platform and checks focus,
 * selection, scrolling, host notifications and the in-place editor. A fixture builds a uniform
 * grid under a host window whose sink records each notification together with the grid's state at
 * that moment. Tests place a starting cell, which also wipes the records, then press or type, then
 * compare. Calls that the grid queues for later run only when the test pumps them, so the editor
 * is inspected after that. Most checks are tables in which each case gets a fresh grid.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"
#include "grid/GridNotify.h"
#include "platform/InputFlags.h"
#include "platform/VirtualKeys.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GridDump.h"
#include "tests/support/HostedGrid.h"

namespace grid {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to live in the namespace of the
// type it prints. With it a failed comparison shows (3,2) and not raw bytes.
[[maybe_unused]] static void PrintTo(const CCellID& cell, std::ostream* out) {
    *out << "(" << cell.row << "," << cell.col << ")";
}
[[maybe_unused]] static void PrintTo(const CellRange& range, std::ostream* out) {
    *out << "(" << range.minRow << "," << range.minCol << ")-(" << range.maxRow << ","
         << range.maxCol << ")";
}
}  // namespace grid

namespace {

using grid::CCellID;
using grid::CellRange;
using grid::CGridCtrl;
using platform::Point;
using platform::Rect;
using platform::ScrollBarKind;

// The counts include heading row 0 and heading column 0, so the data cells run from (1,1) to
// (9,5).
constexpr int32_t kRows = 10;
constexpr int32_t kColumns = 6;
constexpr int32_t kLastRow = kRows - 1;
constexpr int32_t kLastColumn = kColumns - 1;
constexpr int32_t kRowHeight = 20;
constexpr int32_t kColumnWidth = 50;
// Room for every cell of the small grid: nothing scrolls.
constexpr Rect kRoomyWindow{0, 0, 400, 300};
// A grid larger than its window; with both bars shown the client area is
// 400 x 300, exactly 14 data rows of 20 px and 7 data columns of 50 px.
constexpr int32_t kBigRows = 100;
constexpr int32_t kBigColumns = 30;
constexpr Rect kScrollingWindow{0, 0, 418, 318};
// The headings take the first row and column of the client area: (300 - 20) / 20 = 14 rows and
// (400 - 50) / 50 = 7 columns remain for data.
constexpr int32_t kVisibleDataRows = 14;
constexpr int32_t kVisibleDataColumns = 7;

// One notification as the host saw it, with the grid's focus and selection at that moment.
struct Notice {
    // The notification's name and cell, for example "SelChanged (4,2)".
    std::string text;
    // Copied inside the handler, because the grid goes on changing after the notification returns.
    CCellID focusThen;
    CellRange selectionThen;
};

// The host window's handlers: record every notification; answer with `reply`.
class HostSink : public platform::WindowSink {
  public:
    // Treats the header as the start of a full grid notification, so this sink suits only a window
    // whose child sends that record. Focus and selection are read while the grid is still in the
    // middle of its work, which is how the order of its steps becomes visible to a test.
    intptr_t OnNotify(uint32_t /*id*/, const platform::NMHDR& header) override {
        const auto& record = reinterpret_cast<const platform::GridNotification&>(header);
        notices.push_back({fake::NotificationName(header.code) + " (" + std::to_string(record.row) +
                               "," + std::to_string(record.column) + ")",
                           grid->GetFocusedCell(), grid->GetSelectionBounds()});
        return reply;
    }
    // Drops the snapshots, so that a whole sequence of notifications can be compared in one go.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Notice& notice : notices) {
            texts.push_back(notice.text);
        }
        return texts;
    }

    // Not owned. It must be set before the first notification arrives, since OnNotify uses it
    // without a null check.
    CGridCtrl* grid = nullptr;
    // Returned for every notification, whatever its code; a test sets it to see whether the host's
    // answer matters.
    intptr_t reply = 0;
    std::vector<Notice> notices;
};

// The clipboard commands are empty in the grid; this one says which were reached.
class RecordingGrid : public CGridCtrl {
  public:
    // The overrides only record and do not call the base class, so no command alters cells or
    // selection in these tests.
    void OnEditCopy() override { calls.emplace_back("copy"); }
    void OnEditCut() override { calls.emplace_back("cut"); }
    void OnEditPaste() override { calls.emplace_back("paste"); }
    void ClearSelectedText() override { calls.emplace_back("clear"); }
    std::vector<std::string> calls;
};

// Both default to up, so a case names only the keys it holds.
struct Modifiers {
    bool shift = false;
    bool control = false;
};

// A hosted grid with one heading row and one heading column, every row 20 px
// high and every column 50 px wide.
class KeyboardGrid : public fake::FakeGridHost<HostSink> {
  public:
    // The defaults give the small grid in which nothing scrolls; the paging tests pass the 100 x
    // 30 grid and the smaller window.
    explicit KeyboardGrid(int32_t rows = kRows, int32_t columns = kColumns,
                          Rect rect = kRoomyWindow) {
        // Comes before the layout, because a notification sent while the grid is being built would
        // already go through this pointer.
        sink.grid = &grid;
        fake::LayOutGrid(grid, host.get(), rect,
                         {.rows = rows,
                          .columns = columns,
                          .rowHeight = kRowHeight,
                          .columnWidth = kColumnWidth});
        for (int32_t row = 0; row < rows; ++row) {
            for (int32_t column = 0; column < columns; ++column) {
                // Every cell holds the same three characters, so the edit tests can expect a caret
                // at 3 after the text and at 2 once a backspace has removed one.
                grid.SetItemText(row, column, u"old");
            }
        }
    }

    fake::FakeWindow& Window() { return *static_cast<fake::FakeWindow*>(grid.GetGridWindow()); }
    // The open editor once the calls queued for after the current event have run.
    fake::FakeEditControl* SettledEdit() {
        // The order matters: the grid window's queue runs first, since its calls may open or close
        // the editor, and only then is the current editor looked up. That editor has a queue of
        // its own, which runs last. Null means no editor is open.
        Window().PumpPosted();
        fake::FakeEditControl* edit = platform.LastEdit();
        if (edit != nullptr) {
            edit->Window().PumpPosted();
        }
        return edit;
    }

    // Focuses and selects one cell, as a click there would, and forgets what was recorded.
    void Start(CCellID cell) {
        // Focus, selection start and selected cells are set one by one, as the tests treat them as
        // separate state: Shift extends from the start cell, not from the focus. Forgetting comes
        // last so that notifications caused by this setup are not counted.
        grid.SetFocusedCell(cell.row, cell.col);
        grid.SetSelectionStartCell(cell);
        grid.SelectCellRange(CellRange(cell.row, cell.col, cell.row, cell.col));
        Forget();
    }
    // Empties the three records the tests compare: notifications, clipboard commands and what the
    // fake window logged.
    void Forget() {
        sink.notices.clear();
        grid.calls.clear();
        Window().ClearRecords();
    }

    // OnKeyDown has no argument for Shift or Ctrl, so they are set on the fake platform for the
    // length of the call. They are released afterwards, or the next event would still see them
    // held.
    void Press(uint32_t key, Modifiers held = {}) {
        platform.modifiers.shift = held.shift;
        platform.modifiers.control = held.control;
        grid.OnKeyDown(key, 1, 0);
        platform.modifiers = {};
    }
    // Delivers the character alone, with no key press before it, so only the character handler is
    // exercised.
    void Type(uint32_t character, Modifiers held = {}) {
        platform.modifiers.shift = held.shift;
        platform.modifiers.control = held.control;
        grid.OnChar(character, 1, 0);
        platform.modifiers = {};
    }

    // The selection as a block; an empty range when the selected cells do not fill one.
    CellRange SelectedBlock() const {
        // The bounding box alone would hide gaps, so its area is compared with the number of
        // selected cells. With only (1,1) and (3,3) selected the box covers 9 cells but 2 are
        // selected, and the result is the empty range.
        const CellRange bounds = grid.GetSelectionBounds();
        if (!bounds.IsValid()) {
            return {};
        }
        const int32_t area =
            (bounds.maxRow - bounds.minRow + 1) * (bounds.maxCol - bounds.minCol + 1);
        return area == grid.CountSelectedCells() ? bounds : CellRange();
    }

    // A point in the middle of the cell, 25 px right and 10 px down from its corner. It relies on
    // the uniform sizes and would be off for a resized row or column.
    Point Inside(int32_t row, int32_t column) {
        Point origin;
        EXPECT_TRUE(grid.GetCellTopLeft(row, column, origin));
        return {origin.x + kColumnWidth / 2, origin.y + kRowHeight / 2};
    }

    // As a member of the derived class the grid is constructed after the host, sink and platform
    // in the base, and destroyed before them.
    RecordingGrid grid;
};

CellRange Single(CCellID cell) {
    return {cell.row, cell.col, cell.row, cell.col};
}

// A completed move tells the host twice, and both notifications name the new cell: a move to (4,2)
// gives "SelChanging (4,2)", then "SelChanged (4,2)".
std::vector<std::string> MoveNotices(CCellID cell) {
    const std::string at = " (" + std::to_string(cell.row) + "," + std::to_string(cell.col) + ")";
    return {"SelChanging" + at, "SelChanged" + at};
}

// --- the next cell --------------------------------------------------------------------

struct NextCellCase {
    const char* name{};
    // Rows listed here get height 0 before the key is pressed, and the columns below get width 0.
    std::vector<int32_t> hiddenRows{};
    std::vector<int32_t> hiddenColumns{};
    CCellID from{};
    uint32_t key{};
    Modifiers held{};
    // Equal to the starting cell when the key must not move; the test then expects no notification
    // either.
    CCellID to{};
};

TEST(Keyboard, NextCellByKey) {
    using namespace platform;
    // For the wrapping cases, take Tab from (5,5) with row 6 and column 1 hidden: there is no
    // column further right, the next row with a height is 7 and its first column with a width is
    // 2, so the focus lands on (7,2). If no visible row remains, the focus stays where it is and
    // does not fall back to the row's first cell.
    const NextCellCase cases[] = {
        {.name = "down", .from = {3, 2}, .key = VK_DOWN, .to = {4, 2}},
        {.name = "down on the last row",
         .from = {kLastRow, 2},
         .key = VK_DOWN,
         .to = {kLastRow, 2}},
        {.name = "up", .from = {3, 2}, .key = VK_UP, .to = {2, 2}},
        {.name = "up on the first row", .from = {1, 2}, .key = VK_UP, .to = {1, 2}},
        {.name = "right", .from = {3, 2}, .key = VK_RIGHT, .to = {3, 3}},
        {.name = "right on the last column",
         .from = {3, kLastColumn},
         .key = VK_RIGHT,
         .to = {3, kLastColumn}},
        {.name = "left", .from = {3, 2}, .key = VK_LEFT, .to = {3, 1}},
        {.name = "left on the first column", .from = {3, 1}, .key = VK_LEFT, .to = {3, 1}},
        {.name = "tab", .from = {3, 2}, .key = VK_TAB, .to = {3, 3}},
        {.name = "tab wraps to the next row",
         .from = {5, kLastColumn},
         .key = VK_TAB,
         .to = {6, 1}},
        {.name = "tab on the last cell",
         .from = {kLastRow, kLastColumn},
         .key = VK_TAB,
         .to = {kLastRow, kLastColumn}},
        {.name = "shift+tab", .from = {3, 2}, .key = VK_TAB, .held = {.shift = true}, .to = {3, 1}},
        {.name = "shift+tab wraps to the row above",
         .from = {6, 1},
         .key = VK_TAB,
         .held = {.shift = true},
         .to = {5, kLastColumn}},
        {.name = "shift+tab wraps to the first row",
         .from = {2, 1},
         .key = VK_TAB,
         .held = {.shift = true},
         .to = {1, kLastColumn}},
        {.name = "shift+tab on the first cell",
         .from = {1, 1},
         .key = VK_TAB,
         .held = {.shift = true},
         .to = {1, 1}},
        {.name = "page down with nothing to scroll",
         .from = {3, 2},
         .key = VK_NEXT,
         .to = {kLastRow, 2}},
        {.name = "page up with nothing to scroll", .from = {5, 2}, .key = VK_PRIOR, .to = {1, 2}},
        {.name = "home keeps the row", .from = {3, 4}, .key = VK_HOME, .to = {3, 1}},
        {.name = "ctrl+home",
         .from = {5, 4},
         .key = VK_HOME,
         .held = {.control = true},
         .to = {1, 1}},
        {.name = "end keeps the row", .from = {3, 2}, .key = VK_END, .to = {3, kLastColumn}},
        {.name = "ctrl+end",
         .from = {3, 2},
         .key = VK_END,
         .held = {.control = true},
         .to = {kLastRow, kLastColumn}},
        {.name = "a key with no move", .from = {3, 2}, .key = VK_SPACE, .to = {3, 2}},
        // Zero-size rows and columns are passed over.
        {.name = "down over a hidden row",
         .hiddenRows = {4},
         .from = {3, 2},
         .key = VK_DOWN,
         .to = {5, 2}},
        {.name = "up over a hidden row",
         .hiddenRows = {4},
         .from = {5, 2},
         .key = VK_UP,
         .to = {3, 2}},
        {.name = "down with only hidden rows below",
         .hiddenRows = {8, 9},
         .from = {7, 2},
         .key = VK_DOWN,
         .to = {7, 2}},
        {.name = "right over a hidden column",
         .hiddenColumns = {3},
         .from = {3, 2},
         .key = VK_RIGHT,
         .to = {3, 4}},
        {.name = "left over a hidden column",
         .hiddenColumns = {3},
         .from = {3, 4},
         .key = VK_LEFT,
         .to = {3, 2}},
        {.name = "tab wraps over a hidden row and column",
         .hiddenRows = {6},
         .hiddenColumns = {1},
         .from = {5, kLastColumn},
         .key = VK_TAB,
         .to = {7, 2}},
        {.name = "tab with only hidden rows below",
         .hiddenRows = {8, 9},
         .from = {7, kLastColumn},
         .key = VK_TAB,
         .to = {7, kLastColumn}},
        {.name = "shift+tab wraps over a hidden row and column",
         .hiddenRows = {5},
         .hiddenColumns = {kLastColumn},
         .from = {6, 1},
         .key = VK_TAB,
         .held = {.shift = true},
         .to = {4, kLastColumn - 1}},
        {.name = "home over a hidden first column",
         .hiddenColumns = {1},
         .from = {3, 4},
         .key = VK_HOME,
         .to = {3, 2}},
        {.name = "ctrl+home over a hidden first row",
         .hiddenRows = {1},
         .from = {5, 4},
         .key = VK_HOME,
         .held = {.control = true},
         .to = {2, 1}},
        {.name = "end over a hidden last column",
         .hiddenColumns = {kLastColumn},
         .from = {3, 2},
         .key = VK_END,
         .to = {3, kLastColumn - 1}},
        {.name = "ctrl+end over a hidden last row",
         .hiddenRows = {kLastRow},
         .from = {3, 2},
         .key = VK_END,
         .held = {.control = true},
         .to = {kLastRow - 1, kLastColumn}},
    };
    for (const NextCellCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardGrid g;
        // Hiding comes before the starting cell is set, so the records wiped there include
        // whatever the resizing caused.
        for (const int32_t row : c.hiddenRows) {
            g.grid.SetRowHeight(row, 0);
        }
        for (const int32_t column : c.hiddenColumns) {
            g.grid.SetColumnWidth(column, 0);
        }
        g.Start(c.from);

        g.Press(c.key, c.held);

        EXPECT_EQ(g.grid.GetFocusedCell(), c.to);
        // A move never extends here: the selection is the new cell alone.
        EXPECT_EQ(g.SelectedBlock(), Single(c.to));
        // A key that leads nowhere has to be silent: telling the host of a change to the same cell
        // would be an error.
        EXPECT_EQ(g.sink.Texts(), c.to == c.from ? std::vector<std::string>{} : MoveNotices(c.to));
        EXPECT_TRUE(g.grid.calls.empty());
        EXPECT_EQ(g.grid.Pointer().Mode(), grid::ModeIdle);
    }
}

struct PageCase {
    const char* name{};
    bool scrolledToBottom{};
    // Used only when scrolledToBottom is false.
    int32_t verticalPosition{};
    CCellID from{};
    uint32_t key{};
    CCellID to{};
};

// When the view can scroll, the focus moves by as many rows as the view did; when it cannot, the
// focus goes to the first or last data row.
TEST(Keyboard, PageKeysMoveByTheRowsScrolled) {
    using namespace platform;
    constexpr int32_t kBigLastRow = kBigRows - 1;
    // 14 rows of 20 px, or 280 px. Starting there, page up from row 20 brings the view back to the
    // top and the focus to row 6.
    constexpr int32_t kOnePage = kVisibleDataRows * kRowHeight;
    const PageCase cases[] = {
        {.name = "page down", .from = {3, 2}, .key = VK_NEXT, .to = {3 + kVisibleDataRows, 2}},
        {.name = "page down at the bottom goes to the last row",
         .scrolledToBottom = true,
         .from = {kBigLastRow - 5, 2},
         .key = VK_NEXT,
         .to = {kBigLastRow, 2}},
        {.name = "page up at the top goes to the first row",
         .from = {5, 2},
         .key = VK_PRIOR,
         .to = {1, 2}},
        {.name = "page up",
         .verticalPosition = kOnePage,
         .from = {20, 2},
         .key = VK_PRIOR,
         .to = {20 - kVisibleDataRows, 2}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardGrid g(kBigRows, kBigColumns, kScrollingWindow);
        // The bottom position is taken from the layout, not computed here, so it is exactly the
        // one from which page down can scroll no further.
        g.grid.SetScrollPosition(ScrollBarKind::Vertical,
                                 c.scrolledToBottom
                                     ? g.grid.Layout().ScrollMaximum(grid::Dimension::Rows)
                                     : c.verticalPosition);
        g.Start(c.from);

        g.Press(c.key);

        EXPECT_EQ(g.grid.GetFocusedCell(), c.to);
        EXPECT_EQ(g.SelectedBlock(), Single(c.to));
        // Focus and view have to move together, or the focus could end up outside the window.
        EXPECT_TRUE(g.grid.IsCellShown(c.to.row, c.to.col));
    }
}

struct IntoViewCase {
    const char* name{};
    Point scrolledTo{};  // horizontal and vertical scroll positions before the key
    CCellID from{};
    uint32_t key{};
    Modifiers held{};
    CCellID to{};
    // The first data cell in view after the key, which shows how far the grid scrolled and not
    // merely that the target became visible.
    CCellID topLeft{};
};

TEST(Keyboard, AMoveOutOfViewScrollsTheCellIntoView) {
    using namespace platform;
    constexpr int32_t kRightmost = kBigColumns - 1;
    constexpr int32_t kFarRight = (kBigColumns - kVisibleDataColumns) * kColumnWidth;
    // 800 px puts row 41 on top, so rows 41 to 54 are in view and the starting row 45 is among
    // them.
    constexpr int32_t kFarDown = 40 * kRowHeight;
    // Scrolling goes no further than needed for the arrow keys: rows 1 to 14 are in view at first,
    // and moving down to row 15 leaves rows 2 to 15, so the top row is 2.
    const IntoViewCase cases[] = {
        {.name = "down from the last row in view scrolls one row",
         .from = {kVisibleDataRows, 2},
         .key = VK_DOWN,
         .to = {kVisibleDataRows + 1, 2},
         .topLeft = {2, 1}},
        {.name = "right from the last column in view scrolls one column",
         .from = {3, kVisibleDataColumns},
         .key = VK_RIGHT,
         .to = {3, kVisibleDataColumns + 1},
         .topLeft = {1, 2}},
        {.name = "tab wrapping from the far right returns to the left edge",
         .scrolledTo = {kFarRight, 0},
         .from = {3, kRightmost},
         .key = VK_TAB,
         .to = {4, 1},
         .topLeft = {2, 1}},
        {.name = "ctrl+home from far away",
         .scrolledTo = {kFarRight, kFarDown},
         .from = {45, 25},
         .key = VK_HOME,
         .held = {.control = true},
         .to = {1, 1},
         .topLeft = {1, 1}},
    };
    for (const IntoViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardGrid g(kBigRows, kBigColumns, kScrollingWindow);
        // x is the horizontal position and y the vertical one, both in pixels.
        g.grid.SetScrollPosition(ScrollBarKind::Horizontal, c.scrolledTo.x);
        g.grid.SetScrollPosition(ScrollBarKind::Vertical, c.scrolledTo.y);
        g.Start(c.from);

        g.Press(c.key, c.held);

        EXPECT_EQ(g.grid.GetFocusedCell(), c.to);
        EXPECT_TRUE(g.grid.IsCellShown(c.to.row, c.to.col));
        EXPECT_EQ(g.grid.GetTopLeftDataCell(), c.topLeft);
    }
}

// --- selection and notifications ----------------------------------------------------

struct Step {
    uint32_t key{};
    Modifiers held{};
    CCellID focus{};
    CellRange selection{};
    // The cell from which the next Shift move extends. It stays put while Shift is held with an
    // arrow key and follows the focus on every other move in the table.
    CCellID start{};
};

// The steps share one grid, so each expectation depends on those before it and the order of the
// table matters.
TEST(Keyboard, ShiftExtendsFromTheStartCellAndTabNeverDoes) {
    using namespace platform;
    // Shift with the arrows stretches the block between the fixed start (3,2) and the focus, and
    // shrinks it again on the way back. Shift+Tab from (3,3) merely steps left and leaves (3,2)
    // selected alone. The later plain Tab moves the start cell along to (4,3).
    const Step steps[] = {
        {.key = VK_DOWN,
         .held = {.shift = true},
         .focus = {4, 2},
         .selection = {3, 2, 4, 2},
         .start = {3, 2}},
        {.key = VK_RIGHT,
         .held = {.shift = true},
         .focus = {4, 3},
         .selection = {3, 2, 4, 3},
         .start = {3, 2}},
        {.key = VK_UP,
         .held = {.shift = true},
         .focus = {3, 3},
         .selection = {3, 2, 3, 3},
         .start = {3, 2}},
        {.key = VK_TAB,
         .held = {.shift = true},
         .focus = {3, 2},
         .selection = {3, 2, 3, 2},
         .start = {3, 2}},
        {.key = VK_DOWN,
         .held = {.shift = true},
         .focus = {4, 2},
         .selection = {3, 2, 4, 2},
         .start = {3, 2}},
        {.key = VK_TAB, .focus = {4, 3}, .selection = {4, 3, 4, 3}, .start = {4, 3}},
        {.key = VK_DOWN, .focus = {5, 3}, .selection = {5, 3, 5, 3}, .start = {5, 3}},
    };
    KeyboardGrid g;
    g.Start({3, 2});
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        g.Press(step.key, step.held);
        EXPECT_EQ(g.grid.GetFocusedCell(), step.focus);
        EXPECT_EQ(g.SelectedBlock(), step.selection);
        EXPECT_EQ(g.grid.GetSelectionStartCell(), step.start);
    }
}

TEST(Keyboard, TheHostHearsOfTheNewCellBeforeTheFocusMoves) {
    KeyboardGrid g;
    g.Start({3, 2});
    // The host cannot stop a keyboard move.
    g.sink.reply = -1;

    g.Press(platform::VK_DOWN);

    // ASSERT, because the lines below index both notifications and would read past the end if one
    // were missing.
    ASSERT_EQ(g.sink.Texts(), MoveNotices({4, 2}));
    const Notice& changing = g.sink.notices[0];
    // At the first notification nothing has changed yet: focus and selection are still on the old
    // cell.
    EXPECT_EQ(changing.focusThen, CCellID(3, 2));
    EXPECT_EQ(changing.selectionThen, Single({3, 2}));
    const Notice& changed = g.sink.notices[1];
    // At the second one the selection is already new but the focus is not, so a host that asks for
    // the focused cell in its handler gets the old one and should use the cell in the
    // notification.
    EXPECT_EQ(changed.focusThen, CCellID(3, 2));
    EXPECT_EQ(changed.selectionThen, Single({4, 2}));
    // The reply of -1 has been ignored and the focus has moved once both calls returned.
    EXPECT_EQ(g.grid.GetFocusedCell(), CCellID(4, 2));
}

TEST(Keyboard, DuringADragKeysMoveOnlyTheFocus) {
    KeyboardGrid g;
    g.Start({3, 2});
    // The press moves the focus to (5,3) and starts a drag. Its own notifications are forgotten
    // next, so the list must stay empty from there on.
    g.grid.OnLButtonDown(0, g.Inside(5, 3));
    g.Forget();

    g.Press(platform::VK_DOWN);
    g.Press(platform::VK_RIGHT, {.shift = true});

    // Down and right lead from (5,3) to (6,4), while the selection stays on the pressed cell even
    // with Shift held.
    EXPECT_EQ(g.grid.GetFocusedCell(), CCellID(6, 4));
    EXPECT_EQ(g.SelectedBlock(), Single({5, 3}));
    EXPECT_TRUE(g.sink.notices.empty());
    // Releases the button, so the grid is not destroyed in the middle of a drag.
    g.grid.OnLButtonUp(0, g.Inside(5, 3));
}

TEST(Keyboard, KeysWorkWhileThePointerRestsOnAHeadingBorder) {
    KeyboardGrid g;
    g.Start({3, 2});
    Point origin;
    // Column 3 starts at x = 150, after the heading and two data columns of 50 px. One pixel to
    // the left, 149, lies on the border side of column 2.
    ASSERT_TRUE(g.grid.GetCellTopLeft(0, 3, origin));
    // Just left of the border between columns 2 and 3, in the heading row.
    g.grid.OnMouseMove(0, {origin.x - 1, kRowHeight / 2});
    // Makes sure the pointer really is in the border state; otherwise the rest would only repeat
    // the ordinary case.
    ASSERT_EQ(g.grid.Pointer().Mode(), grid::ModeColumnBorder);

    g.Press(platform::VK_DOWN);
    EXPECT_EQ(g.sink.Texts(), MoveNotices({4, 2}));
    EXPECT_EQ(g.SelectedBlock(), Single({4, 2}));
    // The pointer has not moved, so it still shows the border.
    EXPECT_EQ(g.grid.Pointer().Mode(), grid::ModeColumnBorder);

    // Typing has to open the editor from the border state too, not only from the idle one.
    g.Type('x');
    ASSERT_NE(g.SettledEdit(), nullptr);
    EXPECT_EQ(g.SettledEdit()->GetText(), u"x");
}

// --- commands and keys without a focus cell --------------------------------------------

struct ShortcutCase {
    const char* name{};
    uint32_t key{};
    Modifiers held{};
    // The commands expected in order; an empty list means the key must reach none of them.
    std::vector<std::string> calls{};
};

TEST(Keyboard, ShortcutsReachTheClipboardCommands) {
    using namespace platform;
    // The last two cases press the same keys without a modifier, to show that it is the
    // combination that triggers the command.
    const ShortcutCase cases[] = {
        {.name = "ctrl+c", .key = VK_C, .held = {.control = true}, .calls = {"copy"}},
        {.name = "ctrl+insert", .key = VK_INSERT, .held = {.control = true}, .calls = {"copy"}},
        {.name = "ctrl+x", .key = VK_X, .held = {.control = true}, .calls = {"cut"}},
        {.name = "ctrl+v", .key = VK_V, .held = {.control = true}, .calls = {"paste"}},
        {.name = "shift+insert", .key = VK_INSERT, .held = {.shift = true}, .calls = {"paste"}},
        {.name = "delete", .key = VK_DELETE, .calls = {"clear"}},
        {.name = "c alone", .key = VK_C, .calls = {}},
        {.name = "insert alone", .key = VK_INSERT, .calls = {}},
    };
    for (const ShortcutCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardGrid g;
        g.Start({3, 2});

        g.Press(c.key, c.held);

        EXPECT_EQ(g.grid.calls, c.calls);
        // The overrides do nothing, so a change of focus or selection here could only come from
        // the key handling itself.
        EXPECT_EQ(g.grid.GetFocusedCell(), CCellID(3, 2));
        EXPECT_EQ(g.SelectedBlock(), Single({3, 2}));
        EXPECT_TRUE(g.sink.notices.empty());
    }
}

TEST(Keyboard, CtrlASelectsEveryDataCellAndKeepsTheFocus) {
    KeyboardGrid g;
    g.Start({3, 2});

    g.Press(platform::VK_A, {.control = true});

    // Heading cells stay out: the block runs from (1,1) to (9,5), and SelectedBlock returns it
    // only if all 45 cells are selected.
    EXPECT_EQ(g.SelectedBlock(), CellRange(1, 1, kLastRow, kLastColumn));
    EXPECT_EQ(g.grid.GetFocusedCell(), CCellID(3, 2));
    // No press has happened yet, so the click-down cell is none.
    EXPECT_EQ(g.sink.Texts(),
              (std::vector<std::string>{"SelChanging (-1,-1)", "SelChanged (3,2)"}));
}

TEST(Keyboard, CtrlKeypadPlusFitsEveryColumn) {
    KeyboardGrid g;
    // Wider than the 50 px column, so fitting has to enlarge column 3, while the other columns
    // hold only the short "old".
    g.grid.SetItemText(4, 3, u"a text much wider than fifty pixels");
    g.Start({3, 2});

    g.Press(platform::VK_ADD, {.control = true});

    // The expected width is measured with the cell's own method on the window's surface, so the
    // test does not depend on particular font sizes.
    std::unique_ptr<platform::Surface> surface = g.Window().GetSurface();
    const int32_t widest = g.grid.GetCell(4, 3)->MeasureCell(surface.get()).cx;
    EXPECT_GT(widest, kColumnWidth);
    EXPECT_EQ(g.grid.GetColumnWidth(3), widest);
    // Column 2 ends up narrower than column 3, which shows that each column is fitted to its own
    // texts and not to the widest in the grid.
    EXPECT_LT(g.grid.GetColumnWidth(2), widest);
    ASSERT_FALSE(g.Window().Invalidations().empty());
    // An invalidation without an area is not limited to a rectangle; resized columns shift
    // everything to their right.
    EXPECT_FALSE(g.Window().Invalidations().back().area.has_value());
}

struct NoFocusCase {
    const char* name{};
    // -1 in either part means there is no focus cell; the last two cases set only one part, which
    // must count as none.
    CCellID focus{};
    uint32_t key{};
    Modifiers held{};
};

TEST(Keyboard, WithoutAFocusCellNoKeyActs) {
    using namespace platform;
    const NoFocusCase cases[] = {
        {.name = "ctrl+c", .focus = {-1, -1}, .key = VK_C, .held = {.control = true}},
        {.name = "ctrl+x", .focus = {-1, -1}, .key = VK_X, .held = {.control = true}},
        {.name = "ctrl+v", .focus = {-1, -1}, .key = VK_V, .held = {.control = true}},
        {.name = "ctrl+a", .focus = {-1, -1}, .key = VK_A, .held = {.control = true}},
        {.name = "shift+insert", .focus = {-1, -1}, .key = VK_INSERT, .held = {.shift = true}},
        {.name = "delete", .focus = {-1, -1}, .key = VK_DELETE},
        {.name = "down", .focus = {-1, -1}, .key = VK_DOWN},
        {.name = "tab", .focus = {-1, -1}, .key = VK_TAB},
        {.name = "ctrl+end", .focus = {-1, -1}, .key = VK_END, .held = {.control = true}},
        {.name = "f2", .focus = {-1, -1}, .key = VK_F2},
        {.name = "down with only a column", .focus = {-1, 2}, .key = VK_DOWN},
        {.name = "right with only a row", .focus = {3, -1}, .key = VK_RIGHT},
    };
    for (const NoFocusCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardGrid g;
        // Only the focus is set here. Start would also select a cell, and the check for zero
        // selected cells would fail.
        g.grid.SetFocusedCell(c.focus.row, c.focus.col);
        g.Forget();
        // Taken after the setup, so that only the key's own call to the default handling is
        // counted.
        const int defaults = g.Window().DefaultCalls();

        g.Press(c.key, c.held);

        EXPECT_EQ(g.grid.GetFocusedCell(), c.focus);
        EXPECT_EQ(g.grid.CountSelectedCells(), 0);
        EXPECT_TRUE(g.grid.calls.empty());
        EXPECT_TRUE(g.sink.notices.empty());
        EXPECT_EQ(g.platform.LastEdit(), nullptr);
        // The key is passed on exactly once: it is neither swallowed nor handled twice.
        EXPECT_EQ(g.Window().DefaultCalls(), defaults + 1);
    }
}

// --- starting an edit --------------------------------------------------------------------

TEST(Keyboard, F2OpensTheEditorWithTheCaretAfterTheText) {
    KeyboardGrid g;
    g.Start({3, 2});

    g.Press(platform::VK_F2);

    // The editor is read after pumping, because opening it may leave calls queued that still set
    // the caret.
    fake::FakeEditControl* edit = g.SettledEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetText(), u"old");
    // Start and end are both 3, the length of "old": a caret behind the text with nothing
    // selected.
    EXPECT_EQ(edit->SelectionStart(), 3);
    EXPECT_EQ(edit->SelectionEnd(), 3);
    EXPECT_EQ(g.grid.GetFocusedCell(), CCellID(3, 2));
    EXPECT_EQ(g.sink.Texts(), std::vector<std::string>{"BeginEdit (3,2)"});
}

// Selects which of the two character handlers a case calls. They differ in which characters open
// the editor and in whether the default handling runs.
enum class Handler { Char, InputMethod };

struct CharCase {
    const char* name{};
    Handler handler{};
    uint32_t character{};
    Modifiers held{};
    bool mouseHeld{};
    // When false the test expects no editor, and the text and selection fields below are not
    // looked at.
    bool opens{};
    std::u16string text{};  // the editor's text once the character arrived
    int32_t selectionStart{};
    int32_t selectionEnd{};
};

TEST(Keyboard, TypedCharactersStartAnEdit) {
    constexpr uint32_t kControlA = 0x01;
    // The same number is the virtual-key code of the down arrow on Windows; here it arrives as a
    // character.
    constexpr uint32_t kOpenParenthesis = 0x28;
    // Tab shows the difference between the handlers: as an ordinary character it opens nothing,
    // while from the input method it opens the editor with all the text selected. Escape, a held
    // Ctrl and a held mouse button prevent the edit in both.
    const CharCase cases[] = {
        {.name = "a letter replaces the text",
         .handler = Handler::Char,
         .character = 'a',
         .opens = true,
         .text = u"a",
         .selectionStart = 1,
         .selectionEnd = 1},
        {.name = "enter puts the caret after the text",
         .handler = Handler::Char,
         .character = platform::VK_RETURN,
         .opens = true,
         .text = u"old",
         .selectionStart = 3,
         .selectionEnd = 3},
        {.name = "an opening parenthesis selects everything",
         .handler = Handler::Char,
         .character = kOpenParenthesis,
         .opens = true,
         .text = u"old",
         .selectionStart = 0,
         .selectionEnd = 3},
        {.name = "backspace deletes the last character",
         .handler = Handler::Char,
         .character = platform::VK_BACK,
         .opens = true,
         .text = u"ol",
         .selectionStart = 2,
         .selectionEnd = 2},
        {.name = "escape", .handler = Handler::Char, .character = platform::VK_ESCAPE},
        {.name = "tab", .handler = Handler::Char, .character = platform::VK_TAB},
        {.name = "a control character",
         .handler = Handler::Char,
         .character = kControlA,
         .held = {.control = true}},
        {.name = "a letter while the button is held",
         .handler = Handler::Char,
         .character = 'a',
         .mouseHeld = true},
        {.name = "an input-method letter",
         .handler = Handler::InputMethod,
         .character = 'a',
         .opens = true,
         .text = u"a",
         .selectionStart = 1,
         .selectionEnd = 1},
        {.name = "an input-method tab selects everything",
         .handler = Handler::InputMethod,
         .character = platform::VK_TAB,
         .opens = true,
         .text = u"old",
         .selectionStart = 0,
         .selectionEnd = 3},
        {.name = "an input-method escape",
         .handler = Handler::InputMethod,
         .character = platform::VK_ESCAPE},
        {.name = "an input-method letter with ctrl",
         .handler = Handler::InputMethod,
         .character = 'a',
         .held = {.control = true}},
        {.name = "an input-method letter while the button is held",
         .handler = Handler::InputMethod,
         .character = 'a',
         .mouseHeld = true},
    };
    for (const CharCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardGrid g;
        g.Start({3, 2});
        if (c.mouseHeld) {
            // Pressed on the neighbouring cell and not released, so the character arrives in the
            // middle of a drag.
            g.grid.OnLButtonDown(0, g.Inside(3, 3));
        }
        // Counted after the press, since the mouse handling may itself have called the default
        // handling.
        const int defaults = g.Window().DefaultCalls();

        g.platform.modifiers.control = c.held.control;
        if (c.handler == Handler::Char) {
            g.grid.OnChar(c.character, 1, 0);
            // Characters go on to the default handling.
            EXPECT_EQ(g.Window().DefaultCalls(), defaults + 1);
        } else {
            // The input-method handler answers 0 and does not pass the character on, in contrast
            // to OnChar above.
            EXPECT_EQ(g.grid.OnInputMethodChar(c.character, 0), 0U);
            EXPECT_EQ(g.Window().DefaultCalls(), defaults);
        }
        g.platform.modifiers = {};

        fake::FakeEditControl* edit = g.SettledEdit();
        // Compares both ways, so an editor that opens when it should not fails as well, and the
        // values below are read only if there is one.
        ASSERT_EQ(edit != nullptr, c.opens);
        if (edit != nullptr) {
            EXPECT_EQ(edit->GetText(), c.text);
            EXPECT_EQ(edit->SelectionStart(), c.selectionStart);
            EXPECT_EQ(edit->SelectionEnd(), c.selectionEnd);
        }
    }
}

TEST(Keyboard, CharactersWithoutAFocusCellOpenNothing) {
    // Start is not called, so the new grid has no focus cell.
    KeyboardGrid g;
    g.Type('a');
    EXPECT_EQ(g.grid.OnInputMethodChar('a', 0), 0U);
    EXPECT_EQ(g.platform.LastEdit(), nullptr);
    EXPECT_TRUE(g.sink.notices.empty());
}

TEST(Keyboard, DialogCodeGivesUpTabWhileCtrlIsHeld) {
    // The two codes differ only in bit 0x02, which is present without Ctrl and missing while Ctrl
    // is held; the rest, 0x81, is the same.
    struct {
        bool control;
        uint32_t code;
    } const cases[] = {{.control = false, .code = 0x83}, {.control = true, .code = 0x81}};
    for (const auto& c : cases) {
        KeyboardGrid g;
        g.platform.modifiers.control = c.control;
        EXPECT_EQ(g.grid.OnGetDlgCode(), c.code) << "ctrl " << c.control;
    }
}

// --- odd input ----------------------------------------------------------------------------

TEST(Keyboard, AKeyReachingTheGridDuringAnEditLeavesTheEditItsCell) {
    KeyboardGrid g;
    g.Start({3, 2});
    g.Press(platform::VK_F2);
    fake::FakeEditControl* edit = g.SettledEdit();
    ASSERT_NE(edit, nullptr);
    // The caret stands behind "old", so the typed text is appended and gives "old and new".
    edit->Type(u" and new");

    // Sent to the grid and not to the editor, which still belongs to (3,2).
    g.Press(platform::VK_DOWN);
    edit->PressKey(platform::VK_RETURN, {platform::VK_RETURN});
    // Called only to run the queued calls, so that the text is stored and the editor is gone
    // before the checks.
    g.SettledEdit();

    // The text must go to the cell where the edit began; (4,2), the cell below, keeps its old
    // content.
    EXPECT_EQ(g.grid.GetItemText(3, 2), u"old and new");
    EXPECT_EQ(g.grid.GetItemText(4, 2), u"old");
    EXPECT_EQ(g.platform.LastEdit(), nullptr);
}

TEST(Keyboard, EveryKeyWithEveryModifierLeavesAValidFocus) {
    using namespace platform;
    const uint32_t keys[] = {VK_DOWN,  VK_UP,   VK_LEFT, VK_RIGHT, VK_TAB,    VK_NEXT,
                             VK_PRIOR, VK_HOME, VK_END,  VK_F2,    VK_DELETE, VK_INSERT,
                             VK_A,     VK_C,    VK_V,    VK_X,     VK_ADD,    VK_RETURN};
    // The four corners of the data area, where the moves run into an edge.
    const CCellID starts[] = {{1, 1}, {kLastRow, kLastColumn}, {1, kLastColumn}, {kLastRow, 1}};
    for (const CCellID start : starts) {
        for (const uint32_t key : keys) {
            // Counts through the modifier pairs as two bits: 0 none, 1 Shift, 2 Ctrl, 3 both. With
            // 4 starts and 18 keys this makes 288 fresh grids.
            for (int held = 0; held < 4; ++held) {
                KeyboardGrid g;
                // The neighbours are hidden so the searches meet zero sizes everywhere.
                g.grid.SetRowHeight(2, 0);
                // From (1,1) both neighbours now have size 0, so a move down or right has to
                // search on to row 3 or column 3.
                g.grid.SetColumnWidth(2, 0);
                g.Start(start);
                const bool shift = (held & 1) != 0;
                const bool control = (held & 2) != 0;
                g.Press(key, {.shift = shift, .control = control});
                const CCellID focus = g.grid.GetFocusedCell();
                SCOPED_TRACE(testing::Message()
                             << "key " << key << " shift " << shift << " ctrl " << control);
                EXPECT_TRUE(g.grid.IsValid(focus));
                // Being valid is not enough, since heading cells are in the grid too; the focus
                // must remain in the data area.
                EXPECT_GE(focus.row, 1);
                EXPECT_GE(focus.col, 1);
                // A focus on a zero-size row or column would be invisible to the user, so every
                // search has to end on a visible one.
                EXPECT_GT(g.grid.GetRowHeight(focus.row), 0);
                EXPECT_GT(g.grid.GetColumnWidth(focus.col), 0);
                EXPECT_EQ(g.grid.Pointer().Mode(), grid::ModeIdle);
            }
        }
    }
}

}  // namespace

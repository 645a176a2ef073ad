/*
 * Exercises a grid cell that draws a check box before its text, inside a hosted grid whose fake
 * window records drawing and invalidation. A test builds the fixture, usually paints it once,
 * clears the records, then sends a click, a key or a setter call and compares the mark, the
 * repainted areas and the notifications. The paint comes first because the cell has no box to hit
 * or repaint until it has been drawn. The measuring tests instead compare the check cell with an
 * ordinary cell of the same text and margin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"
#include "grid/GridNotify.h"
#include "grid/cells/GridCell.h"
#include "grid/cells/GridCellCheck.h"
#include "platform/SystemMetrics.h"
#include "platform/VirtualKeys.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HostedGrid.h"

namespace platform {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of the
// type it prints; otherwise a failure would show raw bytes.
[[maybe_unused]] static void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
[[maybe_unused]] static void PrintTo(const Size& s, std::ostream* out) {
    *out << s.cx << "x" << s.cy;
}
}  // namespace platform

namespace {

using grid::CGridCellCheck;
using grid::CGridCtrl;
using platform::Point;
using platform::Rect;

constexpr platform::Rect kGridRect{0, 0, 400, 300};
constexpr int32_t kColumnWidth = 80;
constexpr int32_t kRowHeight = 30;
constexpr int32_t kRow = 1;
constexpr int32_t kColumn = 1;
constexpr uint32_t kMargin = 2;
constexpr char16_t kText[] = u"Enable";

// A hosted 4 x 3 grid with one heading row and column and a check cell at
// (1, 1), with a small margin, not yet drawn.
struct CheckGrid : fake::FakeGridHost<fake::ReplyingSink> {
    // The cell type is set first because Check() casts to it, and the text and margin go to that
    // new cell. Clearing the records last leaves a test with just the invalidations and drawing it
    // causes itself.
    CheckGrid() {
        fake::LayOutGrid(
            grid, host.get(), kGridRect,
            {.rows = 4, .columns = 3, .rowHeight = kRowHeight, .columnWidth = kColumnWidth});
        EXPECT_TRUE(grid.SetCellType(kRow, kColumn, CGridCellCheck::RuntimeClass()));
        Check().SetText(kText);
        Check().SetMargin(kMargin);
        Window().ClearRecords();
    }
    // Editors still open go with their window, as their parent's would take them on a desktop.
    ~CheckGrid() {
        // Walks a copy of the list, so a control that drops out of the platform's list while it is
        // destroyed cannot disturb the loop.
        for (auto* control : std::vector(platform.Edits())) {
            control->DestroyWindow();
        }
    }
    CheckGrid(const CheckGrid&) = delete;
    CheckGrid& operator=(const CheckGrid&) = delete;

    // Looks the cell up on each call, so a change of cell type leaves no stale reference behind.
    // The cast throws std::bad_cast once the cell is no check cell; tests that replace it need a
    // pointer cast.
    CGridCellCheck& Check() { return dynamic_cast<CGridCellCheck&>(*grid.GetCell(kRow, kColumn)); }
    fake::FakeWindow& Window() { return *static_cast<fake::FakeWindow*>(grid.GetGridWindow()); }
    Rect CellRect() {
        Rect rect;
        EXPECT_TRUE(grid.GetCellRect(kRow, kColumn, rect));
        return rect;
    }
    // The cell's rectangle as an invalidated area (right and bottom excluded).
    Rect CellArea() {
        // The cell rectangle includes its right and bottom pixels, so one is added: a cell ending
        // at pixel 159 gives an area ending at 160.
        const Rect rect = CellRect();
        return {rect.left, rect.top, rect.right + 1, rect.bottom + 1};
    }
    // Draws and then forgets the drawing, for tests about what happens afterwards. Tests that read
    // Ops() call Window().Paint() directly, since this would empty the log they need.
    void Paint() {
        Window().Paint();
        Window().ClearRecords();
    }
    std::vector<fake::DrawOp> Ops(fake::DrawOp::Kind kind) {
        std::vector<fake::DrawOp> ops;
        std::copy_if(Window().Log().begin(), Window().Log().end(), std::back_inserter(ops),
                     [kind](const fake::DrawOp& op) { return op.kind == kind; });
        return ops;
    }
    std::vector<Rect> InvalidatedAreas() {
        std::vector<Rect> areas;
        for (const fake::Invalidation& invalidation : Window().Invalidations()) {
            // An invalidation without an area becomes a rectangle of -1s, which equals no cell's
            // area, so repainting the whole window cannot pass for repainting the cell.
            areas.push_back(invalidation.area.value_or(Rect{-1, -1, -1, -1}));
        }
        return areas;
    }
    // The box is a square whose side is this system metric; the geometry test asserts that the
    // fake platform answers 17.
    int32_t Side() const {
        return grid.GetSystemMetric(platform::SystemMetric::HorizontalScrollArrowWidth);
    }

    // As a member of the derived struct, the grid is destroyed after the destructor body has
    // closed the editors and before the base's host goes.
    CGridCtrl grid;
};

// The left edge is the margin M in all cases. The top is M if the row has S + 2M pixels, else
// (height - S) / 2: a 22-pixel row with margin 7 lacks the 31 pixels needed, so the top is (22 -
// 17) / 2 = 2.
TEST(CheckCellTest, TheBoxSitsInsideTheMarginOrCentredInALowRow) {
    struct Case {
        const char* name;
        int32_t rowHeight;
        uint32_t margin;
        bool checked;
        Rect box;  // relative to the cell's top-left corner
    };
    // S = 17: the box needs S + 2M pixels of row to sit inside the margin.
    const Case cases[] = {
        {"a row with room", 30, 2, true, {2, 2, 19, 19}},
        {"a row of exactly S + 2M", 21, 2, false, {2, 2, 19, 19}},
        {"a row one pixel lower is centred", 20, 2, true, {2, 1, 19, 18}},
        // (12 - 17) / 2 rounds toward zero: 2 pixels above the cell, 3 below it.
        {"a 12-pixel row", 12, 2, false, {2, -2, 19, 15}},
        {"a wide margin in a tall row", 40, 7, true, {7, 7, 24, 24}},
        {"a wide margin in a 22-pixel row", 22, 7, false, {7, 2, 24, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckGrid g;
        ASSERT_EQ(g.Side(), 17);
        g.grid.SetRowHeight(kRow, c.rowHeight);
        g.Check().SetMargin(c.margin);
        g.Check().SetCheck(c.checked);
        g.Window().Paint();

        const Rect cell = g.CellRect();
        EXPECT_EQ(g.Check().LastDrawnRect(), cell);
        Rect box = c.box;
        // The table gives boxes relative to the cell, while the cell reports and draws them in
        // window coordinates.
        box.Offset(cell.left, cell.top);
        EXPECT_EQ(g.Check().GetBoxRect(), box);
        const std::vector<fake::DrawOp> boxes = g.Ops(fake::DrawOp::Kind::CheckBox);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rect, box);
        EXPECT_EQ(boxes[0].checked, c.checked);
    }
}

// GetTextArea moves the left edge by S + 2M = 17 + 4 = 21 but not past the right edge. From 10 to
// 100 the text starts at 31; from 10 to 20 it would start at 31 too and is held at 20, leaving no
// width, and the call still returns true.
TEST(CheckCellTest, TheTextStartsAfterTheBox) {
    CheckGrid g;
    const int32_t room = g.Side() + 2 * static_cast<int32_t>(kMargin);
    struct Case {
        const char* name;
        Rect rect;
        int32_t left;
    };
    const Case cases[] = {
        {"a wide rectangle", {10, 0, 100, 20}, 10 + room},
        {"a rectangle narrower than the box", {10, 0, 20, 20}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rect rect = c.rect;
        EXPECT_TRUE(g.Check().GetTextArea(rect));
        EXPECT_EQ(rect, (Rect{c.left, c.rect.top, c.rect.right, c.rect.bottom}));
    }

    g.Window().Paint();
    const std::vector<fake::DrawOp> texts = g.Ops(fake::DrawOp::Kind::Text);
    const auto text = std::find_if(texts.begin(), texts.end(),
                                   [](const fake::DrawOp& op) { return op.text == kText; });
    // Must stop here on failure, since the next line dereferences the iterator.
    ASSERT_NE(text, texts.end());
    EXPECT_GE(text->rect.left, g.Check().GetBoxRect().right);
}

// The box widens the ordinary extent by S + 2M and sets a lower limit of S + 2M on the height.
// That is 21 for margin 2, 31 for margin 7 and 17 for margin 0.
TEST(CheckCellTest, MeasuringMakesRoomForTheBox) {
    struct Case {
        const char* name;
        std::u16string text;
        uint32_t margin;
    };
    const Case cases[] = {
        {"text taller than the box is not", kText, kMargin},
        {"an empty text with a wide margin", u"", 7},
        {"a long text", u"Enabled for every statement", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckGrid g;
        grid::CGridCellBase& plain = *g.grid.GetCell(kRow, kColumn + 1);
        // The cast gives both list elements the same pointer type, which the braced list needs to
        // deduce its element type.
        for (grid::CGridCellBase* cell : {static_cast<grid::CGridCellBase*>(&g.Check()), &plain}) {
            cell->SetText(c.text);
            cell->SetMargin(c.margin);
        }
        const std::unique_ptr<platform::Surface> surface = g.grid.GetWindowSurface();
        const platform::Size ordinary = plain.MeasureCell(surface.get());
        const int32_t room = g.Side() + 2 * static_cast<int32_t>(c.margin);
        EXPECT_EQ(g.Check().MeasureCell(surface.get()),
                  (platform::Size{ordinary.cx + room, std::max(ordinary.cy, room)}));
    }
}

TEST(CheckCellTest, AutoSizingFitsTheTextAndTheBox) {
    CheckGrid g;
    // An ordinary cell elsewhere with the same text tells the ordinary extent.
    grid::CGridCellBase& plain = *g.grid.GetCell(kRow, kColumn + 1);
    plain.SetText(kText);
    plain.SetMargin(kMargin);
    // The temporary surface lives until the end of this statement, which covers the measuring.
    const platform::Size ordinary = plain.MeasureCell(g.grid.GetWindowSurface().get());
    const int32_t room = g.Side() + 2 * static_cast<int32_t>(kMargin);

    // Only the check cell has a text in its column's data rows.
    ASSERT_TRUE(g.grid.FitColumnWidth(kColumn, grid::GVS_DATA));
    EXPECT_EQ(g.grid.GetColumnWidth(kColumn), ordinary.cx + room);
    // With the rest of the row measuring lower than the box, the box sets the height.
    for (int32_t column = 0; column < g.grid.GetColumnCount(); ++column) {
        if (column != kColumn) {
            // The plain cell still carries a margin and a text and could measure higher than the
            // box. The check cell keeps its margin, so the fitted height is S + 2M = 21.
            g.grid.GetCell(kRow, column)->SetMargin(0);
        }
    }
    ASSERT_TRUE(g.grid.FitRowHeight(kRow));
    EXPECT_EQ(g.grid.GetRowHeight(kRow), room);
}

// OnClick takes a point relative to the cell. The box's right and bottom edges are exclusive, so 2
// + 17 = 19 is already outside while 18 still hits.
TEST(CheckCellTest, AClickTogglesTheBoxOnlyInsideIt) {
    struct Case {
        const char* name;
        Point point;  // relative to the cell
        bool toggles;
    };
    // Margin 2 and side 17 in a 30-pixel row: the box covers 2 .. 18 both ways.
    const Case cases[] = {
        {"inside", {8, 8}, true},
        {"its top-left pixel", {2, 2}, true},
        {"its bottom-right pixel", {18, 18}, true},
        {"one pixel right of it", {19, 8}, false},
        {"one pixel below it", {8, 19}, false},
        {"in the margin before it", {1, 8}, false},
        {"on the text", {40, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckGrid g;
        // Starting checked makes a hit show as false and a miss as true, hence the negated
        // expectation below.
        g.Check().SetCheck(true);
        g.Paint();
        g.Check().OnClick(c.point);
        EXPECT_EQ(g.Check().GetCheck(), !c.toggles);
        EXPECT_EQ(g.InvalidatedAreas(),
                  c.toggles ? std::vector<Rect>{g.CellArea()} : std::vector<Rect>{});
        if (c.toggles) {
            EXPECT_TRUE(g.Window().Invalidations()[0].erase);
        }
        // The toggle is silent and leaves the text alone.
        EXPECT_TRUE(g.sink.codes.empty());
        EXPECT_EQ(g.Check().GetText(), kText);
        EXPECT_FALSE(g.Check().IsModified());
    }
}

// Either lock, on the cell or on the whole grid, must stop the toggle and also the repaint. The
// click at (8, 8) is one that toggles an unlocked cell.
TEST(CheckCellTest, ReadOnlyCellsAndLockedGridsKeepTheirBox) {
    struct Case {
        const char* name;
        std::function<void(CheckGrid&)> lock;
    };
    const Case cases[] = {
        {"a read-only cell",
         [](CheckGrid& g) {
             // The bit is added to the current state so that the other state bits survive.
             g.grid.SetItemState(kRow, kColumn,
                                 g.grid.GetItemState(kRow, kColumn) | grid::StateReadOnly);
         }},
        {"a grid that is not editable", [](CheckGrid& g) { g.grid.SetEditable(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckGrid g;
        c.lock(g);
        g.Paint();
        g.Check().OnClick({8, 8});
        EXPECT_FALSE(g.Check().GetCheck());
        EXPECT_TRUE(g.Window().Invalidations().empty());
    }
}

// Setting the mark works without a drawn rectangle, but there is nothing to invalidate and a click
// finds no box. The first paint shows the stored mark, and from then on SetCheck repaints the
// cell.
TEST(CheckCellTest, BeforeTheFirstDrawThereIsNoBoxToRepaintOrHit) {
    CheckGrid g;
    g.Check().SetCheck(true);
    EXPECT_TRUE(g.Check().GetCheck());
    EXPECT_TRUE(g.Window().Invalidations().empty());
    g.Check().OnClick({8, 8});
    EXPECT_TRUE(g.Check().GetCheck());

    g.Window().Paint();
    const std::vector<fake::DrawOp> boxes = g.Ops(fake::DrawOp::Kind::CheckBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].checked);

    g.Window().ClearRecords();
    g.Check().SetCheck(false);
    EXPECT_EQ(g.InvalidatedAreas(), std::vector<Rect>{g.CellArea()});
}

TEST(CheckCellTest, ClicksWithTheMouseToggleTheBoxAndOpenTheEditorOnTheText) {
    CheckGrid g;
    g.Paint();
    const Rect cell = g.CellRect();
    // The mouse handlers take window coordinates, unlike OnClick, so the cell's corner is added.
    const Point onBox{cell.left + 8, cell.top + 8};
    const Point onText{cell.left + 40, cell.top + 10};
    const auto click = [&g](Point point) {
        g.grid.OnLButtonDown(0, point);
        g.grid.OnLButtonUp(0, point);
    };

    click(onBox);  // focuses the cell and toggles
    EXPECT_TRUE(g.Check().GetCheck());
    click(onBox);  // the box of the focus cell is not its text
    EXPECT_FALSE(g.Check().GetCheck());
    EXPECT_TRUE(g.platform.Edits().empty());

    // The cell already has the focus from the clicks on its box, so this click on the text opens
    // the editor and leaves the mark alone.
    click(onText);
    EXPECT_FALSE(g.Check().GetCheck());
    ASSERT_EQ(g.platform.Edits().size(), 1u);
    EXPECT_EQ(g.platform.LastEdit()->GetText(), kText);
}

// Space on the focused check cell does what a click on its box does: it
// toggles, repaints, counts as a change of content and sends the one click
// notification; it never opens the text. Other characters still open it.
TEST(CheckCellTest, SpaceTogglesTheFocusedCheckCellAsAClickWould) {
    struct Case {
        const char* name;
        std::function<void(CheckGrid&)> prepare;
        uint32_t character;
        bool toggles;
        bool opensEditor;
    };
    const auto readOnly = [](CheckGrid& g) {
        g.grid.SetItemState(kRow, kColumn,
                            g.grid.GetItemState(kRow, kColumn) | grid::StateReadOnly);
    };
    // Replaces the check cell by a plain text cell, so this case must not go through Check().
    const auto noCheckCell = [](CheckGrid& g) {
        g.grid.SetCellType(kRow, kColumn, grid::CGridCell::RuntimeClass());
    };
    const Case cases[] = {
        {"space", [](CheckGrid&) {}, platform::VK_SPACE, true, false},
        {"space on a read-only cell", readOnly, platform::VK_SPACE, false, false},
        {"space in a grid that is not editable", [](CheckGrid& g) { g.grid.SetEditable(false); },
         platform::VK_SPACE, false, false},
        {"a letter", [](CheckGrid&) {}, 'a', false, true},
        {"space on a text cell", noCheckCell, platform::VK_SPACE, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckGrid g;
        c.prepare(g);
        g.Paint();
        // Focusing comes before the records, the codes and the change count are reset, so that
        // whatever moving the focus causes is not taken for an effect of the key.
        g.grid.SetFocusedCell(kRow, kColumn);
        // Null for the text cell; the comparisons below then read the mark as false both before
        // and after.
        auto* check = dynamic_cast<CGridCellCheck*>(g.grid.GetCell(kRow, kColumn));
        const bool before = check != nullptr && check->GetCheck();
        const uint64_t changes = g.grid.GetContentChanges();
        g.Window().ClearRecords();
        g.sink.codes.clear();

        g.grid.OnChar(c.character, 1, 0);

        EXPECT_EQ(check != nullptr && check->GetCheck(), c.toggles ? !before : before);
        EXPECT_EQ(g.grid.GetContentChanges(), c.toggles ? changes + 1 : changes);
        EXPECT_EQ(g.platform.Edits().size(), c.opensEditor ? 1u : 0u);
        // Opening an editor may send notifications of its own, so the codes are compared just
        // where none opens.
        if (!c.opensEditor) {
            EXPECT_EQ(g.sink.codes,
                      c.toggles ? std::vector<int32_t>{grid::NotifyClick} : std::vector<int32_t>{});
        }
        if (c.toggles) {
            EXPECT_EQ(g.InvalidatedAreas(), std::vector<Rect>{g.CellArea()});
            // A second press toggles back.
            g.grid.OnChar(c.character, 1, 0);
            EXPECT_EQ(check->GetCheck(), before);
        }
    }
}

}  // namespace

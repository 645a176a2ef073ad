// Whole rows moved in the grid: every cell object right of the row headings
// travels with all it holds and the row's height, the headings stay, and one
// undo step takes a move back exactly.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"
#include "grid/model/RowMoves.h"
#include "grid/model/UndoStep.h"
#include "platform/TextConversion.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/FakeWindow.h"
#include "tests/support/GridDump.h"

namespace {

// Row 0 holds the headings, so the moves below work on rows 1 to 6. MoveRowBlock and CopyRowsBelow
// refuse a target that would reach row 0 or row 7.
constexpr int32_t kRows = 7;
constexpr int32_t kColumns = 4;
constexpr int32_t kListColumn = 2;
constexpr int32_t kCheckColumn = 3;

// Rows 1-6 each told apart by text, colour, height, a list and a check mark;
// column 0 numbers them.
class RowGrid {
  public:
    // Fills the grid first and attaches the history last, so that none of the filling can be
    // recorded. That is why a refused move can expect CanUndo to be false, and why the first Undo
    // takes back the move itself.
    RowGrid() {
        EXPECT_TRUE(grid.Create({0, 0, 400, 300}, nullptr));
        grid.SetRowCount(kRows);
        grid.SetColumnCount(kColumns);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        for (int32_t row = 1; row < kRows; ++row) {
            const std::u16string name = platform::ToDecimal(row);
            grid.SetItemText(row, 0, name);
            grid.SetItemText(row, 1, u"r" + name);
            grid.SetItemBkColour(row, 1, static_cast<platform::COLORREF>(row));
            // The class has to be set before the cast on the next lines, which is unchecked and
            // relies on the cell already being a list. The check cell below needs the same order.
            grid.SetCellType(row, kListColumn, grid::CGridCellCombo::RuntimeClass());
            static_cast<grid::CGridCellCombo*>(grid.GetCell(row, kListColumn))
                ->SetChoiceList({u"x" + name});
            grid.SetCellType(row, kCheckColumn, grid::CGridCellCheck::RuntimeClass());
            static_cast<grid::CGridCellCheck*>(grid.GetCell(row, kCheckColumn))
                ->SetCheck(row % 2 == 0);
            // Heights run from 31 to 36, so no two rows share one and none equals the 22 that a
            // fresh row gets.
            grid.SetRowHeight(row, 30 + row);
        }
        grid.SetUndoHistory(&history);
    }
    // The grid keeps a pointer to the history, so it is detached while both members still exist.
    ~RowGrid() { grid.SetUndoHistory(nullptr); }

    // Row r of the grid shows the statement once in row `from`: "r from", its
    // colour, list and mark, and its height; column 0 still says r.
    std::string Texts() const {
        // After row 2 has moved down to row 3, that row prints as "3:r2/32 ": the number stays,
        // the text and height arrive. Each entry ends in a space, and so must the expected texts.
        std::string out;
        for (int32_t row = 1; row < kRows; ++row) {
            out +=
                fake::Utf8(grid.GetItemText(row, 0)) + ":" + fake::Utf8(grid.GetItemText(row, 1));
            out += "/" + std::to_string(grid.GetRowHeight(row)) + " ";
        }
        return out;
    }
    fake::FakeWindow& Window() { return *static_cast<fake::FakeWindow*>(grid.GetGridWindow()); }

    // Members go in reverse order: the grid first, then the history, the platform last. The grid's
    // window must not outlive the platform.
    fake::FakePlatform platform;
    grid::UndoHistory history;
    grid::CGridCtrl grid;
};

struct RowCase {
    const char* name;
    std::function<bool(grid::CGridCtrl&)> act;
    bool done;
    // Row by row: line number, the row's first text, its height.
    const char* after;
};

TEST(RowLineMovesTest, BlocksMoveWholeRowsAndOneStepTakesThemBack) {
    // The arguments are the first row, the row count and, for a block, the distance. Pushing rows
    // 2 and 3 down by two drops r5 and r6 off the end, as copying rows 2 and 3 below themselves
    // does, and Undo must bring those back too.
    const RowCase cases[] = {
        {"block down by one", [](grid::CGridCtrl& g) { return grid::MoveRowBlock(g, 2, 2, 1); },
         true, "1:r1/31 2:r4/34 3:r2/32 4:r3/33 5:r5/35 6:r6/36 "},
        {"block up to the top", [](grid::CGridCtrl& g) { return grid::MoveRowBlock(g, 4, 3, -3); },
         true, "1:r4/34 2:r5/35 3:r6/36 4:r1/31 5:r2/32 6:r3/33 "},
        {"up past the headings is refused",
         [](grid::CGridCtrl& g) { return grid::MoveRowBlock(g, 1, 1, -1); }, false,
         "1:r1/31 2:r2/32 3:r3/33 4:r4/34 5:r5/35 6:r6/36 "},
        {"down past the end is refused",
         [](grid::CGridCtrl& g) { return grid::MoveRowBlock(g, 5, 2, 1); }, false,
         "1:r1/31 2:r2/32 3:r3/33 4:r4/34 5:r5/35 6:r6/36 "},
        {"push down opens fresh rows",
         [](grid::CGridCtrl& g) { return grid::PushRowsDown(g, 2, 2); }, true,
         "1:r1/31 2:/22 3:/22 4:r2/32 5:r3/33 6:r4/34 "},
        {"pull up fills the bottom", [](grid::CGridCtrl& g) { return grid::PullRowsUp(g, 1, 2); },
         true, "1:r3/33 2:r4/34 3:r5/35 4:r6/36 5:/22 6:/22 "},
        {"pull up of the last row", [](grid::CGridCtrl& g) { return grid::PullRowsUp(g, 6, 1); },
         true, "1:r1/31 2:r2/32 3:r3/33 4:r4/34 5:r5/35 6:/22 "},
        {"copy below", [](grid::CGridCtrl& g) { return grid::CopyRowsBelow(g, 2, 2); }, true,
         "1:r1/31 2:r2/32 3:r3/33 4:r2/32 5:r3/33 6:r4/34 "},
        {"copy past the end is refused",
         [](grid::CGridCtrl& g) { return grid::CopyRowsBelow(g, 5, 2); }, false,
         "1:r1/31 2:r2/32 3:r3/33 4:r4/34 5:r5/35 6:r6/36 "},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        RowGrid g;
        // The grid's new-row height, which fresh rows take.
        g.grid.SetRowCount(kRows + 1);
        // Index kRows is the row just added, so its height is the default one. The extra row goes
        // again before the dump is taken.
        const int32_t newHeight = g.grid.GetRowHeight(kRows);
        g.grid.SetRowCount(kRows);
        ASSERT_EQ(newHeight, 22) << "the expected texts assume it";
        const std::string before = fake::DumpGrid(g.grid);
        {
            // The braces end the step before the dumps and Undo below. A refused act leaves a step
            // with nothing in it, which must not show up as something to undo.
            const grid::UndoStep step(g.grid, u"Move");
            EXPECT_EQ(c.act(g.grid), c.done);
        }
        EXPECT_EQ(g.Texts(), c.after);
        const std::string after = fake::DumpGrid(g.grid);
        if (!c.done) {
            EXPECT_EQ(after, before);
            EXPECT_FALSE(g.grid.CanUndo());
            continue;
        }
        ASSERT_TRUE(g.grid.Undo());
        EXPECT_EQ(fake::DumpGrid(g.grid), before);
        ASSERT_TRUE(g.grid.Redo());
        EXPECT_EQ(fake::DumpGrid(g.grid), after);
    }
}

TEST(RowLineMovesTest, CellsMoveAsObjectsWithEverythingTheyHold) {
    RowGrid g;
    // The addresses are taken before the move and compared afterwards: a move that copied the
    // contents into other cells would pass a text check but fail here.
    const grid::CGridCellBase* list = g.grid.GetCell(2, kListColumn);
    const grid::CGridCellBase* heading = g.grid.GetCell(2, 0);
    ASSERT_TRUE(grid::MoveRowBlock(g.grid, 2, 1, 3));
    EXPECT_EQ(g.grid.GetCell(5, kListColumn), list);
    EXPECT_EQ(g.grid.GetCell(2, 0), heading);
    const auto* moved = static_cast<const grid::CGridCellCombo*>(g.grid.GetCell(5, kListColumn));
    EXPECT_EQ(moved->GetChoiceList(), std::vector<std::u16string>{u"x2"});
    // The constructor checks even rows, so the mark that came from row 2 must be set in row 5.
    EXPECT_TRUE(
        static_cast<const grid::CGridCellCheck*>(g.grid.GetCell(5, kCheckColumn))->GetCheck());
    EXPECT_EQ(g.grid.GetCell(5, 1)->GetBackColor(), 2u);
}

TEST(RowLineMovesTest, TheFocusMarkStaysWithItsPlace) {
    RowGrid g;
    g.grid.SetFocusedCell(2, 1);
    // The focus sits on the very row that moves. The row that arrives in row 2 must show the mark,
    // and the one that left for row 3 must have lost it.
    ASSERT_TRUE(grid::MoveRowBlock(g.grid, 2, 1, 1));
    EXPECT_NE(g.grid.GetItemState(2, 1) & grid::StateFocused, 0u);
    EXPECT_EQ(g.grid.GetItemState(3, 1) & grid::StateFocused, 0u);
    // A copy does not carry the mark along either.
    ASSERT_TRUE(grid::CopyRowsBelow(g.grid, 2, 1));
    EXPECT_EQ(g.grid.GetItemState(3, 1) & grid::StateFocused, 0u);
}

TEST(RowLineMovesTest, OnlyTheRowsTouchedRepaint) {
    RowGrid g;
    // Drops what the filling invalidated, so that the single record expected below can only come
    // from the move.
    g.Window().ClearRecords();
    ASSERT_TRUE(grid::MoveRowBlock(g.grid, 2, 1, 1));
    platform::Rect second;
    platform::Rect third;
    ASSERT_TRUE(g.grid.GetCellRect(2, 0, second));
    ASSERT_TRUE(g.grid.GetCellRect(3, 0, third));
    ASSERT_EQ(g.Window().Invalidations().size(), 1u);
    const std::optional<platform::Rect>& area = g.Window().Invalidations().front().area;
    ASSERT_TRUE(area.has_value());
    EXPECT_EQ(area->top, second.top);
    // The invalidated area ends one past the bottom that GetCellRect reports, hence the added 1.
    EXPECT_EQ(area->bottom, third.bottom + 1);
}

}  // namespace

/*
 * Checks what the grid tells assistive technology and what it answers when asked. The first two
 * tests change the grid and look for announcements recorded by its fake window; the third queries
 * and drives the accessible table directly. Each test builds a fresh ReadGrid, and the record is
 * cleared before each checked step so that earlier events do not count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "grid/GridCtrl.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"
#include "platform/VirtualKeys.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/FakeWindow.h"
#include "tests/support/HostedGrid.h"

namespace {

using fake::Announcement;
using grid::CGridCtrl;
using platform::AccessibilityEvent;

constexpr platform::Rect kGridRect{0, 0, 400, 300};

// A hosted 6 x 4 grid with one heading row and column, a check cell at
// (1, 1) and a list cell at (1, 2), as a screen reader's window sees it.
struct ReadGrid : fake::FakeGridHost<> {
    ReadGrid() {
        fake::LayOutGrid(grid, host.get(), kGridRect, {.rows = 6, .columns = 4});
        grid.SetCellType(1, 1, grid::CGridCellCheck::RuntimeClass());
        grid.SetCellType(1, 2, grid::CGridCellCombo::RuntimeClass());
        grid.SetItemText(0, 2, u"Kind");
        // The setup itself changes cells and may be announced, so the record is emptied before a
        // test begins.
        Heard().clear();
    }
    std::vector<Announcement>& Heard() {
        // The host runs on FakePlatform, whose windows are FakeWindow objects; the cast is
        // unchecked and relies on that.
        return static_cast<fake::FakeWindow*>(grid.GetGridWindow())->Announcements();
    }
    bool HeardOne(const Announcement& wanted) {
        // Exactly one match is wanted, so a doubled announcement fails as well as a missing one.
        // Other events may be present.
        return std::count(Heard().begin(), Heard().end(), wanted) == 1;
    }

    // Declared here, after the base's host window, so it is destroyed before that window.
    CGridCtrl grid;
};

TEST(AccessibilityEvents, AnArrowKeyTellsWhereTheFocusWent) {
    ReadGrid g;
    g.grid.SetFocusedCell(2, 2);
    g.Heard().clear();
    g.grid.OnKeyDown(platform::VK_DOWN, 1, 0);
    EXPECT_TRUE(g.HeardOne({AccessibilityEvent::FocusMoved, 3, 2}));
    // Names no cell, so the wanted row and column are both -1.
    EXPECT_TRUE(g.HeardOne({AccessibilityEvent::SelectionChanged}));
    // Setting the focus where it already is tells nothing.
    g.Heard().clear();
    g.grid.SetFocusedCell(3, 2);
    EXPECT_TRUE(g.Heard().empty());
}

TEST(AccessibilityEvents, ContentAndShapeChangesAreTold) {
    ReadGrid g;
    g.grid.SetItemText(4, 3, u"x");
    EXPECT_TRUE(g.HeardOne({AccessibilityEvent::CellChanged, 4, 3}));

    g.Heard().clear();
    EXPECT_TRUE(g.grid.ToggleCheck(1, 1));
    EXPECT_TRUE(g.HeardOne({AccessibilityEvent::CellChanged, 1, 1}));
    // A new check cell starts clear.
    EXPECT_TRUE(dynamic_cast<grid::CGridCellCheck*>(g.grid.GetCell(1, 1))->GetCheck());

    g.Heard().clear();
    // Going from 6 rows to 3 is told once for the table as a whole.
    g.grid.SetRowCount(3);
    EXPECT_TRUE(g.HeardOne({AccessibilityEvent::TableChanged}));
}

TEST(AccessibilityEvents, TheReaderTableAnswersFromTheGrid) {
    ReadGrid g;
    platform::AccessibleTable* table = g.grid.GetAccessibleTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->RowCount(), 6);
    EXPECT_EQ(table->HeadingColumnCount(), 1);
    EXPECT_EQ(table->Cell(0, 2).text, u"Kind");
    EXPECT_TRUE(table->Cell(0, 2).headingRow);
    EXPECT_TRUE(table->Cell(0, 2).readOnly);
    EXPECT_EQ(table->Cell(1, 1).kind, platform::AccessibleCellKind::Check);
    EXPECT_EQ(table->Cell(1, 2).kind, platform::AccessibleCellKind::List);
    // Outside the 6 x 4 grid the table answers with an empty cell.
    EXPECT_EQ(table->Cell(9, 9).text, u"");

    // A read-only or non-check cell refuses the toggle; headings alone cannot be selected.
    g.grid.SetItemState(1, 1, g.grid.GetItemState(1, 1) | grid::StateReadOnly);
    EXPECT_FALSE(table->Toggle(1, 1));
    EXPECT_FALSE(table->Toggle(2, 2));
    EXPECT_FALSE(table->Select(0, 0, 0, 3));
    // Row 9 lies beyond the last row, 5, and the whole request is refused, not cut to fit.
    EXPECT_FALSE(table->Select(1, 1, 9, 1));
    ASSERT_TRUE(table->Select(2, 0, 2, 3));
    // Columns 0 to 3 were asked for, but column 0 is a heading: three cells are selected, and the
    // focus lands on the first of them, (2, 1).
    EXPECT_EQ(table->SelectedCount(), 3);
    EXPECT_EQ(table->FocusRow(), 2);
    EXPECT_EQ(table->FocusColumn(), 1);
    EXPECT_TRUE(table->ClearSelection());
    EXPECT_EQ(table->SelectedCount(), 0);
}

}  // namespace

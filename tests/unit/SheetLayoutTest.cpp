/*
 * Checks how a sheet passes from a document to a view and what it looks like once laid out.
 * OnNewDocument or reading an archive gives the document a sheet; the view's OnInitialUpdate takes
 * it over, lays it out once as 90 rows by 13 columns and, where windows can be made, gives it a
 * child window. The order matters: the document needs its sheet before that call, and the fake
 * platform must be set up before both and outlive them. Further tests cover a missing sheet, a
 * second view, absent windows, resizing and teardown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "grid/cells/GridCell.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"
#include "platform/TextConversion.h"
#include "sheet/TabulaView.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GridDump.h"

namespace {

using grid::CGridCell;
using grid::CGridCellCheck;
using grid::CGridCellCombo;

// Compares the class itself, where a dynamic_cast would also accept a derived cell such as a check
// or a list. A null cell gives false.
bool IsExactly(const grid::CGridCellBase* cell, const platform::CRuntimeClass* cls) {
    return cell != nullptr && cell->GetRuntimeClass() == cls;
}

// The order counts, since the lists are compared with it element by element.
const std::vector<std::u16string> kCategories = {u"Constants", u"Variables", u"Math",
                                                 u"Pin I/O",   u"Objects",   u"Control"};

// A quick pass over single cells of each kind with fixed numbers; the fixture tests below go
// through whole rows and columns.
TEST(SheetLayout, NewDocumentLaysOutTheSheetHeadlessly) {
    fake::FakePlatform platform;
    sheet::CTabulaDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    sheet::CTabulaView view(document);
    ASSERT_TRUE(view.Create(nullptr, {0, 0, 800, 600}, 1));
    view.OnInitialUpdate();
    sheet::CTabulaGrid* grid = view.Grid();
    ASSERT_NE(grid, nullptr);

    EXPECT_EQ(grid->GetRowCount(), 90);
    EXPECT_EQ(grid->GetColumnCount(), 13);
    EXPECT_EQ(grid->GetFixedRowCount(), 1);
    EXPECT_EQ(grid->GetFixedColumnCount(), 1);
    // The mask 0x70 covers the three fixed bits: 0x10 for any heading cell, 0x20 for the heading
    // row and 0x40 for the heading column. The corner has all three, (0, 5) has 0x30 and (7, 0)
    // has 0x50.
    EXPECT_EQ(grid->GetItemState(0, 0) & 0x70u, 0x70u);
    EXPECT_EQ(grid->GetItemState(0, 5) & 0x70u, 0x30u);
    EXPECT_EQ(grid->GetItemState(7, 0) & 0x70u, 0x50u);
    // Compared without a mask, so a data cell may carry no state bit at all.
    EXPECT_EQ(grid->GetItemState(7, 5), 0u);
    EXPECT_EQ(grid->GetColumnWidth(0), 40);
    EXPECT_EQ(grid->GetColumnWidth(1), 23);
    EXPECT_EQ(grid->GetColumnWidth(12), 500);
    EXPECT_EQ(grid->GetItemText(89, 0), u"89");
    EXPECT_EQ(grid->GetCell(1, 0)->GetFont()->lfWeight, 800);
    auto* check = dynamic_cast<CGridCellCheck*>(grid->GetCell(5, 1));
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->GetCheck());
    auto* list = dynamic_cast<CGridCellCombo*>(grid->GetCell(5, 3));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetListStyle(), 3u);
    EXPECT_EQ(list->GetChoiceList(),
              (std::vector<std::u16string>{u"Constants", u"Variables", u"Math", u"Pin I/O",
                                           u"Objects", u"Control"}));
}

// A new document shown by a view with a window, as the application does it.
class SheetLayoutSheet : public ::testing::Test {
  protected:
    void SetUp() override {
        // A font of its own, so the test sees the whole description carried over.
        platform.messageFont.lfHeight = -15;
        platform.messageFont.lfItalic = 1;
        platform.messageFont.lfCharSet = 2;
        platform.messageFont.SetFaceName(u"Fake Sans");
        ASSERT_TRUE(document.OnNewDocument());
        view = std::make_unique<sheet::CTabulaView>(document);
        ASSERT_TRUE(view->Create(nullptr, {0, 0, 800, 600}, 1));
        view->OnInitialUpdate();
        grid = view->Grid();
        // Stops here if the view took no sheet; the tests use the pointer without checking it.
        ASSERT_NE(grid, nullptr);
    }

    // Declared first and so destroyed last, after the view and document that use it.
    fake::FakePlatform platform;
    sheet::CTabulaDoc document;
    std::unique_ptr<sheet::CTabulaView> view;
    // Borrowed from the view, which owns the grid; it dangles once the view is reset.
    sheet::CTabulaGrid* grid = nullptr;
};

TEST_F(SheetLayoutSheet, HeadingsAndLineNumbersAreBoldAndTheCornerKeepsTheGridFont) {
    const platform::FontObject* gridFont = grid->OnGetFont();
    ASSERT_NE(gridFont, nullptr);
    ASSERT_EQ(gridFont->Description().FaceName(), u"Fake Sans");
    platform::LOGFONT bold = gridFont->Description();
    // The expected font is the grid's own with nothing but the weight changed. Comparing whole
    // descriptions would catch a bold font built from scratch, which lacks the italic flag,
    // character set or face name.
    bold.lfWeight = 800;

    // Starts at 1 because the corner is the one heading cell that keeps the grid's font.
    for (int32_t column = 1; column <= 12; ++column) {
        const grid::CGridCellBase* cell = grid->GetCell(0, column);
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(cell->UsesDefaultFont()) << "column " << column;
        ASSERT_NE(cell->GetFont(), nullptr);
        EXPECT_TRUE(*cell->GetFont() == bold) << "column " << column;
    }
    for (int32_t row = 1; row <= 89; ++row) {
        const grid::CGridCellBase* cell = grid->GetCell(row, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(cell->UsesDefaultFont()) << "row " << row;
        EXPECT_TRUE(*cell->GetFont() == bold) << "row " << row;
    }
    const grid::CGridCellBase* corner = grid->GetCell(0, 0);
    EXPECT_TRUE(corner->UsesDefaultFont());
    // The default font must not have turned bold either, as it would if the layout changed the
    // shared font instead of giving cells their own.
    EXPECT_NE(corner->GetFont()->lfWeight, 800);
    // Data cells keep the grid's font too.
    for (int32_t column = 1; column <= 12; ++column) {
        EXPECT_TRUE(grid->GetCell(5, column)->UsesDefaultFont()) << "column " << column;
    }
}

TEST_F(SheetLayoutSheet, HeadingTexts) {
    EXPECT_EQ(grid->GetItemText(0, 0), u"Line#");
    EXPECT_EQ(grid->GetItemText(0, 1), u"En");
    EXPECT_EQ(grid->GetItemText(0, 2), u"Label");
    EXPECT_EQ(grid->GetItemText(0, 3), u"Category");
    // The type and parameter headings stay blank until SetContextHeadings fills them to suit a
    // chosen row.
    for (int32_t column = 4; column <= 11; ++column) {
        EXPECT_EQ(grid->GetItemText(0, column), u"") << "column " << column;
    }
    EXPECT_EQ(grid->GetItemText(0, 12), u"Comment");
}

TEST_F(SheetLayoutSheet, OnlyTheCellsThatReceivedTextAreMarkedModified) {
    for (int32_t row = 0; row <= 89; ++row) {
        for (int32_t column = 0; column <= 12; ++column) {
            // True for five heading cells and 89 line numbers, 94 cells in all. The blank headings
            // in columns 4 to 11 must not be marked, so the layout may not write empty text into
            // them.
            const bool gotText =
                (row == 0 && (column <= 3 || column == 12)) || (row > 0 && column == 0);
            EXPECT_EQ((grid->GetItemState(row, column) & grid::StateModified) != 0, gotText)
                << "(" << row << ", " << column << ")";
        }
    }
}

TEST_F(SheetLayoutSheet, EveryStatementRowStartsTheSame) {
    for (int32_t row = 1; row <= 89; ++row) {
        // Prints the whole row with a failure, so one bad cell is seen among its neighbours.
        SCOPED_TRACE(fake::DumpCells(*grid, row, row, 0, 12));
        EXPECT_EQ(grid->GetItemText(row, 0), platform::ToDecimal(row));
        EXPECT_TRUE(IsExactly(grid->GetCell(row, 0), CGridCell::RuntimeClass()));
        auto* check = dynamic_cast<CGridCellCheck*>(grid->GetCell(row, 1));
        // Null if the cell is no check cell, and IsExactly turns that into a failure before the
        // pointer is used.
        ASSERT_TRUE(IsExactly(check, CGridCellCheck::RuntimeClass()));
        EXPECT_TRUE(check->GetCheck());
        auto* list = dynamic_cast<CGridCellCombo*>(grid->GetCell(row, 3));
        ASSERT_TRUE(IsExactly(list, CGridCellCombo::RuntimeClass()));
        EXPECT_EQ(list->GetChoiceList(), kCategories);
        EXPECT_EQ(list->GetListStyle(), 3u);
        for (int32_t column = 1; column <= 12; ++column) {
            // Only the mark and the category have special cells at the start; parameter cells
            // change kind later, when a category and type are chosen.
            if (column != 1 && column != 3) {
                EXPECT_TRUE(IsExactly(grid->GetCell(row, column), CGridCell::RuntimeClass()))
                    << "column " << column;
            }
            EXPECT_EQ(grid->GetItemText(row, column), u"") << "column " << column;
            // Putting in the check and list cells must not mark them as modified.
            EXPECT_EQ(grid->GetItemState(row, column), 0u) << "column " << column;
        }
    }
}

TEST_F(SheetLayoutSheet, NoCellHasABackgroundColourOfItsOwn) {
    for (int32_t row = 0; row <= 89; ++row) {
        for (int32_t column = 0; column <= 12; ++column) {
            // The default marker means that the colour is taken from elsewhere when drawing; a
            // stored copy of that colour would fail here.
            EXPECT_EQ(grid->GetCell(row, column)->GetBackColor(), platform::kDefaultColor)
                << "(" << row << ", " << column << ")";
        }
    }
}

TEST_F(SheetLayoutSheet, HeadingCellsArePlainFixedCells) {
    for (int32_t column = 0; column <= 12; ++column) {
        // Covers columns 1 and 3 too, where the rows below hold checks and lists but the heading
        // must stay plain text.
        EXPECT_TRUE(IsExactly(grid->GetCell(0, column), CGridCell::RuntimeClass()))
            << "column " << column;
    }
}

TEST_F(SheetLayoutSheet, OtherColumnsAndRowsKeepTheDefaultSizes) {
    // One column and one row serve as the yardstick, so the test does not fix the default sizes.
    // Columns 0, 1 and 12 have widths of their own and are left out.
    const int32_t width = grid->GetColumnWidth(2);
    const int32_t height = grid->GetRowHeight(0);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    for (int32_t column = 2; column <= 11; ++column) {
        EXPECT_EQ(grid->GetColumnWidth(column), width) << "column " << column;
    }
    for (int32_t row = 0; row <= 89; ++row) {
        EXPECT_EQ(grid->GetRowHeight(row), height) << "row " << row;
    }
    // Indexes run to 89 and 12; the first ones past the end give null instead of a cell.
    EXPECT_EQ(grid->GetCell(90, 0), nullptr);
    EXPECT_EQ(grid->GetCell(0, 13), nullptr);
}

TEST_F(SheetLayoutSheet, TheGridWindowIsAChildOfTheViewCoveringItsClientArea) {
    platform::Window* window = grid->GetGridWindow();
    ASSERT_NE(window, nullptr);
    // The placement below is measured in the parent, so it can only equal the view's client area
    // if the view is the parent.
    EXPECT_EQ(window->GetParent(), view->GetViewWindow());
    EXPECT_EQ(window->GetId(), 100u);
    const platform::Rect placed = window->GetRectInParent();
    const platform::Rect client = view->GetViewWindow()->GetClientRect();
    EXPECT_EQ(placed.left, client.left);
    EXPECT_EQ(placed.top, client.top);
    EXPECT_EQ(placed.right, client.right);
    EXPECT_EQ(placed.bottom, client.bottom);
}

TEST_F(SheetLayoutSheet, ResizingTheViewResizesTheSheetToTheClientArea) {
    view->GetViewWindow()->MoveWindow({10, 20, 510, 420}, true);
    // The view becomes 510 - 10 = 500 wide and 420 - 20 = 400 high. The sheet starts at 0, 0
    // because its place is relative to the view, not to the view's parent.
    const platform::Rect placed = grid->GetGridWindow()->GetRectInParent();
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, 0);
    EXPECT_EQ(placed.right, 500);
    EXPECT_EQ(placed.bottom, 400);
}

TEST_F(SheetLayoutSheet, TheLayoutRunsOnce) {
    EXPECT_EQ(document.SheetGrid(), nullptr);  // taken over by the view
    // One change of each sort that a second layout would undo: a text, a category with its row
    // rules, a cleared mark and a heading.
    grid->SetItemText(5, 2, u"kept");
    grid->OnCellEditEnded(5, 3, u"Math");
    auto* check = dynamic_cast<CGridCellCheck*>(grid->GetCell(6, 1));
    ASSERT_NE(check, nullptr);
    check->SetCheck(false);
    grid->SetItemText(0, 4, u"Type");
    const std::string before = fake::DumpCells(*grid, 0, 89, 0, 12);
    // Counted to show that the repeated call makes no second grid window.
    const std::size_t windows = platform.Windows().size();

    view->OnInitialUpdate();

    // The same grid object must remain, as callers hold pointers to it and its cells.
    EXPECT_EQ(view->Grid(), grid);
    EXPECT_EQ(fake::DumpCells(*grid, 0, 89, 0, 12), before);
    EXPECT_FALSE(check->GetCheck());
    EXPECT_EQ(platform.Windows().size(), windows);
}

TEST_F(SheetLayoutSheet, TheViewDestroysTheSheetAndItsWindow) {
    // Kept only to compare addresses; after the reset it must not be dereferenced, and neither
    // must the fixture's grid pointer.
    platform::Window* window = grid->GetGridWindow();
    const std::size_t windows = platform.Windows().size();
    ASSERT_GE(windows, 2u);
    view.reset();
    // Both the grid's and the view's windows are gone.
    EXPECT_EQ(platform.Windows().size(), windows - 2);
    for (fake::FakeWindow* remaining : platform.Windows()) {
        EXPECT_NE(remaining, window);
    }
}

TEST(SheetLayout, DocumentWithoutASheetMakesTheViewHostNone) {
    fake::FakePlatform platform;
    sheet::CTabulaDoc document;  // neither new nor read: no sheet
    sheet::CTabulaView view(document);
    ASSERT_TRUE(view.Create(nullptr, {0, 0, 800, 600}, 1));
    // The view's own window; the count must stay at one when no sheet is found.
    ASSERT_EQ(platform.Windows().size(), 1u);

    view.OnInitialUpdate();

    EXPECT_EQ(view.Grid(), nullptr);
    EXPECT_EQ(platform.Windows().size(), 1u);  // no grid window
    // Commands and sizing find no sheet and do nothing.
    EXPECT_FALSE(view.OnCmdMsg(sheet::ID_EDIT_COPY));
    // Sends a size change through the view, which has to cope with having no grid to resize.
    view.GetViewWindow()->MoveWindow({0, 0, 300, 200}, true);
    view.OnInitialUpdate();
    EXPECT_EQ(view.Grid(), nullptr);
}

TEST(SheetLayout, SecondViewOfTheDocumentHostsNoSheet) {
    fake::FakePlatform platform;
    sheet::CTabulaDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    sheet::CTabulaView first(document);
    // The first view takes the sheet out of the document, so the second finds none. Ownership
    // moves, and two views never share one grid.
    first.OnInitialUpdate();
    ASSERT_NE(first.Grid(), nullptr);
    sheet::CTabulaView second(document);
    second.OnInitialUpdate();
    EXPECT_EQ(second.Grid(), nullptr);
}

// Tests both ends of the layout, with row 89 showing that it ran to the last line. It is shared by
// tests where a window is missing. Its ASSERTs return only from this helper, so callers should use
// it last or not rely on what follows.
void ExpectLaidOut(const sheet::CTabulaGrid& grid) {
    EXPECT_EQ(grid.GetRowCount(), 90);
    EXPECT_EQ(grid.GetColumnCount(), 13);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(grid.GetFixedColumnCount(), 1);
    EXPECT_EQ(grid.GetItemText(0, 0), u"Line#");
    EXPECT_EQ(grid.GetItemText(0, 12), u"Comment");
    EXPECT_EQ(grid.GetItemText(89, 0), u"89");
    EXPECT_EQ(grid.GetColumnWidth(0), 40);
    EXPECT_EQ(grid.GetColumnWidth(1), 23);
    EXPECT_EQ(grid.GetColumnWidth(12), 500);
    auto* check = dynamic_cast<const CGridCellCheck*>(grid.GetCell(89, 1));
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->GetCheck());
    auto* list = dynamic_cast<const CGridCellCombo*>(grid.GetCell(89, 3));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetChoiceList(), kCategories);
    ASSERT_NE(grid.GetCell(0, 1)->GetFont(), nullptr);
    EXPECT_EQ(grid.GetCell(0, 1)->GetFont()->lfWeight, 800);
    EXPECT_EQ(grid.GetCell(7, 0)->GetFont()->lfWeight, 800);
    EXPECT_TRUE(grid.GetCell(0, 0)->UsesDefaultFont());
}

// The layout depends on OnInitialUpdate alone. A view that was never created has no window to give
// the grid, yet the cells, sizes and fonts must be the same.
TEST(SheetLayout, ViewWithoutAWindowStillLaysTheSheetOut) {
    fake::FakePlatform platform;
    sheet::CTabulaDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    sheet::CTabulaView view(document);  // Create never called

    view.OnInitialUpdate();

    ASSERT_NE(view.Grid(), nullptr);
    EXPECT_EQ(view.GetViewWindow(), nullptr);
    ExpectLaidOut(*view.Grid());
}

TEST(SheetLayout, SheetWhoseWindowCannotBeCreatedIsStillLaidOut) {
    fake::FakePlatform platform;
    sheet::CTabulaDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    sheet::CTabulaView view(document);
    ASSERT_TRUE(view.Create(nullptr, {0, 0, 800, 600}, 1));
    // Switched off only after the view has its window, so it is the grid's window alone that
    // cannot be made.
    platform.canCreateWindows = false;

    view.OnInitialUpdate();

    ASSERT_NE(view.Grid(), nullptr);
    EXPECT_EQ(view.Grid()->GetGridWindow(), nullptr);
    ExpectLaidOut(*view.Grid());
    // Edits still follow the rules without a window to draw into.
    view.Grid()->OnCellEditEnded(3, 3, u"Control");
    // Choosing Wait under Control turns the first parameter, column 5, into a list, and
    // SetContextHeadings names that column Units. Both must work on the cells alone.
    view.Grid()->OnCellEditEnded(3, 4, u"Wait");
    EXPECT_NE(dynamic_cast<CGridCellCombo*>(view.Grid()->GetCell(3, 5)), nullptr);
    view.Grid()->SetContextHeadings(3);
    EXPECT_EQ(view.Grid()->GetItemText(0, 5), u"Units");
}

TEST(SheetLayout, OpenedDocumentIsLaidOutLikeANewOne) {
    fake::FakePlatform platform;
    sheet::CTabulaDoc fresh;
    ASSERT_TRUE(fresh.OnNewDocument());
    sheet::CTabulaView freshView(fresh);
    ASSERT_TRUE(freshView.Create(nullptr, {0, 0, 800, 600}, 1));
    freshView.OnInitialUpdate();

    sheet::CTabulaDoc opened;
    // Only the four-byte value 42 with its low byte first and no stored sheet after it, so the
    // document has to provide a new one.
    platform::CArchive archive = platform::CArchive::ForLoading({0x2A, 0, 0, 0});
    opened.Serialize(archive);
    EXPECT_EQ(opened.FileValue(), 42);
    sheet::CTabulaView openedView(opened);
    ASSERT_TRUE(openedView.Create(nullptr, {0, 0, 800, 600}, 1));
    openedView.OnInitialUpdate();

    ASSERT_NE(freshView.Grid(), nullptr);
    ASSERT_NE(openedView.Grid(), nullptr);
    // Compares text dumps of all 90 by 13 cells, so any difference between the two ways in shows
    // up by cell.
    EXPECT_EQ(fake::DumpCells(*openedView.Grid(), 0, 89, 0, 12),
              fake::DumpCells(*freshView.Grid(), 0, 89, 0, 12));
}

}  // namespace

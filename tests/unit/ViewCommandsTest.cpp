#include <gtest/gtest.h>

#include "grid/GridNotify.h"
#include "sheet/TabulaView.h"
#include "tests/support/FakePlatform.h"

namespace {

// A laid-out sheet in a view with a window, on the fake platform.
class ViewCommands : public ::testing::Test {
  protected:
    ViewCommands() {
        document_.OnNewDocument();
        view_.Create(nullptr, {0, 0, 800, 600}, 1);
        view_.OnInitialUpdate();
    }
    sheet::CTabulaGrid& grid() { return *view_.Grid(); }

    fake::FakePlatform platform_;
    sheet::CTabulaDoc document_;
    sheet::CTabulaView view_{document_};
};

TEST_F(ViewCommands, SelectAllReachesTheSheetThroughTheView) {
    EXPECT_EQ(view_.OnQueryCommandEnabled(sheet::ID_EDIT_SELECT_ALL), 1);
    EXPECT_TRUE(view_.OnCmdMsg(sheet::ID_EDIT_SELECT_ALL));
    EXPECT_EQ(grid().CountSelectedCells(), 89 * 12);
    // Commands nobody handles are refused, not swallowed.
    EXPECT_FALSE(view_.OnCmdMsg(sheet::ID_EDIT_COPY));
    EXPECT_EQ(view_.OnQueryCommandEnabled(sheet::ID_EDIT_COPY), -1);
}

TEST_F(ViewCommands, ARightClickOnTheSheetShowsItsMenu) {
    platform_.menuChoice = sheet::ID_EDIT_SELECT_ALL;
    platform::Rect cell;
    ASSERT_TRUE(grid().GetCellRect(5, 2, cell));
    const platform::Point point{cell.left + 2, cell.top + 2};
    grid().OnRButtonUp(0, point);
    // The grid's window has no toolkit to pass the request up, so ask the view as its parent would.
    view_.OnContextMenu(grid().GetGridWindow(), grid().GetGridWindow()->ClientToScreen(point));

    ASSERT_EQ(platform_.menus.size(), 1u);
    const auto& menu = platform_.menus.front();
    ASSERT_EQ(menu.items.size(), 3u);
    EXPECT_EQ(menu.items[0].command, sheet::ID_EDIT_CUT);
    EXPECT_EQ(menu.items[0].text, u"Cu&t\tCtrl+X");
    EXPECT_EQ(menu.items[1].command, sheet::ID_EDIT_COPY);
    EXPECT_EQ(menu.items[1].text, u"&Copy\tCtrl+C");
    EXPECT_EQ(menu.items[2].command, sheet::ID_EDIT_PASTE);
    EXPECT_EQ(menu.items[2].text, u"&Paste\tCtrl+V");
    EXPECT_EQ(menu.screen, grid().GetGridWindow()->ClientToScreen(point));
    // The right click moved the focus without selecting anything.
    EXPECT_EQ(grid().GetFocusedCell(), grid::CCellID(5, 2));
    // The chosen command was routed to the sheet.
    EXPECT_EQ(grid().CountSelectedCells(), 89 * 12);
}

}  // namespace

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid/GridNotify.h"
#include "grid/cells/GridCellCheck.h"
#include "sheet/PasteCutOffMessage.h"
#include "sheet/SheetLayout.h"
#include "sheet/SheetLines.h"
#include "sheet/TabulaView.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GridDump.h"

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
    constexpr uint32_t kNewFile = 57600;
    EXPECT_FALSE(view_.OnCmdMsg(kNewFile));
    EXPECT_EQ(view_.OnQueryCommandEnabled(kNewFile), -1);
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

TEST_F(ViewCommands, TheMenuGreysWhatTheSheetCannotDo) {
    struct MenuCase {
        const char* name;
        std::function<void()> arrange;
        std::vector<bool> enabled;  // Cut, Copy, Paste
    };
    const MenuCase cases[] = {
        {"a focus cell, nothing selected, empty clipboard",
         [&] { grid().SetFocusedCell(5, 2); },
         {false, false, false}},
        {"text on the clipboard", [&] { platform_.clipboard = "x"; }, {false, false, true}},
        {"a selection",
         [&] {
             grid().SelectCellRange({5, 2, 6, 3});
         },
         {true, true, true}},
        {"a read-only sheet", [&] { grid().SetEditable(false); }, {false, true, false}},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        view_.OnContextMenu(grid().GetGridWindow(), {10, 10});
        ASSERT_FALSE(platform_.menus.empty());
        const auto& items = platform_.menus.back().items;
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ((std::vector<bool>{items[0].enabled, items[1].enabled, items[2].enabled}),
                  c.enabled);
    }
}

TEST_F(ViewCommands, PastingACategoryNameChangesTheTextOnly) {
    // The row is laid out again only when an in-place edit of the cell ends.
    const auto others = [&] {
        return fake::DumpCells(grid(), 7, 7, 0, sheet::kCategoryColumn - 1) +
               fake::DumpCells(grid(), 7, 7, sheet::kCategoryColumn + 1, 12);
    };
    grid().SetFocusedCell(7, sheet::kCategoryColumn);
    const std::string before = others();
    platform_.clipboard = "Pin I/O";
    EXPECT_TRUE(view_.OnCmdMsg(sheet::ID_EDIT_PASTE));
    EXPECT_EQ(grid().GetItemText(7, sheet::kCategoryColumn), u"Pin I/O");
    EXPECT_EQ(others(), before);
}

TEST_F(ViewCommands, APasteCutOffAtTheSheetsEdgeIsToldWithWhatWasLeftOut) {
    std::vector<std::u16string> told;
    view_.SetStatusTeller([&](std::u16string_view text) { told.emplace_back(text); });
    // 200 lines of 14 fields from line 1, the label column on: the sheet
    // has 89 lines and 11 columns from there.
    std::string text;
    for (int line = 0; line < 200; ++line) {
        text += "v";
        for (int field = 1; field < 14; ++field) {
            text += "\tv";
        }
        text += "\r\n";
    }
    platform_.clipboard = text;
    grid().SetFocusedCell(1, sheet::kLabelColumn);
    EXPECT_TRUE(view_.OnCmdMsg(sheet::ID_EDIT_PASTE));
    EXPECT_EQ(grid().GetItemText(89, 12), u"v");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0],
              u"No room: 111 rows and 3 columns of the pasted text did not fit on the sheet and "
              u"were left out.");

    // A paste that fits says nothing.
    platform_.clipboard = "a\tb\r\n";
    EXPECT_TRUE(view_.OnCmdMsg(sheet::ID_EDIT_PASTE));
    EXPECT_EQ(told.size(), 1u);

    EXPECT_EQ(sheet::PasteCutOffMessage(1, 0),
              u"No room: 1 row of the pasted text did not fit on the sheet and was left out.");
    EXPECT_EQ(sheet::PasteCutOffMessage(0, 2),
              u"No room: 2 columns of the pasted text did not fit on the sheet and were left out.");
    EXPECT_EQ(sheet::PasteCutOffMessage(1, 1),
              u"No room: 1 row and 1 column of the pasted text did not fit on the sheet and were "
              u"left out.");
}

// Marks pasted onto the enable column leave no text behind the box, which
// would make an empty line count as used.
TEST_F(ViewCommands, MarksPastedOnTheEnableColumnSetTheBoxesOnly) {
    const auto checked = [&](int32_t row) {
        return dynamic_cast<const grid::CGridCellCheck&>(*grid().GetCell(row, sheet::kEnableColumn))
            .GetCheck();
    };
    grid().ToggleCheck(3, sheet::kEnableColumn);
    grid().SetFocusedCell(2, sheet::kEnableColumn);
    platform_.clipboard = "1\n1\n0\n";
    EXPECT_TRUE(view_.OnCmdMsg(sheet::ID_EDIT_PASTE));
    EXPECT_TRUE(checked(2));
    EXPECT_TRUE(checked(3));
    EXPECT_FALSE(checked(4));
    for (int32_t row = 2; row <= 4; ++row) {
        EXPECT_EQ(grid().GetItemText(row, sheet::kEnableColumn), u"") << row;
    }
    EXPECT_FALSE(sheet::IsUsedLine(grid(), 2));
    EXPECT_FALSE(sheet::IsUsedLine(grid(), 3));
    EXPECT_TRUE(sheet::IsUsedLine(grid(), 4));
}

}  // namespace

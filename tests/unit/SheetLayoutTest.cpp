#include <gtest/gtest.h>

#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"
#include "sheet/TabulaView.h"
#include "tests/support/FakePlatform.h"

namespace {

using grid::CGridCellCheck;
using grid::CGridCellCombo;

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
    EXPECT_EQ(grid->GetItemState(0, 0) & 0x70u, 0x70u);
    EXPECT_EQ(grid->GetItemState(0, 5) & 0x70u, 0x30u);
    EXPECT_EQ(grid->GetItemState(7, 0) & 0x70u, 0x50u);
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

}  // namespace

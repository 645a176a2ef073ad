/*
 * Checks how the grid keeps its rows, columns, cells, sizes, selection and focus, by calling its
 * methods and reading the results back. Tests usually set the counts, which creates the cells,
 * then change something and compare single values or a Snapshot of the whole grid. RecordingGrid
 * and CountedCell make the creation and destruction of cells visible, and ColourPlatform lets a
 * test alter system colours. A platform object must exist before a grid and outlive it, since it
 * supplies windows, text measures and colours. Where a test calls Create, it does so before
 * setting sizes, because Create gives the rows and columns their default sizes again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"
#include "grid/cells/GridCell.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridDefaultCell.h"
#include "platform/TextFormat.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GridDump.h"

namespace {

using grid::CCellID;
using grid::CGridCell;
using grid::CGridCellBase;
using grid::CGridCellCheck;
using grid::CGridCtrl;
using grid::CGridDefaultCell;
using platform::COLORREF;
using platform::kDefaultColor;
using platform::LOGFONT;
using platform::SystemColor;

constexpr uint32_t kSelected = grid::StateSelected;
constexpr platform::Rect kGridRect{0, 0, 600, 400};

// A grid that records the cells it creates and destroys.
class RecordingGrid : public CGridCtrl {
  public:
    std::unique_ptr<CGridCellBase> CreateCell(int32_t row, int32_t column) override {
        created.emplace_back(row, column);
        return CGridCtrl::CreateCell(row, column);
    }
    // The position is noted before the base class acts, so a call shows up in the list whatever
    // the base class finds there.
    void DestroyCell(int32_t row, int32_t column) override {
        destroyed.emplace_back(row, column);
        CGridCtrl::DestroyCell(row, column);
    }
    std::vector<CCellID> created;
    std::vector<CCellID> destroyed;
};

// A text cell that counts the live objects of its class.
class CountedCell : public CGridCell {
  public:
    // The descriptor is a local static, built on the first call, so its address stays the same and
    // classes can be compared by pointer. Its factory is what lets the grid create these cells
    // when it is given only the descriptor, and its last entry names CGridCell as the base class.
    static const platform::CRuntimeClass* RuntimeClass() {
        static const platform::CRuntimeClass descriptor{
            "CountedCell", sizeof(CountedCell),
            [] { return std::unique_ptr<platform::CObject>(new CountedCell); },
            CGridCell::RuntimeClass()};
        return &descriptor;
    }
    const platform::CRuntimeClass* GetRuntimeClass() const override { return RuntimeClass(); }
    CountedCell() { ++live; }
    ~CountedCell() override { --live; }
    // Shared by all grids in the process, so a test that uses this class should end with the count
    // back at 0.
    static inline int live = 0;
};

// What the storage holds, in one comparable value: counts, sizes, cells,
// selection and focus.
std::string Snapshot(CGridCtrl& grid) {
    // The first line reads like "rows 3/1 columns 4/1 selected 1 focus 1,2": total and fixed
    // counts, then selection and focus.
    std::string out = "rows " + std::to_string(grid.GetRowCount()) + "/" +
                      std::to_string(grid.GetFixedRowCount()) + " columns " +
                      std::to_string(grid.GetColumnCount()) + "/" +
                      std::to_string(grid.GetFixedColumnCount()) + " selected " +
                      std::to_string(grid.CountSelectedCells()) + " focus " +
                      std::to_string(grid.GetFocusedCell().row) + "," +
                      std::to_string(grid.GetFocusedCell().col) + "\nheights";
    for (int32_t r = 0; r < grid.GetRowCount(); ++r) {
        out += " " + std::to_string(grid.GetRowHeight(r));
    }
    out += "\nwidths";
    for (int32_t c = 0; c < grid.GetColumnCount(); ++c) {
        out += " " + std::to_string(grid.GetColumnWidth(c));
    }
    out += "\n";
    for (int32_t r = 0; r < grid.GetRowCount(); ++r) {
        for (int32_t c = 0; c < grid.GetColumnCount(); ++c) {
            // Needs a cell at each position; it must not be used while DestroyCell has left a
            // position empty.
            const CGridCellBase* cell = grid.GetCell(r, c);
            // "d" stands for a cell that uses the default font and "f" for one with a font of its
            // own.
            out += std::to_string(cell->GetFormat()) + "/" + std::to_string(cell->GetTextColor()) +
                   "/" + (cell->UsesDefaultFont() ? "d" : "f") + " ";
        }
    }
    // DumpCells takes inclusive bounds, hence the - 1.
    return out + "\n" +
           fake::DumpCells(grid, 0, grid.GetRowCount() - 1, 0, grid.GetColumnCount() - 1);
}

// The state bits the fixed counts call for at a position.
uint32_t FixedBits(int32_t row, int32_t column, int32_t fixedRows, int32_t fixedColumns) {
    // The two conditions are independent, so a cell in both a fixed row and a fixed column
    // collects both sets of bits: with one fixed row and one fixed column, cell 0,0 gives 0x70,
    // cell 0,1 gives 0x30 and cell 1,0 gives 0x50.
    uint32_t bits = 0;
    if (row < fixedRows) {
        bits |= grid::StateFixed | grid::StateFixedRow;
    }
    if (column < fixedColumns) {
        bits |= grid::StateFixed | grid::StateFixedColumn;
    }
    return bits;
}

void ExpectFixedBits(const CGridCtrl& grid) {
    for (int32_t r = 0; r < grid.GetRowCount(); ++r) {
        for (int32_t c = 0; c < grid.GetColumnCount(); ++c) {
            // The mask keeps the three fixed bits and drops the others, so selection or changed
            // text does not disturb the comparison.
            EXPECT_EQ(grid.GetItemState(r, c) & 0x70u,
                      FixedBits(r, c, grid.GetFixedRowCount(), grid.GetFixedColumnCount()))
                << "cell " << r << "," << c;
        }
    }
}

// --- a new grid and its counts -------------------------------------------------------

TEST(GridStorage, NewGridIsEmpty) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetColumnCount(), 0);
    EXPECT_EQ(grid.GetFixedRowCount(), 0);
    EXPECT_EQ(grid.GetFixedColumnCount(), 0);
    // Without rows and columns even position 0,0 is outside, so there is no cell to return and its
    // text is empty.
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
    EXPECT_EQ(grid.GetItemText(0, 0), u"");
    EXPECT_EQ(grid.GetTotalWidth(), 0);
    EXPECT_EQ(grid.GetTotalHeight(), 0);
    // Row and column -1 together mean that no cell has the focus.
    EXPECT_EQ(grid.GetFocusedCell(), CCellID(-1, -1));
    EXPECT_EQ(grid.CountSelectedCells(), 0);
    EXPECT_EQ(grid.GetGridWindow(), nullptr);
    // CreateCell only makes a cell and hands it to the caller. The temporary lives until the end
    // of the statement, which is long enough to ask for its class.
    EXPECT_EQ(grid.CreateCell(0, 0)->GetRuntimeClass(), CGridCell::RuntimeClass());
    EXPECT_EQ(grid.GetGridBkColor(), grid.GetSysColor(SystemColor::ButtonShadow));
    EXPECT_EQ(grid.GetGridLineColor(), 0xC0C0C0u);
    EXPECT_EQ(grid.GetWheelScrollLines(), 3u);
}

TEST(GridStorage, CountsCreateOneFreshCellPerPosition) {
    fake::FakePlatform platform;
    RecordingGrid grid;
    // New rows take the ordinary default height, new columns the fixed-column
    // default width: make them differ to see which is used.
    grid.GetDefaultCell(false, false)->SetHeight(21);
    grid.GetDefaultCell(false, false)->SetWidth(77);
    grid.GetDefaultCell(false, true)->SetWidth(55);
    grid.GetDefaultCell(false, false)->SetMargin(4);

    ASSERT_TRUE(grid.SetRowCount(90));
    ASSERT_TRUE(grid.SetColumnCount(13));
    // 90 * 13 = 1170. The rows alone create nothing; the cells come with the columns.
    EXPECT_EQ(grid.created.size(), 1170u);
    EXPECT_EQ(grid.GetRowCount(), 90);
    EXPECT_EQ(grid.GetColumnCount(), 13);
    EXPECT_EQ(grid.GetTotalHeight(), 90 * 21);
    // 715 and not 1001, which shows that the widths come from the fixed-column default cell.
    EXPECT_EQ(grid.GetTotalWidth(), 13 * 55);
    for (int32_t r = 0; r < 90; ++r) {
        for (int32_t c = 0; c < 13; ++c) {
            const CGridCellBase* cell = grid.GetCell(r, c);
            ASSERT_NE(cell, nullptr) << r << "," << c;
            EXPECT_EQ(cell->GetRuntimeClass(), CGridCell::RuntimeClass());
            EXPECT_EQ(cell->GetGrid(), &grid);
            EXPECT_EQ(cell->GetText(), u"");
            // A new cell starts without state bits: neither fixed, selected nor focused.
            EXPECT_EQ(cell->GetState(), 0u);
            EXPECT_EQ(cell->GetFormat(), 0x8824u);
            // Follows the margin set on the default cell above, unlike the colours, which still
            // hold the marker for "default".
            EXPECT_EQ(cell->GetMargin(), 4u);
            EXPECT_EQ(cell->GetTextColor(), kDefaultColor);
            EXPECT_EQ(cell->GetBackColor(), kDefaultColor);
            EXPECT_TRUE(cell->UsesDefaultFont());
        }
    }
    // The format is the cell's own value, the margin still the marker.
    grid.GetDefaultCell(false, false)->SetFormat(platform::DT_RIGHT);
    grid.GetDefaultCell(false, false)->SetMargin(9);
    EXPECT_EQ(grid.GetCell(5, 5)->GetFormat(), 0x8824u);
    EXPECT_EQ(grid.GetCell(5, 5)->GetMargin(), 9u);
    // Setting the same count again changes nothing.
    const std::size_t created = grid.created.size();
    EXPECT_TRUE(grid.SetRowCount(90));
    EXPECT_TRUE(grid.SetColumnCount(13));
    EXPECT_EQ(grid.created.size(), created);
    EXPECT_TRUE(grid.destroyed.empty());
}

TEST(GridStorage, CellsAreCreatedRowByRowInAscendingOrder) {
    fake::FakePlatform platform;
    RecordingGrid grid;
    ASSERT_TRUE(grid.SetColumnCount(2));  // no rows yet: no cells
    EXPECT_TRUE(grid.created.empty());
    ASSERT_TRUE(grid.SetRowCount(2));
    ASSERT_TRUE(grid.SetColumnCount(3));
    // The first four cells come with the rows, each row from left to right. The third column then
    // adds one cell per row, from the top down.
    const std::vector<CCellID> expected = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {1, 2}};
    EXPECT_EQ(grid.created, expected);
}

// The order in which the two fixed counts are set; the tests below expect the same result from
// both.
struct FixedOrder {
    const char* name;
    bool columnsFirst;
};

class GridStorageFixedTable : public ::testing::TestWithParam<FixedOrder> {};

TEST_P(GridStorageFixedTable, FixedCountsSetTheStateBits) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.SetRowCount(90));
    ASSERT_TRUE(grid.SetColumnCount(13));
    // Whichever call comes second must add its bits without clearing those of the first, and the
    // corner cell is where a mistake would show.
    if (GetParam().columnsFirst) {
        ASSERT_TRUE(grid.SetFixedColumnCount(1));
        ASSERT_TRUE(grid.SetFixedRowCount(1));
    } else {
        ASSERT_TRUE(grid.SetFixedRowCount(1));
        ASSERT_TRUE(grid.SetFixedColumnCount(1));
    }
    struct Case {
        int32_t row, column;
        uint32_t state;
    };
    // Covers the corner, both headings at their near and far ends, and data cells next to the
    // headings, in the last corner and in the middle.
    const Case cases[] = {
        {0, 0, 0x70},  {0, 1, 0x30}, {0, 12, 0x30},  {1, 0, 0x50},
        {89, 0, 0x50}, {1, 1, 0x00}, {89, 12, 0x00}, {45, 7, 0x00},
    };
    // Compares the whole state without a mask, so a stray bit of another kind would fail as well.
    for (const Case& c : cases) {
        EXPECT_EQ(grid.GetItemState(c.row, c.column), c.state) << c.row << "," << c.column;
    }
    ExpectFixedBits(grid);
    // Heading cells resolve to their default cells.
    EXPECT_EQ(grid.GetCell(0, 0)->GetDefaultCell(), grid.GetDefaultCell(true, true));
    EXPECT_EQ(grid.GetCell(0, 4)->GetDefaultCell(), grid.GetDefaultCell(true, false));
    EXPECT_EQ(grid.GetCell(4, 0)->GetDefaultCell(), grid.GetDefaultCell(false, true));
    EXPECT_EQ(grid.GetCell(4, 4)->GetDefaultCell(), grid.GetDefaultCell(false, false));
}

// The generator turns the parameter's name into part of the test name; googletest accepts only
// letters and digits there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Orders, GridStorageFixedTable,
                         ::testing::Values(FixedOrder{"ColumnsFirst", true},
                                           FixedOrder{"RowsFirst", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(GridStorage, CellsCreatedInsideFixedRowsAndColumnsCarryTheirBits) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.SetRowCount(2));
    ASSERT_TRUE(grid.SetColumnCount(2));
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    ASSERT_TRUE(grid.SetFixedColumnCount(1));
    // Growth after the fixed counts were set: the new cells 2,0 and 3,0 fall into the fixed
    // column, and 0,2 into the fixed row. They have to get their bits when they are created, as no
    // fixed count changes afterwards.
    ASSERT_TRUE(grid.SetRowCount(4));
    ASSERT_TRUE(grid.SetColumnCount(3));
    ExpectFixedBits(grid);
    // A new heading cell takes its own default cell's format as its own value.
    grid.GetDefaultCell(true, false)->SetFormat(platform::DT_CENTER);
    ASSERT_TRUE(grid.SetColumnCount(4));
    EXPECT_EQ(grid.GetCell(0, 3)->GetFormat(), platform::DT_CENTER);
    // In the same new column, the cell below the heading takes the ordinary default cell's format
    // instead.
    EXPECT_EQ(grid.GetCell(1, 3)->GetFormat(), 0x8824u);
}

TEST(GridStorage, LoweringFixedRowsClearsTheirBitsAndDataCellColours) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.SetRowCount(3));
    ASSERT_TRUE(grid.SetColumnCount(4));
    ASSERT_TRUE(grid.SetFixedColumnCount(1));
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    // Two cells of the fixed row with different fates: 0,0 also belongs to the fixed column and
    // stays a heading, while 0,2 becomes a data cell.
    grid.SetItemBkColour(0, 0, 0x111111);
    grid.SetItemFgColour(0, 0, 0x222222);
    grid.SetItemBkColour(0, 2, 0x333333);
    grid.SetItemFgColour(0, 2, 0x444444);
    grid.SetItemText(0, 2, u"heading");

    ASSERT_TRUE(grid.SetFixedRowCount(0));
    EXPECT_EQ(grid.GetFixedRowCount(), 0);
    // The corner loses only its row part and goes from 0x70 to 0x50. The mask is needed because
    // setting a text leaves a further state bit on a cell, seen as 80 in the cell dumps further
    // down.
    EXPECT_EQ(grid.GetItemState(0, 0) & 0x70u, 0x50u);
    EXPECT_EQ(grid.GetItemState(0, 2) & 0x70u, 0x00u);
    ExpectFixedBits(grid);
    // The heading column cell keeps its colours; the data cell takes the defaults.
    EXPECT_EQ(grid.GetCell(0, 0)->GetBackColor(), 0x111111u);
    EXPECT_EQ(grid.GetCell(0, 0)->GetTextColor(), 0x222222u);
    EXPECT_EQ(grid.GetCell(0, 2)->GetBackColor(), kDefaultColor);
    EXPECT_EQ(grid.GetCell(0, 2)->GetTextColor(), kDefaultColor);
    // Only the colours are reset; the text survives the change from heading to data.
    EXPECT_EQ(grid.GetItemText(0, 2), u"heading");
}

TEST(GridStorage, LoweringFixedColumnsMirrorsRows) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.SetRowCount(4));
    ASSERT_TRUE(grid.SetColumnCount(3));
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    // Going from two fixed columns to one turns column 1 into data, except for its cell in the
    // fixed row.
    ASSERT_TRUE(grid.SetFixedColumnCount(2));
    grid.SetItemBkColour(0, 1, 0x111111);
    grid.SetItemBkColour(2, 1, 0x333333);
    grid.SetItemFgColour(2, 1, 0x444444);

    ASSERT_TRUE(grid.SetFixedColumnCount(1));
    // No mask is needed here: setting colours, unlike setting text, leaves no trace in the state.
    EXPECT_EQ(grid.GetItemState(0, 0), 0x70u);
    EXPECT_EQ(grid.GetItemState(0, 1), 0x30u);
    EXPECT_EQ(grid.GetItemState(2, 0), 0x50u);
    EXPECT_EQ(grid.GetItemState(2, 1), 0x00u);
    ExpectFixedBits(grid);
    EXPECT_EQ(grid.GetCell(0, 1)->GetBackColor(), 0x111111u);
    EXPECT_EQ(grid.GetCell(2, 1)->GetBackColor(), kDefaultColor);
    // The text colour was set on cell 2,1 only, so it is checked there alone.
    EXPECT_EQ(grid.GetCell(2, 1)->GetTextColor(), kDefaultColor);
}

TEST(GridStorage, MakingCellsFixedDiscardsTheirColours) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.SetRowCount(3));
    ASSERT_TRUE(grid.SetColumnCount(3));
    // Cell 1,2 lies within the two rows made fixed first; cell 2,1 lies below them and is reached
    // only when two columns become fixed.
    grid.SetItemBkColour(1, 2, 0x123456);
    grid.SetItemFgColour(1, 2, 0x654321);
    grid.SetItemBkColour(2, 1, 0x123456);
    ASSERT_TRUE(grid.SetFixedRowCount(2));
    EXPECT_EQ(grid.GetCell(1, 2)->GetBackColor(), kDefaultColor);
    EXPECT_EQ(grid.GetCell(1, 2)->GetTextColor(), kDefaultColor);
    EXPECT_EQ(grid.GetCell(2, 1)->GetBackColor(), 0x123456u);  // not made fixed
    // Row 2 is still a data row, so it is the column that makes cell 2,1 a heading now and costs
    // it its colours.
    ASSERT_TRUE(grid.SetFixedColumnCount(2));
    EXPECT_EQ(grid.GetCell(2, 1)->GetBackColor(), kDefaultColor);
    ExpectFixedBits(grid);
}

TEST(GridStorage, FixedCountAboveTheCountGrowsTheGrid) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.SetRowCount(2));
    ASSERT_TRUE(grid.SetColumnCount(2));
    // Three fixed rows do not fit into two rows, so a third row is added instead of refusing the
    // call or cutting the number down.
    ASSERT_TRUE(grid.SetFixedRowCount(3));
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetFixedRowCount(), 3);
    ASSERT_TRUE(grid.SetFixedColumnCount(4));
    EXPECT_EQ(grid.GetColumnCount(), 4);
    EXPECT_EQ(grid.GetFixedColumnCount(), 4);
    ExpectFixedBits(grid);
    // The last cell of the grid lies in a fixed row and a fixed column, since the whole grid is
    // heading now. It was created by the growth itself.
    EXPECT_EQ(grid.GetItemState(2, 3), 0x70u);
}

TEST(GridStorage, CountBelowTheFixedCountLowersIt) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.SetRowCount(5));
    ASSERT_TRUE(grid.SetColumnCount(5));
    ASSERT_TRUE(grid.SetFixedRowCount(3));
    ASSERT_TRUE(grid.SetFixedColumnCount(3));
    ASSERT_TRUE(grid.SetRowCount(2));
    // Three fixed rows cannot remain among two, so the fixed count follows the total down; the
    // columns go the same way from 3 to 1.
    EXPECT_EQ(grid.GetFixedRowCount(), 2);
    ASSERT_TRUE(grid.SetColumnCount(1));
    EXPECT_EQ(grid.GetFixedColumnCount(), 1);
    ExpectFixedBits(grid);
    ASSERT_TRUE(grid.SetRowCount(0));
    EXPECT_EQ(grid.GetFixedRowCount(), 0);
    // Removing the last row leaves the column count alone, but without rows there are no cells.
    EXPECT_EQ(grid.GetColumnCount(), 1);
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
}

// --- shrinking and growing -------------------------------------------------------------

TEST(GridStorage, ShrinkingDestroysTheCellsBeyondAndKeepsTheRest) {
    fake::FakePlatform platform;
    RecordingGrid grid;
    ASSERT_TRUE(grid.SetRowCount(4));
    ASSERT_TRUE(grid.SetColumnCount(3));
    for (int32_t r = 0; r < 4; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            // The letters run through the cells row by row, 'a' + row * 3 + column, so cell 1,0
            // holds d and cell 1,1 holds e.
            grid.SetItemText(r, c, std::u16string(1, static_cast<char16_t>(u'a' + r * 3 + c)));
        }
    }
    // Sizes that differ from the defaults, on a row and a column that stay, show whether shrinking
    // keeps them.
    ASSERT_TRUE(grid.SetRowHeight(1, 33));
    ASSERT_TRUE(grid.SetColumnWidth(1, 44));
    // Kept to show that a surviving cell remains the same object and is not made anew.
    CGridCellBase* kept = grid.GetCell(1, 1);

    ASSERT_TRUE(grid.SetRowCount(2));
    // The cells go row by row, left to right, and the grid calls the virtual DestroyCell once for
    // each of them.
    EXPECT_EQ(grid.destroyed,
              (std::vector<CCellID>{{2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}}));
    grid.destroyed.clear();
    ASSERT_TRUE(grid.SetColumnCount(2));
    // The rows are already down to two, so only two cells of the third column are left to destroy.
    EXPECT_EQ(grid.destroyed, (std::vector<CCellID>{{0, 2}, {1, 2}}));
    EXPECT_EQ(grid.GetCell(1, 1), kept);
    EXPECT_EQ(fake::DumpCells(grid, 0, 1, 0, 1),
              "0: [a|80|FF000000|T] [b|80|FF000000|T]\n"
              "1: [d|80|FF000000|T] [e|80|FF000000|T]\n");
    EXPECT_EQ(grid.GetRowHeight(1), 33);
    EXPECT_EQ(grid.GetColumnWidth(1), 44);
    // -1 is the answer for a row or column that does not exist. 0 could not serve, since it is the
    // size of a hidden one.
    EXPECT_EQ(grid.GetRowHeight(2), -1);
    EXPECT_EQ(grid.GetColumnWidth(2), -1);
    EXPECT_EQ(grid.GetCell(2, 0), nullptr);
    EXPECT_EQ(grid.GetCell(0, 2), nullptr);

    // Growing again gives fresh cells, not the old ones back.
    const int32_t height = grid.GetDefaultCell(false, false)->GetHeight();
    const int32_t width = grid.GetDefaultCell(false, true)->GetWidth();
    ASSERT_TRUE(grid.SetRowCount(3));
    ASSERT_TRUE(grid.SetColumnCount(3));
    // The new cells have an empty text and state 0, while the old ones keep their letters and
    // their state 80.
    EXPECT_EQ(fake::DumpCells(grid, 0, 2, 0, 2),
              "0: [a|80|FF000000|T] [b|80|FF000000|T] [|0|FF000000|T]\n"
              "1: [d|80|FF000000|T] [e|80|FF000000|T] [|0|FF000000|T]\n"
              "2: [|0|FF000000|T] [|0|FF000000|T] [|0|FF000000|T]\n");
    EXPECT_EQ(grid.GetRowHeight(2), height);
    EXPECT_EQ(grid.GetColumnWidth(2), width);
    EXPECT_EQ(grid.GetRowHeight(1), 33);
    // Row 1 keeps its 33 pixels; rows 0 and 2 have the default height.
    EXPECT_EQ(grid.GetTotalHeight(), height * 2 + 33);
}

TEST(GridStorage, FocusIsClearedWhenTheCountsShrinkUnderIt) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.SetRowCount(6));
    ASSERT_TRUE(grid.SetColumnCount(6));
    grid.SetFocusedCell(4, 3);
    ASSERT_EQ(grid.GetFocusedCell(), CCellID(4, 3));
    EXPECT_TRUE(grid.GetCell(4, 3)->IsFocused());

    // With five rows the last index is 4, so the focus row just remains; with four rows it is
    // gone.
    ASSERT_TRUE(grid.SetRowCount(5));  // still inside
    EXPECT_EQ(grid.GetFocusedCell(), CCellID(4, 3));
    ASSERT_TRUE(grid.SetRowCount(4));  // the focus row goes
    EXPECT_EQ(grid.GetFocusedCell(), CCellID(-1, -1));

    grid.SetFocusedCell(2, 3);
    ASSERT_TRUE(grid.SetColumnCount(4));
    EXPECT_EQ(grid.GetFocusedCell(), CCellID(2, 3));
    ASSERT_TRUE(grid.SetColumnCount(3));
    EXPECT_EQ(grid.GetFocusedCell(), CCellID(-1, -1));
    // The focus is dropped, not moved to the nearest cell that is left.
    EXPECT_FALSE(grid.GetCell(2, 2)->IsFocused());

    // Changing the fixed counts clears the focus too.
    grid.SetFocusedCell(2, 2);
    // Cell 2,2 is not among the cells made fixed, yet it loses the focus, both in the grid's
    // record and in the cell's own state.
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    EXPECT_EQ(grid.GetFocusedCell(), CCellID(-1, -1));
    EXPECT_FALSE(grid.GetCell(2, 2)->IsFocused());
    grid.SetFocusedCell(2, 2);
    ASSERT_TRUE(grid.SetFixedColumnCount(1));
    EXPECT_EQ(grid.GetFocusedCell(), CCellID(-1, -1));
}

// Sets up fixed counts, a selection and a focus first, so that each of them has something to lose.
TEST(GridStorage, RemoveAllCellsEmptiesTheGrid) {
    fake::FakePlatform platform;
    RecordingGrid grid;
    ASSERT_TRUE(grid.SetRowCount(3));
    ASSERT_TRUE(grid.SetColumnCount(2));
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    ASSERT_TRUE(grid.SetFixedColumnCount(1));
    grid.SetItemState(2, 1, kSelected);
    grid.SetFocusedCell(2, 1);
    EXPECT_TRUE(grid.RemoveAllCells());
    // All 3 * 2 cells pass through the virtual DestroyCell, so a derived grid hears about them.
    EXPECT_EQ(grid.destroyed.size(), 6u);
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetColumnCount(), 0);
    EXPECT_EQ(grid.GetFixedRowCount(), 0);
    EXPECT_EQ(grid.GetFixedColumnCount(), 0);
    EXPECT_EQ(grid.CountSelectedCells(), 0);
    EXPECT_EQ(grid.GetFocusedCell(), CCellID(-1, -1));
    EXPECT_EQ(grid.GetTotalWidth(), 0);
    EXPECT_EQ(grid.GetTotalHeight(), 0);
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
}

// --- replacing cells ----------------------------------------------------------------------

TEST(GridStorage, SetCellTypeKeepsTextColoursAndSelectionBits) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    // Has to come before the counts, because it is the cells created afterwards that take this
    // class. All nine then count.
    ASSERT_TRUE(grid.SetDefaultCellType(CountedCell::RuntimeClass()));
    ASSERT_TRUE(grid.SetRowCount(3));
    ASSERT_TRUE(grid.SetColumnCount(3));
    ASSERT_TRUE(grid.SetFixedColumnCount(1));
    ASSERT_EQ(CountedCell::live, 9);

    struct Case {
        int32_t row, column;
    };
    const Case cases[] = {{1, 2}, {2, 0}};  // a data cell and a heading cell
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        // Built by a lambda called on the spot, so that the finished font can be const.
        const LOGFONT font = [] {
            LOGFONT f;
            f.lfWeight = 800;
            f.SetFaceName(u"Own");
            return f;
        }();
        grid.SetItemText(c.row, c.column, u"text to keep across");
        grid.SetItemBkColour(c.row, c.column, 0x00CCFF);
        grid.SetItemFgColour(c.row, c.column, 0x0000AA);
        grid.SetItemFont(c.row, c.column, &font);
        // A plain number attached to the cell; the new cell has to take it over too.
        grid.GetCell(c.row, c.column)->SetData(99);
        ASSERT_TRUE(
            grid.SetItemState(c.row, c.column, grid.GetItemState(c.row, c.column) | kSelected));
        const uint32_t state = grid.GetItemState(c.row, c.column);
        const int selected = grid.CountSelectedCells();
        const int live = CountedCell::live;
        CGridCellBase* old = grid.GetCell(c.row, c.column);

        ASSERT_TRUE(grid.SetCellType(c.row, c.column, CGridCellCheck::RuntimeClass()));
        // The replacement is of another class and does not count, so the number drops by exactly
        // one.
        EXPECT_EQ(CountedCell::live, live - 1);  // the old cell was deleted
        CGridCellBase* now = grid.GetCell(c.row, c.column);
        ASSERT_NE(now, nullptr);
        EXPECT_NE(now, old);
        auto* check = dynamic_cast<CGridCellCheck*>(now);
        ASSERT_NE(check, nullptr);
        // Nothing in the old cell says how the box should stand, so the new one starts unchecked.
        EXPECT_FALSE(check->GetCheck());
        EXPECT_EQ(now->GetText(), u"text to keep across");
        EXPECT_EQ(now->GetBackColor(), 0x00CCFFu);
        EXPECT_EQ(now->GetTextColor(), 0x0000AAu);
        ASSERT_FALSE(now->UsesDefaultFont());
        EXPECT_EQ(*now->GetFont(), font);
        EXPECT_EQ(now->GetData(), 99);
        // The whole state is compared, so the heading cell's fixed bits have to survive as well as
        // the selection.
        EXPECT_EQ(grid.GetItemState(c.row, c.column), state);
        EXPECT_EQ(now->GetGrid(), &grid);
        EXPECT_TRUE(grid.IsCellSelected(c.row, c.column));
        // The entry in the map neither vanishes with the old cell nor appears twice with the new
        // one.
        EXPECT_EQ(grid.CountSelectedCells(), selected);
        // Deselecting the new cell keeps the map in step.
        ASSERT_TRUE(grid.SetItemState(c.row, c.column, state & ~kSelected));
        EXPECT_EQ(grid.CountSelectedCells(), selected - 1);
    }
    ExpectFixedBits(grid);
    // One past the last row and one before the first column; both are refused.
    EXPECT_FALSE(grid.SetCellType(3, 0, CGridCellCheck::RuntimeClass()));
    EXPECT_FALSE(grid.SetCellType(0, -1, CGridCellCheck::RuntimeClass()));
    grid.RemoveAllCells();
    // Seven cells were still of the counting class at this point. Emptying the grid deletes them
    // and leaves the counter at 0 for later tests.
    EXPECT_EQ(CountedCell::live, 0);
}

// A large grid may leave its own cells to a worker to free; cells of other
// kinds may do anything when deleted, so they are gone when the grid is.
TEST(GridStorage, ALargeGridWithCellsOfAnotherKindDeletesThemBeforeItGoes) {
    constexpr int32_t kManyRows = 200'000;
    fake::FakePlatform platform;
    {
        CGridCtrl grid;
        // With the column in place first, the rows create 200,000 cells in one call.
        ASSERT_TRUE(grid.SetColumnCount(1));
        ASSERT_TRUE(grid.SetRowCount(kManyRows));
        // A single cell of another kind in the middle of the many ordinary ones is enough to test
        // the rule.
        ASSERT_TRUE(grid.SetCellType(kManyRows / 2, 0, CountedCell::RuntimeClass()));
        // Selects all the cells too, so the grid goes away with a full selection map.
        grid.SelectCellRange({0, 0, kManyRows - 1, 0});
        ASSERT_EQ(CountedCell::live, 1);
    }
    // The grid was destroyed at the end of the block above. The count must be 0 at once, without
    // waiting for any work still going on elsewhere.
    EXPECT_EQ(CountedCell::live, 0);
}

TEST(GridStorage, SetCellExchangesCellsWithoutDeleting) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.SetRowCount(2));
    ASSERT_TRUE(grid.SetColumnCount(2));
    grid.SetItemText(1, 1, u"old");
    std::unique_ptr<CGridCellBase> cell = std::make_unique<CGridCell>();
    cell->SetText(u"new");
    cell->SetGrid(&grid);
    // Remembered before the call, because afterwards the smart pointer holds a different cell.
    CGridCellBase* placed = cell.get();
    // The pointer is passed by reference and exchanged: the grid now owns the new cell and the
    // caller owns the old one.
    ASSERT_TRUE(grid.SetCell(1, 1, cell));
    EXPECT_EQ(grid.GetCell(1, 1), placed);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetText(), u"old");  // handed back to the caller
}

// --- the selected-cell map ----------------------------------------------------------------

TEST(GridStorage, SetItemStateKeepsTheSelectedCellMapInStep) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.SetRowCount(3));
    ASSERT_TRUE(grid.SetColumnCount(3));
    struct Step {
        int32_t row, column;
        uint32_t state;
        int selectedAfter;
    };
    // The steps share one grid, so their order matters: each count depends on the steps before it.
    const Step steps[] = {
        {1, 1, kSelected, 1},                        // unselected -> selected: added
        {1, 1, kSelected | grid::StateModified, 1},  // stays selected: no second entry
        {2, 0, kSelected, 2},
        {1, 1, grid::StateModified, 1},  // selected -> unselected: removed
        {1, 1, 0, 1},                    // unselected stays unselected
        {2, 0, 0, 0},
        {0, 2, kSelected | grid::StateFocused, 1},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(grid.SetItemState(s.row, s.column, s.state));
        // The new state replaces the old one completely. After the fourth step cell 1,1 is only
        // modified, although the bit for selected is never cleared by name.
        EXPECT_EQ(grid.GetItemState(s.row, s.column), s.state);
        // Reads the same fact in two ways, from the cell and through the size of the map, which
        // must not drift apart.
        EXPECT_EQ(grid.IsCellSelected(s.row, s.column), (s.state & kSelected) != 0);
        EXPECT_EQ(grid.CountSelectedCells(), s.selectedAfter)
            << s.row << "," << s.column << " state " << s.state;
    }
}

TEST(GridStorage, SelectedRowsBeyond65536DoNotCollide) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.SetColumnCount(2));
    // 65538 rows have the last index 65537, just enough for two rows beyond the 16-bit range.
    ASSERT_TRUE(grid.SetRowCount(65538));
    // With a 32-bit key (column << 16) | (row & 0xFFFF) these pairs would share a key.
    const CCellID cells[] = {{0, 0}, {65536, 0}, {0, 1}, {65536, 1}, {1, 0}, {65537, 0}};
    // Rows 65536 and 65537 cut to 16 bits give 0 and 1, so shared keys would leave only 3 entries
    // instead of 6.
    for (const CCellID& cell : cells) {
        ASSERT_TRUE(grid.SetItemState(cell.row, cell.col, kSelected));
    }
    EXPECT_EQ(grid.CountSelectedCells(), 6);
    // Deselecting row 65536 must not take away the entry of row 0.
    ASSERT_TRUE(grid.SetItemState(65536, 0, 0));
    EXPECT_EQ(grid.CountSelectedCells(), 5);
    EXPECT_TRUE(grid.IsCellSelected(0, 0));
    ASSERT_TRUE(grid.SetItemState(0, 0, 0));  // (0,0) has its own entry to remove
    EXPECT_EQ(grid.CountSelectedCells(), 4);
    ASSERT_TRUE(grid.SetItemState(0, 0, kSelected));
    // From 6, two deselections and one new selection lead to 5.
    EXPECT_EQ(grid.CountSelectedCells(), 5);

    // Destroying the cells of rows 65536 and 65537 removes only their entries.
    ASSERT_TRUE(grid.SetRowCount(65536));
    // Of the destroyed cells, 65536,1 and 65537,0 were still selected, so 5 falls by 2.
    EXPECT_EQ(grid.CountSelectedCells(), 3);  // (0,0), (0,1), (1,0)
    ASSERT_TRUE(grid.SetItemState(0, 0, 0));
    ASSERT_TRUE(grid.SetItemState(0, 1, 0));
    ASSERT_TRUE(grid.SetItemState(1, 0, 0));
    // Down to 0, so no entry was left behind for a cell that is gone.
    EXPECT_EQ(grid.CountSelectedCells(), 0);
}

TEST(GridStorage, SelectedColumnsBeyond65536DoNotCollide) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.SetRowCount(2));
    ASSERT_TRUE(grid.SetColumnCount(65537));
    // (column << 16) overflows 32 bits at column 65536.
    const CCellID cells[] = {{0, 0}, {0, 65536}, {1, 0}, {1, 65536}};
    // In 32 bits 65536 << 16 is 0, so column 65536 would share its keys with column 0 and only 2
    // entries would remain.
    for (const CCellID& cell : cells) {
        ASSERT_TRUE(grid.SetItemState(cell.row, cell.col, kSelected));
    }
    EXPECT_EQ(grid.CountSelectedCells(), 4);
    ASSERT_TRUE(grid.SetItemState(0, 0, 0));
    EXPECT_EQ(grid.CountSelectedCells(), 3);
    EXPECT_TRUE(grid.IsCellSelected(0, 65536));
    ASSERT_TRUE(grid.SetColumnCount(65536));
    // Column 65536 takes its two entries with it, and 0,0 was deselected before, which leaves 1,0
    // alone.
    EXPECT_EQ(grid.CountSelectedCells(), 1);
    EXPECT_TRUE(grid.IsCellSelected(1, 0));
}

TEST(GridStorage, DestroyingCellsRemovesTheirMapEntries) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.SetRowCount(4));
    ASSERT_TRUE(grid.SetColumnCount(4));
    // One cell for each way out: 3,1 goes with its row, 1,3 with its column and 2,2 by a direct
    // call, while 0,0 stays.
    for (const CCellID& cell : {CCellID{0, 0}, CCellID{3, 1}, CCellID{1, 3}, CCellID{2, 2}}) {
        ASSERT_TRUE(grid.SetItemState(cell.row, cell.col, kSelected));
    }
    ASSERT_EQ(grid.CountSelectedCells(), 4);
    ASSERT_TRUE(grid.SetRowCount(3));  // takes (3,1)
    EXPECT_EQ(grid.CountSelectedCells(), 3);
    ASSERT_TRUE(grid.SetColumnCount(3));  // takes (1,3)
    EXPECT_EQ(grid.CountSelectedCells(), 2);
    // Destroys the cell without changing the counts, so its position stays in the grid but holds
    // no cell.
    grid.DestroyCell(2, 2);
    EXPECT_EQ(grid.CountSelectedCells(), 1);
    EXPECT_TRUE(grid.IsCellSelected(0, 0));
    ASSERT_TRUE(grid.SetRowCount(2));  // shrinking over the destroyed position is safe
    EXPECT_EQ(grid.CountSelectedCells(), 1);
    // Regrown cells start unselected.
    ASSERT_TRUE(grid.SetRowCount(4));
    ASSERT_TRUE(grid.SetColumnCount(4));
    // The positions exist again, but their entries went with the old cells, so the new ones must
    // not look selected.
    EXPECT_FALSE(grid.IsCellSelected(3, 1));
    EXPECT_FALSE(grid.IsCellSelected(1, 3));
    EXPECT_EQ(grid.CountSelectedCells(), 1);
}

TEST(GridStorage, ChangingFixedCountsEmptiesTheSelection) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.SetRowCount(4));
    ASSERT_TRUE(grid.SetColumnCount(4));
    // Both cells lie outside the row and the column made fixed below, so they lose the selection
    // although they remain data cells.
    ASSERT_TRUE(grid.SetItemState(2, 2, kSelected));
    ASSERT_TRUE(grid.SetItemState(3, 3, kSelected));
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    EXPECT_EQ(grid.CountSelectedCells(), 0);
    // Checks the cell's own state besides the map, since emptying only the map would leave the
    // cell looking selected.
    EXPECT_FALSE(grid.GetCell(2, 2)->IsSelected());
    ASSERT_TRUE(grid.SetItemState(2, 2, kSelected));
    // The selection was set again above, because the change of rows had already emptied it.
    ASSERT_TRUE(grid.SetFixedColumnCount(1));
    EXPECT_EQ(grid.CountSelectedCells(), 0);
    EXPECT_FALSE(grid.GetCell(2, 2)->IsSelected());
}

// --- refusals outside the grid -----------------------------------------------------------

TEST(GridStorage, EveryAccessorOutsideTheGridRefusesAndChangesNothing) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    // Comes before the counts and gives the grid a window, so the refusals are tested on a grid
    // that could also draw.
    ASSERT_TRUE(grid.Create(kGridRect, nullptr));
    ASSERT_TRUE(grid.SetRowCount(3));
    ASSERT_TRUE(grid.SetColumnCount(4));
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    ASSERT_TRUE(grid.SetFixedColumnCount(1));
    // Texts, a selection and a focus give the snapshot something that a stray write would disturb.
    grid.SetItemText(1, 1, u"one");
    grid.SetItemText(2, 3, u"two");
    ASSERT_TRUE(grid.SetItemState(2, 2, kSelected));
    grid.SetFocusedCell(1, 2);
    const std::string before = Snapshot(grid);

    const LOGFONT font;
    // Pairs a call with its own test for refusal, as the answers differ: null, false, 0 or an
    // empty text.
    struct Operation {
        const char* name;
        // True when the call answered with its refusal value.
        std::function<bool(CGridCtrl&, int32_t, int32_t)> refused;
    };
    const Operation operations[] = {
        {"GetCell", [](CGridCtrl& g, int32_t r, int32_t c) { return g.GetCell(r, c) == nullptr; }},
        {"IsValid", [](CGridCtrl& g, int32_t r, int32_t c) { return !g.IsValid(r, c); }},
        {"IsValid(CCellID)",
         [](CGridCtrl& g, int32_t r, int32_t c) { return !g.IsValid(CCellID(r, c)); }},
        {"GetItemText",
         [](CGridCtrl& g, int32_t r, int32_t c) { return g.GetItemText(r, c).empty(); }},
        {"SetItemText",
         [](CGridCtrl& g, int32_t r, int32_t c) { return !g.SetItemText(r, c, u"x"); }},
        {"GetItemState",
         [](CGridCtrl& g, int32_t r, int32_t c) { return g.GetItemState(r, c) == 0; }},
        {"SetItemState(selected)",
         [](CGridCtrl& g, int32_t r, int32_t c) { return !g.SetItemState(r, c, kSelected); }},
        {"SetItemState(0)",
         [](CGridCtrl& g, int32_t r, int32_t c) { return !g.SetItemState(r, c, 0); }},
        {"SetItemFont",
         [&font](CGridCtrl& g, int32_t r, int32_t c) { return !g.SetItemFont(r, c, &font); }},
        {"SetItemBkColour",
         [](CGridCtrl& g, int32_t r, int32_t c) { return !g.SetItemBkColour(r, c, 0x0000FF); }},
        {"SetItemFgColour",
         [](CGridCtrl& g, int32_t r, int32_t c) { return !g.SetItemFgColour(r, c, 0x0000FF); }},
        {"SetItemFormat",
         [](CGridCtrl& g, int32_t r, int32_t c) { return !g.SetItemFormat(r, c, 1); }},
        {"IsCellSelected",
         [](CGridCtrl& g, int32_t r, int32_t c) { return !g.IsCellSelected(r, c); }},
        {"SetCellType",
         [](CGridCtrl& g, int32_t r, int32_t c) {
             return !g.SetCellType(r, c, CGridCellCheck::RuntimeClass());
         }},
        {"SetCell",
         [](CGridCtrl& g, int32_t r, int32_t c) {
             std::unique_ptr<CGridCellBase> cell = std::make_unique<CGridCell>();
             CGridCellBase* mine = cell.get();
             // Refusing is not enough here: the caller's cell must still be in the pointer,
             // neither taken over nor exchanged.
             return !g.SetCell(r, c, cell) && cell.get() == mine;
         }},
        {"SetModified",
         [](CGridCtrl& g, int32_t r, int32_t c) {
             // These calls return nothing, so there is no refusal to read; the snapshot taken
             // afterwards is the real check.
             g.SetModified(r, c);
             return true;
         }},
        {"DestroyCell",
         [](CGridCtrl& g, int32_t r, int32_t c) {
             g.DestroyCell(r, c);
             return true;
         }},
    };
    // Negative numbers, the first index past each end (3 rows, 4 columns), the extremes of the
    // type, and multiples of 65536, which would turn into 0 if an index were cut to 16 bits.
    const CCellID positions[] = {
        {-1, 0},        {0, -1},        {3, 0},     {0, 4},         {-1, -1},
        {3, 4},         {100, 2},       {2, 100},   {INT32_MIN, 0}, {0, INT32_MIN},
        {INT32_MAX, 0}, {0, INT32_MAX}, {65536, 0}, {0, 65536},     {-65536, 1},
    };
    for (const Operation& operation : operations) {
        for (const CCellID& p : positions) {
            SCOPED_TRACE(std::string(operation.name) + " at " + std::to_string(p.row) + "," +
                         std::to_string(p.col));
            EXPECT_TRUE(operation.refused(grid, p.row, p.col));
            // Stops at the first change, because every later comparison uses the same snapshot and
            // would fail as well.
            ASSERT_EQ(Snapshot(grid), before);
        }
    }
}

TEST(GridStorage, RowAndColumnSizesOutsideTheGridAreRefused) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(kGridRect, nullptr));
    ASSERT_TRUE(grid.SetRowCount(3));
    ASSERT_TRUE(grid.SetColumnCount(4));
    const std::string before = Snapshot(grid);
    struct Operation {
        const char* name;
        std::function<bool(CGridCtrl&, int32_t)> refused;
    };
    // Reading a size refuses with -1, setting or fitting one with false.
    const Operation rowOperations[] = {
        {"GetRowHeight", [](CGridCtrl& g, int32_t i) { return g.GetRowHeight(i) == -1; }},
        {"SetRowHeight", [](CGridCtrl& g, int32_t i) { return !g.SetRowHeight(i, 10); }},
        {"FitRowHeight", [](CGridCtrl& g, int32_t i) { return !g.FitRowHeight(i); }},
    };
    const Operation columnOperations[] = {
        {"GetColumnWidth", [](CGridCtrl& g, int32_t i) { return g.GetColumnWidth(i) == -1; }},
        {"SetColumnWidth", [](CGridCtrl& g, int32_t i) { return !g.SetColumnWidth(i, 10); }},
        {"FitColumnWidth", [](CGridCtrl& g, int32_t i) { return !g.FitColumnWidth(i); }},
    };
    // These values lie outside in both directions. The counts themselves are tested apart below,
    // because index 3 is past the rows but still a valid column.
    for (int32_t index : {-1, INT32_MIN, 100, INT32_MAX}) {
        for (const Operation& operation : rowOperations) {
            SCOPED_TRACE(std::string(operation.name) + " " + std::to_string(index));
            EXPECT_TRUE(operation.refused(grid, index));
            EXPECT_EQ(Snapshot(grid), before);
        }
        for (const Operation& operation : columnOperations) {
            SCOPED_TRACE(std::string(operation.name) + " " + std::to_string(index));
            EXPECT_TRUE(operation.refused(grid, index));
            EXPECT_EQ(Snapshot(grid), before);
        }
    }
    for (const Operation& operation : rowOperations) {
        SCOPED_TRACE(std::string(operation.name) + " at the row count");
        EXPECT_TRUE(operation.refused(grid, 3));
    }
    for (const Operation& operation : columnOperations) {
        SCOPED_TRACE(std::string(operation.name) + " at the column count");
        EXPECT_TRUE(operation.refused(grid, 4));
    }
    // One comparison after both loops is enough to show that neither the row calls nor the column
    // calls changed anything.
    EXPECT_EQ(Snapshot(grid), before);
}

// --- sizes -------------------------------------------------------------------------------------

TEST(GridStorage, NegativeSizesAreRefusedAndZeroHides) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.SetRowCount(3));
    ASSERT_TRUE(grid.SetColumnCount(3));
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    ASSERT_TRUE(grid.SetFixedColumnCount(1));
    // The sizes all differ, so the totals 10 + 20 + 30 = 60 and 5 + 6 + 7 = 18 show which row or
    // column changed.
    ASSERT_TRUE(grid.SetColumnWidth(0, 10));
    ASSERT_TRUE(grid.SetColumnWidth(1, 20));
    ASSERT_TRUE(grid.SetColumnWidth(2, 30));
    ASSERT_TRUE(grid.SetRowHeight(0, 5));
    ASSERT_TRUE(grid.SetRowHeight(1, 6));
    ASSERT_TRUE(grid.SetRowHeight(2, 7));

    struct Case {
        const char* name;
        std::function<bool(CGridCtrl&)> call;
        bool accepted;
        int32_t totalWidth, totalHeight;
    };
    // The cases run on the same grid and carry over. Hiding column 1 takes 20 from 60 and leaves
    // 40, hiding row 2 takes 7 from 18 and leaves 11, and the new width of 25 makes 65.
    const Case cases[] = {
        {"width -1", [](CGridCtrl& g) { return g.SetColumnWidth(1, -1); }, false, 60, 18},
        {"width INT_MIN", [](CGridCtrl& g) { return g.SetColumnWidth(1, INT32_MIN); }, false, 60,
         18},
        {"height -1", [](CGridCtrl& g) { return g.SetRowHeight(1, -1); }, false, 60, 18},
        {"width 0", [](CGridCtrl& g) { return g.SetColumnWidth(1, 0); }, true, 40, 18},
        {"height 0", [](CGridCtrl& g) { return g.SetRowHeight(2, 0); }, true, 40, 11},
        {"width back", [](CGridCtrl& g) { return g.SetColumnWidth(1, 25); }, true, 65, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(grid), c.accepted);
        EXPECT_EQ(grid.GetTotalWidth(), c.totalWidth);
        EXPECT_EQ(grid.GetTotalHeight(), c.totalHeight);
    }
    EXPECT_EQ(grid.GetColumnWidth(1), 25);
    EXPECT_EQ(grid.GetRowHeight(2), 0);
    // Only the fixed column and the fixed row count here, so the changes above do not touch these
    // values.
    EXPECT_EQ(grid.GetHeadingColumnsWidth(), 10);
    EXPECT_EQ(grid.GetHeadingRowsHeight(), 5);
}

TEST(GridStorage, CreateSizesEveryRowAndColumnFromTheOrdinaryDefaultCell) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    grid.GetDefaultCell(false, true)->SetWidth(55);
    ASSERT_TRUE(grid.SetRowCount(2));
    ASSERT_TRUE(grid.SetColumnCount(2));
    ASSERT_TRUE(grid.SetRowHeight(0, 99));
    ASSERT_EQ(grid.GetColumnWidth(1), 55);
    // Replaces the sizes set so far: the 99 pixel row and the 55 pixel columns both fall back to
    // the ordinary default cell's sizes. Sizes meant to last have to be set after Create.
    ASSERT_TRUE(grid.Create(kGridRect, nullptr));
    const CGridDefaultCell* ordinary = grid.GetDefaultCell(false, false);
    EXPECT_EQ(grid.GetRowHeight(0), ordinary->GetHeight());
    EXPECT_EQ(grid.GetRowHeight(1), ordinary->GetHeight());
    EXPECT_EQ(grid.GetColumnWidth(0), ordinary->GetWidth());
    EXPECT_EQ(grid.GetColumnWidth(1), ordinary->GetWidth());

    CGridCtrl refused;
    // The first grid already has its window, so only the new grid meets the failure.
    platform.canCreateWindows = false;
    EXPECT_FALSE(refused.Create(kGridRect, nullptr));
    EXPECT_EQ(refused.GetGridWindow(), nullptr);
}

// The fake measures 7 pixels per character and 15 per line; the default
// margin measures " ", so every cell has a margin of 7.
constexpr int32_t kChar = 7;
constexpr int32_t kLine = 15;
constexpr int32_t kMargin = 7;
// The text, a margin on both sides and one more pixel: 4 characters give 28 + 14 + 1 = 43.
int32_t DataWidth(std::size_t characters) {
    return static_cast<int32_t>(characters) * kChar + 2 * kMargin + 1;
}
// A heading cell needs one pixel more than a data cell with the same text: 7 characters give 65.
int32_t HeadingWidth(std::size_t characters) {
    return DataWidth(characters) + 1;
}

TEST(GridStorage, FitColumnWidthMeasuresTheChosenRows) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(kGridRect, nullptr));
    ASSERT_TRUE(grid.SetRowCount(4));
    ASSERT_TRUE(grid.SetColumnCount(3));
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    ASSERT_TRUE(grid.SetFixedColumnCount(1));
    ASSERT_EQ(grid.GetDefaultCell(false, false)->GetMargin(), static_cast<uint32_t>(kMargin));
    grid.SetItemText(0, 1, u"Heading");  // 7 characters, a heading cell
    grid.SetItemText(1, 1, u"ab");
    grid.SetItemText(2, 1, u"abcd");  // the widest data cell
    grid.SetItemText(0, 2, u"H");
    grid.SetItemText(3, 2, u"a much longer text");

    struct Case {
        int32_t column;
        uint32_t style;
        int32_t width;
    };
    // The styles choose which rows are measured. In column 1 the heading wins with 65 over 43
    // pixels; in column 2 the data wins with 18 characters, 141 pixels, over a heading of 23.
    const Case cases[] = {
        {1, grid::GVS_BOTH, HeadingWidth(7)},
        {1, grid::GVS_HEADER, HeadingWidth(7)},
        {1, grid::GVS_DATA, DataWidth(4)},
        {1, 0, HeadingWidth(7)},  // 0: the grid's own style, heading and data
        {2, grid::GVS_BOTH, DataWidth(18)},
        {2, grid::GVS_HEADER, HeadingWidth(1)},
        {0, grid::GVS_DATA, HeadingWidth(0)},  // empty heading-column cells still measure
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + " style " + std::to_string(c.style));
        // Wipes out the previous case's result. It has to be at least 1, since a column of width 0
        // counts as hidden and is not fitted.
        ASSERT_TRUE(grid.SetColumnWidth(c.column, 1));
        EXPECT_TRUE(grid.FitColumnWidth(c.column, c.style));
        EXPECT_EQ(grid.GetColumnWidth(c.column), c.width);
    }
}

TEST(GridStorage, FitColumnWidthWithNoRowMeasuredHidesTheColumn) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(kGridRect, nullptr));
    ASSERT_TRUE(grid.SetRowCount(2));
    ASSERT_TRUE(grid.SetColumnCount(2));
    grid.SetItemText(1, 1, u"text");
    // The call succeeds with a widest cell of 0, which is also the mark of a hidden column.
    // Fitting cannot bring such a column back; it needs a width from SetColumnWidth first.
    EXPECT_TRUE(grid.FitColumnWidth(1, grid::GVS_HEADER));  // no fixed rows to measure
    EXPECT_EQ(grid.GetColumnWidth(1), 0);
    // A hidden column is never auto-sized.
    EXPECT_FALSE(grid.FitColumnWidth(1));
    EXPECT_EQ(grid.GetColumnWidth(1), 0);
}

TEST(GridStorage, FittingNeedsAWindowAndAVisibleLine) {
    fake::FakePlatform platform;
    CGridCtrl grid;  // no window: no drawing context
    ASSERT_TRUE(grid.SetRowCount(2));
    ASSERT_TRUE(grid.SetColumnCount(2));
    grid.SetItemText(1, 1, u"some text");
    // Compared afterwards, since a failed fit must leave the old size in place.
    const int32_t width = grid.GetColumnWidth(1);
    const int32_t height = grid.GetRowHeight(1);
    EXPECT_FALSE(grid.FitColumnWidth(1));
    EXPECT_FALSE(grid.FitRowHeight(1));
    EXPECT_EQ(grid.GetColumnWidth(1), width);
    EXPECT_EQ(grid.GetRowHeight(1), height);

    // The second half has a window, so here it is only the zero height that makes the call refuse.
    CGridCtrl windowed;
    ASSERT_TRUE(windowed.Create(kGridRect, nullptr));
    ASSERT_TRUE(windowed.SetRowCount(2));
    ASSERT_TRUE(windowed.SetColumnCount(2));
    ASSERT_TRUE(windowed.SetRowHeight(1, 0));
    EXPECT_FALSE(windowed.FitRowHeight(1));
    EXPECT_EQ(windowed.GetRowHeight(1), 0);
}

TEST(GridStorage, FitRowHeightTakesTheTallestCell) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(kGridRect, nullptr));
    ASSERT_TRUE(grid.SetRowCount(3));
    ASSERT_TRUE(grid.SetColumnCount(3));
    ASSERT_TRUE(grid.SetFixedColumnCount(1));
    // Two lines with word breaks: 2 * 15 high.
    grid.SetItemFormat(2, 2, platform::DT_WORDBREAK);
    // The line break gives two lines, which together with the word-break format are measured at
    // double height.
    grid.SetItemText(2, 2, u"one\ntwo");

    struct Case {
        int32_t row;
        int32_t height;
    };
    // Row 1 has no text at all, yet its heading cell takes 15 + 14 + 2 = 31 pixels, one more than
    // the data cells. In row 2 the two-line cell reaches 30 + 14 + 1 = 45 and beats that heading
    // cell.
    const Case cases[] = {
        {1, kLine + 2 * kMargin + 2},      // the heading-column cell is the tallest
        {2, 2 * kLine + 2 * kMargin + 1},  // the two-line data cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_TRUE(grid.FitRowHeight(c.row));
        EXPECT_EQ(grid.GetRowHeight(c.row), c.height);
    }
}

TEST(GridStorage, FitAllColumnsSkipsHiddenColumns) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(kGridRect, nullptr));
    ASSERT_TRUE(grid.SetRowCount(3));
    ASSERT_TRUE(grid.SetColumnCount(4));
    // With row 0 as the heading, each column has one heading cell and two data cells to measure.
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    grid.SetItemText(0, 0, u"No.");
    grid.SetItemText(2, 1, u"twelve chars");
    grid.SetItemText(1, 2, u"hidden text");
    ASSERT_TRUE(grid.SetColumnWidth(2, 0));
    grid.FitAllColumns();
    // The results are 3 * 7 + 16 = 37 for the heading text and 12 * 7 + 15 = 99 for the data text
    // in the next column.
    EXPECT_EQ(grid.GetColumnWidth(0), HeadingWidth(3));
    EXPECT_EQ(grid.GetColumnWidth(1), DataWidth(12));
    // The column has text, but its width of 0 marks it as hidden and it stays so.
    EXPECT_EQ(grid.GetColumnWidth(2), 0);
    // An empty column takes the width of its empty heading cell, 16, which is one more than an
    // empty data cell needs.
    EXPECT_EQ(grid.GetColumnWidth(3), HeadingWidth(0));
}

// --- fonts and system colours --------------------------------------------------------------

TEST(GridStorage, OnSetFontGivesEveryDefaultCellTheFontAndMeasuresAgain) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(kGridRect, nullptr));
    ASSERT_TRUE(grid.SetRowCount(2));
    ASSERT_TRUE(grid.SetColumnCount(2));
    // Differs from the default height, so a new layout of the existing rows would show.
    ASSERT_TRUE(grid.SetRowHeight(1, 40));
    LOGFONT own;
    own.lfWeight = 900;
    own.SetFaceName(u"Own");
    grid.SetItemFont(1, 1, &own);
    const int32_t oldHeight = grid.GetRowHeight(0);
    const int32_t oldWidth = grid.GetColumnWidth(0);
    auto* window = static_cast<fake::FakeWindow*>(grid.GetGridWindow());
    window->ClearRecords();
    const int defaults = window->DefaultCalls();

    // Must be in place before OnSetFont, which measures again: the margin comes from the blank and
    // the default width from the longer text.
    platform.metrics.fixedExtents[u" "] = {2, 12};
    platform.metrics.fixedExtents[u" XXXXXXXXXXXX "] = {80, 12};
    LOGFONT description;
    description.lfHeight = -20;
    description.lfWeight = 700;
    description.SetFaceName(u"New Face");
    const platform::FontObject font(description);
    grid.OnSetFont(&font, true);

    // The window's default handling runs once, besides the grid's own work.
    EXPECT_EQ(window->DefaultCalls(), defaults + 1);
    // Goes through all four default cells: ordinary, fixed column, fixed row and corner.
    for (bool fixedRow : {false, true}) {
        for (bool fixedColumn : {false, true}) {
            const CGridDefaultCell* d = grid.GetDefaultCell(fixedRow, fixedColumn);
            ASSERT_NE(d->GetFont(), nullptr);
            EXPECT_EQ(*d->GetFont(), description);
            // The description and the font object made from it must change together, or measuring
            // and drawing would use different fonts.
            EXPECT_EQ(d->GetRealizedFont()->Description(), description);
            EXPECT_EQ(d->GetMargin(), 2u);
            EXPECT_EQ(d->GetWidth(), 80);
            // 18 is one and a half times the new text height of 12.
            EXPECT_EQ(d->GetHeight(), 18);
        }
    }
    ASSERT_NE(grid.OnGetFont(), nullptr);
    // The grid answers with the ordinary default cell's font object, not with the one passed in
    // above.
    EXPECT_EQ(grid.OnGetFont(), grid.GetDefaultCell(false, false)->GetRealizedFont());
    EXPECT_EQ(grid.OnGetFont()->Description(), description);
    // Existing sizes and cells with their own fonts stay as they were.
    EXPECT_EQ(grid.GetRowHeight(0), oldHeight);
    EXPECT_EQ(grid.GetRowHeight(1), 40);
    EXPECT_EQ(grid.GetColumnWidth(0), oldWidth);
    EXPECT_EQ(*grid.GetCell(1, 1)->GetFont(), own);
    // A cell without its own font reports the default cell's, so it changes along with it.
    EXPECT_EQ(*grid.GetCell(0, 0)->GetFont(), description);
    EXPECT_FALSE(window->Invalidations().empty());  // refreshed
    // Rows added later take the new default height.
    ASSERT_TRUE(grid.SetRowCount(3));
    EXPECT_EQ(grid.GetRowHeight(2), 18);
}

TEST(GridStorage, OnSetFontWithoutAFontChangesNothing) {
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(kGridRect, nullptr));
    const LOGFONT before = *grid.GetDefaultCell(false, false)->GetFont();
    const int32_t width = grid.GetDefaultCell(false, false)->GetWidth();
    // Set so that a second measuring would be seen: the default width would turn into 80.
    platform.metrics.fixedExtents[u" XXXXXXXXXXXX "] = {80, 12};
    auto* window = static_cast<fake::FakeWindow*>(grid.GetGridWindow());
    const int defaults = window->DefaultCalls();

    // Two ways of having no font: a null pointer, and below it a font object without a
    // description.
    grid.OnSetFont(nullptr, true);
    const platform::FontObject deleted;  // never created: no description to read
    grid.OnSetFont(&deleted, true);
    EXPECT_EQ(window->DefaultCalls(), defaults + 2);  // the default handling still runs
    EXPECT_EQ(*grid.GetDefaultCell(false, false)->GetFont(), before);
    EXPECT_EQ(grid.GetDefaultCell(false, false)->GetWidth(), width);
}

// A platform whose system colours a test can change; the rest is the fake's.
class ColourPlatform final : public platform::Platform, private platform::System {
  public:
    // The fake is bound first and this object is installed after it, following the order of the
    // members, so a colour asked for from then on can already be passed on to the fake.
    explicit ColourPlatform(fake::FakePlatform& fake) : fake_(fake), installed_(*this) {}

    // Overrides by colour index; an index missing here gets the fake's colour. Assigning a new map
    // stands for a change of the system colours, but the grid learns of it only through
    // OnSysColorChange.
    std::map<SystemColor, COLORREF> colours;

    platform::System& GetSystem() override { return *this; }
    platform::Clipboard& GetClipboard() override { return fake_.GetClipboard(); }
    // Windows still come from the fake, which is why a test can cast the grid's window to
    // FakeWindow under this platform too.
    std::unique_ptr<platform::Window> CreateChildWindow(platform::WindowSink& sink,
                                                        platform::Window* parent,
                                                        const platform::Rect& rect, uint32_t style,
                                                        uint32_t id) override {
        return fake_.CreateChildWindow(sink, parent, rect, style, id);
    }
    std::unique_ptr<platform::EditControl> CreateEdit(platform::WindowSink& sink,
                                                      platform::Window* parent,
                                                      const platform::Rect& rect, uint32_t style,
                                                      uint32_t id) override {
        return fake_.CreateEdit(sink, parent, rect, style, id);
    }
    std::unique_ptr<platform::ComboControl> CreateCombo(platform::WindowSink& sink,
                                                        platform::Window* parent,
                                                        const platform::Rect& rect, uint32_t style,
                                                        uint32_t id) override {
        return fake_.CreateCombo(sink, parent, rect, style, id);
    }
    std::unique_ptr<platform::PopupWindow> CreatePopup(platform::WindowSink& sink,
                                                       platform::Window* parent) override {
        return fake_.CreatePopup(sink, parent);
    }

  private:
    COLORREF GetSysColor(SystemColor index) const override {
        // A lookup with find, as operator[] would insert an entry and cannot be used on a const
        // map.
        const auto found = colours.find(index);
        return found != colours.end() ? found->second : Fake().GetSysColor(index);
    }
    int32_t GetSystemMetric(platform::SystemMetric index) const override {
        return Fake().GetSystemMetric(index);
    }
    LOGFONT GetMessageFont() const override { return Fake().GetMessageFont(); }
    std::unique_ptr<platform::Surface> CreateScreenSurface() override {
        return Fake().CreateScreenSurface();
    }
    uint32_t GetTickCount() const override { return Fake().GetTickCount(); }
    uint32_t GetDoubleClickTime() const override { return Fake().GetDoubleClickTime(); }
    std::optional<uint32_t> GetWheelScrollLines() const override {
        return Fake().GetWheelScrollLines();
    }
    void PushWaitCursor() override { Fake().PushWaitCursor(); }
    void PopWaitCursor() override { Fake().PopWaitCursor(); }
    void ShowMessage(const std::u16string& text) override { Fake().ShowMessage(text); }

    // Callable from the const functions because the member is a reference: the constness of this
    // object does not extend to the fake.
    platform::System& Fake() const { return fake_.GetSystem(); }

    fake::FakePlatform& fake_;
    // Makes this object the current platform, which is how a grid finds it without being handed
    // it. The last member, so it is also the first to be destroyed.
    platform::ScopedPlatform installed_;
};

TEST(GridStorage, OnSysColorChangeFollowsTheColoursThatWereTheSystemOnes) {
    fake::FakePlatform fake;
    ColourPlatform platform(fake);
    // Set before the grid is constructed, since the grid and its default cells take their first
    // colours from here.
    platform.colours = {{SystemColor::WindowText, 0x000001},
                        {SystemColor::Window, 0x0000F1},
                        {SystemColor::ButtonFace, 0x00F0F0},
                        {SystemColor::ButtonShadow, 0x00A0A0}};
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(kGridRect, nullptr));
    CGridDefaultCell* ordinary = grid.GetDefaultCell(false, false);
    CGridDefaultCell* fixedRow = grid.GetDefaultCell(true, false);
    CGridDefaultCell* fixedColumn = grid.GetDefaultCell(false, true);
    CGridDefaultCell* corner = grid.GetDefaultCell(true, true);
    ASSERT_EQ(ordinary->GetTextColor(), 0x000001u);
    ASSERT_EQ(ordinary->GetBackColor(), 0x0000F1u);
    ASSERT_EQ(corner->GetBackColor(), 0x00F0F0u);
    ASSERT_EQ(grid.GetGridBkColor(), 0x00A0A0u);
    // These two separate the rules: a colour unlike the old system one must stay, and one that
    // equals it must follow, whoever set it.
    fixedColumn->SetTextColor(0x123456);  // a program's own colour
    fixedRow->SetBackColor(0x0000F1);     // happens to equal the window colour
    auto* window = static_cast<fake::FakeWindow*>(grid.GetGridWindow());
    const int defaults = window->DefaultCalls();

    // Each value differs from its predecessor, so a colour that did not follow can be told from
    // one that did.
    platform.colours = {{SystemColor::WindowText, 0x000002},
                        {SystemColor::Window, 0x0000F2},
                        {SystemColor::ButtonFace, 0x00F0F2},
                        {SystemColor::ButtonShadow, 0x00A0A2}};
    grid.OnSysColorChange();
    EXPECT_EQ(window->DefaultCalls(), defaults + 1);

    struct Case {
        const char* name;
        const CGridDefaultCell* cell;
        COLORREF text, back;
    };
    // A text colour follows if it equalled the old window-text colour, and a background if it
    // equalled the old window colour. The fixed row's background, 0x0000F1, meets that test and
    // becomes 0x0000F2.
    const Case afterFirst[] = {
        {"ordinary", ordinary, 0x000002, 0x0000F2},
        {"fixed row", fixedRow, 0x000002, 0x0000F2},
        // Kept: not the old window-text colour; button face is compared with the window colour.
        {"fixed column", fixedColumn, 0x123456, 0x00F0F0},
        {"corner", corner, 0x000002, 0x00F0F0},
    };
    for (const Case& c : afterFirst) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.cell->GetTextColor(), c.text);
        EXPECT_EQ(c.cell->GetBackColor(), c.back);
    }
    // The grid's own background was the old button shadow colour and follows the new one.
    EXPECT_EQ(grid.GetGridBkColor(), 0x00A0A2u);

    // The cached colours were refreshed: the next change compares with these.
    platform.colours = {{SystemColor::WindowText, 0x000003},
                        {SystemColor::Window, 0x0000F3},
                        {SystemColor::ButtonFace, 0x00F0F3},
                        {SystemColor::ButtonShadow, 0x00A0A3}};
    grid.OnSysColorChange();
    // These cells held the colours of the second set. They can follow again only if the comparison
    // uses that set and not the first.
    EXPECT_EQ(ordinary->GetTextColor(), 0x000003u);
    EXPECT_EQ(ordinary->GetBackColor(), 0x0000F3u);
    EXPECT_EQ(fixedRow->GetBackColor(), 0x0000F3u);
    // Still the value from the first set, since it equals neither of the window colours it is
    // compared with.
    EXPECT_EQ(corner->GetBackColor(), 0x00F0F0u);
    EXPECT_EQ(fixedColumn->GetTextColor(), 0x123456u);
    EXPECT_EQ(grid.GetGridBkColor(), 0x00A0A3u);
}

TEST(GridStorage, OnSysColorChangeWithoutAChangeKeepsEverything) {
    fake::FakePlatform platform;
    CGridCtrl grid;  // no window: the handler still updates the colours
    // Unlike the system's window colour, so it counts as the program's own and must survive.
    grid.GetDefaultCell(false, false)->SetBackColor(0x00EEEEEE);
    grid.OnSysColorChange();
    EXPECT_EQ(grid.GetDefaultCell(false, false)->GetBackColor(), 0x00EEEEEEu);
    // The colours that did follow are simply set to the same values again, so they read as before.
    EXPECT_EQ(grid.GetDefaultCell(false, false)->GetTextColor(),
              grid.GetSysColor(SystemColor::WindowText));
    EXPECT_EQ(grid.GetDefaultCell(true, true)->GetBackColor(),
              grid.GetSysColor(SystemColor::ButtonFace));
    EXPECT_EQ(grid.GetGridBkColor(), grid.GetSysColor(SystemColor::ButtonShadow));
}

}  // namespace

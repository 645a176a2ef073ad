/*
 * Checks that fitting a grid's columns and rows gives each line the size of its largest cell. The
 * expected size comes from asking every cell on the line to measure itself on the grid's window
 * surface, and is then compared with the width or height the grid reports after a fit. One set of
 * tests runs on a small grid of deliberately unlike cells, fitting lines singly and all columns
 * together. The last test uses a long grid, where the position of the widest row matters. Expected
 * sizes are taken before the fit they are compared with.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "grid/GridCtrl.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridDefaultCell.h"
#include "platform/TextFormat.h"
#include "tests/support/FakePlatform.h"

namespace {

using grid::CGridCtrl;

constexpr platform::Rect kGridRect{0, 0, 600, 400};
constexpr int32_t kRows = 6;
constexpr int32_t kColumns = 4;
constexpr uint32_t kHeadingMargin = 2;
constexpr uint32_t kOwnMargin = 11;
// Font escapement is counted in tenths of a degree, so 900 is 90 degrees.
constexpr int32_t kQuarterTurn = 900;

// The width a column or the height a row should take: the largest of their
// cells' own measures, which is what fitting promises.
int32_t LargestMeasure(CGridCtrl& grid, grid::Dimension d, int32_t index) {
    const std::unique_ptr<platform::Surface> surface = grid.GetWindowSurface();
    // A row is measured across its columns and a column down its rows, so the count comes from the
    // other dimension. With nothing to cross, the result stays 0.
    const int32_t across = d == grid::Dimension::Rows ? grid.GetColumnCount() : grid.GetRowCount();
    int32_t largest = 0;
    for (int32_t other = 0; other < across; ++other) {
        const grid::CCellID at = grid::CellAt(d, index, other);
        const platform::Size size = grid.GetCell(at.row, at.col)->MeasureCell(surface.get());
        largest = std::max(largest, d == grid::Dimension::Rows ? size.cy : size.cx);
    }
    return largest;
}

// A grid whose cells borrow from differing default cells and bring their own
// margins, formats, fonts and kinds, so that a measure taken from the wrong
// place shows in the fitted size.
class MixedGrid : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(grid.Create(kGridRect, nullptr));
        ASSERT_TRUE(grid.SetRowCount(kRows));
        ASSERT_TRUE(grid.SetColumnCount(kColumns));
        ASSERT_TRUE(grid.SetFixedRowCount(1));
        ASSERT_TRUE(grid.SetFixedColumnCount(1));
        grid.GetDefaultCell(true, false)->SetMargin(kHeadingMargin);
        // The font is copied before it is changed, so the new escapement reaches the default cell
        // only through SetFont.
        platform::LOGFONT turned = *grid.GetDefaultCell(false, true)->GetFont();
        turned.lfEscapement = kQuarterTurn;
        grid.GetDefaultCell(false, true)->SetFont(&turned);

        // Text length is row plus column, so (0, 0) is empty and (2, 3) holds five characters.
        // This must run before the special cells below, or it would overwrite their texts.
        for (int32_t row = 0; row < kRows; ++row) {
            for (int32_t column = 0; column < kColumns; ++column) {
                grid.SetItemText(row, column,
                                 std::u16string(static_cast<std::size_t>(row + column), u'x'));
            }
        }
        grid.SetItemText(0, 2, u"a long heading text");
        grid.GetCell(2, 1)->SetMargin(kOwnMargin);
        grid.SetItemFormat(3, 1, platform::DT_WORDBREAK);
        grid.SetItemText(3, 1, u"two\nlines here");
        platform::LOGFONT bold = *grid.GetDefaultCell(false, false)->GetFont();
        bold.lfWeight = 700;
        grid.SetItemFont(4, 2, &bold);
        ASSERT_TRUE(grid.SetCellType(5, 3, grid::CGridCellCheck::RuntimeClass()));
        grid.SetItemText(5, 3, u"a checked cell's text");
    }

    // Declared ahead of the grid so that it is constructed first and destroyed last.
    fake::FakePlatform platform;
    CGridCtrl grid;
};

TEST_F(MixedGrid, LinesTakeTheirLargestCellsOwnMeasure) {
    using grid::Dimension;
    for (const Dimension d : {Dimension::Columns, Dimension::Rows}) {
        const bool columns = d == Dimension::Columns;
        for (int32_t index = 0; index < (columns ? kColumns : kRows); ++index) {
            SCOPED_TRACE((columns ? "column " : "row ") + std::to_string(index));
            const int32_t expected = LargestMeasure(grid, d, index);
            // Shrinking the line to 1 first means a fit that changes nothing cannot pass on a size
            // left from earlier.
            ASSERT_TRUE(columns ? grid.SetColumnWidth(index, 1) : grid.SetRowHeight(index, 1));
            EXPECT_TRUE(columns ? grid.FitColumnWidth(index) : grid.FitRowHeight(index));
            EXPECT_EQ(columns ? grid.GetColumnWidth(index) : grid.GetRowHeight(index), expected);
        }
    }
}

TEST_F(MixedGrid, FittingEveryColumnMatchesFittingEachAlone) {
    int32_t alone[kColumns] = {};
    for (int32_t column = 0; column < kColumns; ++column) {
        alone[column] = LargestMeasure(grid, grid::Dimension::Columns, column);
    }
    grid.FitAllColumns();
    for (int32_t column = 0; column < kColumns; ++column) {
        EXPECT_EQ(grid.GetColumnWidth(column), alone[column]) << "column " << column;
    }
}

}  // namespace

// Long columns are measured in pieces: the widest text of each column sits in
// a different row, first, last and either side of where a piece might end.
TEST(Fitting, EveryColumnTakesItsWidestTextWhereverItsRowIs) {
    constexpr int32_t kLongRows = 1000;
    // Entry i is the row holding column i's widest text: column 1 has it in row 255 and column 2
    // in row 256. The pairs 255/256 and 511/512 lie either side of multiples of 256.
    constexpr int32_t kWidestRow[] = {0, 255, 256, 511, 512, 998, 999};
    constexpr auto kLongColumns = static_cast<int32_t>(std::size(kWidestRow));
    fake::FakePlatform platform;
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(kGridRect, nullptr));
    ASSERT_TRUE(grid.SetRowCount(kLongRows));
    ASSERT_TRUE(grid.SetColumnCount(kLongColumns));
    for (int32_t row = 0; row < kLongRows; ++row) {
        for (int32_t column = 0; column < kLongColumns; ++column) {
            const bool widest = row == kWidestRow[column];
            grid.SetItemText(row, column, widest ? u"the widest text" : u"short");
        }
    }
    int32_t alone[kLongColumns] = {};
    for (int32_t column = 0; column < kLongColumns; ++column) {
        alone[column] = LargestMeasure(grid, grid::Dimension::Columns, column);
        ASSERT_TRUE(grid.FitColumnWidth(column));
        EXPECT_EQ(grid.GetColumnWidth(column), alone[column]) << "column " << column;
        // Clears the single fit's result, so the widths checked after FitAllColumns must come from
        // that call.
        ASSERT_TRUE(grid.SetColumnWidth(column, 1));
    }
    grid.FitAllColumns();
    for (int32_t column = 0; column < kLongColumns; ++column) {
        EXPECT_EQ(grid.GetColumnWidth(column), alone[column]) << "column " << column;
    }
    // A fit that missed the widest row would have taken a short text's width.
    const std::unique_ptr<platform::Surface> surface = grid.GetWindowSurface();
    // Row 1 is not in kWidestRow, so this cell holds the short text, while column 0 has its widest
    // text in row 0.
    const int32_t shortWidth = grid.GetCell(1, 0)->MeasureCell(surface.get()).cx;
    EXPECT_GT(alone[0], shortWidth);
}

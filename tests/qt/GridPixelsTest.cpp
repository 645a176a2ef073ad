#include <QApplication>
#include <QPalette>
#include <QScrollBar>

#include "grid/cells/GridCellCombo.h"
#include "grid/cells/GridDefaultCell.h"
#include "tests/qt/GridWidgetFixture.h"

namespace qttest {
namespace {

using GridPixels = GridWidgetFixture;

TEST_F(GridPixels, HeadingsLinesBackgroundAndCellColoursReachTheBuffer) {
    grid::CGridCtrl& grid = MakeGrid(5, 3);
    grid.SetColumnWidth(0, 50);
    grid.SetColumnWidth(1, 60);
    grid.SetColumnWidth(2, 70);
    for (int row = 0; row < 5; ++row) {
        grid.SetRowHeight(row, 20);
    }
    constexpr platform::COLORREF kCellColour = 0x00FFDFBF;
    grid.GetCell(2, 2)->SetBackColor(kCellColour);
    const QImage image = Paint();

    const QRgb headingColour = Rgb(grid.GetDefaultCell(true, false)->GetBackColor());
    const QRgb dataColour = Rgb(grid.GetDefaultCell(false, false)->GetBackColor());
    struct Probe {
        const char* what;
        QPoint point;
        QRgb expected;
    };
    const Probe probes[] = {
        // Inside the heading of column 2, away from its border and text.
        {"heading face", {110 + 65, 3}, headingColour},
        // Right border line of data cell (1, 1): the column's last pixel.
        {"vertical grid line", {50 + 60 - 1, 30}, qRgb(0xC0, 0xC0, 0xC0)},
        // Bottom border line of data row 1.
        {"horizontal grid line", {80, 39}, qRgb(0xC0, 0xC0, 0xC0)},
        {"plain data cell", {80, 30}, dataColour},
        {"coloured cell", {110 + 35, 45}, qRgb(0xBF, 0xDF, 0xFF)},
        {"beyond the last column", {300, 50}, Rgb(grid.GetGridBkColor())},
        {"below the last row", {80, 200}, Rgb(grid.GetGridBkColor())},
        // Raised heading: a light top edge and a dark right edge.
        {"heading top edge",
         {60, 0},
         Rgb(grid.GetSysColor(platform::SystemColor::ButtonHighlight))},
        {"heading right edge",
         {109, 10},
         Rgb(grid.GetSysColor(platform::SystemColor::DarkShadow3D))},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(image.pixel(probe.point), probe.expected)
            << probe.what << " at (" << probe.point.x() << ", " << probe.point.y() << ")";
    }
}

TEST_F(GridPixels, ScrollBarsFollowTheSheet) {
    grid::CGridCtrl& grid = MakeGrid(5, 3);
    QApplication::processEvents();
    EXPECT_EQ(grid.Layout().BarsVisible(), 0u);

    grid.SetRowCount(200);
    QApplication::processEvents();
    EXPECT_NE(grid.Layout().BarsVisible() & grid::kVerticalBarShown, 0u);
    const int rowHeight = grid.GetRowHeight(1);
    EXPECT_EQ(grid.Layout().ScrollMaximum(grid::Dimension::Rows), 199 * rowHeight - 1);

    // The wheel scrolls whole rows, three a notch, after the event.
    const auto lines = static_cast<int>(grid.GetWheelScrollLines());
    grid.OnMouseWheel(0, -120, {0, 0});
    QApplication::processEvents();
    EXPECT_EQ(grid.GetScrollPosition(platform::ScrollBarKind::Vertical), lines * rowHeight);
    EXPECT_EQ(grid.GetTopLeftDataCell().row, 1 + lines);
}

// A style that makes the bars thicker takes room from the cells: the client
// area, the bars' places and the grid's own view of its size all follow.
TEST_F(GridPixels, ThickerScrollBarsFromAStyleNarrowTheClientArea) {
    constexpr int kThickBar = 40;
    grid::CGridCtrl& grid = MakeGrid(200, 40);
    QApplication::processEvents();
    ASSERT_EQ(grid.Layout().BarsVisible(), grid::kVerticalBarShown | grid::kHorizontalBarShown);
    const QScrollBar& vertical = GridWidget().Bar(platform::ScrollBarKind::Vertical);
    const QScrollBar& horizontal = GridWidget().Bar(platform::ScrollBarKind::Horizontal);
    ASSERT_LT(vertical.width(), kThickBar);
    const int lastRowBefore = grid.GetVisibleDataRange().maxRow;

    GridWidget().setStyleSheet(
        QStringLiteral(
            "QScrollBar:vertical { width: %1px; } QScrollBar:horizontal { height: %1px; }")
            .arg(kThickBar));
    QApplication::processEvents();

    const platform::Rect client = grid.GetGridWindow()->GetClientRect();
    EXPECT_EQ(client.right, GridWidget().width() - kThickBar);
    EXPECT_EQ(client.bottom, GridWidget().height() - kThickBar);
    EXPECT_EQ(vertical.geometry(), QRect(client.right, 0, kThickBar, client.bottom));
    EXPECT_EQ(horizontal.geometry(), QRect(0, client.bottom, client.right, kThickBar));
    EXPECT_LT(grid.GetVisibleDataRange().maxRow, lastRowBefore);
}

// A list cell in a row taller than its button: the cell's colour goes on
// below the button, as over the rest of the cell.
TEST_F(GridPixels, ATallListCellKeepsItsColourUnderItsButton) {
    constexpr platform::COLORREF kOwnColour = 0x00BFFFDF;
    struct Case {
        const char* name;
        bool selected;
        platform::COLORREF backColour;
    };
    const Case cases[] = {
        {"selected", true, platform::kDefaultColor},
        {"with its own colour", false, kOwnColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid::CGridCtrl& grid = MakeGrid(4, 4);
        ASSERT_TRUE(grid.SetCellType(1, 1, grid::CGridCellCombo::RuntimeClass()));
        constexpr int kTallRow = 60;
        grid.SetRowHeight(1, kTallRow);
        grid.GetCell(1, 1)->SetBackColor(c.backColour);
        if (c.selected) {
            grid.SelectCellRange({1, 1, 1, 3});
        }
        const QImage image = Paint();

        platform::Rect cell;
        ASSERT_TRUE(grid.GetCellRect(1, 1, cell));
        const int buttonWidth =
            grid.GetSystemMetric(platform::SystemMetric::VerticalScrollBarWidth);
        const int buttonHeight =
            grid.GetSystemMetric(platform::SystemMetric::HorizontalScrollBarHeight);
        ASSERT_LT(buttonHeight + 2, kTallRow);
        const QRgb expected =
            c.selected ? Rgb(grid.GetSysColor(platform::SystemColor::Highlight)) : Rgb(kOwnColour);
        const QPoint probes[] = {
            {cell.right - buttonWidth / 2, (cell.top + buttonHeight + cell.bottom) / 2},
            {cell.right - buttonWidth + 1, cell.bottom - 1},
            {cell.left + 2, cell.bottom - 1},
        };
        for (const QPoint& probe : probes) {
            EXPECT_EQ(image.pixel(probe), expected)
                << "at (" << probe.x() << ", " << probe.y() << ")";
        }
    }
}

// A window that grows after the sheet was scrolled to its far end brings
// scrolled-out columns and rows back instead of showing empty room beside them.
TEST_F(GridPixels, AGrowingWindowBringsScrolledOutEntriesBackInsteadOfEmptyRoom) {
    constexpr int kSize = 100;
    grid::CGridCtrl& grid = MakeGrid(12, 12);
    for (int i = 0; i < 12; ++i) {
        grid.SetColumnWidth(i, kSize);
        grid.SetRowHeight(i, kSize);
    }
    platform::Window& window = *grid.GetGridWindow();
    window.MoveWindow({0, 0, 400, 300}, true);
    QApplication::processEvents();
    grid.OnHScroll(platform::SB_BOTTOM, 0);
    grid.OnVScroll(platform::SB_BOTTOM, 0);
    const grid::CCellID scrolled = grid.GetTopLeftDataCell();
    ASSERT_GT(scrolled.col, 5);
    ASSERT_GT(scrolled.row, 5);

    window.MoveWindow({0, 0, kWidth, kHeight}, true);
    QApplication::processEvents();
    const grid::CCellID topLeft = grid.GetTopLeftDataCell();
    EXPECT_LT(topLeft.col, scrolled.col);
    EXPECT_LT(topLeft.row, scrolled.row);
    EXPECT_GT(topLeft.col, grid.GetFixedColumnCount()) << "everything fits";
    EXPECT_GT(topLeft.row, grid.GetFixedRowCount()) << "everything fits";
    // The shown cells reach the window's right and bottom edges.
    platform::Rect shown;
    grid.GetVisibleDataRange(&shown);
    const platform::Rect client = window.GetClientRect();
    EXPECT_EQ(shown.right, client.right);
    EXPECT_EQ(shown.bottom, client.bottom);
    const QImage image = Paint();
    EXPECT_NE(image.pixel(client.right - 2, client.bottom / 2), Rgb(grid.GetGridBkColor()));
    EXPECT_NE(image.pixel(client.right / 2, client.bottom - 2), Rgb(grid.GetGridBkColor()));
}

}  // namespace
}  // namespace qttest

#include <QApplication>
#include <QPalette>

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
    EXPECT_EQ(grid.GetScrollBarsVisible(), 0u);

    grid.SetRowCount(200);
    QApplication::processEvents();
    EXPECT_NE(grid.GetScrollBarsVisible() & grid::kVerticalBarShown, 0u);
    const int rowHeight = grid.GetRowHeight(1);
    EXPECT_EQ(grid.GetVerticalScrollMaximum(), 199 * rowHeight - 1);

    // The wheel scrolls whole rows, three a notch, after the event.
    const auto lines = static_cast<int>(grid.GetWheelScrollLines());
    grid.OnMouseWheel(0, -120, {0, 0});
    QApplication::processEvents();
    EXPECT_EQ(grid.GetScrollPosition(platform::ScrollBarKind::Vertical), lines * rowHeight);
    EXPECT_EQ(grid.GetTopLeftDataCell().row, 1 + lines);
}

}  // namespace
}  // namespace qttest

/*
 * Checks that hovering over a cell with clipped text raises a tip on top of that cell, that a text
 * which fits raises none, and that a press on the tip reaches the cell below. Mouse events are
 * sent straight to the widgets, and Settle runs after each one before any state is read. The short
 * text is hovered first, while no tip has yet been raised by the test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "app/DocumentWindow.h"
#include "grid/GridCtrl.h"
#include "platform/qt/QtPlatform.h"
#include "tests/support/SheetPageFixture.h"

namespace qttest {
namespace {

constexpr int kLabelColumn = 2;

// A new document's sheet in a real window on the offscreen platform.
class TitleTipWidget : public SheetPageFixture {
  protected:
    TitleTipWidget() : SheetPageFixture(Activate::Yes) {}

    // Looked up anew on each call, because there may be no popup widget until a tip has been
    // shown.
    QWidget* tip() { return platform::qt::QtPlatform::WidgetOf(grid().GetTitleTip().GetPopup()); }
    // A point 4 px in from the cell's top left corner, in the grid widget's coordinates: a cell at
    // (100, 60) gives (104, 64).
    QPoint Inside(int row, int column) {
        platform::Rect rect;
        EXPECT_TRUE(grid().GetCellRect(row, column, rect));
        return {rect.left + 4, rect.top + 4};
    }
    void Hover(QWidget* target, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         {});
        QApplication::sendEvent(target, &move);
        Settle();
    }
};

TEST_F(TitleTipWidget, AClippedTextShowsInATipOverItsCellAndAPressGoesThrough) {
    grid().SetItemText(4, kLabelColumn, u"a label far too long for its narrow cell");
    grid().SetItemText(5, kLabelColumn, u"short");
    Hover(gridWidget(), Inside(5, kLabelColumn));
    EXPECT_TRUE(tip() == nullptr || !tip()->isVisible());

    Hover(gridWidget(), Inside(4, kLabelColumn));
    ASSERT_NE(tip(), nullptr);
    ASSERT_TRUE(tip()->isVisible());
    platform::Rect cell;
    ASSERT_TRUE(grid().GetCellRect(4, kLabelColumn, cell));
    // The tip's geometry is in screen coordinates and the cell's rectangle in the grid's, so the
    // corner is mapped before comparing.
    EXPECT_EQ(tip()->geometry().topLeft(), gridWidget()->mapToGlobal(QPoint(cell.left, cell.top)));
    EXPECT_GT(tip()->width(), cell.right - cell.left);
    const QImage shown = tip()->grab().toImage();
    if (const char* dir = std::getenv("TABULA_SCREENSHOTS")) {
        shown.save(QString::fromLocal8Bit(dir) + QStringLiteral("/title-tip.png"));
    }
    // Samples near the top edge, where background rather than text is expected. The mask drops the
    // alpha byte.
    EXPECT_EQ(shown.pixel(shown.width() / 2, 2) & 0xFFFFFF,
              QApplication::palette().color(QPalette::ToolTipBase).rgb() & 0xFFFFFF);

    // A press on the tip hides it and selects the cell beneath.
    const QPoint onTip(6, 6);
    QMouseEvent press(QEvent::MouseButtonPress, onTip, tip()->mapToGlobal(onTip), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(tip(), &press);
    Settle();
    EXPECT_FALSE(tip()->isVisible());
    // The release goes to the grid, since the tip that took the press is hidden by now.
    QTest::mouseRelease(gridWidget(), Qt::LeftButton, {}, Inside(4, kLabelColumn));
    Settle();
    EXPECT_EQ(grid().GetFocusedCell(), grid::CCellID(4, kLabelColumn));
    EXPECT_TRUE(grid().IsCellSelected(4, kLabelColumn));
}

}  // namespace
}  // namespace qttest

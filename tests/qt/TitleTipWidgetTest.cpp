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

namespace qttest {
namespace {

constexpr int kPageWidth = 1000;
constexpr int kPageHeight = 600;
constexpr int kLabelColumn = 2;

// A new document's sheet in a real window on the offscreen platform.
class TitleTipWidget : public ::testing::Test {
  protected:
    TitleTipWidget() : installed_(platform_) {
        auto document = std::make_unique<sheet::CTabulaDoc>();
        document->OnNewDocument();
        page_ = std::make_unique<app::DocumentWindow>(std::move(document));
        page_->resize(kPageWidth, kPageHeight);
        page_->show();
        page_->activateWindow();
        Settle();
        grid().GetGridWindow()->SetFocus();
        Settle();
    }
    ~TitleTipWidget() override {
        page_.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    sheet::CTabulaGrid& grid() { return *page_->View().Grid(); }
    QWidget* widget() { return platform::qt::QtPlatform::WidgetOf(grid().GetGridWindow()); }
    QWidget* tip() { return platform::qt::QtPlatform::WidgetOf(grid().GetTitleTip().GetPopup()); }
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }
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

    platform::qt::QtPlatform platform_;
    platform::ScopedPlatform installed_;
    std::unique_ptr<app::DocumentWindow> page_;
};

TEST_F(TitleTipWidget, AClippedTextShowsInATipOverItsCellAndAPressGoesThrough) {
    grid().SetItemText(4, kLabelColumn, u"a label far too long for its narrow cell");
    grid().SetItemText(5, kLabelColumn, u"short");
    Hover(widget(), Inside(5, kLabelColumn));
    EXPECT_TRUE(tip() == nullptr || !tip()->isVisible());

    Hover(widget(), Inside(4, kLabelColumn));
    ASSERT_NE(tip(), nullptr);
    ASSERT_TRUE(tip()->isVisible());
    platform::Rect cell;
    ASSERT_TRUE(grid().GetCellRect(4, kLabelColumn, cell));
    EXPECT_EQ(tip()->geometry().topLeft(), widget()->mapToGlobal(QPoint(cell.left, cell.top)));
    EXPECT_GT(tip()->width(), cell.right - cell.left);
    const QImage shown = tip()->grab().toImage();
    if (const char* dir = std::getenv("TABULA_SCREENSHOTS")) {
        shown.save(QString::fromLocal8Bit(dir) + QStringLiteral("/title-tip.png"));
    }
    EXPECT_EQ(shown.pixel(shown.width() / 2, 2) & 0xFFFFFF,
              QApplication::palette().color(QPalette::ToolTipBase).rgb() & 0xFFFFFF);

    // A press on the tip hides it and selects the cell beneath.
    const QPoint onTip(6, 6);
    QMouseEvent press(QEvent::MouseButtonPress, onTip, tip()->mapToGlobal(onTip), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(tip(), &press);
    Settle();
    EXPECT_FALSE(tip()->isVisible());
    QTest::mouseRelease(widget(), Qt::LeftButton, {}, Inside(4, kLabelColumn));
    Settle();
    EXPECT_EQ(grid().GetFocusedCell(), grid::CCellID(4, kLabelColumn));
    EXPECT_TRUE(grid().IsCellSelected(4, kLabelColumn));
}

}  // namespace
}  // namespace qttest

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/DocumentWindow.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/SinkWidget.h"

namespace qttest {
namespace {

// A new document's sheet in a real window on the offscreen platform.
class SheetEditing : public ::testing::Test {
  protected:
    SheetEditing() : installed_(platform_) {
        auto document = std::make_unique<sheet::CTabulaDoc>();
        document->OnNewDocument();
        page_ = std::make_unique<app::DocumentWindow>(std::move(document));
        page_->resize(1000, 600);
        page_->show();
        QApplication::processEvents();
        grid().GetGridWindow()->SetFocus();
        QApplication::processEvents();
    }
    ~SheetEditing() override {
        page_.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    sheet::CTabulaGrid& grid() { return *page_->View().Grid(); }
    QWidget* gridWidget() { return platform::qt::QtPlatform::WidgetOf(grid().GetGridWindow()); }
    QPoint CellCentre(int row, int column) {
        platform::Rect rect;
        EXPECT_TRUE(grid().GetCellRect(row, column, rect));
        return QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    void Focus(int row, int column) {
        grid().SetFocusedCell(row, column);
        grid().SetSelectionStartCell({row, column});
        grid().SelectCellRange({row, column, row, column});
    }
    // Picks an item of the open list as a click on it would.
    static void Pick(QComboBox& list, const QString& text) {
        const int index = list.findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        list.setCurrentIndex(index);
        emit list.activated(index);
        Settle();
    }
    QLineEdit* OpenEditor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    QComboBox* OpenList() { return qobject_cast<QComboBox*>(QApplication::focusWidget()); }
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }

    platform::qt::QtPlatform platform_;
    platform::ScopedPlatform installed_;
    std::unique_ptr<app::DocumentWindow> page_;
};

TEST_F(SheetEditing, TypingOpensAnEditorThatEnterCommits) {
    Focus(2, 2);
    QTest::keyClick(gridWidget(), Qt::Key_H);
    Settle();
    QLineEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("h"));
    QTest::keyClicks(editor, QStringLiteral("ello"));
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    EXPECT_EQ(grid().GetItemText(2, 2), u"hello");
    EXPECT_EQ(QApplication::focusWidget(), gridWidget());
    EXPECT_EQ(grid().GetFocusedCell(), grid::CCellID(2, 2));
    EXPECT_FALSE(grid().GetCell(2, 2)->IsEditing());
}

TEST_F(SheetEditing, TabAndArrowsMoveIntoTheNextEditorAndEscapeRestores) {
    grid().SetItemText(2, 5, u"keep");
    Focus(2, 4);
    QTest::keyClick(gridWidget(), Qt::Key_A);
    Settle();
    ASSERT_NE(OpenEditor(), nullptr);
    QTest::keyClick(OpenEditor(), Qt::Key_Tab);
    Settle();
    EXPECT_EQ(grid().GetItemText(2, 4), u"a");
    EXPECT_EQ(grid().GetFocusedCell(), grid::CCellID(2, 5));
    QLineEdit* next = OpenEditor();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text(), QStringLiteral("keep"));
    EXPECT_EQ(next->selectedText(), QStringLiteral("keep"));

    QTest::keyClicks(next, QStringLiteral("zz"));
    QTest::keyClick(next, Qt::Key_Escape);
    Settle();
    EXPECT_EQ(grid().GetItemText(2, 5), u"keep");
    EXPECT_EQ(QApplication::focusWidget(), gridWidget());

    // An editor opened by typing leaves on an arrow and opens the cell below.
    QTest::keyClick(gridWidget(), Qt::Key_B);
    Settle();
    ASSERT_NE(OpenEditor(), nullptr);
    QTest::keyClick(OpenEditor(), Qt::Key_Down);
    Settle();
    EXPECT_EQ(grid().GetItemText(2, 5), u"b");
    EXPECT_EQ(grid().GetFocusedCell(), grid::CCellID(3, 5));
    EXPECT_NE(OpenEditor(), nullptr);
}

TEST_F(SheetEditing, PickingCategoriesAndTypesLaysTheRowOut) {
    Focus(7, 3);
    QTest::mouseClick(gridWidget(), Qt::LeftButton, {}, CellCentre(7, 3));
    Settle();
    // A click on the focus cell's text opens its list.
    QComboBox* list = OpenList();
    ASSERT_NE(list, nullptr);
    // An empty cell opens its list with nothing chosen.
    EXPECT_EQ(list->currentIndex(), -1);
    Pick(*list, QStringLiteral("Pin I/O"));
    EXPECT_EQ(grid().GetItemText(7, 3), u"Pin I/O");
    for (int column = 1; column <= 12; ++column) {
        EXPECT_EQ(grid().GetCell(7, column)->GetBackColor(), 0x00FFDFBFu) << column;
    }
    auto* type = dynamic_cast<grid::CGridCellCombo*>(grid().GetCell(7, 4));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetChoiceList(),
              (std::vector<std::u16string>{u"Drive High", u"Drive Low", u"Float", u"Drive by Var",
                                           u"In to Var"}));

    Focus(8, 3);
    QTest::mouseClick(gridWidget(), Qt::LeftButton, {}, CellCentre(8, 3));
    Settle();
    list = OpenList();
    ASSERT_NE(list, nullptr);
    Pick(*list, QStringLiteral("Control"));
    Focus(8, 4);
    QTest::mouseClick(gridWidget(), Qt::LeftButton, {}, CellCentre(8, 4));
    Settle();
    list = OpenList();
    ASSERT_NE(list, nullptr);
    Pick(*list, QStringLiteral("Repeat"));
    auto* variant = dynamic_cast<grid::CGridCellCombo*>(grid().GetCell(8, 5));
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->GetChoiceList(),
              (std::vector<std::u16string>{u"forever", u"#", u"Var from A to B"}));
}

TEST_F(SheetEditing, AClickOnAnItemOfTheOpenListPicksIt) {
    Focus(7, 3);
    QTest::mouseClick(gridWidget(), Qt::LeftButton, {}, CellCentre(7, 3));
    Settle();
    QComboBox* list = OpenList();
    ASSERT_NE(list, nullptr);
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(view->isVisible());
    const int pinIo = list->findText(QStringLiteral("Pin I/O"));
    const QRect item = view->visualRect(view->model()->index(pinIo, 0));
    // The list's own window takes the focus while the user works in it.
    QTest::mouseMove(view->viewport(), item.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    Settle();
    EXPECT_EQ(grid().GetItemText(7, 3), u"Pin I/O");
    EXPECT_EQ(grid().GetCell(7, 2)->GetBackColor(), 0x00FFDFBFu);
    EXPECT_EQ(QApplication::focusWidget(), gridWidget());
}

TEST_F(SheetEditing, ClickingTheBoxTogglesTheEnableMark) {
    // Let the sheet paint once, so each check cell knows where its box is.
    gridWidget()->repaint();
    auto* check = dynamic_cast<grid::CGridCellCheck*>(grid().GetCell(4, 1));
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(check->GetCheck());
    const platform::Rect box = check->GetBoxRect();
    Focus(4, 1);
    QTest::mouseClick(gridWidget(), Qt::LeftButton, {},
                      QPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2));
    Settle();
    EXPECT_FALSE(check->GetCheck());

    platform::Rect cell;
    ASSERT_TRUE(grid().GetCellRect(4, 1, cell));
    QTest::mouseClick(gridWidget(), Qt::LeftButton, {}, QPoint(cell.right - 1, cell.bottom - 1));
    Settle();
    EXPECT_FALSE(check->GetCheck());
}

}  // namespace
}  // namespace qttest

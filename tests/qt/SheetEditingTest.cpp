#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <functional>
#include <vector>

#include "app/DocumentWindow.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/SinkWidget.h"
#include "tests/support/SheetPageFixture.h"

namespace qttest {
namespace {

// A new document's sheet in a real window on the offscreen platform.
class SheetEditing : public SheetPageFixture {
  protected:
    SheetEditing() {}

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
    // The grid's open list, wherever the focus is (the open list's own window may hold it).
    QComboBox* ShownList() {
        for (QComboBox* list : gridWidget()->findChildren<QComboBox*>()) {
            if (list->isVisible()) {
                return list;
            }
        }
        return nullptr;
    }
    // A key pressed as the keyboard would: into an open popup, which holds
    // the keyboard while it is up, or else into the widget with the focus.
    static void Press(Qt::Key key) {
        QWidget* target = QApplication::activePopupWidget();
        if (target != nullptr && target->focusWidget() != nullptr) {
            target = target->focusWidget();
        } else if (target == nullptr) {
            target = QApplication::focusWidget();
        }
        ASSERT_NE(target, nullptr) << "no widget has the keyboard focus";
        QTest::keyClick(target, key);
        Settle();
    }
    void RollWheelDown() {
        const QPointF at(CellCentre(10, 6));
        QWheelEvent wheel(at, gridWidget()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(gridWidget(), &wheel);
        Settle();
    }
    QComboBox* OpenList() { return qobject_cast<QComboBox*>(QApplication::focusWidget()); }
};

// The sheet's menu from the keyboard: the Menu key and Shift+F10 open it once,
// just below the focus cell, or at the sheet's top-left corner without one.
TEST_F(SheetEditing, MenuKeysOpenTheSheetMenuAtTheFocusCell) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool focusCell;
    };
    const Case cases[] = {
        {"Menu key", Qt::Key_Menu, Qt::NoModifier, true},
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, true},
        {"Menu key with no focus cell", Qt::Key_Menu, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPoint expected = gridWidget()->mapToGlobal(QPoint(0, 0));
        if (c.focusCell) {
            Focus(4, 2);
            platform::Rect cell;
            ASSERT_TRUE(grid().GetCellRect(4, 2, cell));
            expected = gridWidget()->mapToGlobal(QPoint(cell.left, cell.bottom + 1));
        } else {
            grid().SetFocusedCell(-1, -1);
        }
        // The menu runs a loop of its own: look at it from inside and close it.
        int shown = 0;
        QPoint shownAt;
        QStringList items;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr || !menu->isVisible()) {
                return;
            }
            ++shown;
            shownAt = menu->pos();
            items.clear();
            for (const QAction* action : menu->actions()) {
                items << action->text();
            }
            menu->close();
        });
        watcher.start(0);
        QTest::keyClick(gridWidget(), c.key, c.modifiers);
        Settle();
        watcher.stop();

        EXPECT_EQ(shown, 1);
        EXPECT_EQ(items,
                  QStringList({QStringLiteral("Cu&t\tCtrl+X"), QStringLiteral("&Copy\tCtrl+C"),
                               QStringLiteral("&Paste\tCtrl+V")}));
        EXPECT_EQ(shownAt, expected);
    }
}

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
    grid().GetGridWindow()->Invalidate(nullptr, true);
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

// Space on a focused enable mark toggles it, with no editor, and the
// document has unsaved work as after a click; other keys still type.
TEST_F(SheetEditing, SpaceTogglesTheFocusedEnableMark) {
    auto* check = dynamic_cast<grid::CGridCellCheck*>(grid().GetCell(4, 1));
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(check->GetCheck());
    ASSERT_FALSE(page_->Document().HasUnsavedChanges());
    Focus(4, 1);
    Press(Qt::Key_Space);
    EXPECT_FALSE(check->GetCheck());
    EXPECT_EQ(OpenEditor(), nullptr);
    EXPECT_TRUE(page_->Document().HasUnsavedChanges());
    Press(Qt::Key_Space);
    EXPECT_TRUE(check->GetCheck());
    EXPECT_EQ(QApplication::focusWidget(), gridWidget());

    // On a text cell Space still opens the editor.
    Focus(4, 2);
    Press(Qt::Key_Space);
    EXPECT_NE(OpenEditor(), nullptr);
}

// Whatever ends an editor, keys reach the grid at once afterwards.
TEST_F(SheetEditing, KeysGoOnWorkingAfterAScrollOrAResizeEndsAnEditor) {
    struct Case {
        const char* name;
        bool list;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"the wheel ends a text editor", false, [this] { RollWheelDown(); }},
        {"a resize ends a text editor", false,
         [this] {
             page_->resize(900, 500);
             Settle();
         }},
        // An open list holds the pointer, so the scroll comes from the program here.
        {"a scroll ends a list", true,
         [this] {
             grid().OnVScroll(platform::SB_LINEDOWN, 0);
             Settle();
         }},
        {"a resize ends a list", true,
         [this] {
             page_->resize(900, 500);
             Settle();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page_->resize(1000, 600);
        grid().SetScrollPosition(platform::ScrollBarKind::Vertical, 0);
        grid().Refresh();
        Settle();
        const int column = c.list ? 3 : 2;
        Focus(5, column);
        if (c.list) {
            Press(Qt::Key_F2);
            ASSERT_NE(ShownList(), nullptr);
        } else {
            QTest::keyClicks(gridWidget(), QStringLiteral("w3"));
            Settle();
            ASSERT_NE(OpenEditor(), nullptr);
        }
        c.end();
        EXPECT_EQ(ShownList(), nullptr);
        if (!c.list) {
            EXPECT_EQ(grid().GetItemText(5, column), u"w3");
        }
        EXPECT_EQ(QApplication::focusWidget(), gridWidget());

        Press(Qt::Key_Down);
        EXPECT_EQ(grid().GetFocusedCell(), grid::CCellID(6, column));
        Press(Qt::Key_Z);
        Press(Qt::Key_Z);
        if (!c.list) {
            ASSERT_NE(OpenEditor(), nullptr);
            EXPECT_EQ(OpenEditor()->text(), QStringLiteral("zz"));
        } else {
            EXPECT_NE(ShownList(), nullptr);
        }
        Press(Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), gridWidget());
    }
}

// A list opened with nothing chosen chooses its first item on the first Down
// and its last on the first Up; with an item chosen the keys step from it.
// Home, End, Page Up and Page Down choose the first, the last and a page
// away, chosen item or not. Enter with nothing chosen chooses nothing. F4
// opens a list as F2 does and closes it again without a pick.
TEST_F(SheetEditing, TheFirstStepInAListStartsFromItsEnds) {
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<Qt::Key> keys;
        std::u16string picked;
        Qt::Key opener = Qt::Key_F2;
    };
    const Case cases[] = {
        {"Down with nothing chosen", u"", {Qt::Key_Down, Qt::Key_Return}, u"Constants"},
        {"Up with nothing chosen", u"", {Qt::Key_Up, Qt::Key_Return}, u"Control"},
        {"Down from a chosen item", u"Math", {Qt::Key_Down, Qt::Key_Return}, u"Pin I/O"},
        {"Up from a chosen item", u"Math", {Qt::Key_Up, Qt::Key_Return}, u"Variables"},
        {"Enter with nothing chosen", u"", {Qt::Key_Return}, u""},
        {"Enter with an item chosen", u"Objects", {Qt::Key_Return}, u"Objects"},
        {"Home with nothing chosen", u"", {Qt::Key_Home, Qt::Key_Return}, u"Constants"},
        {"Home then Down", u"", {Qt::Key_Home, Qt::Key_Down, Qt::Key_Return}, u"Variables"},
        {"End with nothing chosen", u"", {Qt::Key_End, Qt::Key_Return}, u"Control"},
        {"End then Up", u"", {Qt::Key_End, Qt::Key_Up, Qt::Key_Return}, u"Objects"},
        {"Page Up with nothing chosen", u"", {Qt::Key_PageUp, Qt::Key_Return}, u"Constants"},
        {"two pages down with nothing chosen",
         u"",
         {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Return},
         u"Control"},
        {"Home from a chosen item", u"Math", {Qt::Key_Home, Qt::Key_Return}, u"Constants"},
        {"End from a chosen item", u"Math", {Qt::Key_End, Qt::Key_Return}, u"Control"},
        {"F4 opens", u"", {Qt::Key_Down, Qt::Key_Return}, u"Constants", Qt::Key_F4},
        {"F4 closes without a pick", u"Math", {Qt::Key_Down, Qt::Key_F4}, u"Math", Qt::Key_F4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid().SetItemText(9, 3, c.text);
        Focus(9, 3);
        Press(c.opener);
        ASSERT_NE(ShownList(), nullptr);
        for (Qt::Key key : c.keys) {
            Press(key);
        }
        EXPECT_EQ(ShownList(), nullptr);
        EXPECT_EQ(grid().GetItemText(9, 3), c.picked);
        EXPECT_EQ(QApplication::focusWidget(), gridWidget());
    }
}

// The open list holds the keyboard; the paste keys still paste into the
// sheet at the list's cell, as text only, and the list closes without a pick.
TEST_F(SheetEditing, PasteKeysInAnOpenListPasteIntoTheSheet) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid().SetItemText(8, 3, u"Math");
        grid().SetItemText(8, 12, u"");
        QGuiApplication::clipboard()->setText(QStringLiteral("Pin I/O\t\t\t\t\t\t\t\t\tnote"));
        Focus(8, 3);
        Press(Qt::Key_F2);
        ASSERT_NE(ShownList(), nullptr);
        // Variables is highlighted, not picked.
        Press(Qt::Key_Up);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup->focusWidget() != nullptr ? popup->focusWidget() : popup, c.key,
                        c.modifiers);
        Settle();

        EXPECT_EQ(ShownList(), nullptr);
        EXPECT_EQ(grid().GetItemText(8, 3), u"Pin I/O");
        EXPECT_EQ(grid().GetItemText(8, 12), u"note");
        // Pasted text lays nothing out.
        EXPECT_EQ(dynamic_cast<grid::CGridCellCombo*>(grid().GetCell(8, 4)), nullptr);
        EXPECT_FALSE(grid().GetCell(8, 3)->IsEditing());
        EXPECT_EQ(QApplication::focusWidget(), gridWidget());
    }
}

// A whole statement entered with the keyboard alone. Each key reaches the
// program as the display server sends it: to the open list's window while
// one is up (it holds the keyboard), else to the sheet's window, whose focus
// widget takes it and passes what it leaves on to its parents. The sheet
// shares its window with a button that could take the focus, as in the
// main window.
TEST_F(SheetEditing, AWholeStatementIsEnteredWithTheKeyboardAlone) {
    QPushButton beside(QStringLiteral("Options"), page_.get());
    beside.show();
    Focus(1, 2);
    gridWidget()->setFocus();
    Settle();
    ASSERT_NE(page_->windowHandle(), nullptr);
    const auto receiver = [this] {
        QWidget* popup = QApplication::activePopupWidget();
        return popup != nullptr ? popup->windowHandle() : page_->windowHandle();
    };
    const auto keys = [&](std::initializer_list<Qt::Key> presses) {
        for (Qt::Key key : presses) {
            QTest::keyClick(receiver(), key);
            Settle();
        }
    };
    const auto type = [&](const char* text) {
        for (const char* c = text; *c != '\0'; ++c) {
            QTest::keyClick(receiver(), *c);
            Settle();
        }
    };

    type("L9");
    keys({Qt::Key_Tab});                                               // the category list opens
    keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});  // Math
    keys({Qt::Key_Tab, Qt::Key_Return});                               // the type list opens
    ASSERT_NE(ShownList(), nullptr);
    keys({Qt::Key_Down, Qt::Key_Tab});  // 1 Var Math; the equation list opens
    ASSERT_NE(ShownList(), nullptr);
    keys({Qt::Key_Down, Qt::Key_Tab});  // X=a+b; the editor of "a" opens
    type("9");
    for (int column = 7; column <= 12; ++column) {
        keys({Qt::Key_Tab});
    }
    type("go");
    keys({Qt::Key_Return});

    const std::vector<std::u16string> row = {
        u"1", u"", u"L9", u"Math", u"1 Var Math", u"X=a+b", u"9", u"", u"", u"", u"", u"", u"go"};
    for (int column = 0; column < static_cast<int>(row.size()); ++column) {
        EXPECT_EQ(grid().GetItemText(1, column), row[static_cast<std::size_t>(column)])
            << "column " << column;
    }
    EXPECT_EQ(grid().GetItemText(0, 5), u"Equation");
    EXPECT_EQ(grid().GetItemText(0, 10), u"Min Limit");
    EXPECT_EQ(grid().GetFocusedCell(), grid::CCellID(1, 12));
    EXPECT_EQ(QApplication::focusWidget(), gridWidget());
    EXPECT_EQ(ShownList(), nullptr);
}

// Escape on a laid-out row's category list leaves the row exactly as it was.
TEST_F(SheetEditing, EscapeOnACategoryListKeepsTheRowsTypeAndParameters) {
    grid().OnCellEditEnded(6, 3, u"Math");
    grid().OnCellEditEnded(6, 4, u"2 Var Math");
    grid().OnCellEditEnded(6, 5, u"X=aX/bY");
    grid().SetItemText(6, 6, u"count");
    grid().SetItemText(6, 7, u"3");
    const auto row = [this] {
        std::u16string texts;
        for (int column = 1; column <= 12; ++column) {
            texts += grid().GetItemText(6, column) + u"|";
        }
        return texts;
    };
    const std::u16string before = row();
    const platform::COLORREF colour = grid().GetCell(6, 6)->GetBackColor();
    Focus(6, 3);
    Press(Qt::Key_F2);
    ASSERT_NE(ShownList(), nullptr);
    Press(Qt::Key_Escape);
    EXPECT_EQ(ShownList(), nullptr);
    EXPECT_EQ(row(), before);
    EXPECT_EQ(grid().GetCell(6, 6)->GetBackColor(), colour);
    EXPECT_NE(dynamic_cast<grid::CGridCellCombo*>(grid().GetCell(6, 5)), nullptr);
}

// Letters work a list as on the desktop: one typed on a list cell opens its
// list at the first item beginning with it, and in the open list each letter
// moves on to the next item beginning with it. Enter takes what is chosen.
TEST_F(SheetEditing, LettersMoveAListToTheItemsBeginningWithThem) {
    struct Case {
        const char* name;
        std::u16string text;
        const char* typedOnCell;  // null: F2 opens the list
        const char* typedInList;
        std::u16string picked;
    };
    const Case cases[] = {
        {"a letter on the cell", u"", "p", "", u"Pin I/O"},
        {"a small letter on a cell with an item", u"Control", "c", "", u"Constants"},
        {"a letter in the list", u"", nullptr, "p", u"Pin I/O"},
        {"a letter in a list with nothing chosen", u"", nullptr, "c", u"Constants"},
        {"the same letter again", u"", nullptr, "cc", u"Control"},
        {"the same letter after one on the cell", u"", "c", "c", u"Control"},
        {"a letter after the last match", u"Control", nullptr, "c", u"Constants"},
        {"a letter no item begins with", u"Math", nullptr, "z", u"Math"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid().SetItemText(9, 3, c.text);
        Focus(9, 3);
        if (c.typedOnCell != nullptr) {
            QTest::keyClick(gridWidget(), *c.typedOnCell);
            Settle();
        } else {
            Press(Qt::Key_F2);
        }
        ASSERT_NE(ShownList(), nullptr);
        for (const char* letter = c.typedInList; *letter != '\0'; ++letter) {
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            QTest::keyClick(popup->focusWidget() != nullptr ? popup->focusWidget() : popup,
                            *letter);
            Settle();
            ASSERT_NE(ShownList(), nullptr);
        }
        Press(Qt::Key_Return);
        EXPECT_EQ(ShownList(), nullptr);
        EXPECT_EQ(grid().GetItemText(9, 3), c.picked);
    }
}

// A pick shows in its cell at once, with the cell's button, as a full
// repaint of the sheet would show it, whether or not the pick lays out more
// of the row.
TEST_F(SheetEditing, APickShowsInItsCellAtOnce) {
    struct Case {
        const char* name;
        std::u16string category;
        std::u16string type;  // empty: the pick is the type
        int column;
        QString item;
    };
    const Case cases[] = {
        {"a type without variants", u"Pin I/O", u"", 4, QStringLiteral("Drive High")},
        {"another type without variants", u"Pin I/O", u"", 4, QStringLiteral("In to Var")},
        {"a type with variants", u"Control", u"", 4, QStringLiteral("Repeat")},
        {"a variant", u"Control", u"Repeat", 5, QStringLiteral("forever")},
        {"another variant", u"Control", u"Repeat", 5, QStringLiteral("#")},
    };
    auto& buffered = dynamic_cast<platform::qt::SinkWidget&>(*gridWidget());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = 5;
        grid().OnCellEditEnded(row, 3, c.category);
        if (!c.type.empty()) {
            grid().OnCellEditEnded(row, 4, c.type);
        }
        Focus(row, c.column);
        Press(Qt::Key_F2);
        QComboBox* list = ShownList();
        ASSERT_NE(list, nullptr);
        Pick(*list, c.item);
        ASSERT_EQ(ShownList(), nullptr);
        ASSERT_EQ(grid().GetItemText(row, c.column), c.item.toStdU16String());

        platform::Rect cell;
        ASSERT_TRUE(grid().GetCellRect(row, c.column, cell));
        const QRect area(cell.left, cell.top, cell.right - cell.left + 1,
                         cell.bottom - cell.top + 1);
        const QImage shown = buffered.Buffer().copy(area);
        buffered.InvalidateAll();
        buffered.repaint();
        EXPECT_EQ(shown, buffered.Buffer().copy(area));
    }
}

// The open list hangs below its cell, as a drop-down list does, never over
// the heading row.
TEST_F(SheetEditing, TheOpenListHangsBelowItsCell) {
    grid().SetItemText(3, 3, u"Math");
    Focus(3, 3);
    Press(Qt::Key_F2);
    QComboBox* list = ShownList();
    ASSERT_NE(list, nullptr);
    QWidget* popup = list->view()->window();
    ASSERT_TRUE(popup->isVisible());
    platform::Rect cell;
    ASSERT_TRUE(grid().GetCellRect(3, 3, cell));
    const QPoint cellBottom = gridWidget()->mapToGlobal(QPoint(cell.left, cell.bottom));
    EXPECT_GE(popup->geometry().top(), cellBottom.y());
    Press(Qt::Key_Escape);
}

}  // namespace
}  // namespace qttest

// Alt in the main window: alone it shows the ribbon's key tips, and only
// them; held with another key it is part of a combination and shows nothing.
// The keys go through Qt's shortcut handling, as the window system's do.

#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include "app/ribbon/KeyTips.h"
#include "tests/app/AppFixture.h"
#include "tests/app/SheetInput.h"

namespace apptest {
namespace {

using app::ribbon::KeyTips;
using AltKeys = AppFixture;

// Whether the window system's press of Alt already carries the Alt modifier.
enum class AltPress { Bare, WithModifier };

void PressAlt(QWidget* target, AltPress press) {
    QTest::simulateEvent(target, true, Qt::Key_Alt,
                         press == AltPress::WithModifier ? Qt::AltModifier : Qt::NoModifier,
                         QString(), false);
}

void ReleaseAlt(QWidget* target) {
    QTest::simulateEvent(target, false, Qt::Key_Alt, Qt::AltModifier, QString(), false);
}

// The widget that takes keys now: an open list's, else the focus widget.
QWidget* KeyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    }
    return QApplication::focusWidget();
}

TEST_F(AltKeys, ACombinationShowsNoKeyTipsAndTheNextKeyGoesToTheSheet) {
    struct Case {
        const char* name;
        int column;
        bool openList;
        Qt::Key key;
    };
    const Case cases[] = {
        {"Alt+Up", sheet::kLabelColumn, false, Qt::Key_Up},
        {"Alt+Down", sheet::kLabelColumn, false, Qt::Key_Down},
        {"Alt+Backspace", sheet::kLabelColumn, false, Qt::Key_Backspace},
        {"Alt+Down in an open list", sheet::kCategoryColumn, true, Qt::Key_Down},
        {"Alt+F4", sheet::kLabelColumn, false, Qt::Key_F4},
    };
    for (const AltPress press : {AltPress::Bare, AltPress::WithModifier}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(press == AltPress::Bare ? "bare Alt press" : "Alt press with modifier");
            ASSERT_TRUE(Start());
            Window().show();
            // Something to undo, so that Alt+Backspace has a command to run.
            FocusCell(Window(), 2, sheet::kLabelColumn);
            Type(Window(), QStringLiteral("x"));
            FocusCell(Window(), 2, c.column);
            if (c.openList) {
                QTest::keyClick(KeyTarget(), Qt::Key_F4);
                Settled();
                ASSERT_NE(QApplication::activePopupWidget(), nullptr);
            }
            PressAlt(KeyTarget(), press);
            QTest::simulateEvent(KeyTarget(), true, c.key, Qt::AltModifier, QString(), false);
            Settled();
            QTest::simulateEvent(KeyTarget(), false, c.key, Qt::AltModifier, QString(), false);
            ReleaseAlt(KeyTarget());
            Settled();
            EXPECT_EQ(Window().Tips()->CurrentLevel(), KeyTips::Level::Off);
            EXPECT_EQ(Window().menuBar()->activeAction(), nullptr);

            // "1" is the quick access New's tip: it must reach the sheet instead.
            const qsizetype documents = Docs().Frames().size();
            if (c.openList) {
                QTest::keyClick(KeyTarget(), Qt::Key_Escape);
                Settled();
            }
            const grid::CCellID typedInto = ActiveGrid(Window()).GetFocusedCell();
            QTest::keyClicks(KeyTarget(), QStringLiteral("1"));
            QTest::keyClick(KeyTarget(), Qt::Key_Return);
            Settled();
            EXPECT_EQ(Docs().Frames().size(), documents);
            if (!c.openList) {
                EXPECT_EQ(ActiveGrid(Window()).GetItemText(typedInto.row, typedInto.col), u"1");
            }
        }
    }
}

TEST_F(AltKeys, AltAloneShowsKeyTipsWithoutTheMenuBarAndTheSheetKeepsTheKeyboard) {
    for (const AltPress press : {AltPress::Bare, AltPress::WithModifier}) {
        SCOPED_TRACE(press == AltPress::Bare ? "bare Alt press" : "Alt press with modifier");
        ASSERT_TRUE(Start());
        Window().show();
        FocusCell(Window(), 1, sheet::kLabelColumn);
        QWidget* sheet = Docs().ActiveDocument()->SheetWidget();
        KeyTips* tips = Window().Tips();

        PressAlt(KeyTarget(), press);
        ReleaseAlt(KeyTarget());
        Settled();
        EXPECT_EQ(tips->CurrentLevel(), KeyTips::Level::Top);
        EXPECT_EQ(Window().menuBar()->activeAction(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), sheet);

        // Alt, H, A selects the whole sheet; Down then moves in it.
        QTest::keyClick(KeyTarget(), Qt::Key_H);
        QTest::keyClick(KeyTarget(), Qt::Key_A);
        Settled();
        EXPECT_EQ(tips->CurrentLevel(), KeyTips::Level::Off);
        EXPECT_EQ(QApplication::focusWidget(), sheet);
        QTest::keyClick(KeyTarget(), Qt::Key_Down);
        Settled();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(ActiveGrid(Window()).GetFocusedCell(), grid::CCellID(2, sheet::kLabelColumn));

        // Alt, H, Escape, Escape leaves the tips; one more Escape has nothing to leave.
        PressAlt(KeyTarget(), press);
        ReleaseAlt(KeyTarget());
        QTest::keyClick(KeyTarget(), Qt::Key_H);
        QTest::keyClick(KeyTarget(), Qt::Key_Escape);
        QTest::keyClick(KeyTarget(), Qt::Key_Escape);
        Settled();
        EXPECT_EQ(tips->CurrentLevel(), KeyTips::Level::Off);
        EXPECT_EQ(Window().menuBar()->activeAction(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), sheet);

        // Alt again while the tips show takes them away.
        PressAlt(KeyTarget(), press);
        ReleaseAlt(KeyTarget());
        EXPECT_EQ(tips->CurrentLevel(), KeyTips::Level::Top);
        PressAlt(KeyTarget(), press);
        ReleaseAlt(KeyTarget());
        EXPECT_EQ(tips->CurrentLevel(), KeyTips::Level::Off);
        EXPECT_EQ(Window().menuBar()->activeAction(), nullptr);
    }
}

}  // namespace
}  // namespace apptest

// Undo and Redo as the user reaches them: keys, menu texts, ribbon buttons,
// the unsaved mark, and every window of a document.

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QToolButton>

#include "app/Commands.h"
#include "app/ribbon/RibbonBar.h"
#include "tests/app/AppFixture.h"
#include "tests/app/SheetInput.h"

namespace apptest {
namespace {

namespace cmd = app::cmd;

// Fixture for the tests below. Its members are public so that the free function ExpectShown can
// name the Shown type. Press, Show and Starred each run UpdateAll, so enabled states, texts and
// the window title are read as they stand after the latest step.
class UndoCommands : public AppFixture {
  public:
    QWidget* Sheet() { return Docs().ActiveDocument()->SheetWidget(); }
    sheet::CTabulaGrid& Grid() { return ActiveGrid(Window()); }
    // Keys go where the keyboard focus is, as a user's do.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        // keyClick delivers to the widget it is handed, so the choice is made here: an open
        // popup's focus widget comes before the application's, and the sheet takes the key when
        // neither exists.
        QWidget* target = QApplication::activePopupWidget() != nullptr
                              ? QApplication::activePopupWidget()->focusWidget()
                              : QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : Sheet(), key, modifiers);
        Settle();
        Window().Commands().UpdateAll();
    }
    // What the menu, the ribbon's button and its tooltip show for a command.
    struct Shown {
        bool enabled;
        QString menu;
        QString tooltip;
        QString status;
        // False, with an empty ribbonTooltip, also when the ribbon has no button for the command.
        bool ribbonEnabled;
        QString ribbonTooltip;
    };
    // Reads the menu side from the command's own action and the ribbon side from the tool button
    // whose default action carries the same id in its data. Call it again after each step: the
    // result is a copy and does not follow later changes.
    Shown Show(uint32_t id) {
        Window().Commands().UpdateAll();
        const QAction& action = Action(id);
        const QAction* ribbon = nullptr;
        for (const QToolButton* button : Window().Ribbon()->findChildren<QToolButton*>()) {
            // A tool button need not have a default action, and one without is passed over before
            // its data is read.
            if (button->defaultAction() != nullptr &&
                button->defaultAction()->data().toUInt() == id) {
                ribbon = button->defaultAction();
            }
        }
        // An ASSERT cannot be used in a function that returns a value, so a missing button is
        // recorded here and the null checks below let the test run on.
        EXPECT_NE(ribbon, nullptr) << "no ribbon button for " << id;
        return {action.isEnabled(),
                action.text(),
                action.toolTip(),
                action.statusTip(),
                ribbon != nullptr && ribbon->isEnabled(),
                ribbon != nullptr ? ribbon->toolTip() : QString()};
    }
    bool Starred() {
        Window().Commands().UpdateAll();
        return Window().windowTitle().contains(QLatin1Char('*'));
    }
};

// Holds the menu action and the ribbon button to the same enabled state and the same tooltip, so
// the two cannot drift apart unnoticed. The menu text includes the mnemonic and, after the tab,
// the shortcut.
void ExpectShown(const UndoCommands::Shown& shown, bool enabled, const char* menu, const char* tip,
                 const char* status) {
    EXPECT_EQ(shown.enabled, enabled) << menu;
    EXPECT_EQ(shown.menu, QString::fromUtf8(menu));
    EXPECT_EQ(shown.tooltip, QString::fromUtf8(tip));
    EXPECT_EQ(shown.status, QString::fromUtf8(status));
    EXPECT_EQ(shown.ribbonEnabled, enabled) << menu;
    EXPECT_EQ(shown.ribbonTooltip, QString::fromUtf8(tip));
}

TEST_F(UndoCommands, MenuAndRibbonNameTheStepAndFollowAPasteItsUndoAndRedo) {
    ASSERT_TRUE(Start());
    ExpectShown(Show(cmd::EditUndo), false, "&Undo\tCtrl+Z", "Undo", "Undo the last action");
    ExpectShown(Show(cmd::EditRedo), false, "&Redo\tCtrl+Y", "Redo",
                "Redo the previously undone action");
    // The lists compare in order, so Ctrl+Y, the key the menu text shows, must stay first.
    EXPECT_EQ(Action(cmd::EditRedo).shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));

    FocusCell(Window(), 2, 2);
    // Two rows of two cells pasted at (2, 2): "a" lands there and "d" at (3, 3), so checking the
    // far corner shows that the whole block arrived.
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\nc\td\n"));
    Press(Qt::Key_V);
    ASSERT_EQ(Grid().GetItemText(3, 3), u"d");
    ExpectShown(Show(cmd::EditUndo), true, "&Undo Paste\tCtrl+Z", "Undo Paste",
                "Undo the last action: Paste");
    ExpectShown(Show(cmd::EditRedo), false, "&Redo\tCtrl+Y", "Redo",
                "Redo the previously undone action");

    // One undo must empty both corners: the paste is a single step, not one step for each cell.
    Press(Qt::Key_Z);
    EXPECT_EQ(Grid().GetItemText(2, 2), u"");
    EXPECT_EQ(Grid().GetItemText(3, 3), u"");
    ExpectShown(Show(cmd::EditUndo), false, "&Undo\tCtrl+Z", "Undo", "Undo the last action");
    ExpectShown(Show(cmd::EditRedo), true, "&Redo Paste\tCtrl+Y", "Redo Paste",
                "Redo the previously undone action: Paste");

    Press(Qt::Key_Y);
    EXPECT_EQ(Grid().GetItemText(3, 3), u"d");
    // The second pair of keys, Alt+Backspace and Ctrl+Shift+Z, has to drive the same history as
    // Ctrl+Z and Ctrl+Y.
    Press(Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(Grid().GetItemText(3, 3), u"");
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Grid().GetItemText(3, 3), u"d");
    // Each undo was matched by a redo, so the history is at its end again: the paste can be undone
    // and nothing is left to redo.
    EXPECT_TRUE(Show(cmd::EditUndo).enabled);
    EXPECT_FALSE(Show(cmd::EditRedo).enabled);
}

// edit, save, edit, undo, undo: the star goes on, off, on, off, on.
TEST_F(UndoCommands, TheUnsavedMarkFollowsTheHistoryAcrossASave) {
    ASSERT_TRUE(Start());
    const QString path = FilePath(QStringLiteral("undo.Tabula"));
    // Stands in for the user's answer to where to save. It holds path by reference, so path has to
    // outlive the save below.
    prompts_.savePath = [&path](const QString&) { return path; };
    EXPECT_FALSE(Starred());
    FocusCell(Window(), 2, 2);
    Type(Window(), QStringLiteral("one"));
    EXPECT_TRUE(Starred());
    Window().Commands().Run(cmd::FileSave);
    EXPECT_FALSE(Starred());
    FocusCell(Window(), 3, 2);
    Type(Window(), QStringLiteral("two"));
    EXPECT_TRUE(Starred());
    // Takes back "two" alone. The history then stands where it stood at the save, and the star
    // goes although edits were made since.
    Press(Qt::Key_Z);
    EXPECT_FALSE(Starred()) << "back at the state saved";
    EXPECT_EQ(Grid().GetItemText(2, 2), u"one");
    // Saving does not empty the history: "one" can still be undone, and going behind the saved
    // step counts as unsaved work just as going past it does.
    Press(Qt::Key_Z);
    EXPECT_TRUE(Starred()) << "before the state saved";
    EXPECT_EQ(Grid().GetItemText(2, 2), u"");
    Press(Qt::Key_Y);
    EXPECT_FALSE(Starred());
    // What the file holds is the state the mark calls saved.
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("undo.Tabula - Tabula"));
}

TEST_F(UndoCommands, WindowsOfOneDocumentShareItsHistory) {
    ASSERT_TRUE(Start());
    app::ChildFrame* first = Docs().ActiveFrame();
    // Opens a second frame on the same document and makes it the active one, so the typing below
    // happens in the second window.
    Window().Commands().Run(cmd::WindowNew);
    app::ChildFrame* second = Docs().ActiveFrame();
    ASSERT_NE(first, second);
    FocusCell(Window(), 4, 2);
    Type(Window(), QStringLiteral("second"));
    // The edit was made in the second window, yet the first one's title gets the star, since the
    // mark belongs to the document.
    EXPECT_EQ(Docs().FrameTitle(first), QStringLiteral("Tabula1:1*"));

    Docs().Area().Activate(first);
    Settle();
    ExpectShown(Show(cmd::EditUndo), true, "&Undo Typing\tCtrl+Z", "Undo Typing",
                "Undo the last action: Typing");
    // Undone from the window that did not make the edit. Both titles must lose their star.
    EXPECT_TRUE(Window().Commands().Run(cmd::EditUndo));
    EXPECT_EQ(Grid().GetItemText(4, 2), u"");
    EXPECT_EQ(Docs().FrameTitle(first), QStringLiteral("Tabula1:1"));
    EXPECT_EQ(Docs().FrameTitle(second), QStringLiteral("Tabula1:2"));

    Docs().Area().Activate(second);
    Settle();
    // The undo ran in the first window, and the second one can redo it.
    EXPECT_TRUE(Show(cmd::EditRedo).enabled);
    EXPECT_TRUE(Window().Commands().Run(cmd::EditRedo));
    EXPECT_EQ(Grid().GetItemText(4, 2), u"second");
    EXPECT_EQ(Docs().FrameTitle(first), QStringLiteral("Tabula1:1*"));
}

// Ctrl+Z from wherever the keyboard is in the sheet: the grid, a line editor
// (its text is committed, then taken back as the step it is) and an open list
// (it closes without a pick). Escape only ever cancels an editor.
TEST_F(UndoCommands, CtrlZReachesTheCommandFromTheGridAnEditorAndAnOpenList) {
    ASSERT_TRUE(Start());
    FocusCell(Window(), 2, 2);
    Type(Window(), QStringLiteral("kept"));
    FocusCell(Window(), 2, 2);
    // The last argument leaves the editor open with its text uncommitted, which the focus check
    // below confirms.
    Type(Window(), QStringLiteral("typing"), false);
    ASSERT_NE(QApplication::focusWidget(), Sheet()) << "no editor open";
    Press(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(Grid().GetItemText(2, 2), u"kept");
    // The name still belongs to the step that wrote "kept". The cancelled text must add nothing to
    // undo and nothing to redo.
    EXPECT_EQ(Grid().GetUndoName(), u"Typing");
    EXPECT_FALSE(Grid().CanRedo()) << "Escape made a step";

    FocusCell(Window(), 2, 2);
    Type(Window(), QStringLiteral("abc"), false);
    ASSERT_NE(QApplication::focusWidget(), Sheet()) << "no editor open";
    // Two things happen on this one key: "abc" is committed as a step, then that step is undone.
    // The cell shows "kept" again and the step waits as a redo.
    Press(Qt::Key_Z);
    EXPECT_EQ(QApplication::focusWidget(), Sheet());
    EXPECT_EQ(Grid().GetItemText(2, 2), u"kept");
    EXPECT_EQ(Grid().GetRedoName(), u"Typing");
    // Getting "abc" back proves the editor's text was committed before the undo and not just
    // thrown away.
    Press(Qt::Key_Y);
    EXPECT_EQ(Grid().GetItemText(2, 2), u"abc");

    FocusCell(Window(), 5, 3);
    PickNextOption(Window());
    ASSERT_NE(Grid().GetItemText(5, 3), u"");
    EXPECT_EQ(Grid().GetUndoName(), u"Pick");
    // F2 on a category cell drops its list open, so the next Ctrl+Z goes to the popup and not to
    // the sheet.
    QTest::keyClick(Sheet(), Qt::Key_F2);
    Settle();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "no list open";
    // The list closes without making a step of its own, so what is undone is the earlier pick and
    // the cell is empty again.
    Press(Qt::Key_Z);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(Grid().GetItemText(5, 3), u"");
    EXPECT_EQ(Grid().GetRedoName(), u"Pick");

    // With the pick gone, the next step back is the redone "abc", which returns the cell to
    // "kept".
    Press(Qt::Key_Z);
    EXPECT_EQ(Grid().GetItemText(2, 2), u"kept");
}

}  // namespace
}  // namespace apptest

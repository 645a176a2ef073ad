// The line commands as the user reaches them: keys on the real sheet widget,
// the Edit menu, the ribbon's Lines panel and the status bar's refusal.

#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

#include "app/Commands.h"
#include "app/ribbon/RibbonBar.h"
#include "app/ribbon/RibbonDefinition.h"
#include "sheet/LineCommands.h"
#include "sheet/SheetLayout.h"
#include "tests/app/AppFixture.h"
#include "tests/app/SheetInput.h"

namespace apptest {
namespace {

namespace cmd = app::cmd;

class LineKeys : public AppFixture {
  public:
    // Looked up on each call, so it follows the active document; one must be open.
    sheet::CTabulaGrid& Grid() { return ActiveGrid(Window()); }
    QWidget* Sheet() { return Docs().ActiveDocument()->SheetWidget(); }
    // Lines 1 to 3 laid out as three categories, each with a label.
    void LayOutThreeLines() {
        const std::u16string categories[] = {u"Control", u"Math", u"Pin I/O"};
        for (int32_t row = 1; row <= 3; ++row) {
            // Goes through the grid's handler for a finished edit, so whatever hangs on a category
            // change, such as the cell colours compared later, happens here as well.
            Grid().OnCellEditEnded(row, sheet::kCategoryColumn, categories[row - 1]);
            // Row 2 gets "line2". The number is a single character, so this way of building it
            // holds only up to row 9.
            Grid().OnCellEditEnded(row, sheet::kLabelColumn,
                                   u"line" + std::u16string(1, u'0' + row));
        }
    }
    std::u16string Category(int32_t row) { return Grid().GetItemText(row, sheet::kCategoryColumn); }
    // The key goes to whatever widget has the focus, not straight to the sheet, so FocusCell must
    // come first. Settle lets the command finish before the caller looks.
    void Press(int key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
        Settle();
    }
};

TEST_F(LineKeys, KeysMoveInsertDeleteAndDuplicateWholeLines) {
    ASSERT_TRUE(Start());
    LayOutThreeLines();
    // Taken before the moves, to show later that the colour went along with the line.
    const platform::COLORREF control = Grid().GetCell(1, sheet::kCommentColumn)->GetBackColor();
    FocusCell(Window(), 1, sheet::kLabelColumn);

    // Alt+Down twice takes line 1 to line 3, colours and type list along.
    Press(Qt::Key_Down, Qt::AltModifier);
    Press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Category(1), u"Math");
    EXPECT_EQ(Category(2), u"Pin I/O");
    EXPECT_EQ(Category(3), u"Control");
    EXPECT_EQ(Grid().GetCell(3, sheet::kCommentColumn)->GetBackColor(), control);
    // The heading numbers belong to the places, not to the lines: the line that was 1 now stands
    // beside a 3.
    EXPECT_EQ(Grid().GetItemText(3, 0), u"3");
    EXPECT_EQ(Grid().GetFocusedCell().row, 3);
    // One step back gives Math, Control, Pin I/O, the order that the rest of the test starts from.
    Press(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(Category(2), u"Control");

    // Each insert key opens an empty line at line 2; Ctrl+- takes it away.
    // Ctrl+Shift+= is the keystroke that gives Ctrl++ on most layouts: listed
    // too, it would make that keystroke ambiguous, and Qt would run neither.
    EXPECT_EQ(Action(cmd::EditInsertLine).shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Equal),
                                   QKeySequence(Qt::CTRL | Qt::Key_Plus)}));
    // The whole sheet is compared, not just the categories, so an insert and a delete must cancel
    // out in every cell the text covers.
    const std::string before = WholeSheet(Grid());
    const std::pair<int, Qt::KeyboardModifiers> insertKeys[] = {
        {Qt::Key_Equal, Qt::ControlModifier},
        {Qt::Key_Plus, Qt::ControlModifier},
    };
    for (const auto& [key, modifiers] : insertKeys) {
        FocusCell(Window(), 2, sheet::kLabelColumn);
        Press(key, modifiers);
        EXPECT_EQ(Category(2), u"");
        EXPECT_EQ(Category(3), u"Control");
        // No FocusCell before this: the delete has to hit the new empty line, so the insert must
        // leave the focus there.
        Press(Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_EQ(WholeSheet(Grid()), before);
    }

    // Ctrl with the keypad's plus stays the sheet's: it fits every column.
    FocusCell(Window(), 2, sheet::kLabelColumn);
    Press(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(Category(2), u"Control");

    FocusCell(Window(), 1, sheet::kLabelColumn);
    Press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Category(1), u"Math");
    EXPECT_EQ(Category(2), u"Math");
    EXPECT_EQ(Category(3), u"Control");
    EXPECT_TRUE(Window().windowTitle().contains(QLatin1Char('*')));
}

TEST_F(LineKeys, AnOpenListKeepsAltDown) {
    ASSERT_TRUE(Start());
    LayOutThreeLines();
    FocusCell(Window(), 1, sheet::kCategoryColumn);
    QTest::keyClick(Sheet(), Qt::Key_F2);
    Settle();
    // Without an open editor Alt+Down would rightly move the line, so the test stops here if F2
    // did not open one.
    ASSERT_TRUE(Grid().GetCell(1, sheet::kCategoryColumn)->IsEditing());
    // The key must go where a user's would: to the popup's focused widget if the list is a popup
    // that has one, otherwise to the widget with the focus.
    QWidget* list = QApplication::activePopupWidget();
    QWidget* target = list != nullptr && list->focusWidget() != nullptr
                          ? list->focusWidget()
                          : QApplication::focusWidget();
    QTest::keyClick(target, Qt::Key_Down, Qt::AltModifier);
    Settle();
    EXPECT_EQ(Category(1), u"Control");
    EXPECT_EQ(Category(2), u"Math");
}

TEST_F(LineKeys, ARefusedInsertSaysWhyInTheStatusBarAndChangesNothing) {
    ASSERT_TRUE(Start());
    LayOutThreeLines();
    // Row 0 holds the headings, so the last line's index is the row count less one. With text in
    // it, an insert would push that text off the sheet.
    const int32_t last = Grid().GetRowCount() - 1;
    Grid().OnCellEditEnded(last, sheet::kLabelColumn, u"end");
    FocusCell(Window(), 1, sheet::kLabelColumn);
    const std::string before = WholeSheet(Grid());
    FocusCell(Window(), 1, sheet::kLabelColumn);
    Press(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(WholeSheet(Grid()), before);
    EXPECT_EQ(Window().statusBar()->currentMessage(),
              QString::fromStdU16String(std::u16string(sheet::kLinesWouldBeLostMessage)));
    // A later command that runs takes the stale reason away.
    FocusCell(Window(), 1, sheet::kLabelColumn);
    // A move only swaps lines and pushes nothing off the end, so it runs although the last line is
    // in use.
    Press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_NE(WholeSheet(Grid()), before);
    EXPECT_EQ(Window().statusBar()->currentMessage(), QString());
}

TEST_F(LineKeys, TheCommandsStandInTheEditMenuAndTheRibbonAndNeedALine) {
    ASSERT_TRUE(Start());
    QStringList edit;
    for (QAction* top : Window().menuBar()->actions()) {
        if (top->text() == QStringLiteral("&Edit") && top->menu() != nullptr) {
            for (QAction* action : top->menu()->actions()) {
                // Separators are kept as "-", so the comparison also covers the grouping of the
                // entries.
                edit.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
            }
        }
    }
    // A missing Paste would give -1, and the list below would then be taken from the menu's start;
    // hence the check that follows.
    const qsizetype paste = edit.indexOf(Action(cmd::EditPaste).text());
    ASSERT_GE(paste, 0);
    EXPECT_EQ(
        edit.mid(paste + 1),
        (QStringList{"-", Action(cmd::EditInsertLine).text(), Action(cmd::EditDeleteLine).text(),
                     Action(cmd::EditMoveLineUp).text(), Action(cmd::EditMoveLineDown).text(),
                     Action(cmd::EditDuplicateLine).text()}));
    QStringList lines;
    Window().Ribbon()->Definition().Visit([&lines](const app::ribbon::RibbonElement& element) {
        // Relies on the ids of the five line commands lying in one unbroken run, from insert to
        // duplicate.
        if (element.command >= cmd::EditInsertLine && element.command <= cmd::EditDuplicateLine) {
            lines.push_back(element.text + QLatin1Char('/') + element.keyTip);
        }
        // False lets the visit go on to the next element, so all five are collected.
        return false;
    });
    EXPECT_EQ(lines, (QStringList{"Insert Line/I", "Delete Line/E", "Move Line Up/U",
                                  "Move Line Down/N", "Duplicate Line/K"}));

    // A line with room: all but Move Up on the first line.
    FocusCell(Window(), 1, sheet::kLabelColumn);
    EXPECT_TRUE(Enabled(cmd::EditInsertLine));
    EXPECT_TRUE(Enabled(cmd::EditDeleteLine));
    // The first line has no line above it to change places with.
    EXPECT_FALSE(Enabled(cmd::EditMoveLineUp));
    EXPECT_TRUE(Enabled(cmd::EditMoveLineDown));
    EXPECT_TRUE(Enabled(cmd::EditDuplicateLine));
    // No line chosen, then no document.
    Grid().SetFocusedCell(-1, -1);
    // Both the focus and the selection are taken away, so neither can name a line for the
    // commands.
    Grid().ClearSelection();
    EXPECT_FALSE(Enabled(cmd::EditDeleteLine));
    Docs().CloseDocument(Docs().ActiveDocument());
    Settle();
    // With the last document closed the commands must be greyed, not fail for want of a sheet.
    EXPECT_FALSE(Enabled(cmd::EditInsertLine));
}

}  // namespace
}  // namespace apptest

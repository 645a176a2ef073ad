/*
 * Plays key presses, clicks and drags on the grid widget of a new document's sheet and reads back
 * the focus cell, selection, open editor, column widths, headings and scroll position. Events
 * travel by one of two routes: straight to the widget, or through its QWindow, where Qt picks the
 * receiver itself; some tests run both. Settle lets queued work finish before results are read.
 * Mouse tests finish with MouseFree, which demands that no grab, auto-scroll timer or mode needing
 * the button is left over. Cases in a loop share one sheet, so a pass sets up again the focus,
 * texts or widths it relies on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <string>

#include "app/DocumentWindow.h"
#include "grid/GridCtrl.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/SinkWidget.h"
#include "tests/support/SheetPageFixture.h"

namespace qttest {
namespace {

using grid::CCellID;
using grid::CellRange;

constexpr int kLastRow = 89;
constexpr int kLastColumn = 12;
// Index 0 is the heading in both directions, so the last index is also the number of data lines:
// 89 rows by 12 columns, 1068 data cells.
constexpr int kDataColumns = kLastColumn;
constexpr int kDataRows = kLastRow;
constexpr int kLabelColumn = 2;
constexpr int kCategoryColumn = 3;
constexpr int kTypeColumn = 4;
constexpr int kLastHeadingColumn = 11;
// Auto-scroll: where the pointer is held, how long scrolling may take at most
// (the machine is shared), and a few periods.
constexpr int kOutsideBy = 40;
constexpr int kAutoScrollWaitMs = 5000;
// Four periods are long enough for a timer that was left running to fire and move the view.
constexpr int kSeveralTicksMs = 4 * grid::kAutoScrollIntervalMs;
constexpr int kNarrowWidth = 40;
constexpr int kLineMovedBy = 15;

// Comparing ranges as text makes a failed check print coordinates, such as "(3,2)-(4,2)", in place
// of raw bytes.
std::string Text(const CellRange& range) {
    return "(" + std::to_string(range.minRow) + "," + std::to_string(range.minCol) + ")-(" +
           std::to_string(range.maxRow) + "," + std::to_string(range.maxCol) + ")";
}

std::string Text(const CCellID& cell) {
    return "(" + std::to_string(cell.row) + "," + std::to_string(cell.col) + ")";
}

// A new document's sheet in a real window on the offscreen platform, driven
// by key and mouse events sent to the grid's widget.
class KeyboardMouse : public SheetPageFixture {
  protected:
    KeyboardMouse() {}

    // ASSERT cannot be used in a function that returns a value. A failed lookup is recorded as a
    // failure, and the test goes on with a rectangle that was not filled in.
    platform::Rect CellRect(int row, int column) {
        platform::Rect rect;
        EXPECT_TRUE(grid().GetCellRect(row, column, rect)) << row << "," << column;
        return rect;
    }
    // The point is in the widget's own coordinates. It has to be asked for again after scrolling
    // or after a change of widths.
    QPoint CellCentre(int row, int column) {
        const platform::Rect rect = CellRect(row, column);
        return QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    // The x of the border on the right of a column: the first pixel of the next one.
    int RightBorder(int column) {
        // A column that starts at x = 100 and is 60 wide has its border at 160, while its own last
        // pixel is 159. Tests add small offsets to this x to land on one side or the other.
        platform::Point origin;
        EXPECT_TRUE(grid().GetCellTopLeft(0, column, origin));
        return origin.x + grid().GetColumnWidth(column);
    }
    // Row 0 starts at the top of the widget, so half its height is a y inside the headings, where
    // column borders can be grabbed.
    int HeadingMiddle() { return grid().GetRowHeight(0) / 2; }

    // Focus cell, start cell and selected range are separate state in the grid. All three are set,
    // so a later Shift key or drag does not extend from a start cell left by an earlier step. No
    // mouse event is involved.
    void Focus(int row, int column) {
        grid().SetFocusedCell(row, column);
        grid().SetSelectionStartCell({row, column});
        grid().SelectCellRange({row, column, row, column});
    }
    // The effect depends on the focus: a click on another cell moves the focus there, while one on
    // the cell that already has it can open its editor. That is why some tests click the same cell
    // twice.
    void Click(int row, int column) {
        QTest::mouseClick(gridWidget(), Qt::LeftButton, {}, CellCentre(row, column));
        Settle();
    }
    // Sent to the grid's widget even if an editor has the focus. Keys meant for an editor or list
    // are sent to that widget by the tests themselves.
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(gridWidget(), static_cast<Qt::Key>(key), modifiers);
        Settle();
    }
    // A mouse event straight to the grid's widget.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        // The button is the one that changed and the held buttons are those down at that moment. A
        // move changes none, so Hover and Drag differ just in what is held.
        QMouseEvent event(type, at, gridWidget()->mapToGlobal(at), button, held, {});
        QApplication::sendEvent(gridWidget(), &event);
    }
    // Events through the window system arrive as Qt delivers them on a desktop.
    QWindow* window() { return gridWidget()->window()->windowHandle(); }
    // The grid sits inside other widgets, so its coordinates are not the window's. Going by way of
    // the screen position accounts for the nesting at any depth.
    QPoint InWindow(QPoint at) { return window()->mapFromGlobal(gridWidget()->mapToGlobal(at)); }
    void DoubleClick(QPoint at, bool throughWindow) {
        // On the window route QTest and Qt produce the whole sequence. On the widget route it is
        // put together by hand, and the last release ends what the second press began.
        if (throughWindow) {
            QTest::mouseDClick(window(), Qt::LeftButton, {}, InWindow(at));
        } else {
            // As a desktop delivers it: press, release, double click, release.
            QTest::mouseClick(gridWidget(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(gridWidget(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(gridWidget(), Qt::LeftButton, {}, at);
        }
        Settle();
    }
    void Hover(QPoint at) { Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    // Sends just the move. The test has to press before it and release after it, or the grid keeps
    // waiting for the button to come up.
    void Drag(QPoint at) { Send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }

    // An editor counts as open when it has the focus. The result is null if the focus is on
    // another kind of widget, such as the grid or a list, or nowhere at all.
    QLineEdit* OpenEditor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    QComboBox* OpenList() { return qobject_cast<QComboBox*>(QApplication::focusWidget()); }
    // Ends whatever editor is open, leaving the cell as it was.
    void CloseEditor() {
        // Escape goes to whichever widget has the focus, editor or list. With the focus already on
        // the grid this step is skipped, so the function can be called when nothing is open.
        if (QWidget* focus = QApplication::focusWidget();
            focus != nullptr && focus != gridWidget()) {
            QTest::keyClick(focus, Qt::Key_Escape);
            Settle();
        }
        // The focus may still be nowhere or on another widget. Putting it back gives the next case
        // the same start.
        if (QApplication::focusWidget() != gridWidget()) {
            gridWidget()->setFocus();
            Settle();
        }
    }
    static void Pick(QComboBox& list, const QString& text) {
        const int index = list.findText(text);
        // findText gives -1 for an unknown text. The assertion leaves this function but not the
        // calling test, which then fails at its own later checks.
        ASSERT_GE(index, 0) << text.toStdString();
        list.setCurrentIndex(index);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user. It is emitted here so the grid hears of the choice as if it had been clicked.
        emit list.activated(index);
        Settle();
    }

    // Once the button is up nothing of the mouse interaction may stay behind.
    ::testing::AssertionResult MouseFree() {
        // A title tip over a clipped text holds the mouse until the pointer leaves it.
        const QWidget* tip = platform::qt::QtPlatform::WidgetOf(grid().GetTitleTip().GetPopup());
        // The null test has to come first: with no grabber at all, comparing with an existing tip
        // would also come out as different.
        if (QWidget::mouseGrabber() != nullptr && QWidget::mouseGrabber() != tip) {
            return ::testing::AssertionFailure() << "a widget still grabs the mouse";
        }
        // An id of 0 means that no timer is running.
        if (grid().Pointer().AutoScrollTimer() != 0) {
            return ::testing::AssertionFailure() << "the auto-scroll timer still runs";
        }
        // A hover may leave a border mode; nothing that needs the button may stay.
        const grid::MouseMode mode = grid().Pointer().Mode();
        if (mode != grid::ModeIdle && mode != grid::ModeColumnBorder &&
            mode != grid::ModeRowBorder) {
            return ::testing::AssertionFailure() << "the mouse mode is still " << mode;
        }
        // Each earlier return carries its own reason, so a failed EXPECT_TRUE says what was left
        // behind.
        return ::testing::AssertionSuccess();
    }
};

// --- keyboard -----------------------------------------------------------------------

TEST_F(KeyboardMouse, ShiftArrowsGrowTheBlockFromTheStartCell) {
    Click(3, 2);
    ASSERT_EQ(grid().GetFocusedCell(), CCellID(3, 2));

    // The start cell stays at (3, 2) while the focus moves. One step down covers rows 3 to 4, one
    // step right then adds column 3, and the two by two block has 4 cells.
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Text(grid().GetSelectionBounds()), Text(CellRange(3, 2, 4, 2)));
    EXPECT_EQ(grid().GetFocusedCell(), CCellID(4, 2));

    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Text(grid().GetSelectionBounds()), Text(CellRange(3, 2, 4, 3)));
    EXPECT_EQ(grid().CountSelectedCells(), 4);
    EXPECT_EQ(grid().GetFocusedCell(), CCellID(4, 3));

    // Without Shift the block collapses to the new focus cell.
    Key(Qt::Key_Right);
    // The step is counted from the focus cell (4, 3), not from the start cell (3, 2), so it ends
    // on (4, 4).
    EXPECT_EQ(Text(grid().GetSelectionBounds()), Text(CellRange(4, 4, 4, 4)));
    EXPECT_EQ(grid().CountSelectedCells(), 1);
}

TEST_F(KeyboardMouse, NavigationKeysMoveTheFocusAndItsSingleCellSelection) {
    struct Case {
        const char* name;
        CCellID from;
        int key;
        Qt::KeyboardModifiers modifiers;
        CCellID to;
    };
    // Wrapping skips the headings: from (5, 12) Tab goes to column 1 of row 6, not to column 0.
    // Shift+Tab is listed in two forms, since Qt may report it as Backtab or as Tab with Shift,
    // and both have to step back.
    const Case cases[] = {
        {"Tab wraps to column 1 of the next row", {5, kLastColumn}, Qt::Key_Tab, {}, {6, 1}},
        {"Shift+Tab (Backtab) wraps back",
         {6, 1},
         Qt::Key_Backtab,
         Qt::ShiftModifier,
         {5, kLastColumn}},
        {"Shift+Tab as Tab with Shift", {6, 1}, Qt::Key_Tab, Qt::ShiftModifier, {5, kLastColumn}},
        {"Tab on the last cell stays",
         {kLastRow, kLastColumn},
         Qt::Key_Tab,
         {},
         {kLastRow, kLastColumn}},
        {"Ctrl+Home goes to the first data cell",
         {40, 7},
         Qt::Key_Home,
         Qt::ControlModifier,
         {1, 1}},
        {"Home keeps the row", {40, 7}, Qt::Key_Home, {}, {40, 1}},
        {"Ctrl+End goes to the last cell",
         {3, 3},
         Qt::Key_End,
         Qt::ControlModifier,
         {kLastRow, kLastColumn}},
        {"Left stops at the first data column", {4, 1}, Qt::Key_Left, {}, {4, 1}},
        {"Up stops at the first data row", {1, 4}, Qt::Key_Up, {}, {1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Focus(c.from.row, c.from.col);
        Key(c.key, c.modifiers);
        EXPECT_EQ(Text(grid().GetFocusedCell()), Text(c.to));
        EXPECT_EQ(Text(grid().GetSelectionBounds()),
                  Text(CellRange(c.to.row, c.to.col, c.to.row, c.to.col)));
        // The start cell must move along with the focus. Otherwise the next Shift key would
        // stretch a block from the place left behind.
        EXPECT_EQ(grid().GetSelectionStartCell(), c.to);
        // Qt itself uses Tab and Backtab to pass the focus between widgets; the grid has to keep
        // both for its cells.
        EXPECT_EQ(QApplication::focusWidget(), gridWidget());
    }
}

TEST_F(KeyboardMouse, TypedKeysOpenTheEditorWithTheirOwnStart) {
    struct Case {
        const char* name;
        int key;
        // The characters the key event carries, kept apart from the key code because the grid may
        // act on either. F2 has none.
        QString text;
        QString editorText;
        QString selected;
        int caret;  // where nothing is selected
    };
    const QString old = QStringLiteral("old");
    // The characters ( and % have the codes 0x28 and 0x25, which are also the Windows virtual keys
    // for Down and Left. Taking one for the other would move the focus instead of opening the
    // editor. A caret of 3 stands after "old", 2 after "ol" and 1 after "x".
    const Case cases[] = {
        {"a letter replaces the text", Qt::Key_X, QStringLiteral("x"), QStringLiteral("x"), {}, 1},
        {"Enter puts the caret after the text", Qt::Key_Return, QStringLiteral("\r"), old, {}, 3},
        {"F2 puts the caret after the text", Qt::Key_F2, {}, old, {}, 3},
        {"Backspace deletes the last character",
         Qt::Key_Backspace,
         QStringLiteral("\b"),
         QStringLiteral("ol"),
         {},
         2},
        {"Space selects the text", Qt::Key_Space, QStringLiteral(" "), old, old, {}},
        {"an opening parenthesis selects the text",
         Qt::Key_ParenLeft,
         QStringLiteral("("),
         old,
         old,
         {}},
        {"a percent sign is a character, not Left",
         Qt::Key_Percent,
         QStringLiteral("%"),
         old,
         old,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid().SetItemText(2, kLabelColumn, u"old");
        Focus(2, kLabelColumn);
        // The event is built by hand to set key code and text independently, which QTest::keyClick
        // would not allow. No release follows, so the press alone must open the editor.
        QKeyEvent press(QEvent::KeyPress, c.key, {}, c.text);
        QApplication::sendEvent(gridWidget(), &press);
        Settle();
        QLineEdit* editor = OpenEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), c.editorText);
        EXPECT_EQ(editor->selectedText(), c.selected);
        // With text selected the caret sits at one end of the selection, so it is checked just
        // where nothing is selected.
        if (c.selected.isEmpty()) {
            EXPECT_EQ(editor->cursorPosition(), c.caret);
        }
        // The key opened the editor in place and did not also move the focus.
        EXPECT_EQ(grid().GetFocusedCell(), CCellID(2, kLabelColumn));
        CloseEditor();
        // CloseEditor sends Escape, which drops the edit: neither "x" nor "ol" may reach the cell.
        EXPECT_EQ(grid().GetItemText(2, kLabelColumn), u"old");
    }
}

// Every key with every combination of modifiers: nothing crashes, Alt never
// navigates, with Ctrl or Alt only F2 opens an editor, the focus stays in the grid.
TEST_F(KeyboardMouse, KeysWithAnyModifiersAreSafe) {
    const int keys[] = {Qt::Key_A,      Qt::Key_C,        Qt::Key_V,      Qt::Key_X,
                        Qt::Key_Z,      Qt::Key_5,        Qt::Key_Down,   Qt::Key_Up,
                        Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Tab,    Qt::Key_Backtab,
                        Qt::Key_Home,   Qt::Key_End,      Qt::Key_PageUp, Qt::Key_PageDown,
                        Qt::Key_Delete, Qt::Key_Insert,   Qt::Key_F2,     Qt::Key_Return,
                        Qt::Key_Enter,  Qt::Key_Escape,   Qt::Key_Space,  Qt::Key_Backspace,
                        Qt::Key_Plus,   Qt::Key_ParenLeft};
    // With 26 keys this makes 260 combinations. Single modifiers come first, then mixed ones, as a
    // key with Ctrl and Alt may be handled differently from either alone.
    const Qt::KeyboardModifiers modifierSets[] = {
        Qt::NoModifier,
        Qt::ShiftModifier,
        Qt::ControlModifier,
        Qt::AltModifier,
        Qt::MetaModifier,
        Qt::KeypadModifier,
        Qt::ControlModifier | Qt::ShiftModifier,
        Qt::ControlModifier | Qt::AltModifier,
        Qt::AltModifier | Qt::ShiftModifier,
        Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier,
    };
    // A cell well inside the sheet, so a step in any direction would be seen and is not hidden by
    // a stop at the edge.
    const CCellID start(40, 6);
    for (const Qt::KeyboardModifiers modifiers : modifierSets) {
        for (const int key : keys) {
            // Names the combination in a failure message, which would otherwise just point into
            // the loop.
            SCOPED_TRACE(QKeySequence(key | modifiers.toInt()).toString().toStdString());
            Focus(start.row, start.col);
            Key(key, modifiers);
            const CCellID focus = grid().GetFocusedCell();
            // (-1, -1) is how the grid says that no cell has the focus. It is allowed here; any
            // other cell must exist in the sheet.
            EXPECT_TRUE(focus == CCellID(-1, -1) || grid().IsValid(focus)) << Text(focus);
            const bool alt = (modifiers & Qt::AltModifier) != 0;
            const bool control = (modifiers & Qt::ControlModifier) != 0;
            if (alt) {
                EXPECT_EQ(focus, start);
            }
            // With Alt held not even F2 may open an editor. With Ctrl but no Alt, F2 is left out
            // of the check and other keys must open none.
            if (alt || (control && key != Qt::Key_F2)) {
                EXPECT_EQ(OpenEditor(), nullptr);
            }
            CloseEditor();
            EXPECT_EQ(QApplication::focusWidget(), gridWidget());
            // The edit was cancelled just before, so text found here would have been written into
            // the cell by the key itself.
            EXPECT_EQ(grid().GetItemText(start.row, start.col), u"");
        }
    }
}

TEST_F(KeyboardMouse, CtrlAWithTheFocusInTheSheetSelectsEveryDataCell) {
    Click(3, kLabelColumn);
    Key(Qt::Key_A, Qt::ControlModifier);
    // 89 rows by 12 columns give 1068 cells; the headings are not counted.
    EXPECT_EQ(grid().CountSelectedCells(), kDataRows * kDataColumns);
    EXPECT_EQ(OpenEditor(), nullptr);
}

// --- mouse: editing and selecting ----------------------------------------------------

TEST_F(KeyboardMouse, APressOnTheFocusCellTextEditsButADragClearsTheSelection) {
    grid().SetItemText(2, kLabelColumn, u"label");
    const QPoint centre = CellCentre(2, kLabelColumn);
    // The focus comes from elsewhere, so this first click just moves it here. The second click, on
    // the cell that now has it, opens the editor.
    Click(2, kLabelColumn);
    ASSERT_EQ(grid().GetFocusedCell(), CCellID(2, kLabelColumn));
    EXPECT_EQ(OpenEditor(), nullptr);
    EXPECT_TRUE(MouseFree());

    QTest::mouseClick(gridWidget(), Qt::LeftButton, {}, centre);
    Settle();
    QLineEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("label"));
    EXPECT_EQ(editor->cursorPosition(), editor->text().size());
    EXPECT_TRUE(MouseFree());
    CloseEditor();

    // Going to another cell and back leaves (2, 2) with the focus and no editor, the same state
    // from which the click above started an edit.
    Click(3, kLabelColumn);
    Click(2, kLabelColumn);
    ASSERT_EQ(grid().CountSelectedCells(), 1);
    QTest::mousePress(gridWidget(), Qt::LeftButton, {}, centre);
    // A move of 2 by 1 pixels stays inside the cell, yet it is enough to make the press a drag
    // instead of a click. The release then opens no editor, and both selection and focus cell are
    // gone.
    Drag(centre + QPoint(2, 1));
    QTest::mouseRelease(gridWidget(), Qt::LeftButton, {}, centre + QPoint(2, 1));
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), gridWidget());
    EXPECT_EQ(grid().CountSelectedCells(), 0);
    EXPECT_EQ(grid().GetFocusedCell(), CCellID(-1, -1));
    EXPECT_FALSE(grid().GetCell(2, kLabelColumn)->IsEditing());
    EXPECT_TRUE(MouseFree());
}

TEST_F(KeyboardMouse, DraggingOverCellsSelectsTheBlockAndReleasesTheMouse) {
    for (const bool throughWindow : {false, true}) {
        SCOPED_TRACE(throughWindow ? "through the window system" : "straight to the widget");
        // Both routes end in the same block. Moving the focus and selection away first keeps the
        // result of one pass from standing in for the next.
        Focus(9, 9);
        const QPoint start = CellCentre(2, 2);
        const QPoint middle = CellCentre(3, 3);
        const QPoint end = CellCentre(4, 4);
        if (throughWindow) {
            QTest::mousePress(window(), Qt::LeftButton, {}, InWindow(start));
        } else {
            QTest::mousePress(gridWidget(), Qt::LeftButton, {}, start);
        }
        // The press alone takes the mouse and starts the timer, before the pointer has left the
        // first cell. Later moves outside the widget thus still reach the grid.
        EXPECT_EQ(QWidget::mouseGrabber(), gridWidget());
        EXPECT_EQ(grid().Pointer().AutoScrollTimer(), grid::kAutoScrollTimerId);
        if (throughWindow) {
            QTest::mouseMove(window(), InWindow(middle));
            QTest::mouseMove(window(), InWindow(end));
            QTest::mouseRelease(window(), Qt::LeftButton, {}, InWindow(end));
        } else {
            Drag(middle);
            Drag(end);
            QTest::mouseRelease(gridWidget(), Qt::LeftButton, {}, end);
        }
        Settle();
        EXPECT_EQ(Text(grid().GetSelectionBounds()), Text(CellRange(2, 2, 4, 4)));
        // Rows 2 to 4 by columns 2 to 4: nine cells without a gap, which the bounds alone would
        // not show.
        EXPECT_EQ(grid().CountSelectedCells(), 9);
        EXPECT_EQ(grid().GetFocusedCell(), CCellID(4, 4));
        EXPECT_TRUE(MouseFree());
    }
}

TEST_F(KeyboardMouse, KeysDuringADragMoveOnlyTheFocus) {
    QTest::mousePress(gridWidget(), Qt::LeftButton, {}, CellCentre(2, 2));
    Drag(CellCentre(3, 3));
    // The drag had brought the focus to (3, 3), so Down moves it to (4, 3). The block still ends
    // where the pointer is, not where the focus went.
    Key(Qt::Key_Down);
    EXPECT_EQ(grid().GetFocusedCell(), CCellID(4, 3));
    EXPECT_EQ(Text(grid().GetSelectionBounds()), Text(CellRange(2, 2, 3, 3)));
    // Typing while the button is down opens no editor to take the mouse's work away.
    Key(Qt::Key_W);
    EXPECT_EQ(QApplication::focusWidget(), gridWidget());
    EXPECT_EQ(QWidget::mouseGrabber(), gridWidget());
    // The release is over (3, 3), the last cell of the block, so it must not change the selection.
    QTest::mouseRelease(gridWidget(), Qt::LeftButton, {}, CellCentre(3, 3));
    Settle();
    EXPECT_EQ(Text(grid().GetSelectionBounds()), Text(CellRange(2, 2, 3, 3)));
    // (4, 3) had the focus when the letter was typed, so this is where it would have landed.
    EXPECT_EQ(grid().GetItemText(4, 3), u"");
    EXPECT_TRUE(MouseFree());
}

TEST_F(KeyboardMouse, ADoubleClickOnACellsTextOpensItsEditor) {
    for (const bool throughWindow : {false, true}) {
        SCOPED_TRACE(throughWindow ? "through the window system" : "straight to the widget");
        grid().SetItemText(3, kLabelColumn, u"text");
        // With the focus elsewhere, the first click of the pair just selects the cell and it takes
        // the double click to open the editor.
        Focus(9, 9);
        const QPoint at = CellCentre(3, kLabelColumn);
        DoubleClick(at, throughWindow);
        QLineEdit* editor = OpenEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("text"));
        EXPECT_EQ(grid().GetFocusedCell(), CCellID(3, kLabelColumn));
        EXPECT_TRUE(MouseFree());
        CloseEditor();
    }
}

TEST_F(KeyboardMouse, HeadingPressesSelectWholeColumnsRowsOrEverything) {
    struct Case {
        const char* name;
        CCellID pressed;
        // Equal to the pressed cell where nothing is dragged. The move is still sent then, to show
        // that moving within the pressed heading changes nothing.
        CCellID draggedTo;
        CellRange selected;
    };
    const Case cases[] = {
        {"a column heading", {0, 4}, {0, 4}, {1, 4, kLastRow, 4}},
        {"dragging along column headings", {0, 4}, {0, 6}, {1, 4, kLastRow, 6}},
        {"a row heading", {5, 0}, {5, 0}, {5, 1, 5, kLastColumn}},
        {"dragging down row headings", {5, 0}, {7, 0}, {5, 1, 7, kLastColumn}},
        {"the top-left heading", {0, 0}, {0, 0}, {1, 1, kLastRow, kLastColumn}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Focus(9, 9);
        QTest::mousePress(gridWidget(), Qt::LeftButton, {},
                          CellCentre(c.pressed.row, c.pressed.col));
        const QPoint end = CellCentre(c.draggedTo.row, c.draggedTo.col);
        Drag(end);
        QTest::mouseRelease(gridWidget(), Qt::LeftButton, {}, end);
        Settle();
        EXPECT_EQ(Text(grid().GetSelectionBounds()), Text(c.selected));
        // The bounds could match with holes inside, so the cells are counted too. Columns 4 to 6
        // make 89 * 3 = 267; heading cells do not count.
        EXPECT_EQ(grid().CountSelectedCells(), (c.selected.maxRow - c.selected.minRow + 1) *
                                                   (c.selected.maxCol - c.selected.minCol + 1));
        EXPECT_TRUE(MouseFree());
    }
}

TEST_F(KeyboardMouse, ShiftAndCtrlClicksExtendAddAndRemove) {
    struct Step {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        CCellID clicked;
        int selectedCount;
        bool clickedSelected;
    };
    // Each step builds on the selection before it, so the order matters. The first click gives 1
    // cell, Shift makes (3, 2) to (5, 4) with 9, Ctrl takes out (4, 3) for 8 and adds (9, 9) for
    // 9, and a plain click drops them all for 1.
    const Step steps[] = {
        {"a click selects one cell", {}, {3, 2}, 1, true},
        {"Shift extends from the start cell", Qt::ShiftModifier, {5, 4}, 9, true},
        {"Ctrl on a selected cell deselects it", Qt::ControlModifier, {4, 3}, 8, false},
        {"Ctrl on another cell adds it", Qt::ControlModifier, {9, 9}, 9, true},
        {"a plain click starts again", {}, {6, 6}, 1, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        QTest::mouseClick(gridWidget(), Qt::LeftButton, step.modifiers,
                          CellCentre(step.clicked.row, step.clicked.col));
        Settle();
        EXPECT_EQ(grid().CountSelectedCells(), step.selectedCount);
        EXPECT_EQ(grid().IsCellSelected(step.clicked.row, step.clicked.col), step.clickedSelected);
        // The focus follows the click even when Ctrl has just deselected that cell.
        EXPECT_EQ(grid().GetFocusedCell(), step.clicked);
        EXPECT_EQ(OpenEditor(), nullptr);
        EXPECT_TRUE(MouseFree());
    }
}

// --- mouse: column borders -------------------------------------------------------------

TEST_F(KeyboardMouse, DraggingAColumnBorderInTheHeadingMovesItToTheRelease) {
    struct Case {
        const char* name;
        int pressOffset;  // from the border
        int dragBy;
        // The border ends under the pointer, so the distance of the press from the border counts
        // as well: pressed 2 pixels right of it and dragged by 20, the column grows by 22.
        int growth;
    };
    const Case cases[] = {
        {"on the border", 0, 20, 20},        {"2 pixels right of it", 2, 20, 22},
        {"2 pixels left of it", -2, 20, 18}, {"released where pressed", 0, 0, 0},
        {"dragged left", 0, -10, -10},
    };
    const int column = kLabelColumn;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Widths carry over from one case to the next, so growth is measured from the width at the
        // start of the case.
        const int before = grid().GetColumnWidth(column);
        const QPoint press(RightBorder(column) + c.pressOffset, HeadingMiddle());
        const QPoint release = press + QPoint(c.dragBy, 0);
        // The hover comes before the press, as with a real pointer. The cursor shape shows that
        // the grid has found the border, also at 2 pixels to either side.
        Hover(press);
        EXPECT_EQ(gridWidget()->cursor().shape(), Qt::SizeHorCursor);
        QTest::mousePress(gridWidget(), Qt::LeftButton, {}, press);
        EXPECT_EQ(grid().Pointer().Mode(), grid::ModeSizeColumn);
        EXPECT_EQ(QWidget::mouseGrabber(), gridWidget());
        Drag(release);
        QTest::mouseRelease(gridWidget(), Qt::LeftButton, {}, release);
        Settle();
        EXPECT_EQ(grid().GetColumnWidth(column), before + c.growth);
        EXPECT_TRUE(MouseFree());
        // Below the headings a border is not grabbed.
        Hover(QPoint(RightBorder(column), CellCentre(3, column).y()));
        // At the same x, but in a data row, the pointer stays an arrow, so pressing there selects
        // cells and does not resize.
        EXPECT_EQ(gridWidget()->cursor().shape(), Qt::ArrowCursor);
    }

    // The pointer is held right of the column's left edge, so it keeps a pixel.
    platform::Point origin;
    ASSERT_TRUE(grid().GetCellTopLeft(0, column, origin));
    const QPoint press(RightBorder(column), HeadingMiddle());
    // The release is 30 pixels left of the column's own left edge. Taken as it is, that would be a
    // width of -30; the column stops at 1 and can still be found and widened again.
    const QPoint farLeft(origin.x - 30, HeadingMiddle());
    Hover(press);
    QTest::mousePress(gridWidget(), Qt::LeftButton, {}, press);
    Drag(farLeft);
    QTest::mouseRelease(gridWidget(), Qt::LeftButton, {}, farLeft);
    Settle();
    EXPECT_EQ(grid().GetColumnWidth(column), 1);
    EXPECT_TRUE(MouseFree());
}

// The inverted line shows on screen while a border is dragged: at the press,
// following the pointer without a trace, and gone however the drag ends.
TEST_F(KeyboardMouse, TheSizingLineShowsOnScreenWhileABorderIsDragged) {
    struct Case {
        const char* name;
        // How the drag ends. Just the release may keep the new width; Escape and the loss of the
        // mouse both have to put things back.
        std::function<void(QPoint at)> end;
        bool resized;
    };
    const Case cases[] = {
        {"released",
         [this](QPoint at) { QTest::mouseRelease(gridWidget(), Qt::LeftButton, {}, at); }, true},
        {"Escape", [this](QPoint) { QTest::keyClick(gridWidget(), Qt::Key_Escape); }, false},
        {"capture lost", [this](QPoint) { grid().GetGridWindow()->ReleaseCapture(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int width = grid().GetColumnWidth(kLabelColumn);
        const QPoint press(RightBorder(kLabelColumn), HeadingMiddle());
        const QPoint moved = press + QPoint(kLineMovedBy, 0);
        // The line runs over the whole height, data rows included.
        const int dataY = CellCentre(3, kLabelColumn).y();
        // Done before the first picture, so anything the hover itself draws is in that picture and
        // not taken for the line.
        Hover(press);
        Settle();
        // What the window shows, as the screen gets it.
        const auto screen = [this] {
            Settle();
            return gridWidget()->grab().toImage();
        };
        const QImage clean = screen();
        QTest::mousePress(gridWidget(), Qt::LeftButton, {}, press);
        const QImage pressed = screen();
        EXPECT_NE(pressed.pixel(press.x(), dataY), clean.pixel(press.x(), dataY));
        Drag(moved);
        const QImage dragging = screen();
        EXPECT_NE(dragging.pixel(moved.x(), dataY), clean.pixel(moved.x(), dataY));
        // Where the line was at the press the old pixel must be back, or each move would leave a
        // stripe behind.
        EXPECT_EQ(dragging.pixel(press.x(), dataY), clean.pixel(press.x(), dataY));
        c.end(moved);
        const QImage after = screen();
        // Nothing is left that a full repaint would not draw.
        grid().Refresh();
        EXPECT_EQ(after, screen());
        // The pointer moved by 15 pixels, so the width differs after a release and must be the old
        // one after the two cancelled drags.
        EXPECT_EQ(grid().GetColumnWidth(kLabelColumn) != width, c.resized);
        // After a real resize the columns stand elsewhere, so a comparison with the first picture
        // makes sense just for the cancelled drags.
        if (!c.resized) {
            EXPECT_EQ(after, clean);
        }
        // After Escape or a lost capture the test's button is still down and comes up here. In the
        // first case this is a second release, which must do no harm.
        QTest::mouseRelease(gridWidget(), Qt::LeftButton, {}, moved);
        Settle();
        EXPECT_TRUE(MouseFree());
        // Puts the old width back, so each case starts with the border in the same place.
        grid().SetColumnWidth(kLabelColumn, width);
        grid().Refresh();
    }
}

// The widest cell of the column, as the cells measure themselves.
int WidestCell(grid::CGridCtrl& grid, int column) {
    // Cells measure their text against a drawing surface. It is held here for the whole loop
    // because the cells are given a bare pointer to it.
    std::unique_ptr<platform::Surface> surface = grid.GetWindowSurface();
    int widest = 0;
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        // Starts with the heading in row 0, whose text counts as well. A missing cell is passed
        // over, and a column without cells measures 0.
        if (const grid::CGridCellBase* cell = grid.GetCell(row, column)) {
            widest = std::max(widest, cell->MeasureCell(surface.get()).cx);
        }
    }
    return widest;
}

TEST_F(KeyboardMouse, ADoubleClickOnAHeadingBorderFitsTheColumn) {
    struct Case {
        const char* name;
        // -1 lies in the column to be fitted and 1 in the column after it. Both are near enough to
        // the same border and must fit the column on its left.
        int offset;  // from the border on the right of the column
        bool throughWindow;
    };
    const Case cases[] = {
        {"on its right edge, straight to the widget", -1, false},
        {"on its right edge, through the window system", -1, true},
        {"on the next column's left edge, straight to the widget", 1, false},
        {"on the next column's left edge, through the window system", 1, true},
    };
    const int column = kLabelColumn;
    grid().SetItemText(6, column, u"a label much wider than the column it sits in");
    const int widest = WidestCell(grid(), column);
    const int original = grid().GetColumnWidth(column);
    // If the long label did not exceed the present width, fitting the column would prove nothing.
    ASSERT_GT(widest, original);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has fitted the column; without this there would be nothing left to fit.
        grid().SetColumnWidth(column, original);
        const int nextWidth = grid().GetColumnWidth(column + 1);
        const QPoint border(RightBorder(column) + c.offset, HeadingMiddle());
        Hover(border);
        DoubleClick(border, c.throughWindow);
        EXPECT_EQ(grid().GetColumnWidth(column), widest);
        // At offset 1 the pointer is over the next column, so a grid that fitted the column under
        // the pointer would be caught here.
        EXPECT_EQ(grid().GetColumnWidth(column + 1), nextWidth);
        EXPECT_TRUE(MouseFree());
    }
}

TEST_F(KeyboardMouse, CtrlWithTheKeypadPlusFitsEveryColumn) {
    grid().SetItemText(6, kLabelColumn, u"a label much wider than the column it sits in");
    const int labelWidth = grid().GetColumnWidth(kLabelColumn);
    const int commentWidth = grid().GetColumnWidth(kLastColumn);
    // The focus is away from the label and last columns, so a change in their widths does not
    // depend on where the focus is.
    Focus(3, 3);
    // The plus of the main keyboard is a character, not the fitting key.
    Key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(grid().GetColumnWidth(kLabelColumn), labelWidth);
    EXPECT_EQ(grid().GetColumnWidth(kLastColumn), commentWidth);

    // The key code is the same as above; the keypad modifier alone tells the two plus keys apart.
    Key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(grid().GetColumnWidth(kLabelColumn), WidestCell(grid(), kLabelColumn));
    EXPECT_EQ(grid().GetColumnWidth(kLastColumn), WidestCell(grid(), kLastColumn));
    // Makes sure the width has really changed. Had the column been as wide as its widest cell from
    // the start, the check above would pass without any fitting.
    EXPECT_NE(grid().GetColumnWidth(kLastColumn), commentWidth);
    EXPECT_EQ(OpenEditor(), nullptr);
}

// F2 during a drag selection opens the focus cell's list, whose window takes
// the mouse: the release goes to the list, so the grid must hear that it lost
// the mouse, stop scrolling and leave the next click its own selection.
TEST_F(KeyboardMouse, ALostMouseEndsTheDragSelection) {
    // Sent through the window so that Qt chooses the receiver. Events sent straight to the grid
    // would reach it even with a popup open, and the release could not go astray.
    QTest::mousePress(window(), Qt::LeftButton, {}, InWindow(CellCentre(7, kLabelColumn)));
    QTest::mouseMove(window(), InWindow(CellCentre(7, kCategoryColumn)));
    // The drag has to end on the category column, since F2 opens a list there and not a line
    // editor.
    ASSERT_EQ(grid().GetFocusedCell(), CCellID(7, kCategoryColumn));
    ASSERT_EQ(grid().Pointer().AutoScrollTimer(), grid::kAutoScrollTimerId);
    Key(Qt::Key_F2);
    QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, InWindow(CellCentre(7, kCategoryColumn)));
    Settle();
    // The timer is off although the release went to the popup. The grid must have stopped it on
    // losing the mouse.
    EXPECT_EQ(grid().Pointer().AutoScrollTimer(), 0u);

    QTest::keyClick(list, Qt::Key_Escape);
    Settle();
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(MouseFree());
    // If the drag from (7, 2) were still alive, this click would extend its block instead of
    // selecting one cell.
    QTest::mouseClick(window(), Qt::LeftButton, {}, InWindow(CellCentre(12, 5)));
    Settle();
    EXPECT_EQ(Text(grid().GetSelectionBounds()), Text(CellRange(12, 5, 12, 5)));
    EXPECT_TRUE(MouseFree());
}

// --- mouse: auto-scroll --------------------------------------------------------------------

TEST_F(KeyboardMouse, HoldingTheButtonOutsideTheCellsScrollsAndExtends) {
    struct Case {
        const char* name;
        bool down;  // else right
    };
    const Case cases[] = {{"below the last visible row", true},
                          {"right of the last visible column", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Focus(1, 1);
        // Brings the view back to the top left. The first case leaves the sheet scrolled down, and
        // the positions and visible range read below depend on the start.
        Key(Qt::Key_Home, Qt::ControlModifier);
        const CCellID pressed(2, 2);
        const QPoint at = CellCentre(pressed.row, pressed.col);
        QTest::mousePress(gridWidget(), Qt::LeftButton, {}, at);
        ASSERT_EQ(grid().Pointer().AutoScrollTimer(), grid::kAutoScrollTimerId);
        const CellRange visible = grid().GetVisibleDataRange();
        // Picks the row or the column of a cell, so one body can check both directions.
        const auto along = [&](const CCellID& cell) { return c.down ? cell.row : cell.col; };
        const int firstBefore = along(grid().GetTopLeftDataCell());

        const QPoint outside = c.down ? QPoint(at.x(), gridWidget()->height() + kOutsideBy)
                                      : QPoint(gridWidget()->width() + kOutsideBy, at.y());
        Drag(outside);
        // The move event tells the grid the position once. The real cursor is put there too, so a
        // position asked for later, while the timer runs, agrees with it.
        QCursor::setPos(gridWidget()->mapToGlobal(outside));
        // The cursor is read back to see whether the platform moved it. If not, the button is
        // released before the skip, so the grid is not torn down in the middle of a drag.
        if (gridWidget()->mapFromGlobal(QCursor::pos()) != outside) {
            QTest::mouseRelease(gridWidget(), Qt::LeftButton, {}, outside);
            EXPECT_TRUE(MouseFree());
            GTEST_SKIP() << "QCursor::setPos does not place the pointer on this platform";
        }
        const int lastVisible = c.down ? visible.maxRow : visible.maxCol;
        // The focus walks one line per period and the grid scrolls once it passes the view.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return along(grid().GetFocusedCell()) > lastVisible &&
                       along(grid().GetTopLeftDataCell()) > firstBefore;
            },
            kAutoScrollWaitMs))
            << Text(grid().GetFocusedCell());
        const CellRange selected = grid().GetSelectionBounds();
        EXPECT_EQ(selected.minRow, pressed.row);
        EXPECT_EQ(selected.minCol, pressed.col);
        // The pointer left in one direction, so the block must stay one line wide in the other:
        // dragged down from (2, 2), it covers column 2 alone.
        EXPECT_EQ(c.down ? selected.maxCol : selected.maxRow, c.down ? pressed.col : pressed.row)
            << Text(selected);
        EXPECT_GT(c.down ? selected.maxRow : selected.maxCol, lastVisible) << Text(selected);

        QTest::mouseRelease(gridWidget(), Qt::LeftButton, {}, outside);
        Settle();
        EXPECT_TRUE(MouseFree());
        // Nothing scrolls once the button is up.
        const CCellID topLeft = grid().GetTopLeftDataCell();
        // The pointer is still outside the cells here. Waiting several periods shows that it was
        // the held button, and not the position, that kept the view moving.
        QTest::qWait(kSeveralTicksMs);
        EXPECT_EQ(grid().GetTopLeftDataCell(), topLeft);
        // Brings the cursor back over the cells, so the next case does not begin with it outside.
        QCursor::setPos(gridWidget()->mapToGlobal(at));
    }
}

// --- the sheet's context headings -----------------------------------------------------

TEST_F(KeyboardMouse, ClickingAConfiguredRowRelabelsTheHeadings) {
    // The first click moves the focus to the cell and the second opens its list.
    Click(7, kCategoryColumn);
    Click(7, kCategoryColumn);
    QComboBox* list = OpenList();
    ASSERT_NE(list, nullptr);
    Pick(*list, QStringLiteral("Math"));
    Click(7, kTypeColumn);
    Click(7, kTypeColumn);
    // Each cell opens its own list, so the pointer is fetched again; the one from the category
    // cell must not be used any more.
    list = OpenList();
    ASSERT_NE(list, nullptr);
    Pick(*list, QStringLiteral("2 Var Math"));
    ASSERT_EQ(grid().GetItemText(7, kTypeColumn), u"2 Var Math");
    // Choosing relabels the headings of the row at once, as selecting it does.
    EXPECT_EQ(grid().GetItemText(0, kLastHeadingColumn), u"Min Limit");

    // Row 8 has nothing chosen, so the last heading goes blank. Going back to row 7 must bring the
    // label back from the row's own contents, without another choice.
    Click(8, kLabelColumn);
    EXPECT_EQ(grid().GetItemText(0, kLastHeadingColumn), u"");
    Click(7, kLabelColumn);
    // A heading that means the same for all kinds of row keeps its label while those of the limits
    // change.
    EXPECT_EQ(grid().GetItemText(0, kTypeColumn), u"Type");
    EXPECT_EQ(grid().GetItemText(0, kLastHeadingColumn - 1), u"Max Limit");
    EXPECT_EQ(grid().GetItemText(0, kLastHeadingColumn), u"Min Limit");
    EXPECT_TRUE(MouseFree());
}

// --- mouse: places and moments that must be harmless ------------------------------------

TEST_F(KeyboardMouse, ClicksOutsideTheCellsAreHarmless) {
    // Narrow columns leave room right of the cells.
    for (int column = kCategoryColumn; column <= kLastColumn; ++column) {
        grid().SetColumnWidth(column, kNarrowWidth);
    }
    // The new widths change how much there is to scroll. Bars and picture are brought up to date
    // before positions are taken from the layout.
    grid().UpdateScrollBars();
    grid().Refresh();
    Settle();
    const int rightOfCells = grid().GetTotalWidth() + kOutsideBy;
    // The point must lie in the empty room inside the window. Beyond the window's edge the clicks
    // would test something else.
    ASSERT_LT(rightOfCells, grid().GetGridWindow()->GetClientRect().right);
    // Gives the sheet a known focus and selection, which the clicks outside must leave as they
    // are.
    Click(4, 4);
    const QPoint outside(rightOfCells, CellCentre(4, 4).y());

    QTest::mouseClick(gridWidget(), Qt::LeftButton, {}, outside);
    Settle();
    EXPECT_TRUE(MouseFree());
    DoubleClick(outside, false);
    EXPECT_TRUE(MouseFree());
    // A press outside starts nothing that a drag over the cells could extend.
    QTest::mousePress(gridWidget(), Qt::LeftButton, {}, outside);
    // Had the press started a selection, passing over (5, 5) would extend it from (4, 4) and show
    // in the bounds checked below.
    Drag(CellCentre(5, 5));
    Drag(outside + QPoint(0, kOutsideBy));
    QTest::mouseRelease(gridWidget(), Qt::LeftButton, {}, outside);
    Settle();
    EXPECT_TRUE(MouseFree());
    EXPECT_EQ(grid().GetFocusedCell(), CCellID(4, 4));
    EXPECT_EQ(Text(grid().GetSelectionBounds()), Text(CellRange(4, 4, 4, 4)));
    EXPECT_EQ(QApplication::focusWidget(), gridWidget());
}

TEST_F(KeyboardMouse, MouseWorkDuringAnOpenEditorEndsItCleanly) {
    struct Case {
        const char* name;
        CCellID target;
        bool drag;
        bool doubleClick;
    };
    const Case cases[] = {
        {"a click on another cell", {3, 3}, false, false},
        {"a drag over other cells", {4, 4}, true, false},
        {"a click on a heading", {0, 5}, false, false},
        {"a double click on another cell", {3, 2}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Focus(2, kLabelColumn);
        // Typing a letter opens the editor with "q" in it, text that is not in the cell yet.
        Key(Qt::Key_Q);
        ASSERT_NE(OpenEditor(), nullptr);
        const QPoint target = CellCentre(c.target.row, c.target.col);
        if (c.doubleClick) {
            DoubleClick(target, false);
        } else {
            // Goes to the grid's widget while the editor has the focus, just as a click beside the
            // editor would.
            QTest::mousePress(gridWidget(), Qt::LeftButton, {}, target);
            if (c.drag) {
                Drag(CellCentre(c.target.row + 1, c.target.col + 1));
            }
            QTest::mouseRelease(gridWidget(), Qt::LeftButton, {}, target);
        }
        Settle();
        // Working elsewhere with the mouse stores what was typed, in contrast to Escape, which
        // drops it.
        EXPECT_EQ(grid().GetItemText(2, kLabelColumn), u"q");
        EXPECT_FALSE(grid().GetCell(2, kLabelColumn)->IsEditing());
        EXPECT_TRUE(MouseFree());
        // A mouse action may itself have opened an editor at its target, as a double click can. It
        // is closed so the next case starts from the grid.
        CloseEditor();
        // An empty cell again, so the "q" found in the next case must come from that case.
        grid().SetItemText(2, kLabelColumn, u"");
    }

    // The same with the category list open.
    Focus(7, kCategoryColumn);
    // One click is enough here, because the cell already has the focus.
    Click(7, kCategoryColumn);
    ASSERT_NE(OpenList(), nullptr);
    Click(9, kLabelColumn);
    EXPECT_EQ(OpenList(), nullptr);
    EXPECT_EQ(grid().GetFocusedCell(), CCellID(9, kLabelColumn));
    // The list has lost the focus, and the cell itself must also know that its edit is over.
    EXPECT_FALSE(grid().GetCell(7, kCategoryColumn)->IsEditing());
    EXPECT_TRUE(MouseFree());
}

}  // namespace
}  // namespace qttest

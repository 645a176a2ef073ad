/*
 * Drives Copy, Cut, Paste and Delete on a sheet's grid through its real widget and checks both
 * sides: the bytes another program would find on the clipboard, and the cell texts after a paste.
 * The tests fill cells or put mime data on Qt's clipboard, select a block, send a key, let the
 * event loop settle and compare. Menu commands go by another road, as numeric ids given to the
 * view or asked of the grid. The last test sends drag events to show that data the grid would
 * paste is still refused when it is dropped.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <memory>
#include <string>

#include "app/DocumentWindow.h"
#include "grid/GridCtrl.h"
#include "grid/cells/GridCellCheck.h"
#include "platform/qt/QtPlatform.h"
#include "tests/support/SheetPageFixture.h"

namespace qttest {
namespace {

using namespace std::string_literals;

constexpr int kLabelColumn = 2;
constexpr int kCommentColumn = 12;
// These ids are handed over as plain numbers, to the view to run a command and to the grid to ask
// whether one is enabled, so they have to agree with the values handled there.
constexpr uint32_t ID_EDIT_COPY = 57634;
constexpr uint32_t ID_EDIT_CUT = 57635;
constexpr uint32_t ID_EDIT_PASTE = 57637;

// A new document's sheet in a real window on the offscreen platform, with
// Qt's own clipboard standing for the desktop's.
class ClipboardWidget : public SheetPageFixture {
  protected:
    // The clipboard belongs to the process, not to the fixture. Without the clear, a test could
    // read what the one before it had copied.
    ClipboardWidget() : SheetPageFixture(Activate::Yes) { QGuiApplication::clipboard()->clear(); }

    // The key goes to the grid's widget whatever has the focus. A test with an open editor
    // therefore sends its keys to that editor directly.
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(gridWidget(), static_cast<Qt::Key>(key), modifiers);
        Settle();
    }
    // Both corners are inclusive: (2, 2) to (3, 3) is four cells. The focus goes to the top-left
    // corner, which is also where the pastes in these tests begin.
    void SelectBlock(int top, int left, int bottom, int right) {
        grid().SetFocusedCell(top, left);
        grid().SelectCellRange({top, left, bottom, right});
    }
    // What another program reading the clipboard as text/plain gets.
    static std::string ClipboardBytes(const QString& format = QStringLiteral("text/plain")) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data != nullptr ? data->data(format).toStdString() : std::string("<none>");
    }
    // Offers mime data on the clipboard as another program would.
    static void Offer(std::unique_ptr<QMimeData> data) {
        // The clipboard takes ownership of the mime data, hence release() and not get().
        QGuiApplication::clipboard()->setMimeData(data.release());
        Settle();
    }
    // Sets raw bytes instead of calling setText, so line ends, UTF-8 sequences and zero bytes
    // reach the grid just as written. A literal with a zero byte inside needs a QByteArray built
    // with its length.
    static std::unique_ptr<QMimeData> PlainText(const QByteArray& bytes) {
        auto data = std::make_unique<QMimeData>();
        data->setData(QStringLiteral("text/plain"), bytes);
        return data;
    }
    // Cells hold UTF-16. Converting to UTF-8 lets the checks compare with the same byte literals
    // that go onto the clipboard.
    std::string Text(int row, int column) {
        return QString::fromStdU16String(grid().GetItemText(row, column)).toStdString();
    }
};

TEST_F(ClipboardWidget, CopiedCellsReachOtherProgramsAsTabbedUtf8WithoutTheTerminator) {
    grid().SetItemText(2, kLabelColumn, u"start");
    grid().SetItemText(2, kLabelColumn + 1, u"Math");
    grid().SetItemText(3, kLabelColumn, u"\u00e9t\u00e9 \U0001F600");
    grid().SetItemText(3, kLabelColumn + 1, u"");
    SelectBlock(2, kLabelColumn, 3, kLabelColumn + 1);
    Key(Qt::Key_C, Qt::ControlModifier);

    // Tabs part the columns and CR LF parts the rows, with none after the last row. The empty
    // fourth cell still leaves its tab. The last character of the third cell is a surrogate pair
    // in UTF-16 and must come out as one sequence of four bytes. Comparing whole strings also
    // catches a zero byte at the end.
    const std::string expected = "start\tMath\r\n\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80\t";
    EXPECT_EQ(ClipboardBytes(), expected);
    EXPECT_EQ(ClipboardBytes(QStringLiteral("text/plain;charset=utf-8")), expected);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);
}

TEST_F(ClipboardWidget, ABlockFromASpreadsheetFillsTheSameBlock) {
    // TSV with LF line ends and a final line end, as spreadsheets write it.
    Offer(PlainText("10\t20\n\xC3\xA9\t40\n"));
    // One selected cell is enough: the text sets the size of the block. Two lines of two fields
    // fill rows 5 and 6 from the label column on.
    SelectBlock(5, kLabelColumn, 5, kLabelColumn);
    Key(Qt::Key_V, Qt::ControlModifier);

    EXPECT_EQ(Text(5, kLabelColumn), "10");
    EXPECT_EQ(Text(5, kLabelColumn + 1), "20");
    EXPECT_EQ(Text(6, kLabelColumn), "\xC3\xA9");
    EXPECT_EQ(Text(6, kLabelColumn + 1), "40");
    EXPECT_EQ(Text(7, kLabelColumn), "");
    // The pasted block becomes the selection. Its last row is 6, so the final line end closed that
    // row and did not count as a third, empty one.
    EXPECT_EQ(grid().GetSelectionBounds(), grid::CellRange(5, kLabelColumn, 6, kLabelColumn + 1));
}

// The pasted block is drawn once it is in, a cleared one once it is clear:
// the window then shows what a full repaint draws.
TEST_F(ClipboardWidget, APastedOrClearedBlockShowsAsAFullRepaintDrawsIt) {
    const auto screen = [this] {
        Settle();
        return gridWidget()->grab().toImage();
    };
    Offer(PlainText("pasted\tblock\nof\tfour\n"));
    SelectBlock(3, kLabelColumn, 3, kLabelColumn);
    const QImage before = screen();
    Key(Qt::Key_V, Qt::ControlModifier);
    const QImage pasted = screen();
    // Asserted first, since comparing pictures says nothing about a paste that did not happen.
    ASSERT_EQ(Text(4, kLabelColumn + 1), "four");
    EXPECT_NE(pasted, before);
    // A full redraw must change nothing. Had the paste left part of the block undrawn, the two
    // pictures would differ.
    grid().Refresh();
    EXPECT_EQ(pasted, screen());

    // Clearing the block is drawn the same way.
    Key(Qt::Key_Delete);
    const QImage cleared = screen();
    // The paste left its four cells selected, so Delete reached this one too without another
    // SelectBlock.
    ASSERT_EQ(Text(4, kLabelColumn + 1), "");
    EXPECT_NE(cleared, pasted);
    grid().Refresh();
    EXPECT_EQ(cleared, screen());
}

// What a spreadsheet reads and writes: the enable mark as 1 or 0, and cells
// holding a line break, a tab or a leading quote quoted.
TEST_F(ClipboardWidget, MarksAndQuotedCellsGoBothWaysThroughTheClipboard) {
    constexpr int kEnableColumn = 1;
    // Marks start out set in a new sheet, so one toggle gives row 3 a 0 while the untouched row 2
    // is copied as 1.
    grid().ToggleCheck(3, kEnableColumn);
    grid().SetItemText(2, kLabelColumn, u"two\nlines");
    grid().SetItemText(3, kLabelColumn, u"\"quoted\"");
    SelectBlock(2, kEnableColumn, 3, kLabelColumn);
    Key(Qt::Key_C, Qt::ControlModifier);
    // A quote inside a cell is doubled and the cell is then put in quotes, which makes three in a
    // row at each end of the second text. The line break inside a cell stays a bare LF, while the
    // rows are parted by CR LF.
    EXPECT_EQ(ClipboardBytes(), "1\t\"two\nlines\"\r\n0\t\"\"\"quoted\"\"\"");

    // Three fields in one row: the mark is given as a word instead of 0, and the LF inside quotes
    // must not start a new row. Row 6 therefore stays empty.
    Offer(PlainText("false\t\"multi\nline\"\t\"with \"\"quotes\"\"\"\n"));
    SelectBlock(5, kEnableColumn, 5, kEnableColumn);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(dynamic_cast<grid::CGridCellCheck&>(*grid().GetCell(5, kEnableColumn)).GetCheck());
    // The word was taken as the state of the mark and not stored as the cell's text.
    EXPECT_EQ(Text(5, kEnableColumn), "");
    EXPECT_EQ(Text(5, kLabelColumn), "multi\nline");
    EXPECT_EQ(Text(5, kLabelColumn + 1), "with \"quotes\"");
    EXPECT_EQ(Text(6, kLabelColumn), "");
}

TEST_F(ClipboardWidget, TextFromAnotherProgramIsReadUpToAZeroByte) {
    // The length counts the zero byte: 4 + 1 + 7 = 12. Without it QByteArray would stop at the
    // zero, and the grid would never be offered the rest.
    Offer(PlainText(QByteArray("kept\0dropped", 12)));
    SelectBlock(4, kCommentColumn, 4, kCommentColumn);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(4, kCommentColumn), "kept");
}

TEST_F(ClipboardWidget, AnImageOrAFileListIsNotPasted) {
    grid().SetItemText(4, kCommentColumn, u"before");
    SelectBlock(4, kCommentColumn, 4, kCommentColumn);

    auto image = std::make_unique<QMimeData>();
    image->setImageData(QImage(4, 4, QImage::Format_RGB32));
    Offer(std::move(image));
    // 0 means the command is disabled. The key is still sent afterwards, because the shortcut has
    // to refuse by itself even if no menu asks for the state first.
    EXPECT_EQ(grid().OnQueryCommandEnabled(ID_EDIT_PASTE), 0);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(4, kCommentColumn), "before");

    // File managers offer the paths as text too; it is still a file list.
    auto files = std::make_unique<QMimeData>();
    files->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.Tabula"))});
    files->setText(QStringLiteral("/tmp/a.Tabula"));
    Offer(std::move(files));
    EXPECT_EQ(grid().OnQueryCommandEnabled(ID_EDIT_PASTE), 0);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(4, kCommentColumn), "before");

    // With the same cell and selection the answer turns to 1, so the zeros above came from what
    // the clipboard held.
    Offer(PlainText("text"));
    EXPECT_EQ(grid().OnQueryCommandEnabled(ID_EDIT_PASTE), 1);
}

TEST_F(ClipboardWidget, CutAndDeleteRunFromTheKeyboard) {
    grid().SetItemText(2, kCommentColumn, u"moved");
    grid().SetItemText(3, kCommentColumn, u"deleted");
    SelectBlock(2, kCommentColumn, 2, kCommentColumn);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(ClipboardBytes(), "moved");
    EXPECT_EQ(Text(2, kCommentColumn), "");

    SelectBlock(3, kCommentColumn, 3, kCommentColumn);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Text(3, kCommentColumn), "");
    // Delete clears cells without copying them: the text cut before is still on the clipboard.
    EXPECT_EQ(ClipboardBytes(), "moved");
}

// With cells selected and an editor open on one of them, Copy and Cut take
// the editor's selected text when it has some and the cells otherwise, the
// same from the keys as from a menu.
TEST_F(ClipboardWidget, CopyAndCutWithAnEditorOpenFollowOneRuleOnEveryRoute) {
    enum class Route { Keys, Menu };
    struct Case {
        const char* name;
        Route route;
        bool cut;
        bool textSelected;
        std::string clipboard;
        // The edited cell is judged by the text in its editor, its neighbour by the cell. When Cut
        // takes the cells, the neighbour is emptied while the editor keeps "ab"; when it takes the
        // selected "a", the editor is left with "b" and the neighbour keeps "cd".
        std::string editorAfter;
        std::string neighbourAfter;
    };
    const Case cases[] = {
        {"Ctrl+C, nothing selected in the editor", Route::Keys, false, false, "ab\tcd", "ab", "cd"},
        {"Ctrl+C, text selected in the editor", Route::Keys, false, true, "a", "ab", "cd"},
        {"menu Copy, nothing selected in the editor", Route::Menu, false, false, "ab\tcd", "ab",
         "cd"},
        {"menu Copy, text selected in the editor", Route::Menu, false, true, "a", "ab", "cd"},
        {"Ctrl+X, nothing selected in the editor", Route::Keys, true, false, "ab\tcd", "ab", ""},
        {"Ctrl+X, text selected in the editor", Route::Keys, true, true, "a", "b", "cd"},
        {"menu Cut, text selected in the editor", Route::Menu, true, true, "a", "b", "cd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cut cases change these cells, so both are filled again for each case.
        grid().SetItemText(2, kLabelColumn, u"ab");
        grid().SetItemText(2, kLabelColumn + 1, u"cd");
        SelectBlock(2, kLabelColumn, 2, kLabelColumn + 1);
        // A known text on the clipboard makes a copy that did nothing show up as "before", not as
        // the result of the last case.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        Key(Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        if (c.textSelected) {
            // Selects one character from position 0, the "a" of "ab".
            editor->setSelection(0, 1);
        }

        if (c.route == Route::Keys) {
            QTest::keyClick(editor, c.cut ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
        } else {
            // A menu opening over the window, as the Edit menu does, and its item chosen.
            QMenu menu;
            QAction* item = menu.addAction(QStringLiteral("item"));
            QObject::connect(item, &QAction::triggered,
                             [&] { page_->View().OnCmdMsg(c.cut ? ID_EDIT_CUT : ID_EDIT_COPY); });
            // popup() returns at once, where exec() would wait inside its own event loop and the
            // steps below could not run.
            menu.popup(gridWidget()->mapToGlobal(QPoint(10, 10)));
            Settle();
            ASSERT_EQ(QApplication::focusWidget(), editor) << "the menu ended the edit";
            menu.setActiveAction(item);
            QTest::keyClick(&menu, Qt::Key_Return);
        }
        Settle();

        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.clipboard);
        // Neither command may end the edit: the same editor must still have the focus, or the
        // pointer used next would be stale.
        ASSERT_EQ(QApplication::focusWidget(), editor);
        EXPECT_EQ(editor->text().toStdString(), c.editorAfter);
        EXPECT_EQ(Text(2, kLabelColumn + 1), c.neighbourAfter);
        // Escape closes the editor, so the next case can fill the cells and open a fresh one.
        QTest::keyClick(editor, Qt::Key_Escape);
        Settle();
    }
}

TEST_F(ClipboardWidget, DragsOverTheGridAreRefused) {
    grid().SetItemText(4, kCommentColumn, u"before");
    platform::Rect cell;
    ASSERT_TRUE(grid().GetCellRect(4, kCommentColumn, cell));
    const QPoint at(cell.left + 3, cell.top + 3);
    // The widget does take part in drag and drop, so the refusals below are its own answer and not
    // the result of never being asked.
    ASSERT_TRUE(gridWidget()->acceptDrops());
    const int selected = grid().CountSelectedCells();

    for (bool files : {false, true}) {
        SCOPED_TRACE(files ? "files" : "text");
        QMimeData data;
        if (files) {
            data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.Tabula"))});
        } else {
            data.setText(QStringLiteral("dropped"));
        }
        // Enter, move and drop are sent one by one and each is checked, since a widget can answer
        // each stage differently. Copy and move are both offered, so neither action alone explains
        // the refusal.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(gridWidget(), &enter);
        EXPECT_FALSE(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(gridWidget(), &move);
        EXPECT_FALSE(move.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::NoButton, {});
        QApplication::sendEvent(gridWidget(), &drop);
        EXPECT_FALSE(drop.isAccepted());
        EXPECT_EQ(Text(4, kCommentColumn), "before");
        // Passing over cells with a drag must not disturb the selection either.
        EXPECT_EQ(grid().CountSelectedCells(), selected);
    }
}

}  // namespace
}  // namespace qttest

/*
 * Drives a document through edits, saves, closing and quitting, and checks when it counts as
 * having unsaved work and what the user is asked about it. The fixture's helpers put the focus on
 * a cell, type into it and read the mark from the window title. The answers to prompts are set in
 * prompts_ before a command runs, and what was asked or reported is read from it afterwards, so
 * these records are cleared between rounds that share them.
 */
#include <QApplication>
#include <QFile>
#include <QTest>
#include <functional>

#include "app/Commands.h"
#include "grid/cells/GridCellCheck.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

namespace cmd = app::cmd;
using SaveChoice = app::SaveChoice;

class UnsavedWork : public AppFixture {
  public:
    // Public, so that the table's steps can use them.
    sheet::CTabulaGrid& Grid() { return *Docs().ActiveDocument()->View().Grid(); }
    QWidget* Sheet() { return Docs().ActiveDocument()->SheetWidget(); }
    // True only while the document still has its first name, Tabula1, and carries the star. After
    // a save the title starts with the file's name and this is false whatever the star says, so
    // the tests compare the whole title there.
    bool Unsaved() {
        Window().Commands().UpdateAll();
        return Window().windowTitle().startsWith(QStringLiteral("Tabula1*"));
    }
    // Moves the focus, the selection's anchor and the selection itself to one cell, so that a key
    // acting on the selection touches that cell alone.
    void FocusCell(int row, int column) {
        Window().activateWindow();
        Sheet()->setFocus();
        Grid().SetFocusedCell(row, column);
        Grid().SetSelectionStartCell({row, column});
        Grid().SelectCellRange({row, column, row, column});
        Settle();
    }
    // Types into the focus cell and commits with Enter.
    void Type(const QString& text) {
        QTest::keyClicks(Sheet(), text);
        Settle();
        // The first typed character opens an editor that takes the focus, so Enter goes to
        // whatever has the focus now and not to the sheet.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Settle();
    }
};

// Every kind of change the user makes to the sheet shows as unsaved work,
// and saving clears it.
TEST_F(UnsavedWork, EveryChangeToTheSheetMarksTheDocumentUntilItIsSaved) {
    struct Case {
        const char* name;
        std::function<void(UnsavedWork&)> change;
    };
    const Case cases[] = {
        {"a committed edit",
         [](UnsavedWork& t) {
             t.FocusCell(2, 2);
             t.Type(QStringLiteral("loop"));
         }},
        {"Delete on a cell with text",
         [](UnsavedWork& t) {
             // Set through the grid, so that Delete has something to clear.
             t.Grid().SetItemText(3, 2, u"old");
             t.FocusCell(3, 2);
             QTest::keyClick(t.Sheet(), Qt::Key_Delete);
         }},
        {"a check toggled by a click",
         [](UnsavedWork& t) {
             // The sheet is painted afresh first, so that the box is read from a cell that has
             // been drawn. The click then goes to the middle of that box, since one elsewhere in
             // the cell need not toggle it.
             t.Grid().GetGridWindow()->Invalidate(nullptr, true);
             t.Sheet()->repaint();
             auto* check = dynamic_cast<grid::CGridCellCheck*>(t.Grid().GetCell(4, 1));
             // Leaves only this lambda on failure. The loop goes on, and its Unsaved check then
             // fails too.
             ASSERT_NE(check, nullptr);
             const platform::Rect box = check->GetBoxRect();
             t.FocusCell(4, 1);
             QTest::mouseClick(t.Sheet(), Qt::LeftButton, {},
                               QPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2));
         }},
        {"a category chosen, laying its row out",
         [](UnsavedWork& t) {
             t.FocusCell(5, 3);
             QTest::keyClick(t.Sheet(), Qt::Key_F2);
             Settle();
             QWidget* list = QApplication::activePopupWidget();
             // The keys belong to the open list. If it has no focus widget of its own, the
             // application's is used.
             QWidget* target = list != nullptr && list->focusWidget() != nullptr
                                   ? list->focusWidget()
                                   : QApplication::focusWidget();
             QTest::keyClick(target, Qt::Key_Down);
             QTest::keyClick(target, Qt::Key_Return);
         }},
        {"every column fitted to its text",
         [](UnsavedWork& t) {
             t.FocusCell(6, 2);
             // The keypad modifier sets this plus apart from the one on the main keys.
             QTest::keyClick(t.Sheet(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts over with a document named Tabula1, which Unsaved relies on.
        ASSERT_TRUE(Start());
        const QString path = FilePath(QStringLiteral("work.Tabula"));
        prompts_.savePath = [&path](const QString&) { return path; };
        EXPECT_FALSE(Unsaved());
        c.change(*this);
        Settle();
        EXPECT_TRUE(Unsaved()) << Window().windowTitle().toStdString();
        // The frame's title in the document area must carry the star as well as the window's
        // title.
        EXPECT_EQ(Docs().Area().Title(Docs().ActiveFrame()), QStringLiteral("Tabula1*"));
        Window().Commands().Run(cmd::FileSave);
        Window().Commands().UpdateAll();
        EXPECT_EQ(Window().windowTitle(), QStringLiteral("work.Tabula - Tabula"));
        // Moving around and selecting is not a change.
        FocusCell(7, 2);
        // The title was just checked to be without a star, so a star after this could only come
        // from moving the focus or selecting.
        QTest::keyClick(Sheet(), Qt::Key_Down);
        Settle();
        Window().Commands().UpdateAll();
        EXPECT_EQ(Window().windowTitle(), QStringLiteral("work.Tabula - Tabula"));
    }
}

// Closing a document with unsaved work asks first; the answer decides.
TEST_F(UnsavedWork, ClosingAskedToSaveDiscardOrCancel) {
    struct Case {
        const char* name;
        SaveChoice answer;
        // Makes the path one that cannot be written. It matters only when the answer is Save.
        bool saveFails;
        bool closed;
        bool fileWritten;
    };
    const Case cases[] = {
        {"Cancel keeps everything open", SaveChoice::Cancel, false, false, false},
        {"Discard closes without a file", SaveChoice::Discard, false, true, false},
        {"Save writes the file, then closes", SaveChoice::Save, false, true, true},
        {"a failed save keeps the document open", SaveChoice::Save, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start());
        // The folder does not exist, so opening the file for writing fails.
        const QString path = c.saveFails ? FilePath(QStringLiteral("missing/folder/x.Tabula"))
                                         : FilePath(QStringLiteral("closing.Tabula"));
        // A file left at this path would make the exists check below pass or fail for the wrong
        // reason.
        QFile::remove(path);
        prompts_.savePath = [&path](const QString&) { return path; };
        prompts_.saveChoice = c.answer;
        prompts_.askedToSave.clear();
        prompts_.errors.clear();
        FocusCell(2, 2);
        Type(QStringLiteral("kept"));
        ASSERT_TRUE(Unsaved());

        Window().Commands().Run(cmd::FileClose);
        Settle();
        // Asked exactly once, and by the document's name without the star.
        EXPECT_EQ(prompts_.askedToSave, QStringList{QStringLiteral("Tabula1")});
        EXPECT_EQ(Docs().Frames().isEmpty(), c.closed);
        EXPECT_EQ(QFile::exists(path), c.fileWritten);
        EXPECT_EQ(prompts_.errors.isEmpty(), !c.saveFails);
        if (!c.closed) {
            // A document that stays open keeps both its mark and its text, after a cancel and
            // after a failed save alike.
            EXPECT_TRUE(Unsaved());
            EXPECT_EQ(Grid().GetItemText(2, 2), u"kept");
        }
        // A document kept open still has unsaved work. With this answer it can be closed later
        // without a save or a cancel getting in the way.
        prompts_.saveChoice = SaveChoice::Discard;
    }
}

// Quitting asks about each document with unsaved work, and a cancel keeps
// the program and every document open.
TEST_F(UnsavedWork, QuittingAsksForEachDocumentWithUnsavedWork) {
    ASSERT_TRUE(Start());
    FocusCell(2, 2);
    Type(QStringLiteral("one"));
    // Three documents in all, and only the first and the third are typed into.
    Docs().NewDocument();
    Settle();
    Docs().NewDocument();
    Settle();
    FocusCell(2, 2);
    Type(QStringLiteral("three"));

    prompts_.saveChoice = SaveChoice::Cancel;
    EXPECT_FALSE(Window().close());
    // Two documents have unsaved work, but the first cancel ends the questions, and all three stay
    // open.
    EXPECT_EQ(prompts_.askedToSave.size(), 1);
    EXPECT_EQ(Docs().Frames().size(), 3);

    prompts_.askedToSave.clear();
    prompts_.saveChoice = SaveChoice::Discard;
    EXPECT_TRUE(Window().close());
    // The untouched Tabula2 is not asked about, and the questions come in the order the documents
    // were made.
    EXPECT_EQ(prompts_.askedToSave,
              (QStringList{QStringLiteral("Tabula1"), QStringLiteral("Tabula3")}));
    EXPECT_TRUE(Docs().Frames().isEmpty());
}

}  // namespace
}  // namespace apptest

/*
 * Follows documents and their windows from creation to closing: saving, opening, second windows on
 * one sheet, tabs, the Window menu, the Windows dialog, file drops and the recent file list. A
 * document may have several frames, but its one page sits in whichever of them is active. Frames,
 * tabs, menu entries and dialog rows are views of the same order and titles, so several tests
 * change one and compare the others. Questions the program would ask are answered by callbacks set
 * on prompts_ before the command runs, and reported errors collect in prompts_.errors.
 */
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QUrl>

#include "app/Commands.h"
#include "app/WindowsDialog.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

using Documents = AppFixture;
namespace cmd = app::cmd;

// The visible entries of the classic Window menu, as it shows when opened.
QStringList WindowMenuEntries(app::MainWindow& window) {
    // The menu is found by its text. If none matches, the empty list returned makes the caller's
    // comparison fail.
    for (QAction* top : window.menuBar()->actions()) {
        if (top->text() == QStringLiteral("&Window") && top->menu() != nullptr) {
            // The menu is not popped up here, so the signal is sent by hand; the window list is
            // rebuilt in answer to it.
            emit top->menu()->aboutToShow();
            QStringList entries;
            for (QAction* action : top->menu()->actions()) {
                if (action->isVisible()) {
                    // A separator has no text worth comparing, so a dash holds its place and its
                    // position is checked too.
                    entries.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
                }
            }
            return entries;
        }
    }
    return {};
}

TEST_F(Documents, SaveAsWritesTheFileAndRenamesTheDocument) {
    ASSERT_TRUE(Start());
    const QString path = FilePath(QStringLiteral("saved"));
    // Also checks the suggestion: a document not yet saved is offered under its title with the
    // extension added.
    prompts_.savePath = [&path](const QString& suggested) {
        EXPECT_EQ(suggested, QStringLiteral("Tabula1.Tabula"));
        return path;
    };
    // Plain Save asks for a name here because the document has no file yet.
    Window().Commands().Run(cmd::FileSave);
    // The extension is added to a name without one.
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".Tabula")));
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("saved.Tabula - Tabula"));
    EXPECT_EQ(Window().RecentFiles().front(), path + QStringLiteral(".Tabula"));
    // Saving again needs no name.
    prompts_.savePath = [](const QString&) {
        // Being asked at all is the failure. The empty name then returned stands for a cancelled
        // dialog.
        ADD_FAILURE() << "asked for a name";
        return QString();
    };
    Window().Commands().Run(cmd::FileSave);
    EXPECT_TRUE(prompts_.errors.isEmpty());
}

TEST_F(Documents, OpeningAnOpenFileShowsItsWindowAndBadFilesAreReported) {
    const QString path = SaveNewDocument(QStringLiteral("a.Tabula"));
    ASSERT_TRUE(Start({path}));
    // Makes another document active, so the title checked below can name a.Tabula only if opening
    // it again brings its window forward.
    Docs().NewDocument();
    ASSERT_EQ(Docs().Frames().size(), 2);
    prompts_.openPath = [&path] { return path; };
    Window().Commands().Run(cmd::FileOpen);
    EXPECT_EQ(Docs().Frames().size(), 2);
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("a.Tabula - Tabula"));

    // A failed open returns false, reports one error naming the file and leaves no empty window
    // behind: still two frames.
    EXPECT_FALSE(Docs().OpenDocument(FilePath(QStringLiteral("none.Tabula"))));
    ASSERT_EQ(prompts_.errors.size(), 1);
    EXPECT_TRUE(prompts_.errors.front().contains(QStringLiteral("none.Tabula")));
    EXPECT_EQ(Docs().Frames().size(), 2);
}

TEST_F(Documents, ANewWindowShowsTheSameSheetInStep) {
    ASSERT_TRUE(Start());
    app::DocumentWindow* page = Docs().ActiveDocument();
    sheet::CTabulaGrid* grid = page->View().Grid();
    app::ChildFrame* first = Docs().ActiveFrame();
    Window().Commands().Run(cmd::WindowNew);
    ASSERT_EQ(Docs().Frames().size(), 2);
    // The new window becomes the active one, which is how the test tells the two frames apart.
    app::ChildFrame* second = Docs().ActiveFrame();
    EXPECT_NE(first, second);
    // The number after the colon appears once a document has more than one window, and the first
    // window is retitled as well.
    EXPECT_EQ(Docs().FrameTitle(first), QStringLiteral("Tabula1:1"));
    EXPECT_EQ(Docs().FrameTitle(second), QStringLiteral("Tabula1:2"));
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Tabula1:2 - Tabula"));
    // One sheet, shown by whichever window is active.
    EXPECT_TRUE(second->HoldsPage());
    grid->SetItemText(3, 2, u"typed in the second window");
    Docs().Area().Activate(first);
    EXPECT_TRUE(first->HoldsPage());
    // Compares pointers: switching windows moves the same grid across and does not make a copy
    // that would need syncing.
    EXPECT_EQ(Docs().ActiveDocument()->View().Grid(), grid);
    EXPECT_EQ(grid->GetItemText(3, 2), u"typed in the second window");
    // Closing one window keeps the document; closing the last closes it.
    Docs().CloseFrame(first);
    // The frame just closed was the active one holding the page, so the page must have passed to
    // the one that remains.
    ASSERT_EQ(Docs().Frames().size(), 1);
    EXPECT_TRUE(Docs().Frames().front()->HoldsPage());
    // With a single window left, the number is dropped from the title.
    EXPECT_EQ(Docs().FrameTitle(Docs().Frames().front()), QStringLiteral("Tabula1"));
    EXPECT_EQ(grid->GetItemText(3, 2), u"typed in the second window");
    Docs().CloseFrame(Docs().Frames().front());
    EXPECT_TRUE(Docs().Frames().isEmpty());
}

TEST_F(Documents, TabsCloseOnlyFromTheActiveTabAndListTheWindows) {
    ASSERT_TRUE(Start());
    Docs().NewDocument();
    QTabBar* tabs = Docs().Area().TabBar();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_TRUE(tabs->tabIcon(0).isNull());
    // Each tab in a colour of its own.
    EXPECT_NE(Docs().Area().TabBar()->TabColour(0), Docs().Area().TabBar()->TabColour(1));
    const int active = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget* close = tabs->tabButton(i, QTabBar::RightSide);
        ASSERT_NE(close, nullptr);
        // Each tab has a close button, but it shows on the active tab alone. isVisibleTo() asks
        // about visibility relative to the tab bar, so the answer does not depend on the main
        // window being shown.
        EXPECT_EQ(close->isVisibleTo(tabs), i == active) << i;
    }
    // Stands in for a click on the close button. The active tab is the newer Tabula2, so Tabula1
    // is left.
    emit tabs->tabCloseRequested(active);
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Tabula1 - Tabula"));
}

TEST_F(Documents, TheWindowMenuListsTheWindowsAndEndsWithTheWindowsDialog) {
    ASSERT_TRUE(Start());
    // Window entries sit between the separator and the Windows command, each with its position as
    // the mnemonic.
    EXPECT_EQ(WindowMenuEntries(Window()),
              (QStringList{"&New Window", "Ne&xt Window\tCtrl+F6",
                           "Pre&vious Window\tCtrl+Shift+F6", "-", "&1 Tabula1", "&Windows..."}));
    Docs().NewDocument();
    // Opened again, the list is rebuilt in its place, not added to.
    WindowMenuEntries(Window());
    EXPECT_EQ(
        WindowMenuEntries(Window()),
        (QStringList{"&New Window", "Ne&xt Window\tCtrl+F6", "Pre&vious Window\tCtrl+Shift+F6", "-",
                     "&1 Tabula1", "&2 Tabula2", "&Windows..."}));
    EXPECT_TRUE(Enabled(cmd::WindowManager));
}

TEST_F(Documents, DraggingATabMovesItAndTheWindowListsFollow) {
    ASSERT_TRUE(Start());
    Docs().NewDocument();
    // A new window belongs to the active document, so Tabula1 is activated first. The tabs then
    // read Tabula1:1, Tabula2, Tabula1:2, with another document between the two windows of one.
    Docs().Area().Activate(Docs().Frames().front());
    Docs().NewWindow();
    Window().show();
    app::DocumentTabBar* tabs = Docs().Area().TabBar();
    ASSERT_EQ(tabs->count(), 3);
    auto state = [&] {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i) {
            texts.push_back(tabs->tabText(i));
        }
        return texts;
    };
    const QColor firstColour = tabs->TabColour(0);
    // Both points are taken before the press, because the tab rectangles change once tabs start to
    // move.
    auto drag = [&](int from, int to) {
        const QPoint start = tabs->tabRect(from).center();
        const QPoint end = tabs->tabRect(to).center();
        QTest::mousePress(tabs, Qt::LeftButton, {}, start);
        QTest::mouseMove(tabs, (start + end) / 2);
        QTest::mouseMove(tabs, end);
        QTest::mouseRelease(tabs, Qt::LeftButton, {}, end);
    };
    EXPECT_EQ(state(), (QStringList{"Tabula1:1", "Tabula2", "Tabula1:2"}));

    // Taking the tab from place 0 to place 2 shifts the other two one place left.
    drag(0, 2);
    // Each window keeps its name, its colour and its frame.
    EXPECT_EQ(state(), (QStringList{"Tabula2", "Tabula1:2", "Tabula1:1"}));
    EXPECT_EQ(tabs->TabColour(2), firstColour);
    QStringList frames;
    for (app::ChildFrame* frame : Docs().Frames()) {
        frames.push_back(Docs().FrameTitle(frame));
    }
    // The frame list must follow the tabs, since the menu and the dialog below are expected in
    // that order too.
    EXPECT_EQ(frames, state());
    EXPECT_EQ(Docs().FrameTitle(Docs().ActiveFrame()), QStringLiteral("Tabula1:1"));
    // Titles made afresh keep the numbers where they were.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    // The click activates Tabula2. Window numbers stay with their windows and are not dealt out
    // again by position, so :2 still stands before :1.
    EXPECT_EQ(state(), (QStringList{"Tabula2", "Tabula1:2", "Tabula1:1"}));
    EXPECT_EQ(
        WindowMenuEntries(Window()),
        (QStringList{"&New Window", "Ne&xt Window\tCtrl+F6", "Pre&vious Window\tCtrl+Shift+F6", "-",
                     "&1 Tabula2", "&2 Tabula1:2", "&3 Tabula1:1", "&Windows..."}));
    app::WindowsDialog dialog(Docs(), Window().Commands(), &Window());
    ASSERT_EQ(dialog.List()->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dialog.List()->item(i)->text(), state()[i]) << i;
    }

    // Moves the last tab to the middle, which covers dragging to the left as well.
    drag(2, 1);
    EXPECT_EQ(state(), (QStringList{"Tabula2", "Tabula1:1", "Tabula1:2"}));
    // A click without a drag moves nothing.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(state(), (QStringList{"Tabula2", "Tabula1:1", "Tabula1:2"}));
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Tabula2 - Tabula"));
}

TEST_F(Documents, TheWindowsDialogActivatesAndClosesWindows) {
    ASSERT_TRUE(Start());
    Docs().NewDocument();
    Docs().NewDocument();
    // The dialog is built but not run modally; the test calls its methods directly, as the buttons
    // would need a nested event loop.
    app::WindowsDialog dialog(Docs(), Window().Commands(), &Window());
    ASSERT_EQ(dialog.List()->count(), 3);
    EXPECT_EQ(dialog.List()->item(0)->text(), QStringLiteral("Tabula1"));
    dialog.List()->setCurrentRow(0);
    dialog.ActivateChosen();
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Tabula1 - Tabula"));
    // Row 0 is still selected from the step before and would otherwise be closed along with the
    // other two.
    dialog.List()->clearSelection();
    dialog.List()->item(1)->setSelected(true);
    dialog.List()->item(2)->setSelected(true);
    dialog.CloseChosen();
    EXPECT_EQ(Docs().Frames().size(), 1);
    // The dialog refreshes its own list after closing: 3 rows less the 2 chosen leaves 1.
    EXPECT_EQ(dialog.List()->count(), 1);
}

TEST_F(Documents, ClosingWhileACellIsBeingEditedLeavesNothingBehind) {
    // An editor opened by typing, a list opened by a click on a category cell.
    struct Case {
        const char* name;
        int column;
        bool typeFirst;
    } const cases[] = {{"text editor", 2, true}, {"list", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass ends by exiting the program, so each needs a start of its own.
        ASSERT_TRUE(Start());
        QWidget* sheet = Docs().ActiveDocument()->SheetWidget();
        Window().activateWindow();
        sheet->setFocus();
        Settle();
        sheet::CTabulaGrid* grid = Docs().ActiveDocument()->View().Grid();
        // Focus, selection start and selected range are all put on the same cell, so the key or
        // click below acts on that one alone.
        grid->SetFocusedCell(2, c.column);
        grid->SetSelectionStartCell({2, c.column});
        grid->SelectCellRange({2, c.column, 2, c.column});
        if (c.typeFirst) {
            QTest::keyClick(sheet, Qt::Key_H);
        } else {
            // The click is aimed at the middle of the cell, worked out from the rectangle the grid
            // reports.
            platform::Rect rect;
            ASSERT_TRUE(grid->GetCellRect(2, c.column, rect));
            QTest::mouseClick(sheet, Qt::LeftButton, {},
                              QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
        }
        Settle();
        // Makes sure an editor inside the sheet really has the focus; without this the test could
        // pass by closing an idle sheet.
        ASSERT_NE(QApplication::focusWidget(), sheet);
        ASSERT_TRUE(sheet->isAncestorOf(QApplication::focusWidget()));
        Window().Commands().Run(cmd::FileClose);
        Settle();
        EXPECT_TRUE(Docs().Frames().isEmpty());
        // Exit is then tried on a new document, after the one that was being edited has gone. The
        // old sheet and grid pointers are not used again.
        Docs().NewDocument();
        Window().Commands().Run(cmd::AppExit);
        Settle();
        EXPECT_TRUE(Docs().Frames().isEmpty());
    }
}

TEST_F(Documents, SavingKeepsTheTextStillInAnOpenEditor) {
    ASSERT_TRUE(Start());
    const QString path = FilePath(QStringLiteral("typed.Tabula"));
    prompts_.savePath = [&path](const QString&) { return path; };
    QWidget* sheet = Docs().ActiveDocument()->SheetWidget();
    Window().activateWindow();
    sheet->setFocus();
    Settle();
    Docs().ActiveDocument()->View().Grid()->SetFocusedCell(2, 2);
    QTest::keyClicks(sheet, QStringLiteral("loop"));
    Settle();
    // The editor must still be open at this point, or the save below would have no pending text to
    // keep.
    ASSERT_NE(sheet->findChild<QLineEdit*>(), nullptr);
    Window().Commands().Run(cmd::FileSave);
    Settle();
    EXPECT_EQ(Docs().ActiveDocument()->View().Grid()->GetItemText(2, 2), u"loop");
    // Closing and reopening shows that the text reached the file. Had it been put into the grid
    // after the write, the check above would pass and the last one would fail.
    Window().Commands().Run(cmd::FileClose);
    Settle();
    ASSERT_TRUE(Docs().OpenDocument(path));
    Settle();
    EXPECT_EQ(Docs().ActiveDocument()->View().Grid()->GetItemText(2, 2), u"loop");
}

TEST_F(Documents, FilesDroppedOnTheWindowOpen) {
    const QString path = SaveNewDocument(QStringLiteral("dropped.Tabula"));
    ASSERT_TRUE(Start());
    // The events below keep a pointer to this data and do not copy it, so it has to outlive them
    // both.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // A drop is preceded by a drag entering the window, and accepting that event is how the window
    // says it will take the files.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window(), &drop);
    // The document from start-up and the dropped one make two; the drop does not replace what was
    // open.
    EXPECT_EQ(Docs().Frames().size(), 2);
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("dropped.Tabula - Tabula"));
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

TEST_F(Documents, TheRecentFileListKeepsTheLastFourAndOpensThem) {
    QStringList paths;
    for (int i = 1; i <= 5; ++i) {
        paths.push_back(SaveNewDocument(QStringLiteral("r%1.Tabula").arg(i)));
    }
    // Opened in order r1 to r5, the files are listed newest first, and r1, the oldest, falls off:
    // r5, r4, r3, r2.
    ASSERT_TRUE(Start(paths));
    const QStringList expected{paths[4], paths[3], paths[2], paths[1]};
    EXPECT_EQ(Window().RecentFiles(), expected);
    // Starting again without files shows that the list outlives a run of the program.
    ASSERT_TRUE(Start());
    EXPECT_EQ(Window().RecentFiles(), expected);
    for (int i = 0; i < app::kRecentFileCount; ++i) {
        EXPECT_TRUE(Enabled(app::cmd::FileMruFirst + i)) << i;
    }
    // The entries use consecutive ids, so +3 is the fourth, r2. Opening it moves it to the front:
    // r2, r5, r4, r3.
    Window().Commands().Run(app::cmd::FileMruFirst + 3);
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("r2.Tabula - Tabula"));
    EXPECT_EQ(Window().RecentFiles().front(), paths[1]);
    // A recent file that has gone is reported and leaves the list.
    QFile::remove(paths[4]);
    // Confirms that the removed file is the second entry, the one the next command opens.
    ASSERT_EQ(Window().RecentFiles().indexOf(paths[4]), 1);
    Window().Commands().Run(app::cmd::FileMruFirst + 1);
    EXPECT_EQ(prompts_.errors.size(), 1);
    EXPECT_EQ(Window().RecentFiles(), (QStringList{paths[1], paths[3], paths[2]}));
    // Three files remain at offsets 0 to 2, so the fourth entry is disabled again.
    EXPECT_FALSE(Enabled(app::cmd::FileMruFirst + 3));
}

}  // namespace
}  // namespace apptest

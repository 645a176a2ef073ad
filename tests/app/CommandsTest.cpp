/*
 * Runs menu commands by id through the main window and checks what a user would notice:
 * enablement, menu texts and shortcuts, check marks, keyboard focus, status bar messages and help.
 * Each test begins with Start(), which leaves one fresh document open, so Window() and Docs() have
 * something to answer with. Commands go in through Window().Commands().Run(), or as a key press or
 * button click where the route itself is being tested. Results are read back from the actions, the
 * grid and the widgets. Where a result arrives through the event loop, Settle() stands between the
 * step and its check.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QWhatsThis>

#include "app/CaptionBar.h"
#include "app/Commands.h"
#include "app/HelpWindow.h"
#include "sheet/SheetLayout.h"
#include "tests/app/AppFixture.h"
#include "tests/app/SheetInput.h"

namespace apptest {
namespace {

using Commands = AppFixture;
namespace cmd = app::cmd;

// One table serves two passes, first with the fresh document and then after it is closed.
// FileMruFirst, EditUndo and EditRedo are false in both columns, so this test does not cover their
// enabled state.
TEST_F(Commands, EnablementWithAndWithoutADocument) {
    struct Case {
        uint32_t id;
        bool withDocument;
        bool withoutDocument;
    } const cases[] = {
        {cmd::FileNew, true, true},           {cmd::FileOpen, true, true},
        {cmd::FileClose, true, false},        {cmd::FileSave, true, false},
        {cmd::FileSaveAs, true, false},       {cmd::FilePrint, true, false},
        {cmd::FilePrintPreview, true, false}, {cmd::FilePrintSetup, true, true},
        {cmd::FileMruFirst, false, false},    {cmd::AppExit, true, true},
        {cmd::EditUndo, false, false},        {cmd::EditRedo, false, false},
        {cmd::EditSelectAll, true, false},    {cmd::WindowNew, true, false},
        {cmd::WindowManager, true, true},     {cmd::AppAbout, true, true},
        {cmd::HelpFinder, true, true},        {cmd::ViewStatusBar, true, true},
        {cmd::ViewCaptionBar, true, true},    {cmd::CaptionOptions, true, true},
        {cmd::LookWindows2000, true, true},   {cmd::LookWindows7, true, true},
    };
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        // The id is streamed because a failure inside the loop would not otherwise show which row
        // it came from.
        EXPECT_EQ(Enabled(c.id), c.withDocument) << c.id;
    }
    // The clipboard commands are the sheet's to judge, through the view.
    app::DocumentWindow* page = Docs().ActiveDocument();
    // Exactly 1 from the view counts as enabled; an answer of any other value must leave the
    // command disabled.
    for (uint32_t id : {cmd::EditCut, cmd::EditCopy, cmd::EditPaste, cmd::EditSelectAll}) {
        EXPECT_EQ(Enabled(id), page->View().OnQueryCommandEnabled(id) == 1) << id;
    }
    // Closing the one document switches to the second column. The page pointer belongs to that
    // document and is not used from here on.
    Window().Commands().Run(cmd::FileClose);
    for (const Case& c : cases) {
        EXPECT_EQ(Enabled(c.id), c.withoutDocument) << c.id;
    }
    // These three have no row in the table because their state with a document depends on the
    // sheet. Without one, they have a fixed answer: disabled.
    for (uint32_t id : {cmd::EditCut, cmd::EditCopy, cmd::EditPaste}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
}

// In each text the ampersand marks the mnemonic and the tab parts the label from the key shown
// beside it. Where there are keys, the first in the list is the one the text shows and the second
// is an alternative: Redo shows Ctrl+Y and also takes Ctrl+Shift+Z.
TEST_F(Commands, TextsAndAcceleratorsComeFromTheTable) {
    ASSERT_TRUE(Start());
    struct Case {
        uint32_t id;
        const char* text;
        QList<QKeySequence> keys;
    } const cases[] = {
        {cmd::FileNew, "&New\tCtrl+N", {QKeySequence("Ctrl+N")}},
        {cmd::EditUndo, "&Undo\tCtrl+Z", {QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")}},
        {cmd::EditRedo, "&Redo\tCtrl+Y", {QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}},
        {cmd::EditCut, "Cu&t\tCtrl+X", {QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")}},
        {cmd::EditCopy, "&Copy\tCtrl+C", {QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}},
        {cmd::EditPaste, "&Paste\tCtrl+V", {QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")}},
        {cmd::FileClose, "&Close\tCtrl+W", {QKeySequence("Ctrl+W"), QKeySequence("Ctrl+F4")}},
        {cmd::NextPane, "Next Pane\tF6", {QKeySequence("F6")}},
        {cmd::WindowNext,
         "Ne&xt Window\tCtrl+F6",
         {QKeySequence("Ctrl+F6"), QKeySequence("Ctrl+PgDown")}},
        {cmd::WindowPrevious,
         "Pre&vious Window\tCtrl+Shift+F6",
         {QKeySequence("Ctrl+Shift+F6"), QKeySequence("Ctrl+PgUp")}},
        {cmd::ContextHelp, "&What's This?\tShift+F1", {QKeySequence("Shift+F1")}},
        {cmd::Help, "&Help\tF1", {QKeySequence("F1")}},
        {cmd::WindowManager, "&Windows...", {}},
        {cmd::LookOffice2003, "Office 200&3", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Action(c.id).text(), QString::fromUtf8(c.text));
        // QList compares in order, so swapping the main key with its alternative fails here even
        // though both would still work.
        EXPECT_EQ(Action(c.id).shortcuts(), c.keys) << c.text;
    }
}

TEST_F(Commands, SelectAllReachesTheSheetThroughTheKeyboardAndTheView) {
    ASSERT_TRUE(Start());
    sheet::CTabulaGrid* grid = Docs().ActiveDocument()->View().Grid();
    // A fresh sheet starts with its first statement's Label cell selected.
    ASSERT_EQ(grid->CountSelectedCells(), 1);
    EXPECT_TRUE(Window().Commands().Run(cmd::EditSelectAll));
    // The sheet is 89 rows of 12 columns, so selecting everything gives 1068 cells, against the
    // single one selected before.
    EXPECT_EQ(grid->CountSelectedCells(), 89 * 12);
}

// No key or click in between: the clipboard's own news is enough.
TEST_F(Commands, PasteFollowsTheClipboardWhoeverChangesIt) {
    ASSERT_TRUE(Start());
    FocusCell(Window(), 2, 2);
    QGuiApplication::clipboard()->clear();
    Settle();
    // Brings the action to a known disabled state by hand. UpdateAll() is not called again below,
    // so later changes in enablement have to come from the clipboard's change alone.
    Window().Commands().UpdateAll();
    ASSERT_FALSE(Action(cmd::EditPaste).isEnabled());

    QGuiApplication::clipboard()->setText(QStringLiteral("from another program"));
    Settle();
    EXPECT_TRUE(Action(cmd::EditPaste).isEnabled());

    QGuiApplication::clipboard()->clear();
    Settle();
    EXPECT_FALSE(Action(cmd::EditPaste).isEnabled());
}

// Pasting 200 lines from row 1 fills rows 1 to 89 and leaves 200 - 89 = 111 over. The text ends
// with a newline, and the expected 111 shows that this does not count as one more empty row.
TEST_F(Commands, APasteThatDoesNotFitSaysInTheStatusBarWhatWasLeftOut) {
    ASSERT_TRUE(Start());
    QString text;
    for (int line = 1; line <= 200; ++line) {
        text += QStringLiteral("line %1\n").arg(line);
    }
    QGuiApplication::clipboard()->setText(text);
    Settle();
    const QString told = QStringLiteral(
        "No room: 111 rows of the pasted text did not fit on the sheet and were left out.");
    // The count in the message depends on the starting row: beginning at row 2 would leave 112
    // rows out.
    FocusCell(Window(), 1, sheet::kLabelColumn);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(ActiveGrid(Window()).GetItemText(89, sheet::kLabelColumn), u"line 89");
    EXPECT_EQ(Window().statusBar()->currentMessage(), told);

    // The Edit menu's Paste tells it too.
    Window().statusBar()->clearMessage();
    // The message was cleared first, so finding it again proves that this route wrote it and that
    // it is not the one left by Ctrl+V.
    ASSERT_TRUE(Window().Commands().Run(cmd::EditPaste));
    EXPECT_EQ(Window().statusBar()->currentMessage(), told);
}

TEST_F(Commands, UndoAndRedoOfAFreshSheetAreDisabledAndDoNothing) {
    ASSERT_TRUE(Start());
    for (uint32_t id : {cmd::EditUndo, cmd::EditRedo}) {
        EXPECT_FALSE(Enabled(id)) << id;
        // Run() reports false for a command that is disabled, where Select All on the same kind of
        // sheet reports true.
        EXPECT_FALSE(Window().Commands().Run(id)) << id;
    }
}

TEST_F(Commands, StatusBarTogglesWithItsCheckMark) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Window().StatusPane(0)->text(), QStringLiteral("Pane 1"));
    EXPECT_EQ(Window().StatusPane(1)->text(), QStringLiteral("Pane 2"));
    EXPECT_TRUE(Checked(cmd::ViewStatusBar));
    Window().Commands().Run(cmd::ViewStatusBar);
    // isHidden() looks at the widget's own flag, so the check does not depend on whether the main
    // window is on screen.
    EXPECT_TRUE(Window().statusBar()->isHidden());
    EXPECT_FALSE(Checked(cmd::ViewStatusBar));
    Window().Commands().Run(cmd::ViewStatusBar);
    EXPECT_FALSE(Window().statusBar()->isHidden());
    EXPECT_TRUE(Checked(cmd::ViewStatusBar));
}

TEST_F(Commands, CaptionBarTogglesAndComesBackWhole) {
    ASSERT_TRUE(Start());
    app::CaptionBar* bar = Window().Caption();
    EXPECT_TRUE(Checked(cmd::ViewCaptionBar));
    Window().Commands().Run(cmd::ViewCaptionBar);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(Checked(cmd::ViewCaptionBar));
    Window().Commands().Run(cmd::ViewCaptionBar);
    // isVisible() asks for more than isHidden() does: the bar and the windows around it must
    // really be shown.
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(Checked(cmd::ViewCaptionBar));
    EXPECT_EQ(bar->OptionsButton()->text(), QStringLiteral("Options..."));
    EXPECT_EQ(bar->OptionsButton()->toolTip(), QStringLiteral("Click here to see more options"));
    EXPECT_EQ(
        bar->TextLabel()->text(),
        QStringLiteral("This is a caption bar where a message can be presented to the user."));
    EXPECT_TRUE(bar->ImageLabel()->isVisible());
    EXPECT_TRUE(bar->ImageLabel()->toolTip().contains(QStringLiteral("Important")));
    EXPECT_TRUE(bar->ImageLabel()->toolTip().contains(
        QStringLiteral("Here is an informational message for the user.")));
    // Its own close button is the same command.
    bar->CloseButton()->click();
    // The click must also clear the check mark, which would stay set if the button merely hid the
    // widget.
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(Checked(cmd::ViewCaptionBar));
}

TEST_F(Commands, F6AndShiftF6MoveBetweenTheSheetAndTheCaptionBar) {
    ASSERT_TRUE(Start());
    // QApplication::focusWidget() looks in the active window, so the window has to be active
    // before focus can be compared.
    Window().activateWindow();
    QWidget* sheet = Docs().ActiveDocument()->SheetWidget();
    sheet->setFocus();
    Settle();
    Window().Commands().Run(cmd::NextPane);
    EXPECT_EQ(QApplication::focusWidget(), Window().Caption()->OptionsButton());
    // The sheet and the caption bar are the two stops here, so a second step forward wraps round
    // to the sheet. One step back from there wraps the other way, to the same button.
    Window().Commands().Run(cmd::NextPane);
    EXPECT_EQ(QApplication::focusWidget(), sheet);
    Window().Commands().Run(cmd::PrevPane);
    EXPECT_EQ(QApplication::focusWidget(), Window().Caption()->OptionsButton());
}

TEST_F(Commands, HelpShowsTheUserGuide) {
    ASSERT_TRUE(Start());
    for (uint32_t id : {cmd::Help, cmd::HelpFinder}) {
        Window().Commands().Run(id);
        auto* help = Window().findChild<app::HelpWindow*>();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_TRUE(
            help->Browser()->toPlainText().contains(QStringLiteral("Laying out a statement row")));
        // Closed so that the second command has to show the window itself to pass the visibility
        // check.
        help->close();
    }
    // Two rounds of opening and closing leave one help window under the main window, so the second
    // command did not add another.
    EXPECT_EQ(Window().findChildren<app::HelpWindow*>().size(), 1);
}

TEST_F(Commands, WhatsThisModeAnswersForTheSheet) {
    ASSERT_TRUE(Start());
    Window().Commands().Run(cmd::ContextHelp);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // What's This mode belongs to the whole application, so it is left here to keep it from
    // reaching later tests.
    QWhatsThis::leaveWhatsThisMode();
    EXPECT_FALSE(Docs().ActiveDocument()->SheetWidget()->whatsThis().isEmpty());
}

}  // namespace
}  // namespace apptest

/*
 * Drives the ribbon of a running main window and checks what the user would see: button and menu
 * states, key tips, the customisable toolbar, recent files and the behaviour in a shrinking
 * window. The fixture's tests call Start first and then work on the window it brings up; a further
 * Start in the same test stands for a restart and shows which settings were kept. Input goes in as
 * synthetic key events, action triggers or direct command runs, and results are read back from the
 * widgets. One test needs no window: it feeds made-up widths to the pure arrangement function and
 * compares the outcome row by row. Settle stands between a resize and the checks that depend on
 * the new layout.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include "app/CaptionBar.h"
#include "app/Commands.h"
#include "app/CustomizeDialog.h"
#include "app/ribbon/KeyTips.h"
#include "app/ribbon/RibbonBar.h"
#include "app/ribbon/RibbonFit.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

using Ribbon = AppFixture;
using app::ribbon::KeyTips;
using app::ribbon::PanelSize;
namespace cmd = app::cmd;

// As the window system delivers it: the press without, the release with the modifier.
void PressAltAlone(QWidget* target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(target, &release);
}

TEST_F(Ribbon, IsBuiltFromItsDefinition) {
    ASSERT_TRUE(Start());
    app::ribbon::RibbonBar* ribbon = Window().Ribbon();
    ASSERT_EQ(ribbon->CategoryCount(), 1);
    EXPECT_EQ(ribbon->QuickAccessCommands(),
              (QList<uint32_t>{cmd::FileNew, cmd::FileOpen, cmd::FileSave, cmd::FilePrintDirect}));
    QStringList styles;
    for (QAction* action : ribbon->StyleMenu()->actions()) {
        styles.push_back(action->text());
    }
    EXPECT_EQ(styles, (QStringList{"Office 2007 (&Blue Style)", "Office 2007 (B&lack Style)",
                                   "Office 2007 (&Silver Style)", "Office 2007 (&Aqua Style)",
                                   "Win&dows 7"}));
    // Reads the check marks afresh on each call, so the same lambda serves before and after a
    // change of look. It returns a list rather than one id, so two marked entries would fail the
    // comparison as well.
    auto marked = [ribbon] {
        QList<uint32_t> ids;
        for (QAction* action : ribbon->StyleMenu()->actions()) {
            if (action->isChecked()) {
                ids.push_back(action->data().toUInt());
            }
        }
        return ids;
    };
    EXPECT_EQ(marked(), QList<uint32_t>{cmd::LookOffice2007Blue});
    // This look has no entry in the style menu, so choosing it must leave nothing marked instead
    // of keeping the old mark.
    Window().Commands().Run(cmd::LookOffice2003);
    EXPECT_TRUE(marked().isEmpty());
    // Index 2 is the third entry, Silver. Triggering the action tests the way from menu to command
    // to look, and the mark must then follow.
    ribbon->StyleMenu()->actions()[2]->trigger();
    EXPECT_EQ(Window().CurrentLook(), cmd::LookOffice2007Silver);
    EXPECT_EQ(marked(), QList<uint32_t>{cmd::LookOffice2007Silver});
    QStringList main;
    for (QAction* action : ribbon->ApplicationMenu()->actions()) {
        if (!action->isSeparator()) {
            main.push_back(action->text());
        }
    }
    EXPECT_EQ(main, (QStringList{"&New", "&Open...", "&Save", "Save &As...", "&Export...", "&Print",
                                 "&Close", "Recent Documents", "E&xit"}));
}

TEST_F(Ribbon, ButtonsFollowTheCommandsStateAndRunThem) {
    ASSERT_TRUE(Start());
    // Without an object name, findChild returns the first check box it comes to; the text check
    // below makes sure it is the intended one.
    auto* statusBox = Window().Ribbon()->findChild<QCheckBox*>();
    ASSERT_NE(statusBox, nullptr);
    EXPECT_EQ(statusBox->text(), QStringLiteral("Status Bar"));
    EXPECT_TRUE(statusBox->isChecked());
    statusBox->click();
    // isHidden reports an explicit hide, whereas isVisible would also be false if a parent were
    // not shown.
    EXPECT_TRUE(Window().statusBar()->isHidden());
    EXPECT_FALSE(statusBox->isChecked());
    // A change made elsewhere shows on the ribbon too.
    Window().Commands().Run(cmd::ViewStatusBar);
    EXPECT_TRUE(statusBox->isChecked());

    // The action is looked up by the command id in its data, so the test does not depend on its
    // text or position.
    QAction* close = nullptr;
    for (QAction* action : Window().Ribbon()->ApplicationMenu()->actions()) {
        if (action->data().toUInt() == cmd::FileClose) {
            close = action;
        }
    }
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isEnabled());
    // trigger does nothing on a disabled action, which is why the enabled state is checked first.
    // Closing the only document leaves no frames, and the same action object must then turn
    // disabled by itself.
    close->trigger();
    EXPECT_TRUE(Docs().Frames().isEmpty());
    EXPECT_FALSE(close->isEnabled());
}

TEST_F(Ribbon, KeyTipsShowRunAndStepBack) {
    ASSERT_TRUE(Start());
    Window().activateWindow();
    QWidget* sheet = Docs().ActiveDocument()->SheetWidget();
    sheet->setFocus();
    Settle();
    KeyTips* tips = Window().Tips();
    PressAltAlone(sheet);
    EXPECT_EQ(tips->CurrentLevel(), KeyTips::Level::Top);
    // The digits 1 to 4 number the four default commands of the quick access toolbar; a toolbar of
    // another length would change this list.
    EXPECT_EQ(tips->ShownTips(), (QStringList{"F", "1", "2", "3", "4", "H", "S", "A"}));
    QTest::keyClick(sheet, Qt::Key_H);
    EXPECT_EQ(tips->CurrentLevel(), KeyTips::Level::Category);
    EXPECT_EQ(tips->ShownTips(),
              (QStringList{"V", "X", "C", "A", "Z", "Y", "I", "E", "U", "N", "K", "S", "P", "W"}));
    // Escape goes back one level at a time: from the category to the top, and from there out of
    // the mode.
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_EQ(tips->CurrentLevel(), KeyTips::Level::Top);
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_EQ(tips->CurrentLevel(), KeyTips::Level::Off);

    // F10, then H, then P runs the caption bar's command.
    QTest::keyClick(sheet, Qt::Key_F10);
    QTest::keyClick(sheet, Qt::Key_H);
    QTest::keyClick(sheet, Qt::Key_P);
    EXPECT_EQ(tips->CurrentLevel(), KeyTips::Level::Off);
    EXPECT_TRUE(Window().Caption()->isHidden());
    // Typing A in the Home tab selects the whole sheet.
    PressAltAlone(sheet);
    QTest::keyClick(sheet, Qt::Key_H);
    QTest::keyClick(sheet, Qt::Key_A);
    EXPECT_EQ(Docs().ActiveDocument()->View().Grid()->CountSelectedCells(), 89 * 12);
    // A letter nobody has ends the mode and is not typed into the sheet.
    PressAltAlone(sheet);
    QTest::keyClick(sheet, Qt::Key_Q);
    EXPECT_EQ(tips->CurrentLevel(), KeyTips::Level::Off);
}

TEST_F(Ribbon, QuickAccessToolbarIsCustomisedAndKept) {
    ASSERT_TRUE(Start());
    {
        // The dialog is a stack object with the window as its parent. The inner block destroys it
        // before the next Start; a parent that went first would delete an object it must not
        // delete.
        app::CustomizeDialog dialog(*Window().Ribbon(), &Window());
        EXPECT_TRUE(dialog.isModal());
        dialog.Toolbar()->setCurrentRow(0);
        // Traced through, the list goes from New, Open, Save, Print to Open, Save, Print. Adding
        // Select All puts it last and leaves it selected, so that moving by -1 lifts it above
        // Print.
        dialog.RemoveSelected();  // New
        for (int i = 0; i < dialog.Available()->count(); ++i) {
            if (dialog.Available()->item(i)->data(Qt::UserRole).toUInt() == cmd::EditSelectAll) {
                dialog.Available()->setCurrentRow(i);
            }
        }
        dialog.AddSelected();
        dialog.AddSelected();  // already there: not twice
        dialog.MoveSelected(-1);
        EXPECT_EQ(dialog.Chosen(), (QList<uint32_t>{cmd::FileOpen, cmd::FileSave,
                                                    cmd::EditSelectAll, cmd::FilePrintDirect}));
        // The dialog only yields a list of ids; this call hands it to the window, and the Start
        // below shows that it was stored.
        Window().ApplyQuickAccess(dialog.Chosen());
    }
    ASSERT_TRUE(Start());
    EXPECT_EQ(
        Window().Ribbon()->QuickAccessCommands(),
        (QList<uint32_t>{cmd::FileOpen, cmd::FileSave, cmd::EditSelectAll, cmd::FilePrintDirect}));
    // An emptied toolbar stays empty after a restart.
    Window().ApplyQuickAccess({});
    // A stored empty list must stay distinct from no stored list at all, since the latter gives
    // the default commands.
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Window().Ribbon()->QuickAccessCommands().isEmpty());
    {
        app::CustomizeDialog dialog(*Window().Ribbon(), &Window());
        dialog.ResetToDefault();
        EXPECT_EQ(dialog.Chosen(), Window().Ribbon()->Definition().quickAccess);
    }
}

// Every command shows its icon, or an icon's room, so that the names line up.
TEST_F(Ribbon, CustomisationListsEveryCommandWithItsIconInLine) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Window().Ribbon()->CommandIconName(cmd::AppExit), QStringLiteral("exit"));
    app::CustomizeDialog dialog(*Window().Ribbon(), &Window());
    // Row 0 is a fallback so that something is selected even if the loop finds no match; the last
    // check of the test then reports the missing Exit entry.
    dialog.Available()->setCurrentRow(0);
    for (int i = 0; i < dialog.Available()->count(); ++i) {
        if (dialog.Available()->item(i)->data(Qt::UserRole).toUInt() == cmd::AppExit) {
            dialog.Available()->setCurrentRow(i);
        }
    }
    // Exit is not among the default toolbar commands, so this puts a new entry into the right-hand
    // list and its icon is checked there too.
    dialog.AddSelected();
    for (QListWidget* list : {dialog.Available(), dialog.Toolbar()}) {
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem* item = list->item(i);
            SCOPED_TRACE(item->text().toStdString());
            EXPECT_FALSE(item->icon().isNull());
            // actualSize may return less than was asked for when an icon is smaller, so equality
            // proves that the icon takes up the full width and the names start at the same place.
            EXPECT_EQ(item->icon().actualSize(list->iconSize()), list->iconSize());
        }
    }
    // The exact match also shows that the list drops the ampersand the menu has in "E&xit", and
    // that an added command stays on offer.
    EXPECT_FALSE(dialog.Available()->findItems(QStringLiteral("Exit"), Qt::MatchExactly).isEmpty());
}

TEST_F(Ribbon, RecentDocumentsListTheOpenedFiles) {
    const QString path = SaveNewDocument(QStringLiteral("recent.Tabula"));
    ASSERT_TRUE(Start({path}));
    QMenu* recent =
        Window().Ribbon()->ApplicationMenu()->findChild<QMenu*>(QStringLiteral("RecentDocuments"));
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->isEnabled());
    QStringList entries;
    for (QAction* action : recent->actions()) {
        if (!action->isSeparator()) {
            entries.push_back(action->text());
        }
    }
    // The menu shows the file name alone, while the command's own action, checked below, carries
    // the full path.
    EXPECT_EQ(entries, QStringList{"&1 recent.Tabula"});
    EXPECT_TRUE(Enabled(cmd::FileMruFirst));
    EXPECT_EQ(Action(cmd::FileMruFirst).text(), QStringLiteral("&1 ") + path);
}

QStringList Texts(const QMenu* menu) {
    QStringList texts;
    // Sections are separators with a text.
    for (const QAction* action : menu->actions()) {
        // Plain separators have no text and drop out here, while section titles stay in the result
        // next to the commands.
        if (!action->text().isEmpty()) {
            texts.push_back(action->text());
        }
    }
    return texts;
}

// The order in which the ribbon's parts give way as the room shrinks.
TEST(RibbonArrangement, PartsGiveWayOneByOneInTheirOrder) {
    app::ribbon::RibbonWidths widths;
    widths.tabRow = 40;
    widths.quickAccess = 50;
    // The style button takes either its text width or its icon width, not both. The tab row with
    // everything on it therefore needs 40 + 50 + 40 + 20 = 150.
    widths.styleText = 40;
    widths.styleIcon = 20;
    widths.help = 20;
    widths.pageMargins = 10;
    // Two panels, each full, compact and collapsed; the right one has no compact form.
    widths.panels = {{{100, 60, 30}}, {{80, 80, 40}}};
    widths.fullHeight = 120;
    constexpr auto F = PanelSize::Full;
    constexpr auto P = PanelSize::Compact;
    constexpr auto C = PanelSize::Collapsed;
    struct Row {
        QSize room;
        bool shown, quickAccess, styleText, help, page;
        std::vector<PanelSize> panels;
    };
    // At 149 the toolbar goes, at 99 (below 40 + 40 + 20) the style text, at 79 (below 40 + 20 +
    // 20) the help button, and at 59 (below 40 + 20) the whole ribbon. The panels shrink on their
    // own: full they need 100 + 80 + 10 = 190, compact 150, then 60 + 40 + 10 = 110, and both
    // collapsed 80. Below 80 the page goes, and the panels are reported as full again.
    const Row rows[] = {
        {{500, 600}, true, true, true, true, true, {F, F}},
        {{190, 600}, true, true, true, true, true, {F, F}},
        {{189, 600}, true, true, true, true, true, {P, P}},
        {{149, 600}, true, false, true, true, true, {P, C}},
        {{99, 600}, true, false, false, true, true, {C, C}},
        {{79, 600}, true, false, false, false, false, {F, F}},
        {{59, 600}, false, false, false, false, false, {F, F}},
        // Too low for the page, wide enough for everything else.
        {{500, 269}, true, true, true, true, false, {F, F}},
        {{500, 270}, true, true, true, true, true, {F, F}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.room.width()) + " x " + std::to_string(row.room.height()));
        const app::ribbon::RibbonArrangement got = app::ribbon::Arrange(widths, row.room);
        EXPECT_EQ(got.shown, row.shown);
        EXPECT_EQ(got.quickAccess, row.quickAccess);
        EXPECT_EQ(got.styleText, row.styleText);
        EXPECT_EQ(got.help, row.help);
        EXPECT_EQ(got.page, row.page);
        EXPECT_EQ(got.panels, row.panels);
    }
}

// In a narrow window the collapsed panels and the minimised ribbon still reach
// every command, by mouse and by key tips.
TEST_F(Ribbon, ANarrowRibbonKeepsEveryCommandWithinReach) {
    ASSERT_TRUE(Start());
    app::MainWindow& window = Window();
    // Both steps are needed before the small sizes below: the main window's layout would otherwise
    // enforce its own minimum, and resize would stop there.
    window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    window.setMinimumSize(0, 0);
    window.activateWindow();
    QWidget* sheet = window.Docs().ActiveDocument()->SheetWidget();
    sheet->setFocus();
    window.resize(340, 600);
    Settle();
    app::ribbon::RibbonBar* ribbon = window.Ribbon();
    ASSERT_TRUE(ribbon->Arrangement().page);
    // Clipboard drops its labels; Lines, View and Window collapse.
    EXPECT_EQ(ribbon->Arrangement().panels,
              (std::vector<PanelSize>{PanelSize::Compact, PanelSize::Collapsed,
                                      PanelSize::Collapsed, PanelSize::Collapsed}));
    KeyTips* tips = window.Tips();
    PressAltAlone(sheet);
    // The toolbar has given way, and its numbers with it.
    EXPECT_EQ(tips->ShownTips(), (QStringList{"F", "H", "S", "A"}));
    QTest::keyClick(sheet, Qt::Key_H);
    // View has no key tip of its own: collapsed, it takes a free letter of its name.
    EXPECT_EQ(tips->ShownTips(), (QStringList{"V", "X", "C", "A", "Z", "Y", "L", "I", "W"}));
    // V already belongs to Paste, so View takes I, which is free because Insert Line is now inside
    // the collapsed Lines panel.
    QTest::keyClick(sheet, Qt::Key_I);
    auto* view = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Texts(view), (QStringList{"&Status Bar", "Ca&ption Bar"}));
    // The key goes to the popup, not to the sheet, since the open menu now handles the letters
    // itself.
    QTest::keyClick(view, Qt::Key_P);
    Settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(window.Caption()->isHidden());

    // Too low for the page: the tab drops the whole category down.
    window.resize(300, 260);
    Settle();
    EXPECT_FALSE(ribbon->Arrangement().page);
    PressAltAlone(sheet);
    QTest::keyClick(sheet, Qt::Key_H);
    QMenu* home = ribbon->CategoryMenu(0);
    // With no page to show tips on, H opens the category as a menu, and the panel names become its
    // section titles.
    ASSERT_EQ(QApplication::activePopupWidget(), home);
    EXPECT_EQ(Texts(home),
              (QStringList{"Clipboard", "Paste (&V)", "Cut (&X)", "&Copy", "Select &All",
                           "Undo (&Z)", "Redo (&Y)", "Lines", "&Insert Line", "D&elete Line",
                           "Move Line &Up", "Move Li&ne Down", "Duplicate Line (&K)", "View",
                           "&Status Bar", "Ca&ption Bar", "Window", "&Windows"}));
    QTest::keyClick(home, Qt::Key_A);
    Settle();
    EXPECT_EQ(window.Docs().ActiveDocument()->View().Grid()->CountSelectedCells(), 89 * 12);

    // Narrower than the tab row: the ribbon hides, and Alt leaves the keys to the sheet.
    window.resize(100, 600);
    Settle();
    EXPECT_FALSE(ribbon->isVisible());
    PressAltAlone(sheet);
    EXPECT_EQ(tips->CurrentLevel(), KeyTips::Level::Off);

    // Wide again, the page and its tabs come back as they were.
    window.resize(1024, 600);
    Settle();
    EXPECT_TRUE(ribbon->Arrangement().page);
    EXPECT_TRUE(ribbon->QuickAccessToolbar()->isVisible());
    PressAltAlone(sheet);
    EXPECT_EQ(tips->ShownTips(), (QStringList{"F", "1", "2", "3", "4", "H", "S", "A"}));
}

}  // namespace
}  // namespace apptest

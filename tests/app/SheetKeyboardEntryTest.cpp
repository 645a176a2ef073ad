// The keyboard reaches a sheet that has no current cell: new and opened
// documents start with one, and the first key gives one to a sheet without.

#include <QApplication>
#include <QTest>

#include "app/Commands.h"
#include "tests/app/AppFixture.h"
#include "tests/app/SheetInput.h"

namespace apptest {
namespace {

using SheetKeyboardEntry = AppFixture;
namespace cmd = app::cmd;

const grid::CCellID kFirstStatement(1, sheet::kLabelColumn);

// The sheet has the keyboard, as after a start with nothing clicked.
QWidget* FocusedSheet(app::MainWindow& window) {
    window.activateWindow();
    QWidget* sheet = window.Docs().ActiveDocument()->SheetWidget();
    sheet->setFocus();
    Settled();
    return sheet;
}

TEST_F(SheetKeyboardEntry, NewAndOpenedDocumentsStartWithTheFirstStatementCurrent) {
    const QString saved = SaveNewDocument(QStringLiteral("saved.Tabula"));
    prompts_.openPath = [saved] { return saved; };
    ASSERT_TRUE(Start());
    Window().show();
    const struct {
        const char* how;
        uint32_t command;
    } starts[] = {{"start", 0}, {"Ctrl+N", cmd::FileNew}, {"Ctrl+O", cmd::FileOpen}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.how);
        if (start.command != 0) {
            ASSERT_TRUE(Window().Commands().Run(start.command));
            Settled();
        }
        sheet::CTabulaGrid& grid = ActiveGrid(Window());
        EXPECT_EQ(grid.GetFocusedCell(), kFirstStatement);
        EXPECT_EQ(grid.GetSelectionBounds(), grid::CellRange(1, 2, 1, 2));
        EXPECT_TRUE(Enabled(cmd::EditCopy));
        // Typed at once, with no click, the text lands in line 1.
        QTest::keyClicks(FocusedSheet(Window()), QStringLiteral("a"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Settled();
        EXPECT_EQ(grid.GetItemText(kFirstStatement.row, kFirstStatement.col), u"a");
    }
}

TEST_F(SheetKeyboardEntry, TheFirstKeyGivesASheetWithoutACurrentCellTheFirstStatement) {
    const struct {
        const char* name;
        // A letter key is typed as its letter.
        Qt::Key key;
        // What the sheet's first statement cell then holds.
        std::u16string_view label;
        bool editorOpen;
    } cases[] = {
        {"Down", Qt::Key_Down, u"", false},        {"Up", Qt::Key_Up, u"", false},
        {"Right", Qt::Key_Right, u"", false},      {"Left", Qt::Key_Left, u"", false},
        {"Tab", Qt::Key_Tab, u"", false},          {"Home", Qt::Key_Home, u"", false},
        {"End", Qt::Key_End, u"", false},          {"Page Down", Qt::Key_PageDown, u"", false},
        {"a typed letter", Qt::Key_Q, u"q", true}, {"F2", Qt::Key_F2, u"", true},
    };
    ASSERT_TRUE(Start());
    Window().show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* sheetWidget = FocusedSheet(Window());
        sheet::CTabulaGrid& grid = ActiveGrid(Window());
        grid.SetFocusedCell(-1, -1);
        grid.ClearSelection();
        EXPECT_FALSE(Enabled(cmd::EditCopy));

        QTest::keyClick(sheetWidget, c.key);
        Settled();
        EXPECT_EQ(grid.GetFocusedCell(), kFirstStatement);
        const bool editorOpen = QApplication::focusWidget() != sheetWidget;
        EXPECT_EQ(editorOpen, c.editorOpen);
        if (editorOpen) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            Settled();
        }
        EXPECT_EQ(grid.GetItemText(kFirstStatement.row, kFirstStatement.col), c.label);
        EXPECT_TRUE(Enabled(cmd::EditCopy));
        grid.SetItemText(kFirstStatement.row, kFirstStatement.col, u"");
    }
}

}  // namespace
}  // namespace apptest

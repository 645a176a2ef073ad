/*
 * Reads a sheet through Qt's accessibility interfaces and compares what they report with the grid
 * behind them. The tests start from the table interface of the grid's widget, fetch cell
 * interfaces by row and column, and check names, roles, states and actions. Changes go both ways:
 * some are made in the grid or by keys and read back through the interfaces, others are made
 * through the interfaces and checked in the grid. Row 0 holds the column headings and column 0 the
 * line numbers, and both count as cells of the table.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <memory>
#include <vector>

#include "app/DocumentWindow.h"
#include "grid/cells/GridCellCheck.h"
#include "platform/qt/QtPlatform.h"
#include "tests/support/SheetPageFixture.h"

namespace qttest {
namespace {

// A new document's sheet on the offscreen platform, read the way a screen
// reader reads it. The offscreen platform has no accessibility backend, so
// Qt delivers no events here: what the grid announces is checked on the fake
// platform, and what a reader hears by the end-to-end test.
class AccessibleSheet : public SheetPageFixture {
  protected:
    AccessibleSheet() {}

    QAccessibleInterface* Table() { return QAccessible::queryAccessibleInterface(gridWidget()); }
    // Needs a table to exist: a null Table() would be dereferenced here. The first test checks
    // that there is one.
    QAccessibleTableInterface* TableOf() { return Table()->tableInterface(); }
    QAccessibleInterface* CellAt(int row, int column) { return TableOf()->cellAt(row, column); }
    // A missing cell gives a text no cell is expected to have, so a comparison fails with a
    // readable message instead of crashing.
    static QString Name(QAccessibleInterface* iface) {
        return iface != nullptr ? iface->text(QAccessible::Name) : QStringLiteral("<none>");
    }
    // Sets the focus and a one-cell selection directly in the grid, without sending any key.
    void Focus(int row, int column) {
        grid().SetFocusedCell(row, column);
        grid().SetSelectionStartCell({row, column});
        grid().SelectCellRange({row, column, row, column});
    }
};

TEST_F(AccessibleSheet, TheSheetIsATableWithItsHeadings) {
    QAccessibleInterface* table = Table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    ASSERT_NE(TableOf(), nullptr);
    // Both counts include the headings: 89 lines below the heading row, and 12 columns beside the
    // line numbers.
    EXPECT_EQ(TableOf()->rowCount(), 90);
    EXPECT_EQ(TableOf()->columnCount(), 13);
    EXPECT_EQ(table->childCount(), 90 * 13);

    const QStringList headings = {"Line#", "En", "Label", "Category"};
    for (int column = 0; column < headings.size(); ++column) {
        EXPECT_EQ(Name(CellAt(0, column)), headings[column]);
        EXPECT_EQ(CellAt(0, column)->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(TableOf()->columnDescription(column), headings[column]);
    }
    EXPECT_EQ(TableOf()->columnDescription(12), "Comment");
    EXPECT_EQ(CellAt(7, 0)->role(), QAccessible::RowHeader);
    EXPECT_EQ(TableOf()->rowDescription(7), "7");

    // A cell names its column's heading and its row's line number.
    QAccessibleTableCellInterface* cell = CellAt(5, 2)->tableCellInterface();
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->columnHeaderCells().size(), 1);
    EXPECT_EQ(Name(cell->columnHeaderCells().front()), "Label");
    ASSERT_EQ(cell->rowHeaderCells().size(), 1);
    EXPECT_EQ(Name(cell->rowHeaderCells().front()), "5");
    // The heading row answers for its column, as readers ask the first row.
    ASSERT_EQ(CellAt(0, 12)->tableCellInterface()->columnHeaderCells().size(), 1);
    EXPECT_EQ(Name(CellAt(0, 12)->tableCellInterface()->columnHeaderCells().front()), "Comment");
    // Children are numbered row by row, so cell (5, 2) is child 5 * 13 + 2 = 67, and asking for
    // child 67 must give the same object back.
    EXPECT_EQ(table->indexOfChild(CellAt(5, 2)), 5 * 13 + 2);
    EXPECT_EQ(table->child(5 * 13 + 2), CellAt(5, 2));
    // The last cell is (89, 12). One row or one column further gives null.
    EXPECT_EQ(CellAt(90, 0), nullptr);
    EXPECT_EQ(CellAt(0, 13), nullptr);
}

TEST_F(AccessibleSheet, CellsSayTheirKindStateAndActions) {
    struct Case {
        const char* what;
        int row;
        int column;
        QAccessible::Role role;
        // Means that text can be typed into the cell. The enable mark and the category are neither
        // editable nor read-only: they are changed through their action.
        bool editable;
        bool readOnly;
        QStringList actions;
    };
    const Case cases[] = {
        {"label", 3, 2, QAccessible::Cell, true, false, {}},
        {"enable mark",
         3,
         1,
         QAccessible::CheckBox,
         false,
         false,
         {QAccessibleActionInterface::toggleAction()}},
        {"category",
         3,
         3,
         QAccessible::ComboBox,
         false,
         false,
         {QAccessibleActionInterface::showMenuAction()}},
        {"heading", 0, 2, QAccessible::ColumnHeader, false, true, {}},
        {"line number", 3, 0, QAccessible::RowHeader, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QAccessibleInterface* cell = CellAt(c.row, c.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), c.role);
        EXPECT_EQ(cell->state().editable, c.editable);
        EXPECT_EQ(cell->state().readOnly, c.readOnly);
        QAccessibleActionInterface* actions = cell->actionInterface();
        // A cell without actions still has the interface, with an empty list of names.
        ASSERT_NE(actions, nullptr);
        EXPECT_EQ(actions->actionNames(), c.actions);
    }
    EXPECT_TRUE(CellAt(3, 1)->state().checkable);
    // The mark is on in a new document, which the toggle test below also counts on.
    EXPECT_TRUE(CellAt(3, 1)->state().checked);
    EXPECT_TRUE(CellAt(3, 3)->state().hasPopup);

    Focus(3, 2);
    EXPECT_TRUE(CellAt(3, 2)->state().focused);
    EXPECT_TRUE(CellAt(3, 2)->state().selected);
    EXPECT_FALSE(CellAt(4, 2)->state().focused);
    EXPECT_EQ(Table()->focusChild(), CellAt(3, 2));
}

TEST_F(AccessibleSheet, TheToggleActionFlipsTheEnableMark) {
    // Fetched once and kept: its state is read again after the toggle and must show the new value,
    // not one stored when the object was made.
    QAccessibleInterface* mark = CellAt(6, 1);
    mark->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    auto* check = dynamic_cast<grid::CGridCellCheck*>(grid().GetCell(6, 1));
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->GetCheck());
    EXPECT_FALSE(mark->state().checked);

    // A read-only mark is not offered the action, and refuses it.
    grid().SetItemState(7, 1, grid().GetItemState(7, 1) | grid::StateReadOnly);
    EXPECT_TRUE(CellAt(7, 1)->actionInterface()->actionNames().isEmpty());
    // A reader may call an action that was not listed, so leaving it out of the names is not
    // enough. The mark must stay on.
    CellAt(7, 1)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(dynamic_cast<grid::CGridCellCheck*>(grid().GetCell(7, 1))->GetCheck());
}

TEST_F(AccessibleSheet, TheShowMenuActionDropsTheCategoryListOpen) {
    Focus(4, 3);
    CellAt(4, 3)->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    Settle();
    QComboBox* shown = nullptr;
    // A combo box may exist among the grid's children without being shown, so only a visible one
    // counts as the open list.
    for (QComboBox* list : gridWidget()->findChildren<QComboBox*>()) {
        if (list->isVisible()) {
            shown = list;
        }
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->count(), 6);
}

TEST_F(AccessibleSheet, FocusFollowsTheArrowKeys) {
    Focus(2, 2);
    QTest::keyClick(gridWidget(), Qt::Key_Down);
    Settle();
    EXPECT_EQ(Table()->focusChild(), CellAt(3, 2));
    EXPECT_TRUE(CellAt(3, 2)->state().focused);
    EXPECT_FALSE(CellAt(2, 2)->state().focused);
    QTest::keyClick(gridWidget(), Qt::Key_Right);
    Settle();
    EXPECT_EQ(Table()->focusChild(), CellAt(3, 3));
}

TEST_F(AccessibleSheet, ATypedTextReadsBack) {
    // Taken before the typing, so the last check also shows that a cell object reads its name from
    // the grid each time.
    QAccessibleInterface* label = CellAt(8, 2);
    Focus(8, 2);
    QTest::keyClicks(gridWidget(), "LOOP");
    Settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(Name(label), "LOOP");
}

TEST_F(AccessibleSheet, ReadersSelectRowsColumnsAndCells) {
    QAccessibleTableInterface* table = TableOf();
    ASSERT_TRUE(table->selectRow(4));
    EXPECT_TRUE(table->isRowSelected(4));
    EXPECT_EQ(table->selectedRows(), QList<int>{4});
    // The 13 cells of the row less its line number, which is a heading and is not selected.
    EXPECT_EQ(table->selectedCellCount(), 12);
    EXPECT_TRUE(grid().IsCellSelected(4, 12));
    // The focus follows to the row's first cell after the line number.
    EXPECT_EQ(grid().GetFocusedCell(), grid::CCellID(4, 1));

    ASSERT_TRUE(table->selectColumn(2));
    EXPECT_TRUE(table->isColumnSelected(2));
    // Selecting a column replaces the row selected before. It holds 90 - 1 = 89 cells, as the
    // heading is left out.
    EXPECT_FALSE(table->isRowSelected(4));
    EXPECT_EQ(table->selectedCellCount(), 89);
    EXPECT_TRUE(table->unselectColumn(2));
    EXPECT_EQ(table->selectedCellCount(), 0);

    // A single cell, through the cell's own selection state.
    ASSERT_TRUE(table->selectRow(9));
    EXPECT_EQ(table->selectedCells().size(), 12);
    EXPECT_TRUE(CellAt(9, 5)->state().selected);
    // Row 90 is past the end and row 0 is the heading row. Both are refused.
    EXPECT_FALSE(table->selectRow(90));
    EXPECT_FALSE(table->selectRow(0));
}

TEST_F(AccessibleSheet, CellObjectsAreMadeOnRequestAndDroppedWhenTheTableChanges) {
    QAccessibleInterface* cell = CellAt(80, 2);
    // A second request returns the object made by the first.
    EXPECT_EQ(CellAt(80, 2), cell);
    // The id can still be looked up once the object is gone, while the pointer must not be used
    // after the row count changes below.
    const QAccessible::Id id = QAccessible::uniqueId(cell);
    ASSERT_NE(QAccessible::accessibleInterface(id), nullptr);

    grid().SetRowCount(50);
    // Dropping to 50 rows removes row 80, so its object has to be gone as well, and asking for the
    // cell again gives null.
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
    EXPECT_EQ(TableOf()->rowCount(), 50);
    EXPECT_EQ(CellAt(80, 2), nullptr);
}

}  // namespace
}  // namespace qttest

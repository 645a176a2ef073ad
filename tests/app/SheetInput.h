#pragma once

#include <QApplication>
#include <QTest>
#include <string>

#include "app/DocumentWindow.h"
#include "app/MainWindow.h"
#include "tests/support/GridDump.h"

namespace apptest {

// Input to the active document's sheet, as the user gives it.
inline sheet::CTabulaGrid& ActiveGrid(app::MainWindow& window) {
    return *window.Docs().ActiveDocument()->View().Grid();
}

inline void Settled() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void FocusCell(app::MainWindow& window, int row, int column) {
    window.activateWindow();
    QWidget* sheet = window.Docs().ActiveDocument()->SheetWidget();
    sheet->setFocus();
    sheet::CTabulaGrid& grid = ActiveGrid(window);
    grid.SetFocusedCell(row, column);
    grid.SetSelectionStartCell({row, column});
    grid.SelectCellRange({row, column, row, column});
    Settled();
}

// Types into the focus cell; Enter commits the text unless it is to stay in the editor.
inline void Type(app::MainWindow& window, const QString& text, bool commit = true) {
    QTest::keyClicks(window.Docs().ActiveDocument()->SheetWidget(), text);
    Settled();
    if (commit) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Settled();
    }
}

// Opens the focus cell's list and picks the option below the current one.
inline void PickNextOption(app::MainWindow& window) {
    QTest::keyClick(window.Docs().ActiveDocument()->SheetWidget(), Qt::Key_F2);
    Settled();
    QWidget* list = QApplication::activePopupWidget();
    QWidget* target = list != nullptr && list->focusWidget() != nullptr
                          ? list->focusWidget()
                          : QApplication::focusWidget();
    QTest::keyClick(target, Qt::Key_Down);
    QTest::keyClick(target, Qt::Key_Return);
    Settled();
}

// Every cell of the sheet, apart from where the user was.
inline std::string WholeSheet(sheet::CTabulaGrid& grid) {
    grid.SetFocusedCell(-1, -1);
    grid.ClearSelection();
    return fake::DumpCells(grid, 0, grid.GetRowCount() - 1, 0, grid.GetColumnCount() - 1);
}

}  // namespace apptest

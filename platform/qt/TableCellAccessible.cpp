/*
 * Answers a screen reader's questions about one table cell by asking the owning table at the
 * moment of the question. Text, role, state and actions come from a fresh AccessibleCell fetched
 * by Cell(), while the rectangle and the heading cells come from the TableAccessible. Actions go
 * the other way: doAction checks the name against actionNames and then calls the table to toggle
 * the cell or open its list. The table pointer is not owned and must outlive the cell.
 */
#include "platform/qt/TableCellAccessible.h"

#include "platform/qt/QtConvert.h"
#include "platform/qt/TableAccessible.h"

namespace platform::qt {

namespace {

// The key that opens a list cell's list. A check cell has no key of its own.
const QString kOpenListKey = QStringLiteral("F4");

}  // namespace

AccessibleCell TableCellAccessible::Cell() const {
    const AccessibleTable* cells = table_->Table();
    // Without a table the caller gets a default cell, so the questions below need no null test of
    // their own.
    return cells != nullptr ? cells->Cell(row_, column_) : AccessibleCell{};
}

// A reader may keep a cell while the table shrinks or vanishes, so the position is compared with
// the present size each time.
bool TableCellAccessible::isValid() const {
    const AccessibleTable* cells = table_->Table();
    return cells != nullptr && row_ >= 0 && column_ >= 0 && row_ < cells->RowCount() &&
           column_ < cells->ColumnCount();
}

QWindow* TableCellAccessible::window() const {
    return table_->window();
}

QAccessibleInterface* TableCellAccessible::parent() const {
    return table_;
}

QAccessibleInterface* TableCellAccessible::table() const {
    return table_;
}

QString TableCellAccessible::text(QAccessible::Text type) const {
    switch (type) {
        // Name and value are the same text, so a reader gets the content whichever one it asks
        // for. Other kinds of text are empty.
        case QAccessible::Name:
        case QAccessible::Value:
            return ToQString(Cell().text);
        default:
            return {};
    }
}

QRect TableCellAccessible::rect() const {
    return table_->CellScreenRect(row_, column_);
}

QAccessible::Role TableCellAccessible::role() const {
    const AccessibleCell cell = Cell();
    // Headings are decided before the kind, so a check cell in a heading row is a column header,
    // not a check box. A corner cell that is both kinds of heading is also a column header.
    if (cell.headingRow) {
        return QAccessible::ColumnHeader;
    }
    if (cell.headingColumn) {
        return QAccessible::RowHeader;
    }
    switch (cell.kind) {
        case AccessibleCellKind::Check:
            return QAccessible::CheckBox;
        case AccessibleCellKind::List:
            return QAccessible::ComboBox;
        case AccessibleCellKind::Text:
            break;
    }
    return QAccessible::Cell;
}

QAccessible::State TableCellAccessible::state() const {
    QAccessible::State state;
    // A position outside the table reports nothing but invalid, so no state of a default cell is
    // taken for a real one.
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const AccessibleCell cell = Cell();
    const bool heading = cell.headingRow || cell.headingColumn;
    state.focusable = !heading;
    state.selectable = !heading;
    state.selected = cell.selected;
    // The table's focus cell counts as focused only while the widget has the keyboard focus;
    // otherwise several windows could each claim it.
    state.focused = cell.focused && table_->HasFocus();
    state.readOnly = cell.readOnly;
    state.editable = !cell.readOnly && cell.kind == AccessibleCellKind::Text;
    // An empty rectangle means that no part of the cell lies within the client rectangle, for
    // instance after scrolling.
    state.invisible = rect().isEmpty();
    if (cell.kind == AccessibleCellKind::Check) {
        state.checkable = true;
        state.checked = cell.checked;
    } else if (cell.kind == AccessibleCellKind::List) {
        state.hasPopup = true;
    }
    return state;
}

void* TableCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface) {
        // Each interface is a separate base at its own address, so the pointer must be cast to
        // that base before it becomes void*.
        return static_cast<QAccessibleTableCellInterface*>(this);
    }
    if (type == QAccessible::ActionInterface) {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
}

bool TableCellAccessible::isSelected() const {
    return Cell().selected;
}

QList<QAccessibleInterface*> TableCellAccessible::columnHeaderCells() const {
    QList<QAccessibleInterface*> headers;
    const AccessibleTable* cells = table_->Table();
    // A heading cell lists its column's headings too: Qt's reader bridge asks
    // the first row for the headers of a column.
    if (cells == nullptr) {
        return headers;
    }
    // With 2 heading rows, a cell in column 3 lists (0, 3) and (1, 3). Going through cellAt hands
    // out the same objects a reader gets when it walks the table.
    for (int row = 0; row < cells->HeadingRowCount(); ++row) {
        headers.append(table_->cellAt(row, column_));
    }
    return headers;
}

QList<QAccessibleInterface*> TableCellAccessible::rowHeaderCells() const {
    QList<QAccessibleInterface*> headers;
    const AccessibleTable* cells = table_->Table();
    if (cells == nullptr) {
        return headers;
    }
    for (int column = 0; column < cells->HeadingColumnCount(); ++column) {
        headers.append(table_->cellAt(row_, column));
    }
    return headers;
}

// Only check and list cells offer an action, and a read-only cell offers none. doAction relies on
// this list as its gate.
QStringList TableCellAccessible::actionNames() const {
    const AccessibleCell cell = Cell();
    if (cell.readOnly) {
        return {};
    }
    switch (cell.kind) {
        case AccessibleCellKind::Check:
            return {toggleAction()};
        case AccessibleCellKind::List:
            return {showMenuAction()};
        case AccessibleCellKind::Text:
            break;
    }
    return {};
}

void TableCellAccessible::doAction(const QString& actionName) {
    AccessibleTable* cells = table_->Table();
    // A name the cell does not offer now is ignored, so a toggle never reaches a list cell or a
    // read-only one.
    if (cells == nullptr || !actionNames().contains(actionName)) {
        return;
    }
    if (actionName == toggleAction()) {
        cells->Toggle(row_, column_);
    } else if (actionName == showMenuAction()) {
        cells->OpenList(row_, column_);
    }
}

// Answers by the action's name alone, without looking at the cell's kind or whether it is
// read-only.
QStringList TableCellAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == showMenuAction()) {
        return {kOpenListKey};
    }
    return {};
}

}  // namespace platform::qt

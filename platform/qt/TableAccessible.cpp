/*
 * Presents a widget to screen readers as a table while its sink offers one, and reports changes in
 * that table to them. The queries ask the sink for its table anew on each call and fall back to
 * the plain widget, or to an empty answer, when there is none. cellAt creates cell objects on
 * demand, Qt's accessibility registry owns them, and cells_ remembers their ids, so a position
 * keeps one object until DropCells runs. Changes come in through Announce, which finds the
 * widget's accessible object and turns each event into Qt accessibility updates.
 */
#include "platform/qt/TableAccessible.h"

#include <QSet>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "platform/qt/QtConvert.h"
#include "platform/qt/SinkWidget.h"
#include "platform/qt/TableCellAccessible.h"

namespace platform::qt {

namespace {

// A reader asking for every selected cell of a huge selection gets this many.
constexpr qsizetype kMaxListedCells = 10000;

// Only the upper end is capped, so a value below the int range must not be passed.
int ClampToInt(int64_t value) {
    return static_cast<int>(std::min<int64_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace

TableAccessible::TableAccessible(SinkWidget* widget) : QAccessibleWidget(widget) {}

// Each cell points back to this table, so the cells must leave the registry first; one left there
// would answer a reader through a dangling pointer.
TableAccessible::~TableAccessible() {
    DropCells();
}

// A null answer tells Qt that this factory does not handle the object, so it can go on to other
// factories. The cast also yields null for a null object.
QAccessibleInterface* TableAccessible::Create(const QString& /*className*/, QObject* object) {
    auto* widget = dynamic_cast<SinkWidget*>(object);
    return widget != nullptr ? new TableAccessible(widget) : nullptr;
}

void TableAccessible::Announce(SinkWidget* widget, AccessibilityEvent event, int32_t row,
                               int32_t column) {
    if (widget == nullptr) {
        return;
    }
    // Every text change passes here: without a reader only a changed table
    // matters (it drops cells a test or an earlier reader may hold).
    if (event != AccessibilityEvent::TableChanged && !QAccessible::isActive()) {
        return;
    }
    // The query creates the accessible object if the widget has none yet. An interface of another
    // type, or a sink without a table, ends the announcement here.
    auto* table = dynamic_cast<TableAccessible*>(QAccessible::queryAccessibleInterface(widget));
    if (table == nullptr || table->Table() == nullptr) {
        return;
    }
    switch (event) {
        case AccessibilityEvent::TableChanged: {
            // Dropped here too: Qt hands the change to the table only while a reader listens.
            table->DropCells();
            QAccessibleTableModelChangeEvent change(widget,
                                                    QAccessibleTableModelChangeEvent::ModelReset);
            QAccessible::updateAccessibility(&change);
            break;
        }
        case AccessibilityEvent::FocusMoved:
            // Only the widget with the keyboard focus may say where focus is.
            if (table->HasFocus() && row >= 0 && column >= 0) {
                // The event carries the cell rather than the table, so the cell object is created
                // here if no reader has asked for it before.
                QAccessibleEvent focus(table->cellAt(row, column), QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
            break;
        case AccessibilityEvent::SelectionChanged: {
            // One event on the table stands for the whole change, so a large selection does not
            // create an object for each cell.
            QAccessibleEvent selection(table, QAccessible::SelectionWithin);
            QAccessible::updateAccessibility(&selection);
            break;
        }
        case AccessibilityEvent::CellChanged:
            // A cell no reader has asked for has no one listening to it.
            if (QAccessibleInterface* cell = table->CachedCell(row, column)) {
                QAccessibleEvent name(cell, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&name);
                if (table->Table()->Cell(row, column).kind == AccessibleCellKind::Check) {
                    QAccessible::State checked;
                    // In a state change event the flags name which states changed, not their new
                    // values. So checked is set here even when the box has just been cleared, and
                    // the reader then asks the cell's state() for the value.
                    checked.checked = true;
                    QAccessibleStateChangeEvent state(cell, checked);
                    QAccessible::updateAccessibility(&state);
                }
            }
            break;
    }
}

// The cast holds because the constructor accepts nothing but a SinkWidget. The result can be null,
// which Table() and HasFocus() test; code that already has a table from Table() may use it
// untested.
SinkWidget* TableAccessible::Sink() const {
    return static_cast<SinkWidget*>(widget());
}

AccessibleTable* TableAccessible::Table() const {
    const SinkWidget* widget = Sink();
    WindowSink* sink = widget != nullptr ? widget->Sink() : nullptr;
    return sink != nullptr ? sink->GetAccessibleTable() : nullptr;
}

bool TableAccessible::HasFocus() const {
    const QWidget* widget = Sink();
    return widget != nullptr && widget->hasFocus();
}

// Deleting through the registry removes both the object and its id. The map is cleared afterwards
// because its ids then lead nowhere, and cellAt makes fresh objects for the new shape.
void TableAccessible::DropCells() {
    for (const auto& [position, id] : cells_) {
        QAccessible::deleteAccessibleInterface(id);
    }
    cells_.clear();
}

void* TableAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The table interface is offered only while there is a table, so a reader treats the widget as
    // a plain one otherwise. The cast matters: the table base lies at its own address inside this
    // object, and Qt reads the returned pointer as exactly that type.
    if (type == QAccessible::TableInterface && Table() != nullptr) {
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::Role TableAccessible::role() const {
    return Table() != nullptr ? QAccessible::Table : QAccessibleWidget::role();
}

QAccessible::State TableAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (Table() != nullptr) {
        state.focusable = true;
        state.multiSelectable = true;
        state.extSelectable = true;
    }
    return state;
}

int TableAccessible::childCount() const {
    const AccessibleTable* cells = Table();
    if (cells == nullptr) {
        return QAccessibleWidget::childCount();
    }
    // The product is taken in 64 bits before it is capped: 1,000,000 rows of 5,000 columns make
    // 5,000,000,000 cells, reported as 2,147,483,647.
    return ClampToInt(int64_t{cells->RowCount()} * cells->ColumnCount());
}

QAccessibleInterface* TableAccessible::child(int index) const {
    const AccessibleTable* cells = Table();
    if (cells == nullptr) {
        return QAccessibleWidget::child(index);
    }
    const int columns = cells->ColumnCount();
    // Without columns the division below would be by zero. An index past the last cell needs no
    // test here, since it gives a row that cellAt refuses.
    if (index < 0 || columns <= 0) {
        return nullptr;
    }
    // Children are numbered row by row: with 5 columns, index 13 is row 2, column 3.
    return cellAt(index / columns, index % columns);
}

int TableAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const AccessibleTable* cells = Table();
    if (cells == nullptr) {
        return QAccessibleWidget::indexOfChild(child);
    }
    // Qt's accessor is not const, hence the cast; the child is not changed. A child that is no
    // table cell, or is a cell of another table, has no index here.
    const QAccessibleTableCellInterface* cell =
        child != nullptr ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
    if (cell == nullptr || child->parent() != this) {
        return -1;
    }
    // The reverse of child(): row 2, column 3 of 5 columns gives 2 * 5 + 3 = 13. A position beyond
    // the int range gets -1 rather than a wrapped number.
    const int64_t index = int64_t{cell->rowIndex()} * cells->ColumnCount() + cell->columnIndex();
    return index <= std::numeric_limits<int>::max() ? static_cast<int>(index) : -1;
}

QAccessibleInterface* TableAccessible::childAt(int x, int y) const {
    const AccessibleTable* cells = Table();
    if (cells == nullptr) {
        return QAccessibleWidget::childAt(x, y);
    }
    // Readers ask in screen coordinates while the table works in those of the widget. A point
    // outside the client rectangle is refused before the table is asked.
    const QPoint client = Sink()->mapFromGlobal(QPoint(x, y));
    int32_t row = -1;
    int32_t column = -1;
    if (!Sink()->ClientRect().contains(client) || !cells->CellAt(FromQPoint(client), row, column)) {
        return nullptr;
    }
    return cellAt(row, column);
}

QAccessibleInterface* TableAccessible::focusChild() const {
    const AccessibleTable* cells = Table();
    if (cells == nullptr) {
        return QAccessibleWidget::focusChild();
    }
    // This names the table's focus cell even when the widget lacks the keyboard focus; the cell's
    // own state() adds that condition. A focus position outside the table gives null through
    // cellAt.
    return cellAt(cells->FocusRow(), cells->FocusColumn());
}

// The one place where cell objects are made. The range test comes before the lookup, so a position
// outside the present table never yields an object, and a known position returns the same object
// as before.
QAccessibleInterface* TableAccessible::cellAt(int row, int column) const {
    const AccessibleTable* cells = Table();
    if (cells == nullptr || row < 0 || column < 0 || row >= cells->RowCount() ||
        column >= cells->ColumnCount()) {
        return nullptr;
    }
    if (QAccessibleInterface* cached = CachedCell(row, column)) {
        return cached;
    }
    // The query is const for Qt, but the cell needs a changeable pointer to its table, and the map
    // is mutable for the same reason.
    auto* self = const_cast<TableAccessible*>(this);
    auto* cell = new TableCellAccessible(self, row, column);
    // Qt's registry owns the cell from here; DropCells deletes it through the registry.
    cells_[{row, column}] = QAccessible::registerAccessibleInterface(cell);
    return cell;
}

// Never creates a cell. An id the registry no longer knows also gives null, and cellAt then
// replaces the entry with a new object.
QAccessibleInterface* TableAccessible::CachedCell(int row, int column) const {
    const auto found = cells_.find({row, column});
    return found != cells_.end() ? QAccessible::accessibleInterface(found->second) : nullptr;
}

QRect TableAccessible::CellScreenRect(int row, int column) const {
    const AccessibleTable* cells = Table();
    Rect rect;
    if (cells == nullptr || !cells->CellRect(row, column, rect)) {
        return {};
    }
    // The cell's rectangle includes its right and bottom edge; Qt's excludes them.
    const QRect client = QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom))
                             .intersected(Sink()->ClientRect());
    // Moved to screen coordinates only after the empty test, so a cell out of view stays an empty
    // rectangle, which the cell reports as invisible.
    return client.isEmpty() ? QRect() : client.translated(Sink()->mapToGlobal(QPoint(0, 0)));
}

int TableAccessible::selectedCellCount() const {
    const AccessibleTable* cells = Table();
    if (cells == nullptr) {
        return 0;
    }
    // This is the table's own count, so it can exceed the length of the list from selectedCells,
    // which stops at its limit.
    return ClampToInt(cells->SelectedCount());
}

QList<QAccessibleInterface*> TableAccessible::selectedCells() const {
    QList<QAccessibleInterface*> list;
    const AccessibleTable* cells = Table();
    if (cells == nullptr) {
        return list;
    }
    // Blocks may overlap, and a cell must be listed once: rows and columns 1 to 2 and 2 to 3 share
    // cell (2, 2), so two blocks of four give seven cells.
    QSet<std::pair<int, int>> listed;
    for (const AccessibleBlock& block : cells->SelectedBlocks()) {
        for (int row = block.minRow; row <= block.maxRow; ++row) {
            for (int column = block.minColumn; column <= block.maxColumn; ++column) {
                // Tested before each cell, since each one listed may create and register an
                // object.
                if (list.size() >= kMaxListedCells) {
                    return list;
                }
                if (!listed.contains({row, column})) {
                    listed.insert({row, column});
                    list.append(cellAt(row, column));
                }
            }
        }
    }
    return list;
}

QString TableAccessible::columnDescription(int column) const {
    const AccessibleTable* cells = Table();
    QStringList parts;
    if (cells != nullptr) {
        // Joins the heading rows from top to bottom. Trimming removes the spaces that empty
        // headings leave at the ends: "Sales" above an empty heading gives "Sales".
        for (int row = 0; row < cells->HeadingRowCount(); ++row) {
            parts.append(ToQString(cells->Cell(row, column).text));
        }
    }
    return parts.join(QLatin1Char(' ')).trimmed();
}

QString TableAccessible::rowDescription(int row) const {
    const AccessibleTable* cells = Table();
    QStringList parts;
    if (cells != nullptr) {
        for (int column = 0; column < cells->HeadingColumnCount(); ++column) {
            parts.append(ToQString(cells->Cell(row, column).text));
        }
    }
    return parts.join(QLatin1Char(' ')).trimmed();
}

int TableAccessible::columnCount() const {
    const AccessibleTable* cells = Table();
    return cells != nullptr ? cells->ColumnCount() : 0;
}

int TableAccessible::rowCount() const {
    const AccessibleTable* cells = Table();
    return cells != nullptr ? cells->RowCount() : 0;
}

// Callers must have checked that there is a table. A block may start at the first column after the
// headings or anywhere before it: with 1 heading column and 5 columns in all, blocks over columns
// 0 to 4 and 1 to 4 cover the row, and 2 to 4 does not.
bool TableAccessible::CoversRow(const AccessibleBlock& block, int row) const {
    const AccessibleTable* cells = Table();
    return row >= block.minRow && row <= block.maxRow &&
           block.minColumn <= cells->HeadingColumnCount() &&
           block.maxColumn == cells->ColumnCount() - 1;
}

// The same rule turned round: heading rows may be left out of the block, but it must reach the
// last row. Callers check for a table here too.
bool TableAccessible::CoversColumn(const AccessibleBlock& block, int column) const {
    const AccessibleTable* cells = Table();
    return column >= block.minColumn && column <= block.maxColumn &&
           block.minRow <= cells->HeadingRowCount() && block.maxRow == cells->RowCount() - 1;
}

QList<int> TableAccessible::selectedColumns() const {
    QList<int> columns;
    // Asks about each column in turn, and each question fetches the selected blocks again. Without
    // a table columnCount() is 0 and the list stays empty.
    for (int column = 0; column < columnCount(); ++column) {
        if (isColumnSelected(column)) {
            columns.append(column);
        }
    }
    return columns;
}

QList<int> TableAccessible::selectedRows() const {
    QList<int> rows;
    const AccessibleTable* cells = Table();
    if (cells == nullptr) {
        return rows;
    }
    // Walks the blocks, not the rows: a grid may have a million of them.
    QSet<int> seen;
    for (const AccessibleBlock& block : cells->SelectedBlocks()) {
        for (int row = block.minRow; row <= block.maxRow; ++row) {
            if (CoversRow(block, row) && !seen.contains(row)) {
                seen.insert(row);
                rows.append(row);
            }
        }
    }
    // Blocks come in the table's order, not by row, so the rows are sorted for the reader.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool TableAccessible::isColumnSelected(int column) const {
    const AccessibleTable* cells = Table();
    if (cells == nullptr) {
        return false;
    }
    const std::vector<AccessibleBlock> blocks = cells->SelectedBlocks();
    return std::any_of(blocks.begin(), blocks.end(),
                       [&](const AccessibleBlock& block) { return CoversColumn(block, column); });
}

bool TableAccessible::isRowSelected(int row) const {
    const AccessibleTable* cells = Table();
    if (cells == nullptr) {
        return false;
    }
    const std::vector<AccessibleBlock> blocks = cells->SelectedBlocks();
    return std::any_of(blocks.begin(), blocks.end(),
                       [&](const AccessibleBlock& block) { return CoversRow(block, row); });
}

bool TableAccessible::selectRow(int row) {
    AccessibleTable* cells = Table();
    // Selects from column 0, heading columns included; CoversRow accepts such a block, so the row
    // then counts as selected.
    return cells != nullptr && cells->Select(row, 0, row, cells->ColumnCount() - 1);
}

bool TableAccessible::selectColumn(int column) {
    AccessibleTable* cells = Table();
    return cells != nullptr && cells->Select(0, column, cells->RowCount() - 1, column);
}

bool TableAccessible::unselectRow(int row) {
    AccessibleTable* cells = Table();
    // The cheap question goes first: selectedRows() gathers and sorts every covered row, which is
    // wasted work if this row is not among them.
    if (cells == nullptr || !isRowSelected(row) || selectedRows() != QList<int>{row}) {
        return false;
    }
    return cells->ClearSelection();
}

bool TableAccessible::unselectColumn(int column) {
    AccessibleTable* cells = Table();
    if (cells == nullptr || !isColumnSelected(column) || selectedColumns() != QList<int>{column}) {
        return false;
    }
    return cells->ClearSelection();
}

// The event's details are not used: cells are kept by position, and after inserted or removed
// lines a position may mean another cell.
void TableAccessible::modelChange(QAccessibleTableModelChangeEvent* /*event*/) {
    DropCells();
}

}  // namespace platform::qt

#pragma once

#include <QAccessibleWidget>
#include <map>
#include <utility>

#include "platform/Accessibility.h"

namespace platform::qt {

class SinkWidget;

// A window of ours as screen readers see it: a table of cells when its sink
// shows one, otherwise a plain widget. Cells become accessible objects only
// when a reader asks for them; they are kept by position and dropped when
// the table's shape changes, so a huge grid costs what a reader looks at.
class TableAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit TableAccessible(SinkWidget* widget);
    ~TableAccessible() override;
    TableAccessible(const TableAccessible&) = delete;
    TableAccessible& operator=(const TableAccessible&) = delete;

    // The factory Qt asks for the interface of each object.
    static QAccessibleInterface* Create(const QString& className, QObject* object);
    // Tells readers of a change in the table of a widget of ours.
    static void Announce(SinkWidget* widget, AccessibilityEvent event, int32_t row, int32_t column);

    // The table the sink answers with; null when it shows none.
    AccessibleTable* Table() const;
    bool HasFocus() const;

    // QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    // The grid selects blocks only; taking one line out of a selection is
    // not something it can do, so these refuse unless nothing would remain.
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    // The cell's interface if a reader has asked for it already.
    QAccessibleInterface* CachedCell(int row, int column) const;
    // The widget's screen rectangle of a cell; empty when out of view.
    QRect CellScreenRect(int row, int column) const;

    // Forgets every cell object; readers holding one see it go.
    void DropCells();

  private:
    SinkWidget* Sink() const;
    // A row or column fully selected counts as selected; partial ones do not.
    bool CoversRow(const AccessibleBlock& block, int row) const;
    bool CoversColumn(const AccessibleBlock& block, int column) const;

    mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

}  // namespace platform::qt

#pragma once

#include <QAccessibleInterface>

#include "platform/Accessibility.h"

namespace platform::qt {

class TableAccessible;

// One cell of a table as screen readers see it: a check box for a check
// cell, a combo box for a list cell, a heading for a fixed cell, otherwise a
// table cell. It holds only its position and asks the table each time, so it
// never shows stale text. The table deletes it before it goes itself.
class TableCellAccessible final : public QAccessibleInterface,
                                  public QAccessibleTableCellInterface,
                                  public QAccessibleActionInterface {
  public:
    TableCellAccessible(TableAccessible* table, int row, int column)
        : table_(table), row_(row), column_(column) {}

    // QAccessibleInterface
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QString text(QAccessible::Text type) const override;
    // Texts change through the sheet's own editors, never through a reader.
    void setText(QAccessible::Text /*type*/, const QString& /*text*/) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

  private:
    AccessibleCell Cell() const;

    TableAccessible* table_;
    int row_;
    int column_;
};

}  // namespace platform::qt

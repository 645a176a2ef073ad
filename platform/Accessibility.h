#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace platform {

// What a screen reader is told has happened in a window that shows a table.
enum class AccessibilityEvent {
    FocusMoved,        // the focus cell is now (row, column), or none
    SelectionChanged,  // which cells are selected has changed
    CellChanged,       // the text or check mark of (row, column) has changed
    TableChanged,      // rows, columns or heading counts have changed
};

// How a cell is operated, as a reader names it.
enum class AccessibleCellKind { Text, Check, List };

// One cell as a reader sees it. Heading cells are the fixed rows and columns.
struct AccessibleCell {
    std::u16string text;
    AccessibleCellKind kind = AccessibleCellKind::Text;
    bool checked = false;
    bool selected = false;
    bool focused = false;
    bool readOnly = false;
    bool headingRow = false;
    bool headingColumn = false;
};

// A block of cells, all four bounds included.
struct AccessibleBlock {
    int32_t minRow = -1;
    int32_t minColumn = -1;
    int32_t maxRow = -1;
    int32_t maxColumn = -1;
};

// The questions a reader asks of a window that shows a table, and the few
// things it may do there. A window's sink answers them; the toolkit turns them
// into its own accessibility objects. Positions outside the table are
// answered with an empty cell and refused actions, never a fault.
class AccessibleTable {
  public:
    virtual ~AccessibleTable() = default;
    virtual int32_t RowCount() const = 0;
    virtual int32_t ColumnCount() const = 0;
    virtual int32_t HeadingRowCount() const = 0;
    virtual int32_t HeadingColumnCount() const = 0;
    virtual AccessibleCell Cell(int32_t row, int32_t column) const = 0;
    // The focus cell; -1 in both when there is none.
    virtual int32_t FocusRow() const = 0;
    virtual int32_t FocusColumn() const = 0;
    virtual bool IsSelected(int32_t row, int32_t column) const = 0;
    virtual int64_t SelectedCount() const = 0;
    // The selection as blocks, which may overlap; never one entry per cell.
    virtual std::vector<AccessibleBlock> SelectedBlocks() const = 0;
    // Where a cell lies in the window's client area, right and bottom
    // included; false when it is scrolled out of view.
    virtual bool CellRect(int32_t row, int32_t column, Rect& rect) const = 0;
    // The cell under a client point; false when there is none.
    virtual bool CellAt(Point point, int32_t& row, int32_t& column) const = 0;
    // Selects the block and moves the focus to its first corner; false when
    // the block lies outside the table or selection is off.
    virtual bool Select(int32_t minRow, int32_t minColumn, int32_t maxRow, int32_t maxColumn) = 0;
    virtual bool ClearSelection() = 0;
    // Toggles a check cell as a click on its box would.
    virtual bool Toggle(int32_t row, int32_t column) = 0;
    // Opens a list cell's list, as F4 does.
    virtual bool OpenList(int32_t row, int32_t column) = 0;
};

}  // namespace platform

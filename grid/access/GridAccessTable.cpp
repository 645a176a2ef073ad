/*
 * Answers a screen reader's questions about the grid by turning them into calls on the grid and
 * converting the results to the platform's accessibility types. Nothing but the grid reference is
 * kept here, so an answer reflects the grid at the moment of the call. Changes to the selection,
 * to check cells and to lists are passed to the grid as well, which decides whether they happen.
 */
#include "grid/access/GridAccessTable.h"

#include "grid/GridCtrl.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"

namespace grid {

int32_t GridAccessTable::RowCount() const {
    return grid_.GetRowCount();
}

int32_t GridAccessTable::ColumnCount() const {
    return grid_.GetColumnCount();
}

int32_t GridAccessTable::HeadingRowCount() const {
    return grid_.GetFixedRowCount();
}

int32_t GridAccessTable::HeadingColumnCount() const {
    return grid_.GetFixedColumnCount();
}

platform::AccessibleCell GridAccessTable::Cell(int32_t row, int32_t column) const {
    platform::AccessibleCell result;
    const CGridCellBase* cell = grid_.GetCell(row, column);
    if (cell == nullptr) {
        // Without a cell object the reader gets a default-constructed AccessibleCell, and none of
        // the state queries below run.
        return result;
    }
    result.text = cell->GetText();
    if (const auto* check = dynamic_cast<const CGridCellCheck*>(cell)) {
        result.kind = platform::AccessibleCellKind::Check;
        result.checked = check->GetCheck();
    } else if (dynamic_cast<const CGridCellCombo*>(cell) != nullptr) {
        result.kind = platform::AccessibleCellKind::List;
    }
    const uint32_t state = grid_.GetItemState(row, column);
    result.selected = grid_.IsCellSelected(row, column);
    result.focused = grid_.GetFocusedCell() == CCellID(row, column);
    // The two bits are independent: a state holding 0x60 marks the cell as both row and column
    // heading.
    result.headingRow = (state & StateFixedRow) != 0;
    result.headingColumn = (state & StateFixedColumn) != 0;
    // A heading is reported read-only without asking CanEditCell.
    result.readOnly = result.headingRow || result.headingColumn || !grid_.CanEditCell(row, column);
    return result;
}

int32_t GridAccessTable::FocusRow() const {
    return grid_.GetFocusedCell().row;
}

int32_t GridAccessTable::FocusColumn() const {
    return grid_.GetFocusedCell().col;
}

bool GridAccessTable::IsSelected(int32_t row, int32_t column) const {
    return grid_.IsCellSelected(row, column);
}

int64_t GridAccessTable::SelectedCount() const {
    // Zero while selection is disabled, which agrees with the empty list SelectedBlocks gives
    // then.
    return grid_.IsSelectionEnabled() ? grid_.CountSelectedCells() : 0;
}

std::vector<platform::AccessibleBlock> GridAccessTable::SelectedBlocks() const {
    std::vector<platform::AccessibleBlock> blocks;
    if (!grid_.IsSelectionEnabled()) {
        return blocks;
    }
    for (const CellRange& block : grid_.GetSelectedCellMap().Blocks()) {
        blocks.push_back({block.minRow, block.minCol, block.maxRow, block.maxCol});
    }
    return blocks;
}

bool GridAccessTable::CellRect(int32_t row, int32_t column, platform::Rect& rect) const {
    // The order matters: GetCellRect is asked only about a valid cell that is shown, so an invalid
    // or hidden one leaves rect untouched.
    return grid_.IsValid(row, column) && grid_.IsCellShown(row, column) &&
           grid_.GetCellRect(row, column, rect);
}

bool GridAccessTable::CellAt(platform::Point point, int32_t& row, int32_t& column) const {
    const CCellID cell = grid_.HitTestCell(point, true);
    // On a miss row and column keep the caller's values; they are written only together with a
    // true result.
    if (!grid_.IsValid(cell)) {
        return false;
    }
    row = cell.row;
    column = cell.col;
    return true;
}

bool GridAccessTable::Select(int32_t minRow, int32_t minColumn, int32_t maxRow, int32_t maxColumn) {
    return grid_.SelectFromReader(CellRange(minRow, minColumn, maxRow, maxColumn));
}

bool GridAccessTable::ClearSelection() {
    if (!grid_.IsSelectionEnabled()) {
        return false;
    }
    // A default CellRange stands for no cells. The result is not passed on, so true means that
    // selection is enabled, even if nothing was selected before.
    grid_.SelectFromReader(CellRange());
    return true;
}

bool GridAccessTable::Toggle(int32_t row, int32_t column) {
    return grid_.ToggleCheck(row, column);
}

bool GridAccessTable::OpenList(int32_t row, int32_t column) {
    return grid_.DropListOpen(row, column);
}

}  // namespace grid

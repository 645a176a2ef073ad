#include "sheet/SheetLines.h"

#include "grid/cells/GridCellCheck.h"
#include "sheet/SheetLayout.h"

namespace sheet {

bool IsUsedLine(const grid::CGridCtrl& grid, int32_t row) {
    if (row < 0 || row >= grid.GetRowCount()) {
        return false;
    }
    for (int32_t column = 0; column < grid.GetColumnCount(); ++column) {
        if (column == kLineNumberColumn) {
            continue;  // every line has its number
        }
        const grid::CGridCellBase* cell = grid.GetCell(row, column);
        if (cell == nullptr) {
            continue;
        }
        if (!cell->GetText().empty()) {
            return true;
        }
        if (const auto* check = dynamic_cast<const grid::CGridCellCheck*>(cell)) {
            if (!check->GetCheck()) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace sheet

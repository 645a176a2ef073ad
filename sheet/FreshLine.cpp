/*
 * Turns two cells of a row into a ticked check box and a category combo, setting each cell's type
 * before fetching the cell to fill it in.
 */
#include "sheet/FreshLine.h"

#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"
#include "sheet/SheetLayout.h"

namespace sheet {

void LayOutFreshLine(grid::CGridCtrl& grid, int32_t row,
                     const std::vector<std::u16string>& categories) {
    if (row < grid.GetRowCount() && grid.GetColumnCount() > kEnableColumn) {
        grid.SetCellType(row, kEnableColumn, grid::CGridCellCheck::RuntimeClass());
    }
    // A null cell or one of another class makes the cast null, so the tick is skipped.
    if (auto* check = dynamic_cast<grid::CGridCellCheck*>(grid.GetCell(row, kEnableColumn))) {
        check->SetCheck(true);
    }
    if (grid.GetColumnCount() > kCategoryColumn) {
        grid.SetCellType(row, kCategoryColumn, grid::CGridCellCombo::RuntimeClass());
    }
    if (auto* list = dynamic_cast<grid::CGridCellCombo*>(grid.GetCell(row, kCategoryColumn))) {
        list->SetChoiceList(categories);
        list->SetListStyle(kCategoryListStyle);
    }
}

}  // namespace sheet

/*
 * Answers two questions about one statement line by reading the grid without changing it: does it
 * hold user input, and which context headings fit it. The heading functions build on each other:
 * one looks the headings up from the line's category, type and variant texts, the other compares
 * them with what row 0 shows.
 */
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
        // A check cell's state is not in its text, so it is tested apart. Fresh lines start
        // enabled, so only a cleared mark counts as input.
        if (const auto* check = dynamic_cast<const grid::CGridCellCheck*>(cell)) {
            if (!check->GetCheck()) {
                return true;
            }
        }
    }
    return false;
}

ContextHeadingTexts LineContextHeadings(const grid::CGridCtrl& grid, int32_t row) {
    // The headings returned are views of the lookup table, not of these texts.
    const std::u16string category = grid.GetItemText(row, kCategoryColumn);
    const std::u16string type = grid.GetItemText(row, kTypeColumn);
    const std::u16string variant = grid.GetItemText(row, kVariantColumn);
    return ContextHeadingsFor(category, type, variant);
}

std::array<std::u16string, std::tuple_size_v<ContextHeadingTexts>> LineHeadingsUnlikeHeadingRow(
    const grid::CGridCtrl& grid, int32_t row) {
    const ContextHeadingTexts own = LineContextHeadings(grid, row);
    std::array<std::u16string, std::tuple_size_v<ContextHeadingTexts>> unlike;
    for (std::size_t i = 0; i < own.size(); ++i) {
        // Heading i belongs to column 4 + i, so own[2] is compared with the heading cell of column
        // 6. The result keeps the same indexing.
        const auto column = static_cast<int32_t>(kTypeColumn + static_cast<int32_t>(i));
        if (!own[i].empty() && grid.GetItemText(kHeadingRow, column) != own[i]) {
            unlike[i] = own[i];
        }
    }
    return unlike;
}

}  // namespace sheet

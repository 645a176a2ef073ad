#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"

namespace sheet {

// The kinds of cell a sheet is made of.
enum class CellKind : uint8_t { Text = 0, Check = 1, List = 2 };

// What one cell shows, apart from where the user is: no focus, no selection.
struct CellContent {
    CellKind kind = CellKind::Text;
    uint32_t state = 0;
    // The stored values, the "default" markers included.
    uint32_t format = grid::kDefaultFormat;
    uint32_t textColour = platform::kDefaultColor;
    uint32_t backColour = platform::kDefaultColor;
    // The weight of the cell's own font, drawn in the grid's font otherwise;
    // none when the cell uses its default cell's font.
    std::optional<int32_t> fontWeight;
    std::u16string text;
    bool checked = false;                 // check cells only
    uint32_t listStyle = 0;               // list cells only
    std::vector<std::u16string> options;  // list cells only

    bool operator==(const CellContent&) const = default;
};

// Everything needed to show a sheet again as it was: counts, sizes and every
// cell, row by row.
struct SheetContent {
    int32_t rowCount = 0;
    int32_t columnCount = 0;
    int32_t fixedRowCount = 0;
    int32_t fixedColumnCount = 0;
    std::vector<int32_t> columnWidths;
    std::vector<int32_t> rowHeights;
    std::vector<CellContent> cells;  // rowCount × columnCount, row-major

    const CellContent& Cell(int32_t row, int32_t column) const {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columnCount) +
                     static_cast<std::size_t>(column)];
    }
    bool operator==(const SheetContent&) const = default;
};

// State bits a saved cell keeps: the rest says where the user was.
inline constexpr uint32_t kKeptStateBits = grid::StateReadOnly | grid::StateFixed |
                                           grid::StateFixedRow | grid::StateFixedColumn |
                                           grid::StateModified;

// Reads the grid's content; cells of a class the sheet does not use read as
// text cells.
SheetContent CaptureSheet(const grid::CGridCtrl& grid);
// Makes the grid show the content: counts, sizes and every cell are replaced;
// focus and selection bits that the grid's cells carry are kept.
void ApplySheet(const SheetContent& content, grid::CGridCtrl& grid);

}  // namespace sheet

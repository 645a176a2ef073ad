// Pastes arbitrary bytes into a small grid with a hidden row, a hidden column,
// a read-only cell and a check cell, and checks what must hold whatever the
// clipboard offers: the grid keeps its shape, the read-only cell its text,
// the check cell no text at all, the selection stays inside the grid, and the
// grid's own copy of the result is well formed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "grid/GridCtrl.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/exchange/ClipboardText.h"
#include "platform/Clipboard.h"

namespace {

constexpr int32_t kRows = 7;
constexpr int32_t kColumns = 6;
constexpr int32_t kHiddenRow = 3;
constexpr int32_t kHiddenColumn = 2;
constexpr int32_t kReadOnlyRow = 2;
constexpr int32_t kReadOnlyColumn = 3;
constexpr char16_t kReadOnlyText[] = u"fixed";
constexpr int32_t kCheckRow = 1;
constexpr int32_t kCheckColumn = 4;

void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    grid::CGridCtrl grid;
    grid.SetRowCount(kRows);
    grid.SetColumnCount(kColumns);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.SetRowHeight(kHiddenRow, 0);
    grid.SetColumnWidth(kHiddenColumn, 0);
    grid.SetItemText(kReadOnlyRow, kReadOnlyColumn, kReadOnlyText);
    grid.SetItemState(kReadOnlyRow, kReadOnlyColumn, grid::StateReadOnly);
    grid.SetCellType(kCheckRow, kCheckColumn, grid::CGridCellCheck::RuntimeClass());

    const std::string block(reinterpret_cast<const char*>(data), size);
    Require(grid.ApplyClipboardText(1, 1, platform::TextDataObject(block)));

    Require(grid.GetRowCount() == kRows && grid.GetColumnCount() == kColumns);
    Require(grid.GetItemText(kReadOnlyRow, kReadOnlyColumn) == kReadOnlyText);
    Require(dynamic_cast<grid::CGridCellCheck*>(grid.GetCell(kCheckRow, kCheckColumn)) != nullptr);
    Require(grid.GetItemText(kCheckRow, kCheckColumn).empty());
    const grid::CellRange selected = grid.GetSelectionBounds();
    Require(grid.CountSelectedCells() == 0 || grid.IsValid(selected));

    grid.SelectCellRange({1, 1, kRows - 1, kColumns - 1});
    const std::string copied = grid::BuildClipboardText(grid, grid.GetSelectionBounds());
    Require(!copied.empty() && copied.back() == '\0');
    return 0;
}

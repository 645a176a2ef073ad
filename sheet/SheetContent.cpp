/*
 * Copies a grid into a plain value and puts such a value back. Capturing reads the counts, the
 * sizes and then the cells row by row, the order in which Cell() looks them up. Applying sets the
 * counts first, so that rows and columns are there before their sizes and contents go in. Focus
 * and selection stay out of the value and are taken from the grid's own cells when applying. The
 * content must agree with its own counts, since applying indexes its vectors without checking
 * them.
 */
#include "sheet/SheetContent.h"

#include "grid/cells/GridCell.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"

namespace sheet {

namespace {

constexpr uint32_t kWhereTheUserIs = grid::StateFocused | grid::StateSelected;

const platform::CRuntimeClass* ClassOf(CellKind kind) {
    switch (kind) {
        case CellKind::Check:
            return grid::CGridCellCheck::RuntimeClass();
        case CellKind::List:
            return grid::CGridCellCombo::RuntimeClass();
        case CellKind::Text:
            break;
    }
    return grid::CGridCell::RuntimeClass();
}

CellContent CaptureCell(const grid::CGridCellBase& cell) {
    CellContent content;
    // The mask drops focus and selection, so two captures that differ only in where the user was
    // compare equal.
    content.state = cell.GetState() & kKeptStateBits;
    content.textColour = cell.GetTextColor();
    content.backColour = cell.GetBackColor();
    content.text = cell.GetText();
    if (!cell.UsesDefaultFont()) {
        const platform::LOGFONT* font = cell.GetFont();
        // An own font is reduced to its weight. One without a description still counts as an own
        // font, with weight 0.
        content.fontWeight = font != nullptr ? font->lfWeight : 0;
    }
    if (const auto* plain = dynamic_cast<const grid::CGridCell*>(&cell)) {
        // The stored value keeps the "default" markers; cells that are not a CGridCell can only be
        // asked through GetFormat.
        content.format = plain->StoredFormat();
    } else {
        content.format = cell.GetFormat();
    }
    // A cell that is neither a check nor a list falls through both tests and keeps the initial
    // kind, Text.
    if (const auto* check = dynamic_cast<const grid::CGridCellCheck*>(&cell)) {
        content.kind = CellKind::Check;
        content.checked = check->GetCheck();
    } else if (const auto* list = dynamic_cast<const grid::CGridCellCombo*>(&cell)) {
        content.kind = CellKind::List;
        content.listStyle = list->GetListStyle();
        content.options = list->GetChoiceList();
    }
    return content;
}

void ApplyCell(const CellContent& content, int32_t row, int32_t column,
               const platform::LOGFONT& gridFont, grid::CGridCtrl& grid) {
    // A cell of the right class is kept, so what the file does not hold (its
    // margin) stays as the fresh layout made it.
    const platform::CRuntimeClass* cellClass = ClassOf(content.kind);
    const grid::CGridCellBase* existing = grid.GetCell(row, column);
    // Compares the exact class, not a base class, so a check cell is replaced where a text cell is
    // wanted.
    if (existing == nullptr || existing->GetRuntimeClass() != cellClass) {
        grid.SetCellType(row, column, cellClass);
    }
    // Fetched again because SetCellType may have put another object here, which would leave the
    // earlier pointer stale.
    grid::CGridCellBase* cell = grid.GetCell(row, column);
    if (cell == nullptr) {
        return;
    }
    cell->SetText(content.text);
    // Focus and selection come from the grid's cell and the other bits from the content: a
    // selected cell stays selected while its read-only bit follows the content.
    cell->SetState(content.state | (cell->GetState() & kWhereTheUserIs));
    cell->SetFormat(content.format);
    cell->SetTextColor(content.textColour);
    cell->SetBackColor(content.backColour);
    // Tests whether a weight is present, not its value, so a stored weight of 0 still gives the
    // cell its own font.
    if (content.fontWeight) {
        platform::LOGFONT font = gridFont;
        font.lfWeight = *content.fontWeight;
        cell->SetFont(&font);
    } else {
        cell->SetFont(nullptr);
    }
    if (auto* check = dynamic_cast<grid::CGridCellCheck*>(cell)) {
        check->SetCheck(content.checked);
    } else if (auto* list = dynamic_cast<grid::CGridCellCombo*>(cell)) {
        list->SetListStyle(content.listStyle);
        list->SetChoiceList(content.options);
    }
}

}  // namespace

SheetContent CaptureSheet(const grid::CGridCtrl& grid) {
    SheetContent content;
    content.rowCount = grid.GetRowCount();
    content.columnCount = grid.GetColumnCount();
    content.fixedRowCount = grid.GetFixedRowCount();
    content.fixedColumnCount = grid.GetFixedColumnCount();
    content.columnWidths.reserve(static_cast<std::size_t>(content.columnCount));
    for (int32_t column = 0; column < content.columnCount; ++column) {
        content.columnWidths.push_back(grid.GetColumnWidth(column));
    }
    content.rowHeights.reserve(static_cast<std::size_t>(content.rowCount));
    for (int32_t row = 0; row < content.rowCount; ++row) {
        content.rowHeights.push_back(grid.GetRowHeight(row));
    }
    content.cells.reserve(static_cast<std::size_t>(content.rowCount) *
                          static_cast<std::size_t>(content.columnCount));
    for (int32_t row = 0; row < content.rowCount; ++row) {
        for (int32_t column = 0; column < content.columnCount; ++column) {
            const grid::CGridCellBase* cell = grid.GetCell(row, column);
            // A missing cell is stored as a default one, since leaving it out would shift every
            // later cell in the row-major index.
            content.cells.push_back(cell != nullptr ? CaptureCell(*cell) : CellContent{});
        }
    }
    return content;
}

void ApplySheet(const SheetContent& content, grid::CGridCtrl& grid) {
    grid.SetRowCount(content.rowCount);
    grid.SetColumnCount(content.columnCount);
    grid.SetFixedColumnCount(content.fixedColumnCount);
    grid.SetFixedRowCount(content.fixedRowCount);
    for (int32_t column = 0; column < grid.GetColumnCount(); ++column) {
        grid.SetColumnWidth(column, content.columnWidths[static_cast<std::size_t>(column)]);
    }
    for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
        grid.SetRowHeight(row, content.rowHeights[static_cast<std::size_t>(row)]);
    }

    // Own fonts are stored as a weight over the grid's font, as the layout makes them.
    platform::LOGFONT gridFont{};
    // Without a grid font the description stays zeroed, and own fonts then carry nothing but their
    // weight.
    if (const platform::FontObject* font = grid.OnGetFont()) {
        gridFont = font->Description();
    }
    for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
        for (int32_t column = 0; column < grid.GetColumnCount(); ++column) {
            ApplyCell(content.Cell(row, column), row, column, gridFont, grid);
        }
    }
    grid.Refresh();
}

}  // namespace sheet

// Writes the reader fuzzer's seed corpus: whole files of several shapes and
// cut-off copies of them.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "grid/cells/GridCellCheck.h"
#include "platform/Archive.h"
#include "sheet/SheetFormat.h"
#include "sheet/TabulaDoc.h"
#include "sheet/TabulaView.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Binary mode keeps newline bytes from being translated on platforms that do so, since a seed must
// hold exactly the given bytes.
void WriteSeed(const std::filesystem::path& directory, const std::string& name,
               const Bytes& bytes) {
    std::ofstream file(directory / name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Builds a whole document in memory: the four bytes of `value` as the head, then the sheet block.
// Callers vary the head to get files that differ before the block starts.
Bytes FileOf(int32_t value, const sheet::SheetContent& content) {
    platform::CArchive archive = platform::CArchive::ForStoring();
    archive << value;
    sheet::WriteSheetBlock(archive, content);
    return archive.Bytes();
}

// The widths, heights and cells must match the counts, so all are sized here from the same
// arguments. Zero rows or columns are allowed and leave the matching lists empty.
sheet::SheetContent Blank(int32_t rows, int32_t columns, int32_t fixedRows, int32_t fixedColumns) {
    sheet::SheetContent content;
    content.rowCount = rows;
    content.columnCount = columns;
    content.fixedRowCount = fixedRows;
    content.fixedColumnCount = fixedColumns;
    content.columnWidths.assign(static_cast<std::size_t>(columns), 50);
    content.rowHeights.assign(static_cast<std::size_t>(rows), 20);
    // Both factors are widened first, so the product is not computed in 32 bits.
    content.cells.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            // A cell in both a fixed row and a fixed column collects both flags. In Blank(2, 3, 1,
            // 1), cell 0 is such a corner, cells 1 and 2 are in the fixed row, cell 3 is in the
            // fixed column, and 4 and 5 are free.
            uint32_t state = 0;
            if (row < fixedRows) {
                state |= grid::StateFixed | grid::StateFixedRow;
            }
            if (column < fixedColumns) {
                state |= grid::StateFixed | grid::StateFixedColumn;
            }
            content.cells[static_cast<std::size_t>(row * columns + column)].state = state;
        }
    }
    return content;
}

// A few rows of a statement sheet after its rules ran, with non-ASCII text.
sheet::SheetContent SmallStatementSheet() {
    sheet::CTabulaDoc document;
    document.OnNewDocument();
    sheet::CTabulaView view(document);
    view.OnInitialUpdate();
    sheet::CTabulaGrid& grid = *view.Grid();
    grid.OnCellEditEnded(1, 3, u"Math");
    grid.OnCellEditEnded(1, 4, u"2 Var Math");
    grid.OnCellEditEnded(2, 3, u"Control");
    grid.SetItemText(2, 12, u"Grüße 温度 🌡");
    // Width 0 hides the column, so the seed also carries a hidden one.
    grid.SetColumnWidth(6, 0);
    grid.SetRowHeight(3, 44);
    // If the cell is not a check cell the cast gives null, and the seed is written without this
    // change.
    if (auto* check = dynamic_cast<grid::CGridCellCheck*>(grid.GetCell(3, 1))) {
        check->SetCheck(false);
    }
    // Set last, and large enough to keep rows 1 to 3, which were changed above. The capture is a
    // value of its own, so it outlives the view and document that end with this function.
    grid.SetRowCount(5);
    return sheet::CaptureSheet(grid);
}

sheet::SheetContent NewStatementSheet() {
    sheet::CTabulaDoc document;
    document.OnNewDocument();
    sheet::CTabulaView view(document);
    view.OnInitialUpdate();
    return sheet::CaptureSheet(*view.Grid());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    std::filesystem::create_directories(directory);

    // The value 1 as a little-endian head, with no sheet block after it.
    WriteSeed(directory, "head-only", {1, 0, 0, 0});
    WriteSeed(directory, "head-and-other-bytes", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'});
    // Another program's file under our extension: a picture's first bytes.
    WriteSeed(directory, "picture",
              {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 'I', 'H', 'D', 'R'});
    WriteSeed(directory, "empty-sheet", FileOf(1, Blank(0, 0, 0, 0)));
    WriteSeed(directory, "one-cell", FileOf(1, Blank(1, 1, 1, 1)));
    // Three row heights but no widths and no cells, and a head of 2 where the neighbouring seeds
    // have 1.
    WriteSeed(directory, "rows-without-columns", FileOf(2, Blank(3, 0, 1, 0)));

    // Cells are stored row by row, so with three columns index 3 is row 1, column 0, in the fixed
    // column; 4 and 5 are the two free cells beside it.
    sheet::SheetContent kinds = Blank(2, 3, 1, 1);
    kinds.cells[4].kind = sheet::CellKind::Check;
    kinds.cells[4].checked = true;
    kinds.cells[5].kind = sheet::CellKind::List;
    kinds.cells[5].listStyle = 3;
    kinds.cells[5].options = {u"Constants", u"Pin I/O"};
    kinds.cells[5].text = u"Pin I/O";
    kinds.cells[3].fontWeight = 800;
    kinds.cells[3].textColour = 0x000000FF;
    kinds.cells[3].format = 0x8824;
    WriteSeed(directory, "three-kinds", FileOf(1, kinds));

    const Bytes statements = FileOf(1, SmallStatementSheet());
    WriteSeed(directory, "statement-rows", statements);
    WriteSeed(directory, "new-sheet", FileOf(1, NewStatementSheet()));

    // Cut inside the marker, the header and the payload.
    for (const std::size_t size : {std::size_t{9}, std::size_t{18}, statements.size() / 2}) {
        // Size 9 keeps the head and five bytes of the marker; size 18 ends halfway through the
        // payload length, which sits in bytes 16 to 19. The last name depends on the size of the
        // full seed, so a change in that size writes a new file and leaves the earlier one in the
        // directory.
        WriteSeed(directory, "statement-rows-cut-" + std::to_string(size),
                  Bytes(statements.begin(), statements.begin() + static_cast<long>(size)));
    }
    return 0;
}

/*
 * Renders a grid as text for tests to compare. DumpCells prints a chosen block briefly, while
 * DumpGrid walks the whole grid and adds colours, format, font weight, control state and sizes.
 * Both go row by row, print [none] for a missing cell, and tell cell kinds apart by their runtime
 * class. They only read the grid, so a dump before and one after a step can be compared directly.
 */
#include "tests/support/GridDump.h"

#include <cstdio>

#include "grid/GridNotify.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"
#include "platform/TextConversion.h"

namespace fake {

std::string Utf8(const std::u16string& text) {
    return platform::ToUtf8(text);
}

std::string NotificationName(int32_t code) {
    switch (code) {
        case grid::NotifySelChanging:
            return "SelChanging";
        case grid::NotifySelChanged:
            return "SelChanged";
        case grid::NotifyClick:
            return "Click";
        case grid::NotifyDoubleClick:
            return "DoubleClick";
        case grid::NotifyRightClick:
            return "RightClick";
        case grid::NotifyBeginEdit:
            return "BeginEdit";
        case grid::NotifyEndEdit:
            return "EndEdit";
        // An unlisted code appears as its decimal number, so logs still tell unknown notifications
        // apart.
        default:
            return std::to_string(code);
    }
}

std::string DumpCells(const grid::CGridCtrl& grid, int32_t firstRow, int32_t lastRow,
                      int32_t firstColumn, int32_t lastColumn) {
    std::string out;
    // Both ends are included: rows 1 to 3 give three lines. A last index below the first gives no
    // rows or no cells.
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        out += std::to_string(row) + ":";
        for (int32_t column = firstColumn; column <= lastColumn; ++column) {
            const grid::CGridCellBase* cell = grid.GetCell(row, column);
            if (cell == nullptr) {
                out += " [none]";
                continue;
            }
            // Anything that is neither a check nor a combo cell counts as text.
            char kind = 'T';
            if (dynamic_cast<const grid::CGridCellCheck*>(cell) != nullptr) {
                kind = 'K';
            } else if (dynamic_cast<const grid::CGridCellCombo*>(cell) != nullptr) {
                kind = 'L';
            }
            char attributes[64];
            // Only the fixed-size fields go through the buffer; the cell text, which may be any
            // length, is appended as a string.
            std::snprintf(attributes, sizeof attributes, "|%X|%X|%c",
                          grid.GetItemState(row, column), cell->GetBackColor(), kind);
            out += " [" + Utf8(cell->GetText()) + attributes + "]";
        }
        out += "\n";
    }
    return out;
}

namespace {
// Clears the two bits that depend on where the user is and keeps every other state bit, so grids
// that differ only in focus or selection dump alike.
constexpr uint32_t kContentBits = ~(grid::StateFocused | grid::StateSelected);
}  // namespace

std::string DumpGrid(const grid::CGridCtrl& grid, bool withPlace) {
    std::string out;
    char buffer[96];
    for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
        out += std::to_string(row) + ":";
        for (int32_t column = 0; column < grid.GetColumnCount(); ++column) {
            const grid::CGridCellBase* cell = grid.GetCell(row, column);
            if (cell == nullptr) {
                out += " [none]";
                continue;
            }
            const grid::CGridCellBase* defaultCell = cell->GetDefaultCell();
            // Weight 0 stands for "no font of its own", so a cell on the default font does not
            // print that font's weight.
            const int32_t weight = cell->UsesDefaultFont() || cell->GetFont() == nullptr
                                       ? 0
                                       : cell->GetFont()->lfWeight;
            // The last field is d when the cell has a default cell behind it and - when it has
            // none.
            std::snprintf(buffer, sizeof buffer, "|%X|%X|%X|%X|%d|%s",
                          grid.GetItemState(row, column) & (withPlace ? ~0u : kContentBits),
                          cell->GetBackColor(), cell->GetTextColor(), cell->GetFormat(), weight,
                          defaultCell != nullptr ? "d" : "-");
            out += " [" + Utf8(cell->GetText()) + buffer;
            if (const auto* check = dynamic_cast<const grid::CGridCellCheck*>(cell)) {
                // A check cell ends in K+ when ticked and K- when clear.
                out += check->GetCheck() ? "|K+" : "|K-";
            } else if (const auto* list = dynamic_cast<const grid::CGridCellCombo*>(cell)) {
                out += "|L" + std::to_string(list->GetListStyle()) + "{";
                // Each choice is followed by a comma, the last one too: a and b in style 1 print
                // as |L1{a,b,}. An empty list prints {}.
                for (const std::u16string& option : list->GetChoiceList()) {
                    out += Utf8(option) + ",";
                }
                out += "}";
            } else {
                out += "|T";
            }
            out += "]";
        }
        out += "\n";
    }
    // Sizes follow the cells on two lines of their own, so a resize shows up apart from content
    // changes.
    out += "heights:";
    for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
        out += " " + std::to_string(grid.GetRowHeight(row));
    }
    out += "\nwidths:";
    for (int32_t column = 0; column < grid.GetColumnCount(); ++column) {
        out += " " + std::to_string(grid.GetColumnWidth(column));
    }
    out += "\n";
    return out;
}

}  // namespace fake

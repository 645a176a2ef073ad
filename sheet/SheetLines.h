#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "grid/GridCtrl.h"
#include "sheet/ContextHeadings.h"

namespace sheet {

// Whether a statement line holds anything the user put there: text in any
// cell but its line number, a category, or an enable mark that is cleared.
// A fresh line (numbered, enabled, empty) is not used.
bool IsUsedLine(const grid::CGridCtrl& grid, int32_t row);

// The headings that the context columns (4 to 11) carry while this line is
// selected: what its parameters mean. All blank for a line without a category.
ContextHeadingTexts LineContextHeadings(const grid::CGridCtrl& grid, int32_t row);

// The line's own context headings where the heading row (row 0) shows another
// text; blank where it shows the same one or where the line has none. All
// blank when the heading row already names what the line holds.
std::array<std::u16string, std::tuple_size_v<ContextHeadingTexts>> LineHeadingsUnlikeHeadingRow(
    const grid::CGridCtrl& grid, int32_t row);

}  // namespace sheet

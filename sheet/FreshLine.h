#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"

namespace sheet {

// Lays a line out as a new sheet has it: a checked enable mark and the
// category list, on the cells the row holds (plain ones, for a fresh line).
// The line number in column 0 is the layout's own business.
void LayOutFreshLine(grid::CGridCtrl& grid, int32_t row,
                     const std::vector<std::u16string>& categories);

}  // namespace sheet

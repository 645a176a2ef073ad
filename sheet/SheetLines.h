#pragma once

#include <cstdint>

#include "grid/GridCtrl.h"

namespace sheet {

// Whether a statement line holds anything the user put there: text in any
// cell but its line number, a category, or an enable mark that is cleared.
// A fresh line (numbered, enabled, empty) is not used.
bool IsUsedLine(const grid::CGridCtrl& grid, int32_t row);

}  // namespace sheet

#pragma once

#include <string>

#include "grid/GridCtrl.h"

namespace fake {

// A readable picture of a block of cells, one line per row, so a failed
// comparison reads as a diff. Each cell shows as  text|state|back colour|class
// (state and colour in hex; the class by a letter: T text, K check, L list).
std::string DumpCells(const grid::CGridCtrl& grid, int32_t firstRow, int32_t lastRow,
                      int32_t firstColumn, int32_t lastColumn);

// Everything of a whole grid that a step may change: per cell its kind,
// text, state, colours, format, font weight, check mark and choice list,
// then every row height and column width.
// Without `withPlace` the focus and selection bits are left out of the states.
std::string DumpGrid(const grid::CGridCtrl& grid, bool withPlace = true);

std::string Utf8(const std::u16string& text);

// The name of a grid notification code, for readable notification logs.
std::string NotificationName(int32_t code);

}  // namespace fake

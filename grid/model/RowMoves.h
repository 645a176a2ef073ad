#pragma once

#include <cstdint>

#include "grid/GridCtrl.h"

namespace grid {

// Blocks of whole rows moved within the scrollable rows, built on the grid's
// RotateRows, RenewRow and CopyRow: journaled like them, and false, changing
// nothing, when the block or its destination leaves the scrollable rows.

// Moves rows [first, first + count) by `offset` rows (up when negative); the
// rows passed over take the room the block left.
bool MoveRowBlock(CGridCtrl& grid, int32_t first, int32_t count, int32_t offset);
// Opens `count` fresh rows at `first`, pushing the rows below down; the last
// `count` rows of the grid go.
bool PushRowsDown(CGridCtrl& grid, int32_t first, int32_t count);
// Takes rows [first, first + count) out, pulling the rows below up; fresh rows
// fill the bottom.
bool PullRowsUp(CGridCtrl& grid, int32_t first, int32_t count);
// Copies rows [first, first + count) just below themselves, pushing the rows
// below down; the last `count` rows of the grid go.
bool CopyRowsBelow(CGridCtrl& grid, int32_t first, int32_t count);

}  // namespace grid

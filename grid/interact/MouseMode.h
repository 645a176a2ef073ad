#pragma once

#include <cstdint>

namespace grid {

// What the mouse is doing; the selecting modes also pick the shape a
// selection takes.
enum MouseMode : int32_t {
    ModeIdle = 0,
    ModeSelectAll = 1,
    ModeSelectColumns = 2,
    ModeSelectRows = 3,
    ModeSelectCells = 4,
    ModeRowBorder = 6,
    ModeSizeRow = 7,
    ModeColumnBorder = 8,
    ModeSizeColumn = 9,
    ModeEditPending = 10,
    ModeDragPending = 11,
};

}  // namespace grid

#pragma once

#include <cstdint>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"

namespace grid {

class CGridCellBase;

// The colour a cell's text is drawn in: its own, else its default cell's,
// and the highlight text colour while it is selected.
platform::COLORREF DrawnTextColour(const CGridCellBase& cell, int32_t row, int32_t column);

// Frames a focused cell over its rectangle (right and bottom included), in
// its drawn text colour, when the grid frames its focus cell; the last pixel
// row and column stay the grid lines' where lines are drawn.
void DrawFocusFrame(const CGridCellBase& cell, platform::Surface& surface, platform::Rect rect,
                    int32_t row, int32_t column);

}  // namespace grid

#pragma once

#include <cstdint>
#include <optional>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"

namespace grid {

class CGridCellBase;

// The colour a cell's text is drawn in: its own, else its default cell's,
// and the highlight text colour while it is selected.
platform::COLORREF DrawnTextColour(const CGridCellBase& cell, int32_t row, int32_t column);

// Frames a cell over its rectangle (right and bottom included): a selected
// cell in the selection frame colour where that differs from its fill, then,
// inside it, a focused cell in its drawn text colour when the grid frames its
// focus cell. The last pixel row and column stay the grid lines' where lines
// are drawn.
void DrawStateFrames(const CGridCellBase& cell, platform::Surface& surface, platform::Rect rect,
                     int32_t row, int32_t column, std::optional<platform::COLORREF> fill);

}  // namespace grid

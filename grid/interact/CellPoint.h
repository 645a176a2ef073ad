#pragma once

#include "grid/CellId.h"
#include "platform/Geometry.h"

namespace grid {

class CGridCtrl;

// A client point relative to a cell's origin; (0, 0) when the origin is not available.
platform::Point RelativeToCell(CGridCtrl& grid, const CCellID& cell, platform::Point point);
// Whether a client point lies on the area where a cell draws its text.
bool IsOnCellText(CGridCtrl& grid, const CCellID& cell, platform::Point point);

}  // namespace grid

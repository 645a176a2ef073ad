/*
 * Relates client points to a cell, as an offset from its origin or as a hit on its text area.
 */
#include "grid/interact/CellPoint.h"

#include "grid/GridCtrl.h"

namespace grid {

platform::Point RelativeToCell(CGridCtrl& grid, const CCellID& cell, platform::Point point) {
    platform::Point origin;
    if (!grid.GetCellTopLeft(cell.row, cell.col, origin)) {
        return {0, 0};
    }
    return {point.x - origin.x, point.y - origin.y};
}

bool IsOnCellText(CGridCtrl& grid, const CCellID& cell, platform::Point point) {
    CGridCellBase* object = grid.GetCell(cell.row, cell.col);
    platform::Rect rect;
    // GetTextArea then narrows this rectangle in place.
    if (object == nullptr || !grid.GetCellRect(cell.row, cell.col, rect) ||
        !object->GetTextArea(rect)) {
        return false;
    }
    // Right and bottom count as inside: an area from 10 to 19 is ten pixels wide.
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top &&
           point.y <= rect.bottom;
}

}  // namespace grid

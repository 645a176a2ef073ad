#include <algorithm>
#include <memory>

#include "grid/GridCtrl.h"
#include "grid/layout/CellMeasurer.h"

namespace grid {

namespace {
// A measured size along a direction: a row takes the height, a column the width.
int32_t ExtentAlong(platform::Size size, Dimension d) {
    return d == Dimension::Rows ? size.cy : size.cx;
}
}  // namespace

bool CGridCtrl::FitLine(Dimension d, int32_t index, int32_t firstAcross, int32_t lastAcross,
                        bool resetScrollBars) {
    // Hidden rows and columns are never fitted.
    if (index < 0 || index >= store_.Count(d) || layout_.AxisOf(d).Size(index) <= 0) {
        return false;
    }
    std::unique_ptr<platform::Surface> surface = GetWindowSurface();
    if (!surface) {
        return false;
    }
    int32_t extent = 0;
    {
        CellMeasurer measurer(*surface);
        for (int32_t across = firstAcross; across <= lastAcross; ++across) {
            const CCellID at = CellAt(d, index, across);
            if (const CGridCellBase* cell = GetCell(at.row, at.col)) {
                extent = std::max(extent, ExtentAlong(measurer.Measure(*cell), d));
            }
        }
    }
    ResizeAxis(d, index, extent);
    surface.reset();
    if (resetScrollBars) {
        UpdateScrollBars();
    }
    return true;
}

bool CGridCtrl::FitColumnWidth(int32_t column, uint32_t autoSizeStyle, bool resetScrollBars) {
    if (autoSizeStyle == 0) {
        autoSizeStyle = kAutoSizeStyle;
    }
    const int32_t first = (autoSizeStyle & GVS_HEADER) != 0 ? 0 : GetFixedRowCount();
    const int32_t last =
        (autoSizeStyle & GVS_DATA) != 0 ? GetRowCount() - 1 : GetFixedRowCount() - 1;
    return FitLine(Dimension::Columns, column, first, last, resetScrollBars);
}

bool CGridCtrl::FitRowHeight(int32_t row, bool resetScrollBars) {
    return FitLine(Dimension::Rows, row, 0, GetColumnCount() - 1, resetScrollBars);
}

void CGridCtrl::FitAllColumns() {
    for (int32_t column = 0; column < GetColumnCount(); ++column) {
        if (GetColumnWidth(column) > 0) {
            FitColumnWidth(column, 0, false);
        }
    }
    UpdateScrollBars();
}

}  // namespace grid

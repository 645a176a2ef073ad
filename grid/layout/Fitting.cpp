#include <algorithm>
#include <memory>

#include "grid/GridCtrl.h"

namespace grid {

bool CGridCtrl::FitColumnWidth(int32_t column, uint32_t autoSizeStyle, bool resetScrollBars) {
    if (column < 0 || column >= GetColumnCount() || GetColumnWidth(column) <= 0) {
        return false;
    }
    std::unique_ptr<platform::Surface> surface = GetWindowSurface();
    if (!surface) {
        return false;
    }
    if (autoSizeStyle == 0) {
        autoSizeStyle = kAutoSizeStyle;
    }
    const int32_t first = (autoSizeStyle & GVS_HEADER) != 0 ? 0 : GetFixedRowCount();
    const int32_t last =
        (autoSizeStyle & GVS_DATA) != 0 ? GetRowCount() - 1 : GetFixedRowCount() - 1;
    int32_t width = 0;
    for (int32_t row = first; row <= last; ++row) {
        if (const CGridCellBase* cell = GetCell(row, column)) {
            width = std::max(width, cell->MeasureCell(surface.get()).cx);
        }
    }
    ResizeAxis(Dimension::Columns, column, width);
    surface.reset();
    if (resetScrollBars) {
        UpdateScrollBars();
    }
    return true;
}

bool CGridCtrl::FitRowHeight(int32_t row, bool resetScrollBars) {
    if (row < 0 || row >= GetRowCount() || GetRowHeight(row) <= 0) {
        return false;
    }
    std::unique_ptr<platform::Surface> surface = GetWindowSurface();
    if (!surface) {
        return false;
    }
    int32_t height = 0;
    for (int32_t column = 0; column < GetColumnCount(); ++column) {
        if (const CGridCellBase* cell = GetCell(row, column)) {
            height = std::max(height, cell->MeasureCell(surface.get()).cy);
        }
    }
    ResizeAxis(Dimension::Rows, row, height);
    surface.reset();
    if (resetScrollBars) {
        UpdateScrollBars();
    }
    return true;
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

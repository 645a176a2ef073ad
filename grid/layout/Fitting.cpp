#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "grid/GridCtrl.h"
#include "grid/layout/CellMeasurer.h"
#include "grid/model/CellStore.h"

namespace grid {

namespace {
// A measured size along a direction: a row takes the height, a column the width.
int32_t ExtentAlong(platform::Size size, Dimension d) {
    return d == Dimension::Rows ? size.cy : size.cx;
}

// Walking down a column, each row's cells are their own allocations: the
// place of a cell is asked for this many rows ahead and the cell itself half
// as many, so both have arrived when the walk gets there.
constexpr int32_t kPlacePrefetchRows = 16;
constexpr int32_t kCellPrefetchRows = kPlacePrefetchRows / 2;

// Fitting every column measures the rows in blocks, every column of a block
// before the next block: a block's cells stay in the cache while its columns
// are walked, where a whole column at a time would bring each row back from
// memory once per column.
constexpr int32_t kFitBlockRows = 256;

// The widest of a column's cells in rows [first, last], at least `widest`.
int32_t WidestDown(const CellStore& store, CellMeasurer& measurer, int32_t column, int32_t first,
                   int32_t last, int32_t widest) {
    for (int32_t row = first; row <= last; ++row) {
        if (row <= last - kPlacePrefetchRows) {
            store.PrefetchPlace(row + kPlacePrefetchRows, column);
        }
        if (row <= last - kCellPrefetchRows) {
            store.PrefetchCell(row + kCellPrefetchRows, column);
        }
        if (const CGridCellBase* cell = store.Cell(row, column)) {
            widest = std::max(widest, measurer.Measure(*cell).cx);
        }
    }
    return widest;
}

// The rows a column is fitted over, for a style of GVS_ bits.
std::pair<int32_t, int32_t> FittedRows(const CGridCtrl& grid, uint32_t autoSizeStyle) {
    if (autoSizeStyle == 0) {
        autoSizeStyle = kAutoSizeStyle;
    }
    const int32_t first = (autoSizeStyle & GVS_HEADER) != 0 ? 0 : grid.GetFixedRowCount();
    const int32_t last =
        (autoSizeStyle & GVS_DATA) != 0 ? grid.GetRowCount() - 1 : grid.GetFixedRowCount() - 1;
    return {first, last};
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
        if (d == Dimension::Columns) {
            extent = WidestDown(store_, measurer, index, firstAcross, lastAcross, extent);
        } else {
            for (int32_t across = firstAcross; across <= lastAcross; ++across) {
                const CCellID at = CellAt(d, index, across);
                if (const CGridCellBase* cell = GetCell(at.row, at.col)) {
                    extent = std::max(extent, ExtentAlong(measurer.Measure(*cell), d));
                }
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
    const auto [first, last] = FittedRows(*this, autoSizeStyle);
    return FitLine(Dimension::Columns, column, first, last, resetScrollBars);
}

bool CGridCtrl::FitRowHeight(int32_t row, bool resetScrollBars) {
    return FitLine(Dimension::Rows, row, 0, GetColumnCount() - 1, resetScrollBars);
}

void CGridCtrl::FitAllColumns() {
    // Hidden columns are never fitted.
    std::vector<int32_t> fitted;
    for (int32_t column = 0; column < GetColumnCount(); ++column) {
        if (GetColumnWidth(column) > 0) {
            fitted.push_back(column);
        }
    }
    std::unique_ptr<platform::Surface> surface = fitted.empty() ? nullptr : GetWindowSurface();
    if (surface) {
        const auto [first, last] = FittedRows(*this, kAutoSizeStyle);
        std::vector<int32_t> widths(fitted.size(), 0);
        {
            CellMeasurer measurer(*surface);
            // 64 bits: the last block may end past the largest row number.
            for (int64_t blockFirst = first; blockFirst <= last; blockFirst += kFitBlockRows) {
                const auto blockLast =
                    static_cast<int32_t>(std::min<int64_t>(last, blockFirst + kFitBlockRows - 1));
                for (std::size_t i = 0; i < fitted.size(); ++i) {
                    widths[i] = WidestDown(store_, measurer, fitted[i],
                                           static_cast<int32_t>(blockFirst), blockLast, widths[i]);
                }
            }
        }
        for (std::size_t i = 0; i < fitted.size(); ++i) {
            ResizeAxis(Dimension::Columns, fitted[i], widths[i]);
        }
    }
    UpdateScrollBars();
}

}  // namespace grid

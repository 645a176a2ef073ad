#pragma once

#include <QFont>
#include <QPagedPaintDevice>
#include <vector>

#include "grid/GridCtrl.h"

class QPainter;

namespace app {

struct SheetPrintOptions {
    // Every row, not only the statements that have a category.
    bool allRows = false;
};

// Puts the used part of a sheet on paper: the heading rows on top of every
// page, then the rows in order with their line numbers, check boxes and
// colours, every column scaled down together when the sheet is wider than
// the page, and the page number at the foot.
class SheetPrinter {
  public:
    explicit SheetPrinter(const grid::CGridCtrl& grid, SheetPrintOptions options = {});

    // The body rows printed, in order: rows with a category, or all of them.
    const std::vector<int32_t>& Rows() const { return rows_; }
    // How many pages the device's page layout takes.
    int PageCount(const QPagedPaintDevice& device) const;
    // Paints every page; false when painting on the device cannot start.
    bool Print(QPagedPaintDevice& device) const;

  private:
    struct Layout;
    Layout MeasureFor(const QPagedPaintDevice& device) const;
    void PaintRow(QPainter& painter, const Layout& layout, int32_t row, int top) const;
    void PaintCell(QPainter& painter, const Layout& layout, int32_t row, int32_t column,
                   const QRect& rect) const;

    const grid::CGridCtrl& grid_;
    std::vector<int32_t> rows_;
    std::vector<int32_t> columns_;  // shown columns, hidden ones left out
};

}  // namespace app

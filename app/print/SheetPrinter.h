#pragma once

#include <QPagedPaintDevice>
#include <array>
#include <string>
#include <vector>

#include "app/print/PagePlan.h"
#include "app/print/SheetPrintOptions.h"
#include "grid/GridCtrl.h"
#include "sheet/ContextHeadings.h"

class QPainter;

namespace app {

// Puts the used lines of a sheet on paper at the sheet's own text size: the
// heading rows on top of every page, then the lines in order with their line
// numbers, check boxes and colours, and the page number at the foot. A line
// whose parameters the heading row does not name prints under a caption of
// its own headings. Columns that do not fit continue on the following pages,
// the line numbers repeated at their left. Print and its preview both paint
// through Print(), so they show the same pages.
class SheetPrinter {
  public:
    explicit SheetPrinter(const grid::CGridCtrl& grid, SheetPrintOptions options = {});

    // The lines printed, in order: the used ones, or all of them.
    std::vector<int32_t> Rows() const;
    // Whether the sheet at its own size is wider than the device's page
    // would be in portrait.
    bool WiderThanPortrait(const QPagedPaintDevice& device) const;
    // Turns the device's page as the options ask. Painting keeps the page as
    // it finds it (a preview's orientation is the user's), so this comes first.
    void TurnPage(QPagedPaintDevice& device) const;
    int PageCount(const QPagedPaintDevice& device) const;
    // Paints every page; false when painting on the device cannot start.
    bool Print(QPagedPaintDevice& device) const;

  private:
    static constexpr std::size_t kContextColumnCount =
        std::tuple_size_v<sheet::ContextHeadingTexts>;
    struct Line {
        int32_t row = 0;
        // The line's own context headings, blank where the heading row says the same.
        std::array<std::u16string, kContextColumnCount> caption;
        bool captioned = false;
    };
    struct Layout;

    // A hidden column or line that is printed still needs room for its text.
    int32_t ColumnWidth(int32_t column) const;
    int32_t RowHeight(int32_t row) const;
    int64_t SheetWidth() const;
    Layout MeasureFor(const QPagedPaintDevice& device) const;
    void PaintPage(QPainter& painter, const Layout& layout, std::size_t page) const;
    // Where each of `columns` starts on the page, then where the last one ends.
    std::vector<int> ColumnLefts(const Layout& layout, const std::vector<int32_t>& columns) const;
    void PaintRow(QPainter& painter, const Layout& layout, const std::vector<int32_t>& columns,
                  int32_t row, int top, int height) const;
    void PaintCaption(QPainter& painter, const Layout& layout, const std::vector<int32_t>& columns,
                      const Line& line, int top, int height) const;

    const grid::CGridCtrl& grid_;
    SheetPrintOptions options_;
    std::vector<Line> lines_;
    std::vector<int32_t> repeatedColumns_;  // the fixed columns, at the left of every band
    std::vector<int32_t> columns_;          // the other shown columns; hidden ones left out
    int32_t smallestFontPixels_ = 0;        // of any printed text, in grid pixels
    int32_t captionHeight_ = 0;             // in grid pixels
};

}  // namespace app

/*
 * Turns a grid into printed pages in two stages. The constructor picks the lines and columns to
 * print and finds the smallest font among their texts, all in grid pixels and without a device.
 * For a given device, MeasureFor converts these sizes into a page plan, and Print paints it page
 * by page through PaintPage, PaintRow and PaintCaption. TurnPage has to come before PageCount or
 * Print, because both measure the page as they find it. The grid is held by reference and read
 * again while painting, so it must stay alive and keep its rows and columns between construction
 * and printing.
 */
#include "app/print/SheetPrinter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/print/PaperCells.h"
#include "grid/cells/GridDefaultCell.h"
#include "platform/qt/QtConvert.h"
#include "sheet/SheetLayout.h"
#include "sheet/SheetLines.h"

namespace app {

namespace {

// Grid sizes are screen pixels, taken as 1/96 inch.
constexpr double kGridDpi = 96.0;
constexpr double kPointsPerInch = 72.0;
// No text on paper is smaller than this.
constexpr double kSmallestTextPoints = 7.0;
constexpr double kFooterPoints = 8.0;
// The footer is a blank line and a line of text.
constexpr int kFooterLines = 2;
// Room above and below a caption's text, in grid pixels.
constexpr int32_t kCaptionPadding = 2;
constexpr platform::COLORREF kInk = 0x00000000;

// The size is 64 bits wide because callers pass running sums over a whole page. Halves round away
// from zero: 17 grid pixels at scale 6.25 give 106, and 34 give 213.
int Scaled(int64_t size, double scale) {
    return static_cast<int>(std::lround(static_cast<double>(size) * scale));
}

}  // namespace

// The measurements for one device, made once per print and shared by its pages. Page and footer
// sizes are device pixels; plan.scale converts grid pixels into them.
struct SheetPrinter::Layout {
    PagePlan plan;
    double dpi = kGridDpi;
    int pageWidth = 0;
    int pageHeight = 0;
    int footerHeight = 0;
    PaperScale paper;
    QFont footerFont;
};

// Selects lines first, since whether a hidden column is printed depends on the text in those
// lines. Heading rows are not in lines_; they are handled apart, on each page.
SheetPrinter::SheetPrinter(const grid::CGridCtrl& grid, SheetPrintOptions options)
    : grid_(grid), options_(options) {
    for (int32_t row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row) {
        if (!options.allLines && !sheet::IsUsedLine(grid, row)) {
            continue;
        }
        Line line{row, sheet::LineHeadingsUnlikeHeadingRow(grid, row), false};
        // One heading that differs is enough to give the line a caption.
        line.captioned = std::any_of(line.caption.begin(), line.caption.end(),
                                     [](const std::u16string& text) { return !text.empty(); });
        lines_.push_back(std::move(line));
    }

    // The fixed count is capped at the row count, so a grid with fewer rows than its fixed count
    // is not read past its end.
    const int32_t headingRows = std::min(grid.GetFixedRowCount(), grid.GetRowCount());
    const grid::CGridDefaultCell* defaults = grid.GetDefaultCell(false, false);
    const int32_t defaultFontPixels =
        FontPixels(defaults != nullptr ? defaults->GetFont() : nullptr);
    // Besides telling whether the cell holds text, this lowers smallestFontPixels_ to the cell's
    // font, where 0 means that no text was found yet. Empty cells do not count, whatever their
    // font.
    auto printedText = [this](const grid::CGridCellBase* cell) {
        if (cell == nullptr || cell->GetText().empty()) {
            return false;
        }
        const int32_t pixels = FontPixels(cell->GetFont());
        smallestFontPixels_ =
            smallestFontPixels_ == 0 ? pixels : std::min(smallestFontPixels_, pixels);
        return true;
    };
    for (int32_t column = 0; column < grid.GetColumnCount(); ++column) {
        for (int32_t row = 0; row < headingRows; ++row) {
            // The result is dropped on purpose: heading text counts for the smallest font but does
            // not keep a hidden column in print.
            printedText(grid.GetCell(row, column));
        }
        // A hidden column is left out unless it hides something written in a
        // printed line.
        bool holdsText = false;
        for (const Line& line : lines_) {
            // printedText stands on the left so that it runs for every line. The other way round,
            // the first text found would stop the rest from being measured.
            holdsText = printedText(grid.GetCell(line.row, column)) || holdsText;
        }
        if (grid.GetColumnWidth(column) > 0 || holdsText) {
            (column < grid.GetFixedColumnCount() ? repeatedColumns_ : columns_).push_back(column);
        }
    }
    const bool captioned =
        std::any_of(lines_.begin(), lines_.end(), [](const Line& line) { return line.captioned; });
    // Captions are measured with the default font, so it takes part in the minimum when one is
    // printed. It also replaces the 0 of a sheet without text, which MeasureFor would otherwise
    // divide by.
    if (smallestFontPixels_ == 0 || captioned) {
        smallestFontPixels_ = smallestFontPixels_ == 0
                                  ? defaultFontPixels
                                  : std::min(smallestFontPixels_, defaultFontPixels);
    }
    // With a default font of 13 pixels a caption is 13 + 2 * 2 = 17 grid pixels high.
    captionHeight_ = defaultFontPixels + 2 * kCaptionPadding;
}

std::vector<int32_t> SheetPrinter::Rows() const {
    std::vector<int32_t> rows;
    rows.reserve(lines_.size());
    for (const Line& line : lines_) {
        rows.push_back(line.row);
    }
    return rows;
}

// A width of zero gets here only for a hidden column kept for its text, which then takes the
// default width. Without a default cell it stays 0, and painting skips the column.
int32_t SheetPrinter::ColumnWidth(int32_t column) const {
    const int32_t width = grid_.GetColumnWidth(column);
    if (width > 0) {
        return width;
    }
    const grid::CGridDefaultCell* defaults = grid_.GetDefaultCell(false, false);
    return defaults != nullptr ? defaults->GetWidth() : 0;
}

int32_t SheetPrinter::RowHeight(int32_t row) const {
    const int32_t height = grid_.GetRowHeight(row);
    if (height > 0) {
        return height;
    }
    const grid::CGridDefaultCell* defaults = grid_.GetDefaultCell(false, false);
    return defaults != nullptr ? defaults->GetHeight() : 0;
}

int64_t SheetPrinter::SheetWidth() const {
    int64_t width = 0;
    for (const int32_t column : repeatedColumns_) {
        width += ColumnWidth(column);
    }
    for (const int32_t column : columns_) {
        width += ColumnWidth(column);
    }
    return width;
}

// Works on a copy of the layout turned to portrait, so the answer does not depend on how the
// device's page is turned now. For example, 800 grid pixels at 600 dpi are 5000 pixels; on a page
// with 4500 printable pixels the sheet is too wide. Fitting to the page's width plays no part.
bool SheetPrinter::WiderThanPortrait(const QPagedPaintDevice& device) const {
    QPageLayout portrait = device.pageLayout();
    portrait.setOrientation(QPageLayout::Portrait);
    const double pageWidth = portrait.paintRectPixels(device.logicalDpiX()).width();
    return static_cast<double>(SheetWidth()) * device.logicalDpiX() / kGridDpi > pageWidth;
}

void SheetPrinter::TurnPage(QPagedPaintDevice& device) const {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    switch (options_.orientation) {
        case PageOrientation::Automatic:
            orientation =
                WiderThanPortrait(device) ? QPageLayout::Landscape : QPageLayout::Portrait;
            break;
        case PageOrientation::Portrait:
            orientation = QPageLayout::Portrait;
            break;
        case PageOrientation::Landscape:
            orientation = QPageLayout::Landscape;
            break;
    }
    device.setPageOrientation(orientation);
}

// Depends on the device's current page and resolution, so a Layout is valid only until either
// changes.
SheetPrinter::Layout SheetPrinter::MeasureFor(const QPagedPaintDevice& device) const {
    Layout layout;
    layout.dpi = device.logicalDpiX();
    layout.pageWidth = device.width();
    layout.pageHeight = device.height();
    // Rounded up so that the text never falls below the limit: at 600 dpi, 7 points are 58.33
    // pixels and become 59.
    layout.paper.smallestTextPixels =
        static_cast<int>(std::ceil(kSmallestTextPoints * layout.dpi / kPointsPerInch));
    // At a very low resolution, rounding 8 points to the nearest pixel could end below the limit,
    // hence the maximum.
    layout.footerFont.setPixelSize(std::max(
        layout.paper.smallestTextPixels, Scaled(1, kFooterPoints * layout.dpi / kPointsPerInch)));
    layout.footerHeight = QFontMetrics(layout.footerFont, &device).height() * kFooterLines;

    PagePlanInput input;
    input.pageWidth = layout.pageWidth;
    input.pageHeight = layout.pageHeight;
    input.footerHeight = layout.footerHeight;
    input.naturalScale = layout.dpi / kGridDpi;
    // The scale at which the smallest text comes out exactly at the limit. With 59 pixels and a
    // 16-pixel font it is 3.6875, against a natural scale of 600 / 96 = 6.25.
    input.minimumScale = static_cast<double>(layout.paper.smallestTextPixels) / smallestFontPixels_;
    input.fitToPageWidth = options_.fitToPageWidth;
    for (const int32_t column : repeatedColumns_) {
        input.repeatedWidths.push_back(ColumnWidth(column));
    }
    for (const int32_t column : columns_) {
        input.columnWidths.push_back(ColumnWidth(column));
    }
    for (int32_t row = 0; row < std::min(grid_.GetFixedRowCount(), grid_.GetRowCount()); ++row) {
        // Hidden heading rows take no room, unlike hidden lines, which RowHeight gives the default
        // height. PaintPage must use the same heights, or the lines would run into the footer.
        input.headingHeight += std::max(0, grid_.GetRowHeight(row));
    }
    for (const Line& line : lines_) {
        // A caption and its line count as one height, so no page break can fall between them.
        input.lineHeights.push_back(RowHeight(line.row) + (line.captioned ? captionHeight_ : 0));
    }
    layout.plan = PlanPages(input);
    layout.paper.scale = layout.plan.scale;
    return layout;
}

// Measures afresh, and agrees with Print as long as the device's page stays the same.
int SheetPrinter::PageCount(const QPagedPaintDevice& device) const {
    return static_cast<int>(MeasureFor(device).plan.pages.size());
}

bool SheetPrinter::Print(QPagedPaintDevice& device) const {
    const Layout layout = MeasureFor(device);
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    // A new page is started only between pages, because painting begins on the first one; this
    // leaves no blank page at the end.
    for (std::size_t page = 0; page < layout.plan.pages.size(); ++page) {
        if (page > 0) {
            device.newPage();
        }
        PaintPage(painter, layout, page);
    }
    return painter.end();
}

void SheetPrinter::PaintPage(QPainter& painter, const Layout& layout, std::size_t index) const {
    const PlannedPage& page = layout.plan.pages[index];
    const PrintBand& band = layout.plan.bands[page.band];
    // The repeated columns come first on every page, followed by the slice of columns_ that
    // belongs to this page's band.
    std::vector<int32_t> columns = repeatedColumns_;
    const auto first = columns_.begin() + static_cast<std::ptrdiff_t>(band.firstColumn);
    columns.insert(columns.end(), first, first + static_cast<std::ptrdiff_t>(band.columnCount));

    // Positions from running sums, so that rounding never drifts down the page.
    const double scale = layout.plan.scale;
    int64_t gridY = 0;
    // Gives the top and height of the next strip and moves on. At scale 6.25, four rows of 17 get
    // heights 106, 107, 106 and 106, which end at 425 without gaps; rounding each alone would end
    // at 424.
    auto advance = [&gridY, scale](int32_t height) {
        const int top = Scaled(gridY, scale);
        gridY += height;
        return std::pair{top, Scaled(gridY, scale) - top};
    };
    for (int32_t row = 0; row < std::min(grid_.GetFixedRowCount(), grid_.GetRowCount()); ++row) {
        const auto [top, height] = advance(std::max(0, grid_.GetRowHeight(row)));
        PaintRow(painter, layout, columns, row, top, height);
    }
    for (std::size_t i = page.firstLine; i < page.firstLine + page.lineCount; ++i) {
        const Line& line = lines_[i];
        if (line.captioned) {
            const auto [top, height] = advance(captionHeight_);
            PaintCaption(painter, layout, columns, line, top, height);
        }
        const auto [top, height] = advance(RowHeight(line.row));
        PaintRow(painter, layout, columns, line.row, top, height);
    }

    const auto pageCount = static_cast<int>(layout.plan.pages.size());
    // Index 2 in band 1, with 6 pages in 3 bands, reads "Page 3 of 6 (part 2 of 3 across)".
    const int pageNumber = static_cast<int>(index) + 1;
    const auto bandCount = static_cast<int>(layout.plan.bands.size());
    const QString footer = bandCount > 1
                               ? QStringLiteral("Page %1 of %2 (part %3 of %4 across)")
                                     .arg(pageNumber)
                                     .arg(pageCount)
                                     .arg(static_cast<int>(page.band) + 1)
                                     .arg(bandCount)
                               : QStringLiteral("Page %1 of %2").arg(pageNumber).arg(pageCount);
    painter.setFont(layout.footerFont);
    painter.setPen(platform::qt::ToQColor(kInk));
    // Aligned to the bottom of a two-line area, the text leaves the upper line blank as a gap
    // below the sheet.
    painter.drawText(
        QRect(0, layout.pageHeight - layout.footerHeight, layout.pageWidth, layout.footerHeight),
        Qt::AlignHCenter | Qt::AlignBottom, footer);
}

// Returns one entry more than there are columns, so callers can read lefts[i + 1] for the last
// one. Widths of 40 and 25 at scale 1.5 give 0, 60 and 98, so neighbours share an edge.
std::vector<int> SheetPrinter::ColumnLefts(const Layout& layout,
                                           const std::vector<int32_t>& columns) const {
    std::vector<int> lefts;
    lefts.reserve(columns.size() + 1);
    int64_t gridX = 0;
    lefts.push_back(0);
    for (const int32_t column : columns) {
        gridX += ColumnWidth(column);
        lefts.push_back(Scaled(gridX, layout.plan.scale));
    }
    return lefts;
}

void SheetPrinter::PaintRow(QPainter& painter, const Layout& layout,
                            const std::vector<int32_t>& columns, int32_t row, int top,
                            int height) const {
    // Skips hidden heading rows, which PaintPage passes with a height of 0.
    if (height <= 0) {
        return;
    }
    const std::vector<int> lefts = ColumnLefts(layout, columns);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const QRect rect(lefts[i], top, lefts[i + 1] - lefts[i], height);
        if (rect.width() > 0) {
            PaintPaperCell(painter, grid_, layout.paper, row, columns[i], rect);
        }
    }
}

void SheetPrinter::PaintCaption(QPainter& painter, const Layout& layout,
                                const std::vector<int32_t>& columns, const Line& line, int top,
                                int height) const {
    const std::vector<int> lefts = ColumnLefts(layout, columns);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const QRect rect(lefts[i], top, lefts[i + 1] - lefts[i], height);
        if (rect.width() <= 0) {
            continue;
        }
        // Caption texts are indexed from the type column. Columns to either side of that range are
        // still painted, with empty text, so the caption strip spans the whole band.
        const int32_t context = columns[i] - sheet::kTypeColumn;
        const bool inContext = context >= 0 && context < static_cast<int32_t>(kContextColumnCount);
        PaintCaptionCell(
            painter, grid_, layout.paper, line.row, columns[i],
            inContext ? line.caption[static_cast<std::size_t>(context)] : std::u16string(), rect);
    }
}

}  // namespace app

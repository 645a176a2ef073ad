#include "app/print/SheetPrinter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridDefaultCell.h"
#include "platform/TextFormat.h"
#include "platform/qt/QtConvert.h"
#include "sheet/SheetLayout.h"

namespace app {

namespace {

// Grid sizes are screen pixels, taken as 1/96 inch.
constexpr double kGridDpi = 96.0;
// The check box's side and the gap around it, in grid pixels.
constexpr double kCheckBoxSide = 13.0;
constexpr int kFooterLines = 2;
constexpr int kFallbackFontPixels = 13;
constexpr platform::COLORREF kPaper = 0x00FFFFFF;
constexpr platform::COLORREF kInk = 0x00000000;

int Scaled(int32_t size, double scale) {
    return static_cast<int>(std::lround(static_cast<double>(size) * scale));
}

QColor ColourOr(platform::COLORREF colour, platform::COLORREF fallback) {
    return platform::qt::ToQColor(colour != platform::kDefaultColor ? colour : fallback);
}

int AlignmentOf(uint32_t format) {
    int alignment = Qt::AlignLeft;
    if ((format & platform::DT_CENTER) != 0) {
        alignment = Qt::AlignHCenter;
    } else if ((format & platform::DT_RIGHT) != 0) {
        alignment = Qt::AlignRight;
    }
    const bool singleLine = (format & platform::DT_SINGLELINE) != 0;
    alignment |=
        singleLine || (format & platform::DT_VCENTER) != 0 ? Qt::AlignVCenter : Qt::AlignTop;
    if ((format & platform::DT_WORDBREAK) != 0 && !singleLine) {
        alignment |= Qt::TextWordWrap;
    }
    return alignment;
}

}  // namespace

struct SheetPrinter::Layout {
    double scale = 1.0;  // device pixels per grid pixel
    int pageWidth = 0;
    int pageHeight = 0;
    int headingHeight = 0;
    int footerHeight = 0;
    std::vector<int> columnLefts;  // one per printed column, then the right end
    std::vector<std::vector<int32_t>> pages;
    QFont footerFont;
};

SheetPrinter::SheetPrinter(const grid::CGridCtrl& grid, SheetPrintOptions options) : grid_(grid) {
    for (int32_t row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row) {
        if (options.allRows || !grid.GetItemText(row, sheet::kCategoryColumn).empty()) {
            rows_.push_back(row);
        }
    }
    for (int32_t column = 0; column < grid.GetColumnCount(); ++column) {
        if (grid.GetColumnWidth(column) > 0) {
            columns_.push_back(column);
        }
    }
}

SheetPrinter::Layout SheetPrinter::MeasureFor(const QPagedPaintDevice& device) const {
    Layout layout;
    layout.pageWidth = device.width();
    layout.pageHeight = device.height();
    const double toDevice = device.logicalDpiX() / kGridDpi;
    int64_t totalWidth = 0;
    for (const int32_t column : columns_) {
        totalWidth += grid_.GetColumnWidth(column);
    }
    layout.scale = toDevice;
    if (totalWidth > 0 && static_cast<double>(totalWidth) * toDevice > layout.pageWidth) {
        layout.scale = static_cast<double>(layout.pageWidth) / static_cast<double>(totalWidth);
    }
    int x = 0;
    int64_t gridX = 0;
    for (const int32_t column : columns_) {
        layout.columnLefts.push_back(x);
        gridX += grid_.GetColumnWidth(column);
        // From the running sum, so that rounding never drifts across the page.
        x = static_cast<int>(std::lround(static_cast<double>(gridX) * layout.scale));
    }
    layout.columnLefts.push_back(x);

    layout.footerFont.setPixelSize(std::max(1, Scaled(kFallbackFontPixels, toDevice)));
    layout.footerHeight = QFontMetrics(layout.footerFont).height() * kFooterLines;
    for (int32_t row = 0; row < grid_.GetFixedRowCount(); ++row) {
        layout.headingHeight += Scaled(grid_.GetRowHeight(row), layout.scale);
    }
    const int body = std::max(1, layout.pageHeight - layout.headingHeight - layout.footerHeight);

    layout.pages.emplace_back();
    int used = 0;
    for (const int32_t row : rows_) {
        const int height = Scaled(grid_.GetRowHeight(row), layout.scale);
        if (height <= 0) {
            continue;
        }
        if (used + height > body && !layout.pages.back().empty()) {
            layout.pages.emplace_back();
            used = 0;
        }
        layout.pages.back().push_back(row);
        used += height;
    }
    return layout;
}

int SheetPrinter::PageCount(const QPagedPaintDevice& device) const {
    return static_cast<int>(MeasureFor(device).pages.size());
}

bool SheetPrinter::Print(QPagedPaintDevice& device) const {
    const Layout layout = MeasureFor(device);
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    const int pageCount = static_cast<int>(layout.pages.size());
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0) {
            device.newPage();
        }
        int top = 0;
        for (int32_t row = 0; row < grid_.GetFixedRowCount(); ++row) {
            PaintRow(painter, layout, row, top);
            top += Scaled(grid_.GetRowHeight(row), layout.scale);
        }
        for (const int32_t row : layout.pages[static_cast<std::size_t>(page)]) {
            PaintRow(painter, layout, row, top);
            top += Scaled(grid_.GetRowHeight(row), layout.scale);
        }
        painter.setFont(layout.footerFont);
        painter.setPen(platform::qt::ToQColor(kInk));
        const QRect footer(0, layout.pageHeight - layout.footerHeight, layout.pageWidth,
                           layout.footerHeight);
        painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("Page %1 of %2").arg(page + 1).arg(pageCount));
    }
    return painter.end();
}

void SheetPrinter::PaintRow(QPainter& painter, const Layout& layout, int32_t row, int top) const {
    const int height = Scaled(grid_.GetRowHeight(row), layout.scale);
    if (height <= 0) {
        return;
    }
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const QRect rect(layout.columnLefts[i], top,
                         layout.columnLefts[i + 1] - layout.columnLefts[i], height);
        if (rect.width() > 0) {
            PaintCell(painter, layout, row, columns_[i], rect);
        }
    }
}

void SheetPrinter::PaintCell(QPainter& painter, const Layout& layout, int32_t row, int32_t column,
                             const QRect& rect) const {
    const grid::CGridCellBase* cell = grid_.GetCell(row, column);
    if (cell == nullptr) {
        return;
    }
    const grid::CGridDefaultCell* defaults =
        grid_.GetDefaultCell(cell->IsFixedRow(), cell->IsFixedColumn());
    const platform::COLORREF defaultBack =
        defaults != nullptr && defaults->GetBackColor() != platform::kDefaultColor
            ? defaults->GetBackColor()
            : kPaper;
    const platform::COLORREF defaultText =
        defaults != nullptr && defaults->GetTextColor() != platform::kDefaultColor
            ? defaults->GetTextColor()
            : kInk;

    painter.fillRect(rect, ColourOr(cell->GetBackColor(), defaultBack));
    // A grid pixel wide, so that the lines show at a printer's resolution, and
    // inside the cell, so that the next cell's fill does not cover them.
    const double line = std::max(1.0, layout.scale);
    const QRectF edges = QRectF(rect).adjusted(0, 0, -line / 2, -line / 2);
    painter.setPen(QPen(platform::qt::ToQColor(grid_.GetGridLineColor()), line));
    painter.drawLine(edges.topRight(), edges.bottomRight());
    painter.drawLine(edges.bottomLeft(), edges.bottomRight());

    const int margin = Scaled(static_cast<int32_t>(cell->GetMargin()), layout.scale);
    QRect textRect = rect.adjusted(margin, 0, -margin, 0);
    const QColor ink = ColourOr(cell->GetTextColor(), defaultText);

    if (const auto* check = dynamic_cast<const grid::CGridCellCheck*>(cell)) {
        const int side =
            std::min(rect.height() - 2, static_cast<int>(kCheckBoxSide * layout.scale));
        if (side > 2) {
            const QRect box(rect.left() + margin, rect.center().y() - side / 2, side, side);
            painter.setPen(QPen(ink, std::max(1.0, layout.scale)));
            painter.drawRect(box);
            if (check->GetCheck()) {
                QPainterPath mark;
                mark.moveTo(box.left() + side * 0.2, box.top() + side * 0.5);
                mark.lineTo(box.left() + side * 0.42, box.top() + side * 0.75);
                mark.lineTo(box.left() + side * 0.8, box.top() + side * 0.25);
                painter.setPen(QPen(ink, std::max(1.0, layout.scale * 2)));
                painter.drawPath(mark);
            }
            textRect.setLeft(box.right() + margin);
        }
    }

    const std::u16string text = cell->GetText();
    if (text.empty() || textRect.width() <= 0) {
        return;
    }
    QFont font;
    if (const platform::LOGFONT* description = cell->GetFont()) {
        font = platform::qt::ToQFont(*description);
        const int32_t pixels =
            description->lfHeight != 0 ? std::abs(description->lfHeight) : kFallbackFontPixels;
        font.setPixelSize(std::max(1, Scaled(pixels, layout.scale)));
    } else {
        font.setPixelSize(std::max(1, Scaled(kFallbackFontPixels, layout.scale)));
    }
    painter.setFont(font);
    painter.setPen(ink);
    const uint32_t format = cell->GetFormat();
    QString shown = platform::qt::ToQString(text);
    if ((format & platform::DT_END_ELLIPSIS) != 0 && (format & platform::DT_SINGLELINE) != 0) {
        shown = QFontMetrics(font, painter.device())
                    .elidedText(shown, Qt::ElideRight, textRect.width());
    }
    painter.save();
    painter.setClipRect(rect);
    painter.drawText(textRect, AlignmentOf(format), shown);
    painter.restore();
}

}  // namespace app

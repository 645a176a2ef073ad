/*
 * Paints single grid cells through a QPainter: sizes kept in grid pixels are multiplied by the
 * paper scale, while the target rectangle already arrives in device pixels. Each painter function
 * lays down the fill first, then the edges, then what stands on them, because a later fill would
 * cover the rest. A colour the cell leaves unset is looked up in its default cell. Nothing is kept
 * between calls, but the painter comes back with its pen, and often its font, changed.
 */
#include "app/print/PaperCells.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridDefaultCell.h"
#include "platform/TextFormat.h"
#include "platform/qt/QtConvert.h"

namespace app {

namespace {

// The sheet's 8 points at 96 pixels per inch, for a cell without any font.
constexpr int32_t kFallbackFontPixels = 11;
// The check box's side, in grid pixels.
constexpr double kCheckBoxSide = 13.0;
// Where the tick runs inside the box, as parts of its side.
constexpr double kTickStartX = 0.2;
constexpr double kTickStartY = 0.5;
constexpr double kTickBottomX = 0.42;
constexpr double kTickBottomY = 0.75;
constexpr double kTickEndX = 0.8;
constexpr double kTickEndY = 0.25;
// Not a part of the side like the values above: the tick's pen width in grid pixels, multiplied by
// the scale.
constexpr double kTickPen = 2.0;
constexpr platform::COLORREF kPaper = 0x00FFFFFF;
constexpr platform::COLORREF kInk = 0x00000000;
// Captions are quieter than the values under them, and still dark enough to read.
constexpr platform::COLORREF kCaptionInk = 0x00404040;

int Scaled(int64_t size, double scale) {
    return static_cast<int>(std::lround(static_cast<double>(size) * scale));
}

// kDefaultColor marks a colour that was not set, so it is swapped for the fallback before the
// conversion. The fallback itself is converted unchecked and has to be a real colour.
QColor ColourOr(platform::COLORREF colour, platform::COLORREF fallback) {
    return platform::qt::ToQColor(colour != platform::kDefaultColor ? colour : fallback);
}

// Turns DT_ format bits into Qt alignment flags. Centre wins when both centre and right are set,
// and a single line is centred vertically and never wrapped: DT_RIGHT with DT_SINGLELINE and
// DT_WORDBREAK gives right and vertical centre only.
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

// The right and bottom edges of a cell, a grid pixel wide so that they show
// at a printer's resolution, and inside the cell so that the next cell's fill
// does not cover them.
void PaintEdges(QPainter& painter, const QRect& rect, double scale, platform::COLORREF colour,
                bool bottom) {
    const double line = std::max(1.0, scale);
    // The pen paints half its width to either side of the line, so the line moves in by that half:
    // at scale 6 the pen is 6 wide and runs 3 inside the right and bottom edges.
    const QRectF edges = QRectF(rect).adjusted(0, 0, -line / 2, -line / 2);
    painter.setPen(QPen(platform::qt::ToQColor(colour), line));
    painter.drawLine(edges.topRight(), edges.bottomRight());
    if (bottom) {
        painter.drawLine(edges.bottomLeft(), edges.bottomRight());
    }
}

// The colours a cell falls back on: its default cell's, else paper and ink.
platform::COLORREF DefaultBack(const grid::CGridCtrl& grid, const grid::CGridCellBase* cell) {
    // Without a cell there is no fixed row or column to ask about, so the default cell for
    // ordinary cells stands in.
    const grid::CGridDefaultCell* defaults =
        cell != nullptr ? grid.GetDefaultCell(cell->IsFixedRow(), cell->IsFixedColumn())
                        : grid.GetDefaultCell(false, false);
    return defaults != nullptr && defaults->GetBackColor() != platform::kDefaultColor
               ? defaults->GetBackColor()
               : kPaper;
}

platform::COLORREF DefaultText(const grid::CGridCtrl& grid, const grid::CGridCellBase& cell) {
    const grid::CGridDefaultCell* defaults =
        grid.GetDefaultCell(cell.IsFixedRow(), cell.IsFixedColumn());
    return defaults != nullptr && defaults->GetTextColor() != platform::kDefaultColor
               ? defaults->GetTextColor()
               : kInk;
}

}  // namespace

// The height's sign is dropped, so -11 and 11 both give 11. Zero counts as no height set and takes
// the fallback.
int32_t FontPixels(const platform::LOGFONT* description) {
    return description != nullptr && description->lfHeight != 0 ? std::abs(description->lfHeight)
                                                                : kFallbackFontPixels;
}

// The pixel size replaces the one from the description: 11 grid pixels at scale 0.5 round to 6,
// and a smallest text of 8 raises that to 8.
QFont PaperFont(const PaperScale& paper, const platform::LOGFONT* description) {
    QFont font = description != nullptr ? platform::qt::ToQFont(*description) : QFont();
    font.setPixelSize(
        std::max(paper.smallestTextPixels, Scaled(FontPixels(description), paper.scale)));
    return font;
}

void PaintCaptionCell(QPainter& painter, const grid::CGridCtrl& grid, const PaperScale& paper,
                      int32_t row, int32_t column, std::u16string_view text, const QRect& rect) {
    const grid::CGridCellBase* cell = grid.GetCell(row, column);
    const platform::COLORREF back = DefaultBack(grid, cell);
    painter.fillRect(rect, ColourOr(cell != nullptr ? cell->GetBackColor() : back, back));
    PaintEdges(painter, rect, paper.scale, grid.GetGridLineColor(), false);

    // A missing cell still gets its fill and edge here, with no margin, unlike in PaintPaperCell,
    // which paints nothing for it.
    const int margin = Scaled(cell != nullptr ? cell->GetMargin() : 0, paper.scale);
    const QRect textRect = rect.adjusted(margin, 0, -margin, 0);
    if (text.empty() || textRect.width() <= 0) {
        return;
    }
    // The caption takes the ordinary default cell's font, whatever font the cell under it has.
    const grid::CGridDefaultCell* defaults = grid.GetDefaultCell(false, false);
    QFont font = PaperFont(paper, defaults != nullptr ? defaults->GetFont() : nullptr);
    font.setItalic(true);
    painter.setFont(font);
    painter.setPen(platform::qt::ToQColor(kCaptionInk));
    const QString shown = QFontMetrics(font, painter.device())
                              .elidedText(platform::qt::ToQString(std::u16string(text)),
                                          Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void PaintPaperCell(QPainter& painter, const grid::CGridCtrl& grid, const PaperScale& paper,
                    int32_t row, int32_t column, const QRect& rect) {
    const grid::CGridCellBase* cell = grid.GetCell(row, column);
    if (cell == nullptr) {
        return;
    }
    const double scale = paper.scale;
    painter.fillRect(rect, ColourOr(cell->GetBackColor(), DefaultBack(grid, cell)));
    PaintEdges(painter, rect, scale, grid.GetGridLineColor(), true);

    const int margin = Scaled(cell->GetMargin(), scale);
    QRect textRect = rect.adjusted(margin, 0, -margin, 0);
    const QColor ink = ColourOr(cell->GetTextColor(), DefaultText(grid, *cell));

    if (const auto* check = dynamic_cast<const grid::CGridCellCheck*>(cell)) {
        // The box shrinks to leave 2 device pixels of the cell's height free: at scale 2 it would
        // be 26, but in a cell 20 high it is 18. With a side of 2 or less it is left out, and the
        // text keeps its full width.
        const int side = std::min(rect.height() - 2, static_cast<int>(kCheckBoxSide * scale));
        if (side > 2) {
            const QRect box(rect.left() + margin, rect.center().y() - side / 2, side, side);
            painter.setPen(QPen(ink, std::max(1.0, scale)));
            painter.drawRect(box);
            if (check->GetCheck()) {
                QPainterPath mark;
                // With a side of 20 the tick runs from (4, 10) down to (8.4, 15) and up to (16,
                // 5), counted from the box's top left corner.
                mark.moveTo(box.left() + side * kTickStartX, box.top() + side * kTickStartY);
                mark.lineTo(box.left() + side * kTickBottomX, box.top() + side * kTickBottomY);
                mark.lineTo(box.left() + side * kTickEndX, box.top() + side * kTickEndY);
                painter.setPen(QPen(ink, std::max(1.0, scale * kTickPen)));
                painter.drawPath(mark);
            }
            // The text starts one margin after the box; in a narrow cell this can leave no width,
            // and the check below then skips the text.
            textRect.setLeft(box.right() + margin);
        }
    }

    const std::u16string text = cell->GetText();
    if (text.empty() || textRect.width() <= 0) {
        return;
    }
    const QFont font = PaperFont(paper, cell->GetFont());
    painter.setFont(font);
    painter.setPen(ink);
    const uint32_t format = cell->GetFormat();
    QString shown = platform::qt::ToQString(text);
    // Eliding yields one line, so text that may wrap is left whole and is cut by the clip instead.
    if ((format & platform::DT_END_ELLIPSIS) != 0 && (format & platform::DT_SINGLELINE) != 0) {
        shown = QFontMetrics(font, painter.device())
                    .elidedText(shown, Qt::ElideRight, textRect.width());
    }
    // setClipRect replaces the painter's clip; without the restore, cells painted later would be
    // clipped to this one.
    painter.save();
    painter.setClipRect(rect);
    painter.drawText(textRect, AlignmentOf(format), shown);
    painter.restore();
}

}  // namespace app

#pragma once

#include <QFont>
#include <cstdint>
#include <string_view>

#include "grid/GridCtrl.h"
#include "platform/LogFont.h"

class QPainter;
class QRect;

namespace app {

// How large the sheet is on paper.
struct PaperScale {
    // Device pixels per grid pixel.
    double scale = 1;
    // No text is smaller than this, in device pixels.
    int smallestTextPixels = 0;
};

// A font's height in grid pixels; the sheet's own for a cell without a font.
int32_t FontPixels(const platform::LOGFONT* description);
// The font on paper: scaled, and never smaller than the smallest text.
QFont PaperFont(const PaperScale& paper, const platform::LOGFONT* description);

// Paints the cell (row, column) as the screen shows it: fill, edges, check
// box and text.
void PaintPaperCell(QPainter& painter, const grid::CGridCtrl& grid, const PaperScale& paper,
                    int32_t row, int32_t column, const QRect& rect);
// Paints a caption over the cell (row, column): the cell's fill with no line
// between them, so that the two read as one, and `text` in quiet italics.
void PaintCaptionCell(QPainter& painter, const grid::CGridCtrl& grid, const PaperScale& paper,
                      int32_t row, int32_t column, std::u16string_view text, const QRect& rect);

}  // namespace app

#include "grid/layout/CellMeasurer.h"

#include <typeinfo>

#include "grid/cells/GridCell.h"
#include "grid/cells/GridDefaultCell.h"
#include "platform/TextFormat.h"

namespace grid {

namespace {
// Escapements of text turned by a quarter turn, in tenths of a degree.
constexpr int32_t kQuarterTurn = 900;

bool BreaksWords(uint32_t format) {
    return (format & platform::DT_WORDBREAK) != 0 && (format & platform::DT_SINGLELINE) == 0;
}
}  // namespace

CellMeasurer::CellMeasurer(platform::Surface& surface) : surface_(surface) {}

CellMeasurer::~CellMeasurer() {
    if (changedFont_) {
        surface_.SelectFont(original_);
    }
}

void CellMeasurer::Select(const platform::FontObject* font) {
    if (!changedFont_) {
        // Until a cell brings a font, the surface's own one stands.
        if (font != nullptr) {
            original_ = surface_.SelectFont(font);
            selected_ = font;
            changedFont_ = true;
        }
        return;
    }
    // A cell without a font measures in whatever the surface had.
    const platform::FontObject* wanted = font != nullptr ? font : original_;
    if (wanted != selected_) {
        surface_.SelectFont(wanted);
        selected_ = wanted;
    }
}

const CellMeasurer::Lent& CellMeasurer::LentBy(const CGridDefaultCell& defaultCell) {
    for (const Lent& lent : lent_) {
        if (lent.from == &defaultCell) {
            return lent;
        }
    }
    Lent& lent = lent_[nextSlot_];
    nextSlot_ = (nextSlot_ + 1) % kLentSlots;
    lent.from = &defaultCell;
    lent.font = defaultCell.GetRealizedFont();
    lent.format = defaultCell.GetFormat();
    lent.margin = defaultCell.GetMargin();
    const platform::LOGFONT* description = defaultCell.GetFont();
    lent.turned = description != nullptr && (description->lfEscapement == kQuarterTurn ||
                                             description->lfEscapement == -kQuarterTurn);
    return lent;
}

platform::Size CellMeasurer::Measure(const CGridCellBase& cell) {
    // Only the plain kind is known to measure its own text as the base does.
    if (typeid(cell) != typeid(CGridCell)) {
        return cell.MeasureCell(&surface_);
    }
    const auto& plain = static_cast<const CGridCell&>(cell);
    const CGridDefaultCell* defaultCell = plain.GetDefaultCell();
    if (defaultCell == nullptr || !plain.UsesDefaultFont()) {
        return plain.MeasureCell(&surface_);
    }
    const Lent& lent = LentBy(*defaultCell);
    const uint32_t format =
        plain.StoredFormat() != kDefaultFormat ? plain.StoredFormat() : lent.format;
    if (BreaksWords(format)) {
        return plain.MeasureCell(&surface_);
    }
    const auto margin = static_cast<int32_t>(
        plain.StoredMargin() != kDefaultMargin ? plain.StoredMargin() : lent.margin);

    Select(lent.font);
    platform::Size size = surface_.GetTextExtent(plain.TextView());
    size.cx += 2 * margin;
    size.cy += 2 * margin;
    if (lent.turned) {
        size = {size.cy, size.cx + 4 * margin};
    }
    // One pixel for the grid line, one more for a heading's raised border.
    const int32_t extra = (plain.GetState() & StateFixed) != 0 ? 2 : 1;
    return {size.cx + extra, size.cy + extra};
}

}  // namespace grid

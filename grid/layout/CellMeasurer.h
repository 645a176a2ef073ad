#pragma once

#include "grid/cells/GridCellBase.h"
#include "platform/Surface.h"

namespace grid {

class CGridDefaultCell;

// Measures many cells in a row with one drawing context, as fitting does. A
// plain text cell that takes its font from its default cell is measured here,
// with the default cell's attributes looked up once; any other cell measures
// itself. Either way the size is the cell's MeasureCell. The surface's font is
// put back when the measurer goes.
class CellMeasurer {
  public:
    explicit CellMeasurer(platform::Surface& surface);
    ~CellMeasurer();
    CellMeasurer(const CellMeasurer&) = delete;
    CellMeasurer& operator=(const CellMeasurer&) = delete;

    platform::Size Measure(const CGridCellBase& cell);

  private:
    // What a default cell lends the plain cells measured under it.
    struct Lent {
        const CGridDefaultCell* from = nullptr;
        const platform::FontObject* font = nullptr;
        uint32_t format = 0;
        uint32_t margin = 0;
        bool turned = false;
    };
    const Lent& LentBy(const CGridDefaultCell& defaultCell);
    void Select(const platform::FontObject* font);

    platform::Surface& surface_;
    // The font selected before the first measurement; null until one.
    const platform::FontObject* original_ = nullptr;
    const platform::FontObject* selected_ = nullptr;
    bool changedFont_ = false;
    // Cells of one line mostly share one default cell, fixed ones another.
    static constexpr int kLentSlots = 2;
    Lent lent_[kLentSlots];
    int nextSlot_ = 0;
};

}  // namespace grid

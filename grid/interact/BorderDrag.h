#pragma once

#include <cstdint>

#include "grid/CellId.h"
#include "grid/Dimension.h"
#include "grid/layout/GridLayout.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"

namespace grid {

class CGridCtrl;

// Resizing a row or column by its heading border: an inverted line follows
// the pointer and the release sets the new size as one "Resize" step; a
// double click fits the entry instead. Every line drawn is erased at the
// same place, since drawing inverts pixels.
class BorderDrag {
  public:
    BorderDrag(CGridCtrl& grid, const GridLayout& layout) : grid_(grid), layout_(layout) {}

    // On a border between two headings of d, within the capture range.
    bool IsOnBorder(platform::Point point, Dimension d) const;
    // Starts a drag pressed at `point` over `cell`; its index along d
    // becomes the entry being sized.
    void Start(Dimension d, platform::Point point, CCellID& cell);
    // Moves the line from where it was drawn to the pointer.
    void Follow(Dimension d, platform::Point drawn, platform::Point point);
    void Erase(Dimension d, platform::Point drawn);
    // Erases the line and, when the pointer moved, gives the sized entry the
    // extent from its origin to the release point.
    void Finish(Dimension d, platform::Point drawn, platform::Point pressed,
                platform::Point released, const CCellID& cell);
    // A double click on d's border over `cell` fits the entry left of (above)
    // it; false when no border was hit and nothing was fitted.
    bool Fit(Dimension d, platform::Point point, const CCellID& cell);

  private:
    void DrawLine(platform::Surface& surface, Dimension d, platform::Point point) const;
    bool OriginOf(Dimension d, int32_t index, platform::Point& origin) const;
    void SetSize(Dimension d, int32_t index, int32_t size);

    CGridCtrl& grid_;
    const GridLayout& layout_;
};

}  // namespace grid

#pragma once

#include <cstdint>

#include "grid/CellId.h"
#include "grid/Dimension.h"
#include "grid/layout/GridLayout.h"
#include "grid/model/SelectionModel.h"
#include "platform/Geometry.h"
#include "platform/Window.h"

namespace grid {

class CGridCtrl;

// Selecting by dragging over cells or headings. While a cell selection is
// dragged, a timer scrolls the grid a line toward a pointer held outside the
// cell area and extends the selection to the cells brought into view.
class DragSelection {
  public:
    DragSelection(CGridCtrl& grid, const GridLayout& layout, const SelectionModel& selection)
        : grid_(grid), layout_(layout), selection_(selection) {}

    // The identifier of the running auto-scroll timer; 0 when it is stopped.
    platform::TimerId Timer() const { return timer_; }
    void StartTimer();
    // Stops the timer; `live` says whether the window is there to ask.
    void StopTimer(bool live);
    // Extends the selection to the cell under the pointer; false when the
    // pointer is over no cell.
    bool Follow(platform::Point point, bool wholeLines);
    // One tick of the timer: a line toward the pointer past each edge.
    void AutoScroll();

  private:
    // Scrolls along d when the pointer lies past the cells' near or far edge.
    void ScrollToward(Dimension d, platform::Point pointer, const platform::Rect& client);

    CGridCtrl& grid_;
    const GridLayout& layout_;
    const SelectionModel& selection_;
    platform::TimerId timer_ = 0;
};

}  // namespace grid

#pragma once

#include <cstdint>
#include <optional>

#include "grid/CellId.h"
#include "grid/Dimension.h"
#include "grid/interact/BorderDrag.h"
#include "grid/interact/DragSelection.h"
#include "grid/interact/MouseMode.h"
#include "grid/interact/PendingEdit.h"
#include "grid/layout/GridLayout.h"
#include "grid/model/SelectionModel.h"
#include "platform/Cursors.h"
#include "platform/Geometry.h"
#include "platform/Window.h"

namespace grid {

class CGridCtrl;

// The grid's left-button state machine: the mouse mode, the press it follows
// and the gesture under way (a border drag, a drag selection or a pending
// edit). Asks the layout and the selection model; everything a gesture
// changes it changes through the grid's own operations, so the grid still
// repaints and notifies.
class PointerController {
  public:
    PointerController(CGridCtrl& grid, const GridLayout& layout, SelectionModel& selection)
        : grid_(grid),
          selection_(selection),
          borderDrag_(grid, layout),
          dragSelection_(grid, layout, selection),
          pendingEdit_(grid) {}

    MouseMode Mode() const { return mode_; }
    void SetMode(MouseMode mode) { mode_ = mode; }
    // The cell under the last press; while a border is dragged, the entry being sized.
    const CCellID& PressCell() const { return pressCell_; }
    platform::TimerId AutoScrollTimer() const { return dragSelection_.Timer(); }
    bool IsOnBorder(platform::Point point, Dimension d) const {
        return borderDrag_.IsOnBorder(point, d);
    }
    // Whether a press started something; resting on a border leaves the keyboard free.
    bool IsBusy() const;
    bool IsSizing() const;
    // The cursor of the border the pointer rests on, if it rests on one.
    std::optional<platform::CursorShape> BorderCursor() const;

    void Press(uint32_t flags, platform::Point point);
    // True when the pointer hovers over the cells with no gesture under way,
    // for the cell below it to react.
    bool Move(platform::Point point);
    // False when the window is gone by the end.
    bool Release(platform::Point point);
    // False at the stops that skip the default processing.
    bool DoubleClick(platform::Point point);
    // The auto-scroll timer's tick.
    void Tick();
    // Another window took the mouse: the gesture ends here, its release will not come.
    void CaptureLost();

  private:
    // The direction whose heading border lies under a point, if any.
    std::optional<Dimension> BorderAt(platform::Point point) const;
    // Over a border, takes its mode and cursor; false when over none.
    bool HoverBorder(platform::Point point);

    CGridCtrl& grid_;
    SelectionModel& selection_;
    BorderDrag borderDrag_;
    DragSelection dragSelection_;
    PendingEdit pendingEdit_;

    MouseMode mode_ = ModeIdle;
    bool buttonDown_ = false;
    platform::Point pressPoint_{};
    // Where the last press or move was handled; where the sizing line is drawn.
    platform::Point lastPoint_{};
    CCellID pressCell_;
};

}  // namespace grid

#pragma once

#include <cstdint>

#include "platform/Window.h"

namespace platform {

// A mouse event a popup lets through to the window beneath it.
enum class PassedMouse { Move, LeftDown, LeftDoubleClick, RightDown, MiddleDown };

// A borderless top-level window that never takes the focus: the title tip.
class PopupWindow : public Window {
  public:
    // Places the popup at a screen rectangle, above other windows, and shows
    // it without activating it.
    virtual void ShowAt(const Rect& screenRect) = 0;
    // Hands a mouse event to whatever lies under a screen point, as if this
    // popup were not there: a window of ours gets it at its client point,
    // anything else (a scroll bar, say) as the toolkit delivers there. The
    // popup is hidden first; the toolkit may deliver at once or after the
    // current event. False when nothing of this application lies under the point.
    virtual bool PassMouseThrough(PassedMouse event, uint32_t flags, Point screen) = 0;
};

}  // namespace platform

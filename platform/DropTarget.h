#pragma once

#include <cstdint>

#include "platform/Clipboard.h"
#include "platform/Geometry.h"

namespace platform {

class Window;

// What a drop would do, as a drop target answers it.
inline constexpr uint32_t DROPEFFECT_NONE = 0;
inline constexpr uint32_t DROPEFFECT_COPY = 1;
inline constexpr uint32_t DROPEFFECT_MOVE = 2;
inline constexpr uint32_t DROPEFFECT_SCROLL = 0x80000000;

// The answers of a window registered as a drop target while something is
// dragged over it. Points are in the window's client coordinates; key states
// are MK_* flags.
class DropTargetSink {
  public:
    virtual ~DropTargetSink() = default;
    virtual uint32_t OnDragEnter(Window& window, const DataObject& data, uint32_t keyState,
                                 Point point) = 0;
    virtual uint32_t OnDragOver(Window& window, const DataObject& data, uint32_t keyState,
                                Point point) = 0;
    virtual void OnDragLeave(Window& window) = 0;
    virtual bool OnDrop(Window& window, const DataObject& data, uint32_t effect, Point point) = 0;
    // Whether the toolkit should scroll the window during the drag (DROPEFFECT_SCROLL).
    virtual uint32_t OnDragScroll(Window& window, uint32_t keyState, Point point) = 0;
};

}  // namespace platform

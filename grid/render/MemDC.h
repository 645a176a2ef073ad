#pragma once

#include <memory>

#include "platform/Surface.h"

namespace grid {

// The off-screen buffer of one paint: everything is drawn into a buffer of the
// repaint area, which is copied onto the target in one block when this goes
// away, so the window never shows half-drawn layers.
class CMemDC2 {
  public:
    explicit CMemDC2(platform::Surface& target);
    ~CMemDC2();
    CMemDC2(const CMemDC2&) = delete;
    CMemDC2& operator=(const CMemDC2&) = delete;

    // The buffer, or the target itself when no buffer could be made.
    platform::Surface& Surface() { return offscreen_ ? *offscreen_ : target_; }
    bool IsOffscreen() const { return offscreen_ != nullptr; }

  private:
    platform::Surface& target_;
    platform::Rect area_{};
    std::unique_ptr<platform::OffscreenSurface> offscreen_;
};

}  // namespace grid

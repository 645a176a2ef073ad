#pragma once

#include <cstdint>
#include <memory>

#include "platform/Clipboard.h"
#include "platform/Controls.h"
#include "platform/DropTarget.h"
#include "platform/Geometry.h"
#include "platform/Menu.h"
#include "platform/Popup.h"
#include "platform/System.h"
#include "platform/Window.h"

namespace platform {

// What the grid and the sheet need from a toolkit. The factories return null
// when the toolkit cannot make the window (no display, say).
class Platform {
  public:
    virtual ~Platform() = default;

    virtual System& GetSystem() = 0;
    virtual Clipboard& GetClipboard() = 0;

    // A child window of the parent for the sink; the sink's AttachWindow is called.
    virtual std::unique_ptr<Window> CreateChildWindow(WindowSink& sink, Window* parent,
                                                      const Rect& rect, uint32_t style,
                                                      uint32_t id) = 0;
    virtual std::unique_ptr<EditControl> CreateEdit(WindowSink& sink, Window* parent,
                                                    const Rect& rect, uint32_t style,
                                                    uint32_t id) = 0;
    virtual std::unique_ptr<ComboControl> CreateCombo(WindowSink& sink, Window* parent,
                                                      const Rect& rect, uint32_t style,
                                                      uint32_t id) = 0;
    // Shows a popup menu at a screen point and waits for the choice: the
    // chosen command, or 0 when the menu was dismissed.
    virtual uint32_t TrackPopupMenu(const std::vector<MenuItem>& /*items*/, Point /*screen*/,
                                    Window* /*owner*/) {
        return 0;
    }
    // A borderless top-level window that does not take the focus (title tips).
    virtual std::unique_ptr<PopupWindow> CreatePopup(WindowSink& sink, Window* parent) = 0;
    // Makes a window a drop target answered by the sink, until revoked or the
    // window is destroyed; false when the toolkit refuses.
    virtual bool RegisterDropTarget(Window& /*window*/, DropTargetSink& /*target*/) {
        return false;
    }
    virtual void RevokeDropTarget(Window& /*window*/) {}
};

// The platform in use. Without an installed one, a headless platform answers:
// no windows, no screen, the classic desktop colours and metrics.
Platform& CurrentPlatform();

// Installs a platform for the lifetime of this object, restoring the previous one after.
class ScopedPlatform {
  public:
    explicit ScopedPlatform(Platform& platform);
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

  private:
    Platform* previous_;
};

}  // namespace platform

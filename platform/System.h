#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/Color.h"
#include "platform/InputFlags.h"
#include "platform/LogFont.h"
#include "platform/Surface.h"
#include "platform/SystemColors.h"
#include "platform/SystemMetrics.h"

namespace platform {

// Facts about the desktop the program runs on.
class System {
  public:
    virtual ~System() = default;
    virtual COLORREF GetSysColor(SystemColor index) const = 0;
    virtual int32_t GetSystemMetric(SystemMetric index) const = 0;
    // The font the desktop uses for message boxes.
    virtual LOGFONT GetMessageFont() const = 0;
    // A surface over the whole screen, for measuring; null when none can be had.
    virtual std::unique_ptr<Surface> CreateScreenSurface() = 0;
    // Whether a window of this application has the input focus.
    virtual bool IsApplicationActive() const { return true; }
    // The modifier keys held now; none where the desktop cannot say.
    virtual KeyModifiers GetKeyModifiers() const { return {}; }
    virtual uint32_t GetTickCount() const = 0;
    virtual uint32_t GetDoubleClickTime() const = 0;
    // Lines per wheel notch; empty when the desktop does not say.
    virtual std::optional<uint32_t> GetWheelScrollLines() const = 0;
    // Shows the wait cursor while the count of requests is above zero.
    virtual void PushWaitCursor() = 0;
    virtual void PopWaitCursor() = 0;
    // Tells the user something went wrong, in a message box where there is a display.
    virtual void ShowMessage(const std::u16string& text) = 0;
};

}  // namespace platform

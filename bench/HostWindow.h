#pragma once

#include <cstdint>
#include <memory>

#include "platform/Geometry.h"
#include "platform/Platform.h"
#include "platform/Window.h"

namespace bench {

// A shown window on the current platform for a benchmark's grid to live in.
// It stays passive: the grid covers all of it, and its sink answers every
// notification with the default. Declare the grid after it, so that the grid
// goes first.
class HostWindow {
  public:
    explicit HostWindow(const platform::Rect& rect)
        : window_(platform::CurrentPlatform().CreateChildWindow(sink_, nullptr, rect,
                                                                platform::WS_VISIBLE, kId)) {}
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    platform::Window* Get() const { return window_.get(); }

  private:
    static constexpr uint32_t kId = 1;
    class Sink final : public platform::WindowSink {};
    Sink sink_;
    std::unique_ptr<platform::Window> window_;
};

}  // namespace bench

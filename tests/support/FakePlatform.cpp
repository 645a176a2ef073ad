#include "tests/support/FakePlatform.h"

#include <algorithm>

#include "platform/HeadlessPlatform.h"

namespace fake {

FakePlatform::FakePlatform() : messageFont(platform::ClassicMessageFont()), installed_(*this) {}

FakePlatform::~FakePlatform() {
    for (FakeWindow* window : windows_) {
        window->Detach();
    }
}

std::unique_ptr<platform::Window> FakePlatform::CreateChildWindow(platform::WindowSink& sink,
                                                                  platform::Window* parent,
                                                                  const platform::Rect& rect,
                                                                  uint32_t /*style*/,
                                                                  uint32_t id) {
    if (!canCreateWindows) {
        return nullptr;
    }
    auto window = std::make_unique<FakeWindow>(*this, &sink, parent, rect, id);
    windows_.push_back(window.get());
    sink.AttachWindow(window.get());
    return window;
}

void FakePlatform::Forget(FakeWindow* window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    if (focus == window) {
        focus = nullptr;
    }
    if (capture == window) {
        capture = nullptr;
    }
}

platform::COLORREF FakePlatform::GetSysColor(platform::SystemColor index) const {
    return platform::ClassicSysColor(index);
}

int32_t FakePlatform::GetSystemMetric(platform::SystemMetric index) const {
    return platform::ClassicSystemMetric(index);
}

std::unique_ptr<platform::Surface> FakePlatform::CreateScreenSurface() {
    if (!hasScreen) {
        return nullptr;
    }
    return std::make_unique<FakeSurface>(std::make_shared<std::vector<DrawOp>>(), metrics,
                                         platform::Rect{0, 0, 1920, 1080});
}

void FakePlatform::PushWaitCursor() {
    ++waitCursorDepth;
    maxWaitCursorDepth = std::max(maxWaitCursorDepth, waitCursorDepth);
}

}  // namespace fake

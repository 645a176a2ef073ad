#pragma once

#include <vector>

#include "platform/Popup.h"
#include "tests/support/FakeControls.h"

namespace fake {

// A popup that records where it was shown and what it let through. A passed
// event lands, posted, on its owner window when the point lies in the
// owner's client area; a test pumps the owner's posted calls to deliver it.
class FakePopup final : public FakeControlWindow<platform::PopupWindow> {
  public:
    FakePopup(FakePlatform& platform, platform::WindowSink& sink, platform::Window* owner);
    ~FakePopup() override;

    void ShowAt(const platform::Rect& screenRect) override;
    bool PassMouseThrough(platform::PassedMouse event, uint32_t flags,
                          platform::Point screen) override;

    // --- for tests ---
    struct Passed {
        platform::PassedMouse event;
        uint32_t flags;
        platform::Point screen;
    };
    const std::vector<Passed>& PassedEvents() const { return passed_; }
    const std::vector<platform::Rect>& Placements() const { return placements_; }
    // Delivers a mouse event to the popup's sink, as the toolkit would while
    // the popup holds the mouse; the point is in the popup's client coordinates.
    void Mouse(platform::PassedMouse event, uint32_t flags, platform::Point point);

  private:
    FakePlatform& platform_;
    platform::Window* owner_;
    std::vector<Passed> passed_;
    std::vector<platform::Rect> placements_;
};

}  // namespace fake

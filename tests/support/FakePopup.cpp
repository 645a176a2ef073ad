/*
 * Imitates a popup that starts hidden, logs each placement and can hand mouse events on to its
 * owner window. PassMouseThrough posts to the owner's sink, while Mouse calls the popup's own sink
 * at once; both choose the handler through DeliverMouse.
 */
#include "tests/support/FakePopup.h"

#include "tests/support/FakePlatform.h"

namespace fake {

FakePopup::FakePopup(FakePlatform& platform, platform::WindowSink& sink, platform::Window* owner)
    // A top-level window: its rectangle is in screen coordinates.
    : FakeControlWindow(platform, sink, nullptr, platform::Rect{}, 0),
      platform_(platform),
      owner_(owner) {
    ShowWindow(false);
}

FakePopup::~FakePopup() {
    // Takes the popup off the platform's list, so the platform must outlive it.
    platform_.Forget(this);
}

void FakePopup::ShowAt(const platform::Rect& screenRect) {
    placements_.push_back(screenRect);
    MoveWindow(screenRect, true);
    ShowWindow(true);
}

namespace {

void DeliverMouse(platform::WindowSink& sink, platform::PassedMouse event, uint32_t flags,
                  platform::Point point) {
    switch (event) {
        case platform::PassedMouse::Move:
            sink.OnMouseMove(flags, point);
            break;
        case platform::PassedMouse::LeftDown:
            sink.OnLButtonDown(flags, point);
            break;
        case platform::PassedMouse::LeftDoubleClick:
            sink.OnLButtonDblClk(flags, point);
            break;
        case platform::PassedMouse::RightDown:
            sink.OnRButtonDown(flags, point);
            break;
        case platform::PassedMouse::MiddleDown:
            sink.OnMButtonDown(flags, point);
            break;
    }
}

}  // namespace

bool FakePopup::PassMouseThrough(platform::PassedMouse event, uint32_t flags,
                                 platform::Point screen) {
    // Recorded before any check, so refused events appear in the log too.
    passed_.push_back({event, flags, screen});
    if (owner_ == nullptr || !owner_->IsWindow() || owner_->GetSink() == nullptr) {
        return false;
    }
    const platform::Point client = owner_->ScreenToClient(screen);
    if (!owner_->GetClientRect().Contains(client)) {
        return false;
    }
    // Sink and client point are fixed now, not when the call is pumped, so moving the owner in
    // between does not shift the point. True means the event was posted, not yet handled.
    platform::WindowSink* sink = owner_->GetSink();
    owner_->Post([sink, event, flags, client] { DeliverMouse(*sink, event, flags, client); });
    return true;
}

void FakePopup::Mouse(platform::PassedMouse event, uint32_t flags, platform::Point point) {
    if (GetSink() != nullptr) {
        DeliverMouse(*GetSink(), event, flags, point);
    }
}

}  // namespace fake

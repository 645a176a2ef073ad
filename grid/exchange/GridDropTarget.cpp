/*
 * Ties the grid's window to the platform's drag and drop, and passes drag events on to the grid
 * when they name its window. Register hands this object to the platform and remembers the window;
 * Revoke undoes that, and the destructor calls it. The grid's own answers, at the end, refuse
 * whatever is dragged. Drag scrolling is answered here without asking the grid.
 */
#include "grid/exchange/GridDropTarget.h"

#include "grid/FlagScope.h"
#include "grid/GridCtrl.h"
#include "platform/InputFlags.h"
#include "platform/Platform.h"

namespace grid {

CGridDropTarget::~CGridDropTarget() {
    // The platform was given a reference to this object, so the registration has to end before the
    // object does.
    Revoke();
}

bool CGridDropTarget::Register(CGridCtrl* grid) {
    if (registered_ || registering_) {
        return false;
    }
    const FlagScope registering(registering_);
    if (grid == nullptr || !grid->HasLiveWindow()) {
        return false;
    }
    // Set ahead of the registration, so that a callback arriving during it already finds the grid.
    grid_ = grid;
    platform::Window* window = grid->GetGridWindow();
    registered_ = platform::CurrentPlatform().RegisterDropTarget(*window, *this);
    // Kept so that Revoke names the very window that was registered, whatever the grid returns as
    // its window by then.
    window_ = registered_ ? window : nullptr;
    return registered_;
}

void CGridDropTarget::Revoke() {
    const bool wasRegistered = registered_;
    // Cleared before the platform is called: a Revoke entered again from there finds nothing left
    // to do.
    registered_ = false;
    if (wasRegistered && window_ != nullptr) {
        platform::CurrentPlatform().RevokeDropTarget(*window_);
    }
    window_ = nullptr;
}

bool CGridDropTarget::IsGridWindow(const platform::Window& window) const {
    // Compared with the window the grid has now, not with window_, so events during registration
    // pass too, while window_ is still null.
    return grid_ != nullptr && grid_->GetGridWindow() == &window;
}

uint32_t CGridDropTarget::OnDragEnter(platform::Window& window, const platform::DataObject& data,
                                      uint32_t keyState, platform::Point point) {
    return IsGridWindow(window) ? grid_->OnDragEnter(data, keyState, point)
                                : platform::DROPEFFECT_NONE;
}

uint32_t CGridDropTarget::OnDragOver(platform::Window& window, const platform::DataObject& data,
                                     uint32_t keyState, platform::Point point) {
    return IsGridWindow(window) ? grid_->OnDragOver(data, keyState, point)
                                : platform::DROPEFFECT_NONE;
}

void CGridDropTarget::OnDragLeave(platform::Window& window) {
    if (IsGridWindow(window)) {
        grid_->OnDragLeave();
    }
}

bool CGridDropTarget::OnDrop(platform::Window& window, const platform::DataObject& data,
                             uint32_t effect, platform::Point point) {
    return IsGridWindow(window) && grid_->OnDrop(data, effect, point);
}

uint32_t CGridDropTarget::OnDragScroll(platform::Window& window, uint32_t keyState,
                                       platform::Point /*point*/) {
    if (!IsGridWindow(window)) {
        return platform::DROPEFFECT_NONE;
    }
    // Never the scroll bit: the toolkit does not scroll the grid during a drag.
    return (keyState & platform::MK_CONTROL) != 0 ? platform::DROPEFFECT_COPY
                                                  : platform::DROPEFFECT_MOVE;
}

// --- the grid's answers --------------------------------------------------------------

uint32_t CGridCtrl::OnDragEnter(const platform::DataObject& /*data*/, uint32_t /*keyState*/,
                                platform::Point /*point*/) {
    return platform::DROPEFFECT_NONE;
}

uint32_t CGridCtrl::OnDragOver(const platform::DataObject& /*data*/, uint32_t /*keyState*/,
                               platform::Point /*point*/) {
    return platform::DROPEFFECT_NONE;
}

void CGridCtrl::OnDragLeave() {}

bool CGridCtrl::OnDrop(const platform::DataObject& /*data*/, uint32_t /*effect*/,
                       platform::Point /*point*/) {
    return false;
}

}  // namespace grid

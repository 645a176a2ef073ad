/*
 * Stands in for the real platform in tests by handing out fake windows, controls and popups and
 * remembering them. The caller owns what a Create call returns, while the platform keeps a raw
 * pointer to it, which a Forget overload removes. Destroying children takes two steps:
 * DestroyChildrenLater queues them and DeliverDeferredDeletes, called by a test or by the
 * destructor, carries it out. Public fields steer the outcome, such as the canCreate flags that
 * make a Create call return null.
 */
#include "tests/support/FakePlatform.h"

#include <algorithm>

#include "platform/HeadlessPlatform.h"

namespace fake {

// installed_ is the last member declared, so the rest is built before the platform is installed,
// and it is the first member torn down.
FakePlatform::FakePlatform() : messageFont(platform::ClassicMessageFont()), installed_(*this) {}

FakePlatform::~FakePlatform() {
    // Queued children go first, while the lists and the installed platform are still intact; the
    // windows still listed afterwards are then detached, since their owners may keep them longer
    // than this object lives.
    DeliverDeferredDeletes();
    for (FakeWindow* window : windows_) {
        window->Detach();
    }
}

std::unique_ptr<platform::Window> FakePlatform::CreateChildWindow(platform::WindowSink& sink,
                                                                  platform::Window* parent,
                                                                  const platform::Rect& rect,
                                                                  uint32_t /*style*/, uint32_t id) {
    if (!canCreateWindows) {
        return nullptr;
    }
    auto window = std::make_unique<FakeWindow>(*this, &sink, parent, rect, id);
    windows_.push_back(window.get());
    // The sink is attached before the caller receives the pointer, so the window is already listed
    // and connected when this returns.
    sink.AttachWindow(window.get());
    return window;
}

std::unique_ptr<platform::EditControl> FakePlatform::CreateEdit(platform::WindowSink& sink,
                                                                platform::Window* parent,
                                                                const platform::Rect& rect,
                                                                uint32_t /*style*/, uint32_t id) {
    if (!canCreateControls) {
        return nullptr;
    }
    auto edit = std::make_unique<FakeEditControl>(*this, sink, parent, rect, id);
    edits_.push_back(edit.get());
    sink.AttachWindow(edit.get());
    return edit;
}

std::unique_ptr<platform::ComboControl> FakePlatform::CreateCombo(platform::WindowSink& sink,
                                                                  platform::Window* parent,
                                                                  const platform::Rect& rect,
                                                                  uint32_t /*style*/, uint32_t id) {
    if (!canCreateControls) {
        return nullptr;
    }
    auto combo = std::make_unique<FakeComboControl>(*this, sink, parent, rect, id);
    combos_.push_back(combo.get());
    sink.AttachWindow(combo.get());
    return combo;
}

std::unique_ptr<platform::PopupWindow> FakePlatform::CreatePopup(platform::WindowSink& sink,
                                                                 platform::Window* parent) {
    if (!canCreatePopups) {
        return nullptr;
    }
    auto popup = std::make_unique<FakePopup>(*this, sink, parent);
    popups_.push_back(popup.get());
    sink.AttachWindow(popup.get());
    return popup;
}

bool FakePlatform::RegisterDropTarget(platform::Window& window, platform::DropTargetSink& target) {
    // Counted before the refusal below, so the total covers failed attempts too. Registering the
    // same window again replaces its sink.
    ++dropTargetRegistrations;
    if (!canRegisterDropTargets) {
        return false;
    }
    dropTargets[&window] = &target;
    return true;
}

void FakePlatform::Forget(FakePopup* popup) {
    // Erasing a pointer that is not listed does nothing. Focus is cleared as well, so it cannot go
    // on pointing at a forgotten popup.
    popups_.erase(std::remove(popups_.begin(), popups_.end(), popup), popups_.end());
    if (focus == popup) {
        focus = nullptr;
    }
}

void FakePlatform::Forget(FakeEditControl* edit) {
    edits_.erase(std::remove(edits_.begin(), edits_.end(), edit), edits_.end());
    if (focus == edit) {
        focus = nullptr;
    }
}

void FakePlatform::Forget(FakeComboControl* combo) {
    combos_.erase(std::remove(combos_.begin(), combos_.end(), combo), combos_.end());
    if (focus == combo) {
        focus = nullptr;
    }
}

void FakePlatform::Forget(FakeWindow* window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    if (focus == window) {
        focus = nullptr;
    }
    // Only this overload clears the capture; those for edits, combos and popups clear just the
    // focus.
    if (capture == window) {
        capture = nullptr;
    }
}

// Queues the live direct children from the three lists, windows first, then edits, then combos;
// popups are not searched. Nothing is destroyed here, so the lists stay stable during the loops.
// The life token stored with each pointer lets delivery tell whether the object still exists.
void FakePlatform::DestroyChildrenLater(const platform::Window* parent) {
    for (FakeWindow* window : windows_) {
        if (window->GetParent() == parent && window->IsWindow()) {
            doomed_.push_back({window, window->Life()});
        }
    }
    for (FakeEditControl* edit : edits_) {
        if (edit->GetParent() == parent && edit->IsWindow()) {
            doomed_.push_back({edit, edit->Life()});
        }
    }
    for (FakeComboControl* combo : combos_) {
        if (combo->GetParent() == parent && combo->IsWindow()) {
            doomed_.push_back({combo, combo->Life()});
        }
    }
}

int FakePlatform::DeliverDeferredDeletes() {
    int destroyed = 0;
    // The queue is tested afresh on each pass, so children queued by a DestroyWindow call below
    // are handled in the same run.
    while (!doomed_.empty()) {
        // Copied, not referenced, because pop_front destroys the element.
        const Doomed doomed = doomed_.front();
        doomed_.pop_front();
        // A child may have gone on its own meanwhile (an editor that ended).
        const std::shared_ptr<bool> life = doomed.life.lock();
        // The token is checked before the raw pointer is used: if the object is gone, the lock
        // yields null and the window is never touched. An entry whose window is already destroyed
        // is skipped and not counted.
        if (life && *life && doomed.window->IsWindow()) {
            doomed.window->DestroyWindow();
            ++destroyed;
        }
    }
    return destroyed;
}

platform::COLORREF FakePlatform::GetSysColor(platform::SystemColor index) const {
    // A colour set by the test wins; any other index falls back to the classic one.
    const auto found = colours.find(index);
    return found != colours.end() ? found->second : platform::ClassicSysColor(index);
}

int32_t FakePlatform::GetSystemMetric(platform::SystemMetric index) const {
    return platform::ClassicSystemMetric(index);
}

std::unique_ptr<platform::Surface> FakePlatform::CreateScreenSurface() {
    if (!hasScreen) {
        return nullptr;
    }
    // Each call starts a log of its own, so this drawing does not mix with another surface's. The
    // surface refers to the platform's metrics, so later changes to them show, and it must not be
    // used after the platform is gone.
    return std::make_unique<FakeSurface>(std::make_shared<std::vector<DrawOp>>(), metrics,
                                         platform::Rect{0, 0, 1920, 1080});
}

void FakePlatform::PushWaitCursor() {
    ++waitCursorDepth;
    // Keeps the peak, which popping does not lower: push, push, pop leaves a depth of 1 and a
    // maximum of 2.
    maxWaitCursorDepth = std::max(maxWaitCursorDepth, waitCursorDepth);
}

}  // namespace fake

/*
 * Implements a window that tests drive without a desktop: most requests are stored in fields, and
 * the sink is called synchronously from MoveWindow, SetFocus and Paint. Invalidate queues areas,
 * and BeginPaint later unites them into one clip and empties the queue. Focus and capture live in
 * the shared FakePlatform, so at most one window holds each. Teardown has two steps: DestroyWindow
 * marks the window dead while the object still exists, and the destructor then cuts its ties to
 * the sink and the platform.
 */
#include "tests/support/FakeWindow.h"

#include <algorithm>

#include "tests/support/FakePlatform.h"

namespace fake {

FakeWindow::FakeWindow(FakePlatform& platform, platform::WindowSink* sink, platform::Window* parent,
                       const platform::Rect& rect, uint32_t id)
    : platform_(platform), sink_(sink), parent_(parent), rect_(rect), id_(id) {}

FakeWindow::~FakeWindow() {
    // Deleting a window without destroying it first still takes its children.
    if (alive_) {
        platform_.DestroyChildrenLater(this);
    }
    *lifetime_ = false;
    // A sink that has since been attached to another window keeps that attachment.
    if (sink_ != nullptr && sink_->GetWindow() == this) {
        sink_->AttachWindow(nullptr);
    }
    platform_.Forget(this);
}

// The result always starts at (0, 0). An 800 x 600 window with only the vertical bar shown yields
// 782 x 600, and a window smaller than its bars yields zero, not a negative size.
platform::Rect FakeWindow::GetClientRect() const {
    platform::Rect client{0, 0, rect_.Width(), rect_.Height()};
    // Shown bars take their room from the client area, as on a desktop.
    if (vertical_.shown) {
        client.right -= 17 + 1;
    }
    if (horizontal_.shown) {
        client.bottom -= 17 + 1;
    }
    client.right = std::max(client.right, 0);
    client.bottom = std::max(client.bottom, 0);
    return client;
}

void FakeWindow::MoveWindow(const platform::Rect& rect, bool /*repaint*/) {
    const bool resized = rect.Width() != rect_.Width() || rect.Height() != rect_.Height();
    rect_ = rect;
    // The sink hears of size changes only; a pure move is silent. The new rectangle is stored
    // first, so the sink gets the new client size, with shown bars already taken off.
    if (resized && sink_ != nullptr) {
        const platform::Rect client = GetClientRect();
        sink_->OnSize(0, client.Width(), client.Height());
    }
}

void FakeWindow::DestroyWindow() {
    if (!alive_) {
        return;
    }
    // Cleared before anything else, so a second call returns early and the destructor does not
    // hand over the children again.
    alive_ = false;
    // Focus and capture are dropped without telling the sink; OnKillFocus comes only from
    // SetFocus.
    if (platform_.focus == this) {
        platform_.focus = nullptr;
    }
    if (platform_.capture == this) {
        platform_.capture = nullptr;
    }
    timers_.clear();
    // The toolkit deletes the window after the current event, and its children with it.
    platform_.DestroyChildrenLater(this);
}

void FakeWindow::Invalidate(const platform::Rect* area, bool erase) {
    // A null area is kept as an empty optional, which BeginPaint reads as the whole window.
    invalidations_.push_back({area != nullptr ? std::optional(*area) : std::nullopt, erase});
}

// Turns the pending invalidations into one clip: their bounding box cut to the client area.
// {0,0,10,10} and {20,5,30,40} give {0,0,30,40}. With nothing pending, or with one whole-window
// entry, the clip stays the full client area.
std::unique_ptr<platform::Surface> FakeWindow::BeginPaint() {
    platform::Rect clip = GetClientRect();
    if (!invalidations_.empty()) {
        bool whole = false;
        platform::Rect united{};
        bool first = true;
        for (const Invalidation& invalidation : invalidations_) {
            if (!invalidation.area) {
                whole = true;
                break;
            }
            // The first area is taken as it is; uniting it with the zero rectangle would stretch
            // the box to the origin.
            if (first) {
                united = *invalidation.area;
                first = false;
            } else {
                united = {std::min(united.left, invalidation.area->left),
                          std::min(united.top, invalidation.area->top),
                          std::max(united.right, invalidation.area->right),
                          std::max(united.bottom, invalidation.area->bottom)};
            }
        }
        if (!whole) {
            platform::IntersectRects(united, GetClientRect(), clip);
        }
    }
    // Painting consumes the requests, so the next BeginPaint starts from those made after this
    // point.
    invalidations_.clear();
    return std::make_unique<FakeSurface>(log_, platform_.metrics, clip);
}

void FakeWindow::Paint(std::optional<platform::Rect> area) {
    // A given area replaces whatever was pending; without one, the pending invalidations decide
    // the clip once the sink calls BeginPaint.
    if (area) {
        invalidations_.clear();
        invalidations_.push_back({area, true});
    }
    if (sink_ != nullptr) {
        sink_->OnPaint();
    }
}

std::unique_ptr<platform::Surface> FakeWindow::GetSurface() {
    if (!alive_) {
        return nullptr;
    }
    return std::make_unique<FakeSurface>(log_, platform_.metrics, GetClientRect());
}

void FakeWindow::SetCapture() {
    platform_.capture = this;
}

void FakeWindow::ReleaseCapture() {
    // Only the holder can let go, so a late release does not take the capture from another window.
    if (platform_.capture == this) {
        platform_.capture = nullptr;
    }
}

bool FakeWindow::HasCapture() const {
    return platform_.capture == this;
}

void FakeWindow::SetFocus() {
    // The window losing the focus hears of it, as on a desktop.
    platform::Window* losing = platform_.focus;
    // The focus moves before the old window is told, so its sink already sees the new holder while
    // handling OnKillFocus.
    platform_.focus = this;
    if (losing != nullptr && losing != this && losing->GetSink() != nullptr) {
        losing->GetSink()->OnKillFocus(this);
    }
}

bool FakeWindow::HasFocus() const {
    return platform_.focus == this;
}

platform::TimerId FakeWindow::SetTimer(platform::TimerId id, uint32_t intervalMs) {
    // Setting an id again replaces its interval. The id comes back unchanged, and nothing counts
    // down here.
    timers_[id] = intervalMs;
    return id;
}

FakeScrollBar& FakeWindow::ScrollBar(platform::ScrollBarKind bar) {
    return bar == platform::ScrollBarKind::Vertical ? vertical_ : horizontal_;
}

void FakeWindow::SetScrollRange(platform::ScrollBarKind bar, int32_t maximum, int32_t page,
                                bool disableWhenUnneeded) {
    FakeScrollBar& state = ScrollBar(bar);
    state.maximum = maximum;
    state.page = page;
    state.disableWhenUnneeded = disableWhenUnneeded;
    // The new range may be shorter than the old one, so the current position is clamped again.
    SetScrollPos(bar, state.position);
}

void FakeWindow::ShowScrollBar(platform::ScrollBarKind bar, bool show) {
    ScrollBar(bar).shown = show;
}

bool FakeWindow::GetScrollPos(platform::ScrollBarKind bar, int32_t& position) const {
    position = bar == platform::ScrollBarKind::Vertical ? vertical_.position : horizontal_.position;
    return true;
}

bool FakeWindow::GetScrollTrackPos(platform::ScrollBarKind bar, int32_t& position) const {
    position = bar == platform::ScrollBarKind::Vertical ? vertical_.trackPosition
                                                        : horizontal_.trackPosition;
    return true;
}

void FakeWindow::SetScrollPos(platform::ScrollBarKind bar, int32_t position) {
    FakeScrollBar& state = ScrollBar(bar);
    // A bar with maximum M and page P runs from 0 to M - P + 1.
    const int32_t last = state.page > 0 ? state.maximum - state.page + 1 : state.maximum;
    state.position = std::clamp(position, 0, std::max(last, 0));
}

bool FakeWindow::GetCursorPos(platform::Point& client) const {
    client = pointer_;
    return true;
}

void FakeWindow::ConfineCursor(const platform::Rect* area) {
    confinement_ = area != nullptr ? std::optional(*area) : std::nullopt;
}

platform::Point FakeWindow::ClientToScreen(platform::Point client) const {
    const platform::Point origin =
        parent_ != nullptr ? parent_->ClientToScreen(rect_.TopLeft()) : rect_.TopLeft();
    return {client.x + origin.x, client.y + origin.y};
}

platform::Point FakeWindow::ScreenToClient(platform::Point screen) const {
    const platform::Point origin = ClientToScreen({0, 0});
    return {screen.x - origin.x, screen.y - origin.y};
}

int FakeWindow::PumpPosted() {
    int ran = 0;
    // A call may destroy this window; stop touching it then.
    const std::shared_ptr<bool> alive = lifetime_;
    while (*alive && !posted_.empty()) {
        // The call leaves the queue before it runs, so it can post more, pump again or delete the
        // window without touching the queue entry in use.
        std::function<void()> call = std::move(posted_.front());
        posted_.pop_front();
        call();
        ++ran;
    }
    return ran;
}

void FakeWindow::ClearRecords() {
    invalidations_.clear();
    // The log is emptied in place, so whoever shares it keeps writing to the same one.
    // Announcements, timers and posted calls are left alone.
    log_->clear();
}

}  // namespace fake

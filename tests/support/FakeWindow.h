/*
 * Declares a window for tests that records requests where a real one would act on them, plus the
 * small records it keeps. Code under test works through the platform::Window overrides, while a
 * test reads the results and plays the desktop's part through the members after them. Nothing
 * happens on its own: posted calls wait for PumpPosted, paints for Paint, and timers are only
 * listed. Records pile up until a test clears them, so clear them after the setup to see just the
 * effects of one step.
 */
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Window.h"
#include "tests/support/FakeSurface.h"

namespace fake {

class FakePlatform;

// State of one scroll bar. The window keeps position within the range when it is set through
// SetScrollPos or SetScrollRange; a test that writes the fields through ScrollBar bypasses that
// clamp.
struct FakeScrollBar {
    bool shown = false;
    int32_t maximum = 0;
    int32_t page = 0;
    int32_t position = 0;
    // The window's own methods only read this; a test sets it through ScrollBar to imitate a thumb
    // being dragged.
    int32_t trackPosition = 0;
    // Recorded as passed to SetScrollRange; it does not alter shown or the position.
    bool disableWhenUnneeded = false;
};

// What the window was asked to tell screen readers.
struct Announcement {
    platform::AccessibilityEvent event;
    // Row and column stay -1 in an announcement built from the event alone, and equality compares
    // all three fields.
    int32_t row = -1;
    int32_t column = -1;
    friend bool operator==(const Announcement&, const Announcement&) = default;
};

struct Invalidation {
    std::optional<platform::Rect> area;  // empty: the whole window
    // Kept for tests to check; BeginPaint works from the areas alone.
    bool erase = false;
};

// A window that keeps every request so a test can look at it: its
// invalidations, capture, focus, timers, scroll bars, cursor and posted calls.
class FakeWindow : public platform::Window {
  public:
    FakeWindow(FakePlatform& platform, platform::WindowSink* sink, platform::Window* parent,
               const platform::Rect& rect, uint32_t id);
    ~FakeWindow() override;

    platform::WindowSink* GetSink() const override { return sink_; }
    uint32_t GetId() const override { return id_; }
    platform::Window* GetParent() const override { return parent_; }
    // False from DestroyWindow on, even though the object itself may live a little longer.
    bool IsWindow() const override { return alive_; }
    platform::Rect GetClientRect() const override;
    platform::Rect GetRectInParent() const override { return rect_; }
    void MoveWindow(const platform::Rect& rect, bool repaint) override;
    // Only the flag changes: neither a size message nor an invalidation follows.
    void ShowWindow(bool show) override { visible_ = show; }
    bool IsVisible() const override { return visible_; }
    void DestroyWindow() override;
    void Invalidate(const platform::Rect* area, bool erase) override;
    std::unique_ptr<platform::Surface> BeginPaint() override;
    std::unique_ptr<platform::Surface> GetSurface() override;
    void SetCapture() override;
    void ReleaseCapture() override;
    bool HasCapture() const override;
    void SetFocus() override;
    bool HasFocus() const override;
    platform::TimerId SetTimer(platform::TimerId id, uint32_t intervalMs) override;
    // Killing a timer that was not set does nothing.
    void KillTimer(platform::TimerId id) override { timers_.erase(id); }
    void SetScrollRange(platform::ScrollBarKind bar, int32_t maximum, int32_t page,
                        bool disableWhenUnneeded) override;
    void ShowScrollBar(platform::ScrollBarKind bar, bool show) override;
    bool GetScrollPos(platform::ScrollBarKind bar, int32_t& position) const override;
    bool GetScrollTrackPos(platform::ScrollBarKind bar, int32_t& position) const override;
    void SetScrollPos(platform::ScrollBarKind bar, int32_t position) override;
    void SetCursor(platform::CursorShape shape) override { cursor_ = shape; }
    bool GetCursorPos(platform::Point& client) const override;
    void ConfineCursor(const platform::Rect* area) override;
    platform::Point ClientToScreen(platform::Point client) const override;
    platform::Point ScreenToClient(platform::Point screen) const override;
    // Never runs the call at once, so a test can check the state between posting and running.
    void Post(std::function<void()> call) override { posted_.push_back(std::move(call)); }
    void Default() override { ++defaultCalls_; }
    void NotifyAccessibility(platform::AccessibilityEvent event, int32_t row,
                             int32_t column) override {
        announcements_.push_back({event, row, column});
    }

    // --- for tests ---
    // Runs the posted calls, including those they post; returns how many ran.
    int PumpPosted();
    std::size_t PostedCount() const { return posted_.size(); }
    // Delivers a paint of the invalidated area (or the whole window) to the sink.
    void Paint(std::optional<platform::Rect> area = std::nullopt);
    // Returned by mutable reference, so a test can clear this list alone, where ClearRecords also
    // empties the drawing log.
    std::vector<Invalidation>& Invalidations() { return invalidations_; }
    std::vector<Announcement>& Announcements() { return announcements_; }
    std::vector<DrawOp>& Log() { return *log_; }
    void ClearRecords();
    FakeScrollBar& ScrollBar(platform::ScrollBarKind bar);
    // Maps each set timer to its interval in milliseconds. To imitate an expiry, a test has to
    // call the sink itself.
    const std::map<platform::TimerId, uint32_t>& Timers() const { return timers_; }
    std::optional<platform::CursorShape> Cursor() const { return cursor_; }
    void SetPointer(platform::Point client) { pointer_ = client; }
    const std::optional<platform::Rect>& Confinement() const { return confinement_; }
    int DefaultCalls() const { return defaultCalls_; }
    // Cuts the link from the window's side, for a sink that goes first; the destructor then no
    // longer reaches for it.
    void Detach() { sink_ = nullptr; }
    // Expires (or turns false) with this window object.
    std::weak_ptr<bool> Life() const { return lifetime_; }

  private:
    FakePlatform& platform_;
    platform::WindowSink* sink_;
    platform::Window* parent_;
    platform::Rect rect_;
    uint32_t id_;
    // Tells whether the window counts as existing, unlike lifetime_, which follows the C++ object
    // and stays true after DestroyWindow.
    bool alive_ = true;
    bool visible_ = true;
    // Shared with the surfaces handed out by BeginPaint and GetSurface, so the drawing of several
    // paints gathers in one list.
    std::shared_ptr<std::vector<DrawOp>> log_ = std::make_shared<std::vector<DrawOp>>();
    std::vector<Invalidation> invalidations_;
    std::vector<Announcement> announcements_;
    std::map<platform::TimerId, uint32_t> timers_;
    FakeScrollBar horizontal_;
    FakeScrollBar vertical_;
    // Empty until the first SetCursor, which lets a test tell "never set" from any shape.
    std::optional<platform::CursorShape> cursor_;
    platform::Point pointer_{};
    std::optional<platform::Rect> confinement_;
    std::deque<std::function<void()>> posted_;
    int defaultCalls_ = 0;
    // The destructor sets the value to false before releasing its share, so a holder of another
    // share can still learn that the window is gone.
    std::shared_ptr<bool> lifetime_ = std::make_shared<bool>(true);
};

}  // namespace fake

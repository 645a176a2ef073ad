#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Accessibility.h"
#include "platform/Cursors.h"
#include "platform/FontObject.h"
#include "platform/Geometry.h"
#include "platform/Notifications.h"
#include "platform/Surface.h"

namespace platform {

class WindowSink;

using TimerId = uint32_t;

enum class ScrollBarKind { Horizontal = 0, Vertical = 1 };

// Scroll request codes.
inline constexpr uint32_t SB_LINEUP = 0;
inline constexpr uint32_t SB_LINEDOWN = 1;
inline constexpr uint32_t SB_PAGEUP = 2;
inline constexpr uint32_t SB_PAGEDOWN = 3;
inline constexpr uint32_t SB_THUMBPOSITION = 4;
inline constexpr uint32_t SB_THUMBTRACK = 5;
inline constexpr uint32_t SB_TOP = 6;
inline constexpr uint32_t SB_BOTTOM = 7;
inline constexpr uint32_t SB_ENDSCROLL = 8;

// Window styles the grid and its editors ask for.
inline constexpr uint32_t WS_CHILD = 0x40000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_VSCROLL = 0x00200000;
inline constexpr uint32_t WS_HSCROLL = 0x00100000;
inline constexpr uint32_t WS_TABSTOP = 0x00010000;
inline constexpr uint32_t WS_POPUP = 0x80000000;

// The toolkit side of a window: what a window may ask its toolkit for. The
// behaviour lives in the window's sink, which the toolkit calls for every event.
class Window {
  public:
    virtual ~Window() = default;

    virtual WindowSink* GetSink() const = 0;
    virtual uint32_t GetId() const = 0;
    virtual Window* GetParent() const = 0;
    virtual Window* GetOwner() const { return nullptr; }
    // False once the toolkit has destroyed the window under this object.
    virtual bool IsWindow() const = 0;

    virtual Rect GetClientRect() const = 0;
    // The window's rectangle in its parent's client coordinates.
    virtual Rect GetRectInParent() const = 0;
    virtual void MoveWindow(const Rect& rectInParent, bool repaint) = 0;
    virtual void ShowWindow(bool show) = 0;
    virtual bool IsVisible() const = 0;
    virtual void DestroyWindow() = 0;

    // Null invalidates the whole client area; right and bottom excluded.
    virtual void Invalidate(const Rect* area, bool erase) = 0;
    // The surface to paint with while handling OnPaint; its clip box is the
    // area to repaint. Painting ends when it is destroyed.
    virtual std::unique_ptr<Surface> BeginPaint() = 0;
    // A surface that draws into the window outside painting; null when none.
    virtual std::unique_ptr<Surface> GetSurface() = 0;

    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool HasCapture() const = 0;
    virtual void SetFocus() = 0;
    virtual bool HasFocus() const = 0;

    // Keeps the requested identifier; returns it, or 0 on failure.
    virtual TimerId SetTimer(TimerId id, uint32_t intervalMs) = 0;
    virtual void KillTimer(TimerId id) = 0;

    // A bar with maximum M and page P lets the position run 0 .. M - P + 1.
    virtual void SetScrollRange(ScrollBarKind bar, int32_t maximum, int32_t page,
                                bool disableWhenUnneeded) = 0;
    virtual void ShowScrollBar(ScrollBarKind bar, bool show) = 0;
    virtual bool GetScrollPos(ScrollBarKind bar, int32_t& position) const = 0;
    virtual bool GetScrollTrackPos(ScrollBarKind bar, int32_t& position) const = 0;
    virtual void SetScrollPos(ScrollBarKind bar, int32_t position) = 0;

    virtual void SetCursor(CursorShape shape) = 0;
    // The pointer position in client coordinates.
    virtual bool GetCursorPos(Point& client) const = 0;
    // Keeps the pointer inside a client rectangle; null frees it.
    virtual void ConfineCursor(const Rect* clientArea) = 0;
    virtual Point ClientToScreen(Point client) const = 0;
    virtual Point ScreenToClient(Point screen) const = 0;

    // Queues a call to run after the current event.
    virtual void Post(std::function<void()> call) = 0;
    // Runs the toolkit's own handling of the event being delivered to the sink.
    virtual void Default() = 0;
    // Tells screen readers what changed in the table the window shows. A
    // toolkit without readers has no one to tell.
    virtual void NotifyAccessibility(AccessibilityEvent /*event*/, int32_t /*row*/,
                                     int32_t /*column*/) {}
};

// The point of a context-menu request made from the keyboard.
inline constexpr Point kContextMenuFromKeyboard{-1, -1};

// The handlers of a window, each defaulting to the toolkit's own processing.
class WindowSink {
  public:
    virtual ~WindowSink() = default;

    // Set by the toolkit when a window is made for this sink; cleared when the
    // window goes away.
    void AttachWindow(Window* window) { window_ = window; }
    Window* GetWindow() const { return window_; }

    virtual void OnPaint() { Default(); }
    virtual bool OnEraseBkgnd(Surface&) { return false; }
    virtual void OnSize(uint32_t /*type*/, int32_t /*width*/, int32_t /*height*/) { Default(); }
    virtual void OnHScroll(uint32_t /*code*/, int32_t /*position*/) { Default(); }
    virtual void OnVScroll(uint32_t /*code*/, int32_t /*position*/) { Default(); }
    virtual bool OnMouseWheel(uint32_t /*flags*/, int16_t /*delta*/, Point /*screen*/) {
        Default();
        return false;
    }

    virtual void OnKeyDown(uint32_t /*key*/, uint32_t /*repeat*/, uint32_t /*flags*/) { Default(); }
    virtual void OnKeyUp(uint32_t /*key*/, uint32_t /*repeat*/, uint32_t /*flags*/) { Default(); }
    virtual void OnChar(uint32_t /*ch*/, uint32_t /*repeat*/, uint32_t /*flags*/) { Default(); }
    virtual void OnSysKeyDown(uint32_t /*key*/, uint32_t /*repeat*/, uint32_t /*flags*/) {
        Default();
    }
    virtual uint32_t OnInputMethodChar(uint32_t /*ch*/, uint32_t /*flags*/) {
        Default();
        return 0;
    }
    virtual uint32_t OnGetDlgCode() { return 0; }

    virtual void OnLButtonDown(uint32_t /*flags*/, Point /*point*/) { Default(); }
    virtual void OnLButtonUp(uint32_t /*flags*/, Point /*point*/) { Default(); }
    virtual void OnLButtonDblClk(uint32_t /*flags*/, Point /*point*/) { Default(); }
    virtual void OnRButtonDown(uint32_t /*flags*/, Point /*point*/) { Default(); }
    virtual void OnRButtonUp(uint32_t /*flags*/, Point /*point*/) { Default(); }
    virtual void OnMButtonDown(uint32_t /*flags*/, Point /*point*/) { Default(); }
    virtual void OnMouseMove(uint32_t /*flags*/, Point /*point*/) { Default(); }
    virtual void OnTimer(TimerId /*id*/) { Default(); }
    virtual void OnCaptureChanged(Window* /*gaining*/) { Default(); }
    virtual bool OnSetCursor(uint32_t /*hitTest*/) {
        Default();
        return false;
    }
    virtual void OnSetFocus(Window* /*losing*/) { Default(); }
    virtual void OnKillFocus(Window* /*gaining*/) { Default(); }
    // A request for a context menu at a screen point, or at
    // kContextMenuFromKeyboard when a key asked for it (the Menu key,
    // Shift+F10): the window then places the menu itself. The default passes
    // the request on to the parent window.
    virtual void OnContextMenu(Window* /*source*/, Point /*screen*/) { Default(); }

    // A notification from a child window; the result is the reply.
    virtual intptr_t OnNotify(uint32_t /*id*/, const NMHDR& /*header*/) { return 0; }
    // A command; true when it was handled.
    virtual bool OnCommand(uint32_t /*id*/, uint32_t /*code*/, Window* /*source*/) { return false; }
    // 1 when a command is enabled, 0 when disabled, -1 when this window does not handle it.
    virtual int OnQueryCommandEnabled(uint32_t /*id*/) { return -1; }

    virtual void OnSetFont(const FontObject* /*font*/, bool /*redraw*/) { Default(); }
    virtual const FontObject* OnGetFont() { return nullptr; }
    virtual void OnSysColorChange() { Default(); }

    // The window is gone; a sink that owns itself may delete itself here.
    virtual void PostNcDestroy() {}
    // The table a reader sees in the window; null for a window that shows none.
    virtual AccessibleTable* GetAccessibleTable() { return nullptr; }

  protected:
    void Default() {
        if (window_ != nullptr) {
            window_->Default();
        }
    }

  private:
    Window* window_ = nullptr;
};

}  // namespace platform

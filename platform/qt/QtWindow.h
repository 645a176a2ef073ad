#pragma once

#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>

#include "platform/Window.h"
#include "platform/qt/SinkWidget.h"

namespace platform::qt {

// A window of ours over a SinkWidget. Destroying the window object destroys
// the widget; a widget destroyed by Qt first (with its parent) leaves this
// object answering IsWindow() false.
class QtWindow : public Window {
  public:
    QtWindow(SinkWidget* widget, WindowSink* sink, Window* parent, uint32_t id);
    ~QtWindow() override;
    QtWindow(const QtWindow&) = delete;
    QtWindow& operator=(const QtWindow&) = delete;

    SinkWidget* Widget() const { return widget_; }

    WindowSink* GetSink() const override { return sink_; }
    uint32_t GetId() const override { return id_; }
    Window* GetParent() const override { return parent_; }
    bool IsWindow() const override { return widget_ != nullptr && !destroyed_; }
    Rect GetClientRect() const override;
    Rect GetRectInParent() const override;
    void MoveWindow(const Rect& rect, bool repaint) override;
    void ShowWindow(bool show) override;
    bool IsVisible() const override;
    void DestroyWindow() override;
    void Invalidate(const Rect* area, bool erase) override;
    std::unique_ptr<Surface> BeginPaint() override;
    std::unique_ptr<Surface> GetSurface() override;
    void SetCapture() override;
    void ReleaseCapture() override;
    bool HasCapture() const override;
    void SetFocus() override;
    bool HasFocus() const override;
    TimerId SetTimer(TimerId id, uint32_t intervalMs) override;
    void KillTimer(TimerId id) override;
    void SetScrollRange(ScrollBarKind bar, int32_t maximum, int32_t page,
                        bool disableWhenUnneeded) override;
    void ShowScrollBar(ScrollBarKind bar, bool show) override;
    bool GetScrollPos(ScrollBarKind bar, int32_t& position) const override;
    bool GetScrollTrackPos(ScrollBarKind bar, int32_t& position) const override;
    void SetScrollPos(ScrollBarKind bar, int32_t position) override;
    void SetCursor(CursorShape shape) override;
    bool GetCursorPos(Point& client) const override;
    void ConfineCursor(const Rect* clientArea) override;
    Point ClientToScreen(Point client) const override;
    Point ScreenToClient(Point screen) const override;
    void Post(std::function<void()> call) override;
    void Default() override;

  private:
    QPointer<SinkWidget> widget_;
    WindowSink* sink_;
    Window* parent_;
    uint32_t id_;
    bool destroyed_ = false;
    bool capturing_ = false;
    std::map<TimerId, std::unique_ptr<QTimer>> timers_;
};

}  // namespace platform::qt

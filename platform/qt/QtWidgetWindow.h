/*
 * Implements window behaviour over a QWidget for whichever Interface it is given, reporting
 * timers, capture changes and the end of the window to a WindowSink. A window ends either in
 * DestroyWindow or, when Qt deletes the widget first, in OnWidgetDestroyed; both test and set
 * destroyed_, so only the first to run tells the sink. From then on IsWindow is false and most
 * operations do nothing. Posted calls watch the shared alive_ flag instead, since they may run
 * after this object is gone.
 */
#pragma once

#include <QCursor>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>

#include "platform/Window.h"
#include "platform/qt/Capture.h"
#include "platform/qt/QtConvert.h"

namespace platform::qt {

// What every window of ours does over its QWidget: geometry, visibility,
// focus, capture, timers, cursor, coordinates and posted calls. Destroying
// this object destroys the widget; a widget destroyed by Qt first (with its
// parent) ends the window too, and the sink hears of it in PostNcDestroy.
template <class Interface>
class QtWidgetWindow : public Interface, private CaptureHolder {
  public:
    QtWidgetWindow(QWidget* widget, WindowSink* sink, Window* parent, uint32_t id)
        : widget_(widget), sink_(sink), parent_(parent), id_(id) {
        // The lambda holds `this`, so the connection is kept for DestroyWindow to cut before the
        // object can go.
        destroyedConnection_ =
            QObject::connect(widget, &QObject::destroyed, [this] { OnWidgetDestroyed(); });
    }
    ~QtWidgetWindow() override {
        DestroyWindow();
        // The sink may have been attached to another window since, so its link is cleared only if
        // it still points here. The sink has to outlive this object.
        if (sink_ != nullptr && sink_->GetWindow() == this) {
            sink_->AttachWindow(nullptr);
        }
    }
    // Signal handlers hold this object's address, so it must not be copied.
    QtWidgetWindow(const QtWidgetWindow&) = delete;
    QtWidgetWindow& operator=(const QtWidgetWindow&) = delete;

    QWidget* WidgetBase() const { return widget_; }

    WindowSink* GetSink() const override { return sink_; }
    uint32_t GetId() const override { return id_; }
    Window* GetParent() const override { return parent_; }
    // After DestroyWindow the widget still exists until its deferred deletion, so the pointer
    // alone does not tell whether the window is live.
    bool IsWindow() const override { return widget_ != nullptr && !destroyed_; }
    Rect GetClientRect() const override {
        return widget_ ? Rect{0, 0, widget_->width(), widget_->height()} : Rect{};
    }
    Rect GetRectInParent() const override {
        return widget_ ? FromQRect(widget_->geometry()) : Rect{};
    }
    void MoveWindow(const Rect& rect, bool repaint) override {
        if (IsWindow()) {
            widget_->setGeometry(ToQRect(rect));
            if (repaint) {
                widget_->update();
            }
        }
    }
    void ShowWindow(bool show) override {
        if (IsWindow()) {
            widget_->setVisible(show);
        }
    }
    bool IsVisible() const override { return IsWindow() && widget_->isVisible(); }

    // The sink hears of the destruction last: it may delete this window.
    void DestroyWindow() override {
        // Makes a second call do nothing, such as the destructor's after an earlier DestroyWindow.
        if (destroyed_) {
            return;
        }
        // Set before the other steps, so anything they call back into already finds IsWindow
        // false.
        destroyed_ = true;
        *alive_ = false;
        timers_.clear();
        DropCapture(this);
        // The widget is deleted later, perhaps after this object, and its signal must not call
        // back into freed memory.
        QObject::disconnect(destroyedConnection_);
        if (widget_) {
            BeforeWidgetGoes();
            if (capturing_) {
                widget_->releaseMouse();
            }
            widget_->hide();
            // Deleting later lets an event handler of the widget finish first.
            widget_->deleteLater();
        }
        // No member may be touched after this call, since the sink may have deleted the window.
        if (sink_ != nullptr) {
            sink_->PostNcDestroy();
        }
    }

    void Invalidate(const Rect* area, bool /*erase*/) override {
        if (IsWindow()) {
            area != nullptr ? widget_->update(ToQRect(*area)) : widget_->update();
        }
    }

    void SetCapture() override {
        if (IsWindow()) {
            TakeCapture(this, this);
            widget_->grabMouse();
            capturing_ = true;
        }
    }
    void ReleaseCapture() override {
        if (!capturing_) {
            return;
        }
        DropCapture(this);
        capturing_ = false;
        if (widget_) {
            widget_->releaseMouse();
        }
        if (sink_ != nullptr && !destroyed_) {
            // Null says that no other window gained the capture; LoseCapture passes the one that
            // did.
            sink_->OnCaptureChanged(nullptr);
        }
    }
    bool HasCapture() const override { return capturing_ && IsWindow(); }
    void SetFocus() override {
        if (IsWindow()) {
            widget_->setFocus(Qt::OtherFocusReason);
        }
    }
    bool HasFocus() const override { return IsWindow() && widget_->hasFocus(); }

    TimerId SetTimer(TimerId id, uint32_t intervalMs) override {
        if (!IsWindow()) {
            return 0;
        }
        auto timer = std::make_unique<QTimer>();
        timer->setInterval(static_cast<int>(intervalMs));
        // A QTimer repeats by default, so the sink is called at every interval until KillTimer or
        // the end of the window. Using the widget as context ends the connection with it.
        QObject::connect(timer.get(), &QTimer::timeout, widget_, [this, id] {
            if (sink_ != nullptr && !destroyed_) {
                sink_->OnTimer(id);
            }
        });
        timer->start();
        // Assigning over an id already in use deletes its old timer, so setting a timer again
        // replaces the interval instead of adding a second one.
        timers_[id] = std::move(timer);
        return id;
    }
    void KillTimer(TimerId id) override { timers_.erase(id); }

    void SetCursor(CursorShape shape) override {
        if (!IsWindow()) {
            return;
        }
        switch (shape) {
            case CursorShape::Arrow:
                widget_->setCursor(Qt::ArrowCursor);
                break;
            case CursorShape::Wait:
                widget_->setCursor(Qt::WaitCursor);
                break;
            case CursorShape::SizeWestEast:
                widget_->setCursor(Qt::SizeHorCursor);
                break;
            case CursorShape::SizeNorthSouth:
                widget_->setCursor(Qt::SizeVerCursor);
                break;
        }
    }
    // When this returns false, `client` keeps its old value.
    bool GetCursorPos(Point& client) const override {
        if (!IsWindow()) {
            return false;
        }
        client = FromQPoint(widget_->mapFromGlobal(QCursor::pos()));
        return true;
    }
    Point ClientToScreen(Point client) const override {
        // Without a widget the point comes back unconverted.
        return widget_ ? FromQPoint(widget_->mapToGlobal(ToQPoint(client))) : client;
    }
    Point ScreenToClient(Point screen) const override {
        return widget_ ? FromQPoint(widget_->mapFromGlobal(ToQPoint(screen))) : screen;
    }

    // A standard control draws itself and has no scroll bars of ours; the
    // grid's own window overrides these.
    std::unique_ptr<Surface> BeginPaint() override { return nullptr; }
    std::unique_ptr<Surface> GetSurface() override { return nullptr; }
    void SetScrollRange(ScrollBarKind, int32_t, int32_t, bool) override {}
    void ShowScrollBar(ScrollBarKind, bool) override {}
    bool GetScrollPos(ScrollBarKind, int32_t&) const override { return false; }
    bool GetScrollTrackPos(ScrollBarKind, int32_t&) const override { return false; }
    void SetScrollPos(ScrollBarKind, int32_t) override {}
    void ConfineCursor(const Rect*) override {}

    // Runs after the current event; dropped once the window is destroyed.
    void Post(std::function<void()> call) override {
        if (!IsWindow()) {
            return;
        }
        // The call carries its own share of the flag, so it can test it even after this object is
        // gone. Qt drops the queued call if the widget is deleted first.
        QMetaObject::invokeMethod(
            widget_,
            [alive = alive_, call = std::move(call)] {
                if (*alive) {
                    call();
                }
            },
            Qt::QueuedConnection);
    }

  protected:
    // A chance to let go of the widget before it is deleted.
    virtual void BeforeWidgetGoes() {}

  private:
    void LoseCapture(Window* gaining) override {
        if (!capturing_) {
            return;
        }
        // Cleared before the sink is told, so HasCapture already answers false inside
        // OnCaptureChanged.
        capturing_ = false;
        if (widget_) {
            widget_->releaseMouse();
        }
        if (sink_ != nullptr && !destroyed_) {
            sink_->OnCaptureChanged(gaining);
        }
    }

    // Qt clears QPointers before it emits destroyed, so widget_ is already null here. That leaves
    // no widget to hide, release or delete, only this object's own state to wind up.
    void OnWidgetDestroyed() {
        if (destroyed_) {
            return;
        }
        DropCapture(this);
        destroyed_ = true;
        *alive_ = false;
        timers_.clear();
        if (sink_ != nullptr) {
            sink_->PostNcDestroy();
        }
    }

    QPointer<QWidget> widget_;
    WindowSink* sink_;
    Window* parent_;
    uint32_t id_;
    bool destroyed_ = false;
    bool capturing_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QMetaObject::Connection destroyedConnection_;
    std::map<TimerId, std::unique_ptr<QTimer>> timers_;
};

}  // namespace platform::qt

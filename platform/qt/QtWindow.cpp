#include "platform/qt/QtWindow.h"

#include <QApplication>
#include <QCursor>
#include <algorithm>

#include "platform/qt/QtConvert.h"
#include "platform/qt/QtSurface.h"

namespace platform::qt {

QtWindow::QtWindow(SinkWidget* widget, WindowSink* sink, Window* parent, uint32_t id)
    : widget_(widget), sink_(sink), parent_(parent), id_(id) {
    widget_->Attach(sink_, this);
}

QtWindow::~QtWindow() {
    DestroyWindow();
    if (sink_ != nullptr && sink_->GetWindow() == this) {
        sink_->AttachWindow(nullptr);
    }
}

Rect QtWindow::GetClientRect() const {
    return widget_ ? FromQRect(widget_->ClientRect()) : Rect{};
}

Rect QtWindow::GetRectInParent() const {
    return widget_ ? FromQRect(widget_->geometry()) : Rect{};
}

void QtWindow::MoveWindow(const Rect& rect, bool repaint) {
    if (!IsWindow()) {
        return;
    }
    widget_->setGeometry(ToQRect(rect));
    if (repaint) {
        widget_->update();
    }
}

void QtWindow::ShowWindow(bool show) {
    if (IsWindow()) {
        widget_->setVisible(show);
    }
}

bool QtWindow::IsVisible() const {
    return IsWindow() && widget_->isVisible();
}

void QtWindow::DestroyWindow() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    timers_.clear();
    if (widget_) {
        widget_->Detach();
        if (capturing_) {
            widget_->releaseMouse();
        }
        widget_->hide();
        // Deleting later lets an event handler of the widget finish first.
        widget_->deleteLater();
    }
    if (sink_ != nullptr) {
        sink_->PostNcDestroy();
    }
}

void QtWindow::Invalidate(const Rect* area, bool /*erase*/) {
    if (!IsWindow()) {
        return;
    }
    if (area == nullptr) {
        widget_->update();
    } else {
        widget_->update(ToQRect(*area));
    }
}

std::unique_ptr<Surface> QtWindow::BeginPaint() {
    if (!IsWindow()) {
        return nullptr;
    }
    SinkWidget* widget = widget_;
    return std::make_unique<QtSurface>(widget->AcquirePainter(), FromQRect(widget->PaintArea()),
                                       Point{},
                                       [widget](const QRect&) { widget->ReleasePainter(); });
}

std::unique_ptr<Surface> QtWindow::GetSurface() {
    if (!IsWindow()) {
        return nullptr;
    }
    QPointer<SinkWidget> widget = widget_;
    // What is drawn here reaches the screen at the next paint of that area.
    auto surface =
        std::make_unique<QtSurface>(widget->AcquirePainter(), FromQRect(widget->ClientRect()),
                                    Point{}, [widget](const QRect& drawn) {
                                        if (widget) {
                                            widget->ReleasePainter();
                                            widget->update(drawn);
                                        }
                                    });
    return surface;
}

void QtWindow::SetCapture() {
    if (IsWindow()) {
        widget_->grabMouse();
        capturing_ = true;
    }
}

void QtWindow::ReleaseCapture() {
    if (!capturing_) {
        return;
    }
    capturing_ = false;
    if (widget_) {
        widget_->releaseMouse();
    }
    if (sink_ != nullptr && !destroyed_) {
        sink_->OnCaptureChanged(nullptr);
    }
}

bool QtWindow::HasCapture() const {
    return capturing_ && IsWindow();
}

void QtWindow::SetFocus() {
    if (IsWindow()) {
        widget_->setFocus(Qt::OtherFocusReason);
    }
}

bool QtWindow::HasFocus() const {
    return IsWindow() && widget_->hasFocus();
}

TimerId QtWindow::SetTimer(TimerId id, uint32_t intervalMs) {
    if (!IsWindow()) {
        return 0;
    }
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(static_cast<int>(intervalMs));
    QObject::connect(timer.get(), &QTimer::timeout, widget_, [this, id] {
        if (sink_ != nullptr && !destroyed_) {
            sink_->OnTimer(id);
        }
    });
    timer->start();
    timers_[id] = std::move(timer);
    return id;
}

void QtWindow::KillTimer(TimerId id) {
    timers_.erase(id);
}

void QtWindow::SetScrollRange(ScrollBarKind bar, int32_t maximum, int32_t page,
                              bool disableWhenUnneeded) {
    if (!IsWindow()) {
        return;
    }
    QScrollBar& scrollBar = widget_->Bar(bar);
    // A bar with maximum M and page P lets the position run 0 .. M - P + 1.
    const int32_t last = page > 0 ? std::max(maximum - page + 1, 0) : std::max(maximum, 0);
    const QSignalBlocker blocker(&scrollBar);
    scrollBar.setRange(0, last);
    scrollBar.setPageStep(std::max(page, 1));
    scrollBar.setEnabled(!(disableWhenUnneeded && maximum == 0));
}

void QtWindow::ShowScrollBar(ScrollBarKind bar, bool show) {
    if (IsWindow()) {
        widget_->ShowBar(bar, show);
    }
}

bool QtWindow::GetScrollPos(ScrollBarKind bar, int32_t& position) const {
    if (!IsWindow()) {
        return false;
    }
    position = widget_->Bar(bar).value();
    return true;
}

bool QtWindow::GetScrollTrackPos(ScrollBarKind bar, int32_t& position) const {
    if (!IsWindow()) {
        return false;
    }
    position = widget_->TrackPosition(bar);
    return true;
}

void QtWindow::SetScrollPos(ScrollBarKind bar, int32_t position) {
    if (!IsWindow()) {
        return;
    }
    QScrollBar& scrollBar = widget_->Bar(bar);
    const QSignalBlocker blocker(&scrollBar);
    scrollBar.setValue(position);
}

void QtWindow::SetCursor(CursorShape shape) {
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

bool QtWindow::GetCursorPos(Point& client) const {
    if (!IsWindow()) {
        return false;
    }
    client = FromQPoint(widget_->mapFromGlobal(QCursor::pos()));
    return true;
}

void QtWindow::ConfineCursor(const Rect* clientArea) {
    if (IsWindow()) {
        widget_->SetConfinement(clientArea != nullptr ? std::optional(ToQRect(*clientArea))
                                                      : std::nullopt);
    }
}

Point QtWindow::ClientToScreen(Point client) const {
    return widget_ ? FromQPoint(widget_->mapToGlobal(ToQPoint(client))) : client;
}

Point QtWindow::ScreenToClient(Point screen) const {
    return widget_ ? FromQPoint(widget_->mapFromGlobal(ToQPoint(screen))) : screen;
}

void QtWindow::Post(std::function<void()> call) {
    if (!IsWindow()) {
        return;
    }
    // Dropped by Qt if the widget is gone by the time it would run.
    QMetaObject::invokeMethod(widget_, std::move(call), Qt::QueuedConnection);
}

void QtWindow::Default() {
    if (widget_) {
        widget_->RunDefault();
    }
}

}  // namespace platform::qt

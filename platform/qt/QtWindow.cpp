/*
 * Connects the generic window calls to one SinkWidget, which holds the back buffer, the scroll
 * bars and the event being delivered. Construction attaches the sink so that events reach it, and
 * detaching before the widget goes stops them. Once the widget is gone, calls do nothing or return
 * an empty result.
 */
#include "platform/qt/QtWindow.h"

#include <algorithm>

#include "platform/qt/QtConvert.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/TableAccessible.h"

namespace platform::qt {

QtWindow::QtWindow(SinkWidget* widget, WindowSink* sink, Window* parent, uint32_t id)
    : QtWidgetWindow<Window>(widget, sink, parent, id), widget_(widget) {
    widget_->Attach(sink, this);
}

void QtWindow::BeforeWidgetGoes() {
    if (widget_) {
        widget_->Detach();
    }
}

Rect QtWindow::GetClientRect() const {
    return widget_ ? FromQRect(widget_->ClientRect()) : Rect{};
}

void QtWindow::Invalidate(const Rect* area, bool /*erase*/) {
    if (!IsWindow()) {
        return;
    }
    // Every paint erases first; there is no paint without erasing to ask for.
    area != nullptr ? widget_->Invalidate(ToQRect(*area)) : widget_->InvalidateAll();
}

std::unique_ptr<Surface> QtWindow::BeginPaint() {
    if (!IsWindow()) {
        return nullptr;
    }
    // The widget's paintEvent sets PaintArea before it calls OnPaint, so this belongs inside that
    // call. The callback keeps a plain pointer: the surface must be released before the widget is
    // destroyed.
    SinkWidget* widget = widget_;
    return std::make_unique<QtSurface>(widget->AcquirePainter(), FromQRect(widget->PaintArea()),
                                       Point{},
                                       [widget](const QRect&) { widget->ReleasePainter(); });
}

std::unique_ptr<Surface> QtWindow::GetSurface() {
    if (!IsWindow()) {
        return nullptr;
    }
    // The callback may run after the widget is gone; the QPointer then reads null and the release
    // is skipped.
    QPointer<SinkWidget> widget = widget_;
    // What is drawn here reaches the screen at the next paint of that area.
    return std::make_unique<QtSurface>(widget->AcquirePainter(), FromQRect(widget->ClientRect()),
                                       Point{}, [widget](const QRect& drawn) {
                                           if (widget) {
                                               widget->ReleasePainter();
                                               widget->update(drawn);
                                           }
                                       });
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
    // Maximum 99 with page 10 gives 0 to 90, page 0 gives 0 to 99, and a page above the maximum
    // leaves only 0.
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
    // The position the last bar action asked for. GetScrollPos may differ, since the widget undoes
    // Qt's own step and leaves the move to SetScrollPos.
    position = widget_->TrackPosition(bar);
    return true;
}

void QtWindow::SetScrollPos(ScrollBarKind bar, int32_t position) {
    if (!IsWindow()) {
        return;
    }
    QScrollBar& scrollBar = widget_->Bar(bar);
    const QSignalBlocker blocker(&scrollBar);
    // setValue clamps to the current range, so a larger range must be set before the position.
    scrollBar.setValue(position);
}

void QtWindow::ConfineCursor(const Rect* clientArea) {
    if (IsWindow()) {
        // Clamps the button and move points the sink is told, not the pointer itself. QRect edges
        // are inclusive: an area 100 wide from 0 keeps x within 0 to 99.
        widget_->SetConfinement(clientArea != nullptr ? std::optional(ToQRect(*clientArea))
                                                      : std::nullopt);
    }
}

void QtWindow::Default() {
    if (widget_) {
        // Works only during event delivery, because RunDefault acts on the event stored for that
        // time.
        widget_->RunDefault();
    }
}

void QtWindow::NotifyAccessibility(AccessibilityEvent event, int32_t row, int32_t column) {
    if (IsWindow()) {
        TableAccessible::Announce(widget_, event, row, column);
    }
}

}  // namespace platform::qt

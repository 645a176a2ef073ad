/*
 * Backs a popup window with a parentless Qt widget that passes its paint, mouse and key events to
 * a WindowSink. A paint goes through an image: paintEvent opens a painter on it and calls the
 * sink, and while that call lasts BeginPaint wraps the same painter in a surface. A surface from
 * BeginPaint must therefore be gone before OnPaint returns. Mouse input can also be handed on to
 * the widget beneath the popup.
 */
#include "platform/qt/QtPopup.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "platform/qt/KeyMapping.h"
#include "platform/qt/MouseFlags.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtSurface.h"

namespace platform::qt {

PopupWidget::PopupWidget(WindowSink* sink)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      sink_(sink) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // widget, which its full-size image does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
}

void PopupWidget::paintEvent(QPaintEvent* /*event*/) {
    // A QImage of zero width or height is null and cannot be painted on, so the image is at least
    // 1 by 1.
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::ToolTipBase));
    {
        QPainter painter(&image);
        painter_ = &painter;
        if (sink_ != nullptr) {
            sink_->OnPaint();
        }
        // Cleared before the painter dies at the end of the block, so BeginPaint returns null
        // again.
        painter_ = nullptr;
    }
    QPainter(this).drawImage(QPoint(0, 0), image);
}

void PopupWidget::mouseMoveEvent(QMouseEvent* event) {
    if (sink_ != nullptr) {
        sink_->OnMouseMove(ToMouseFlags(event->buttons(), event->modifiers()),
                           FromQPoint(event->position().toPoint()));
    }
}

void PopupWidget::mousePressEvent(QMouseEvent* event) {
    if (sink_ == nullptr) {
        return;
    }
    const uint32_t flags = ToMouseFlags(event->buttons(), event->modifiers());
    const Point point = FromQPoint(event->position().toPoint());
    switch (event->button()) {
        case Qt::LeftButton:
            sink_->OnLButtonDown(flags, point);
            break;
        case Qt::RightButton:
            sink_->OnRButtonDown(flags, point);
            break;
        case Qt::MiddleButton:
            sink_->OnMButtonDown(flags, point);
            break;
        default:
            break;
    }
}

void PopupWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (sink_ != nullptr && event->button() == Qt::LeftButton) {
        sink_->OnLButtonDblClk(ToMouseFlags(event->buttons(), event->modifiers()),
                               FromQPoint(event->position().toPoint()));
    } else {
        // Qt turns the second press of a quick pair into a double-click event. For the other
        // buttons it is delivered as a press, or that click would be lost.
        mousePressEvent(event);
    }
}

void PopupWidget::keyPressEvent(QKeyEvent* event) {
    if (sink_ != nullptr) {
        sink_->OnKeyDown(VirtualKeyOf(*event), event->isAutoRepeat() ? 1 : 0, 0);
    }
}

QtPopupWindow::QtPopupWindow(PopupWidget* widget, WindowSink* sink, Window* parent)
    : QtWidgetWindow<PopupWindow>(widget, sink, parent, 0), widget_(widget) {}

void QtPopupWindow::BeforeWidgetGoes() {
    // The widget lives on until its deferred deletion; cutting the sink keeps late events from
    // reaching it.
    if (widget_) {
        widget_->Detach();
    }
}

std::unique_ptr<Surface> QtPopupWindow::BeginPaint() {
    if (!IsWindow() || widget_->Painter() == nullptr) {
        return nullptr;
    }
    return std::make_unique<QtSurface>(*widget_->Painter(), GetClientRect());
}

std::unique_ptr<Surface> QtPopupWindow::GetSurface() {
    if (!IsWindow()) {
        return nullptr;
    }
    return std::make_unique<MeasuringSurface>();
}

void QtPopupWindow::ShowAt(const Rect& screenRect) {
    if (!IsWindow()) {
        return;
    }
    // Placed before it is shown, so it does not appear at its old position first. A widget without
    // a parent takes its geometry in screen coordinates.
    widget_->setGeometry(ToQRect(screenRect));
    widget_->show();
    widget_->raise();
}

bool QtPopupWindow::PassMouseThrough(PassedMouse event, uint32_t flags, Point screen) {
    const QPoint global = ToQPoint(screen);
    QWidget* target = QApplication::widgetAt(global);
    // widgetAt finds only this application's widgets, and may find the popup itself; both cases
    // fall back to the parent window's widget.
    if (target == nullptr || target == widget_) {
        target = QtPlatform::WidgetOf(GetParent());
    }
    if (target == nullptr || !target->isVisible()) {
        return false;
    }
    QEvent::Type type = QEvent::MouseButtonPress;
    Qt::MouseButton button = Qt::NoButton;
    switch (event) {
        case PassedMouse::Move:
            type = QEvent::MouseMove;
            break;
        case PassedMouse::LeftDown:
            button = Qt::LeftButton;
            break;
        case PassedMouse::LeftDoubleClick:
            type = QEvent::MouseButtonDblClick;
            button = Qt::LeftButton;
            break;
        case PassedMouse::RightDown:
            button = Qt::RightButton;
            break;
        case PassedMouse::MiddleDown:
            button = Qt::MiddleButton;
            break;
    }
    const QPointF local = target->mapFromGlobal(QPointF(global));
    // Delivered at once, not posted: the desktop's release of this press may
    // already be queued, and must reach the target after the press.
    QMouseEvent passed(type, local, QPointF(global), button, ToQtButtons(flags) | button,
                       ToQtModifiers(flags));
    QApplication::sendEvent(target, &passed);
    // True means the event was sent, whatever the target did with it.
    return true;
}

}  // namespace platform::qt

/*
 * Builds the windows, controls, popups and menus of the platform interface out of Qt Widgets, and
 * answers its questions about colours, metrics, fonts and time. A creator makes the Qt widget,
 * wraps it in the window object it returns, and attaches that object to the sink. WidgetOf leads
 * back from a window object to its widget; parenting, drop targets and menus depend on it. System
 * colours and the message font come from the application's current settings unless an override has
 * been set for the selection frame or the font.
 */
#include "platform/qt/QtPlatform.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <cstdio>

#include "platform/TextConversion.h"
#include "platform/qt/InputState.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtDropTarget.h"
#include "platform/qt/QtPopup.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/SinkWidget.h"
#include "platform/qt/TableAccessible.h"

namespace platform::qt {

QtPlatform::QtPlatform() {
    // GetTickCount counts its milliseconds from here, not from system start.
    clock_.start();
    // Qt keeps one factory list per process and ignores a second install.
    QAccessible::installFactory(&TableAccessible::Create);
}

QtPlatform::~QtPlatform() = default;

std::unique_ptr<Window> QtPlatform::CreateChildWindow(WindowSink& sink, Window* parent,
                                                      const Rect& rect, uint32_t style,
                                                      uint32_t id) {
    QWidget* parentWidget = WidgetOf(parent);
    auto* widget = new SinkWidget(parentWidget, style);
    widget->setGeometry(ToQRect(rect));
    auto window = std::make_unique<QtWindow>(widget, &sink, parent, id);
    // Attached before show(), so the sink already has its window when showing sends events to the
    // widget.
    sink.AttachWindow(window.get());
    // A widget without a parent would open as a top-level window of its own, so it is left hidden
    // even when WS_VISIBLE is set.
    if ((style & WS_VISIBLE) != 0 && parentWidget != nullptr) {
        widget->show();
    }
    return window;
}

std::unique_ptr<EditControl> QtPlatform::CreateEdit(WindowSink& sink, Window* parent,
                                                    const Rect& rect, uint32_t style, uint32_t id) {
    QWidget* parentWidget = WidgetOf(parent);
    auto* widget = new EditWidget(parentWidget, &sink);
    widget->setGeometry(ToQRect(rect));
    // Right wins when both style bits are set; with neither, QLineEdit keeps its default.
    // setAlignment replaces both axes, so vertical centring has to be named again.
    if ((style & ES_RIGHT) != 0) {
        widget->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else if ((style & ES_CENTER) != 0) {
        widget->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    auto control = std::make_unique<QtEditControl>(widget, &sink, parent, id);
    sink.AttachWindow(control.get());
    if ((style & WS_VISIBLE) != 0) {
        widget->show();
    }
    return control;
}

std::unique_ptr<ComboControl> QtPlatform::CreateCombo(WindowSink& sink, Window* parent,
                                                      const Rect& rect, uint32_t style,
                                                      uint32_t id) {
    QWidget* parentWidget = WidgetOf(parent);
    auto control = std::unique_ptr<QtComboControl>();
    auto* widget = new ComboWidget(parentWidget, &sink, nullptr, id);
    widget->setGeometry(ToQRect(rect));
    // The height of the rectangle serves twice: as the widget's geometry above and as the
    // control's dropped height.
    control = std::make_unique<QtComboControl>(widget, &sink, parent, id, rect.Height());
    sink.AttachWindow(control.get());
    if ((style & WS_VISIBLE) != 0) {
        widget->show();
    }
    return control;
}

std::unique_ptr<PopupWindow> QtPlatform::CreatePopup(WindowSink& sink, Window* parent) {
    auto* widget = new PopupWidget(&sink);
    auto popup = std::make_unique<QtPopupWindow>(widget, &sink, parent);
    sink.AttachWindow(popup.get());
    return popup;
}

bool QtPlatform::RegisterDropTarget(Window& window, DropTargetSink& target) {
    QWidget* widget = WidgetOf(&window);
    // A widget carries one filter at a time: a second registration fails and leaves the first sink
    // in place until RevokeDropTarget.
    if (widget == nullptr || DropTargetFilter::Of(widget) != nullptr) {
        return false;
    }
    // Owned by the widget, so it goes with the window.
    new DropTargetFilter(widget, window, target);
    return true;
}

void QtPlatform::RevokeDropTarget(Window& window) {
    QWidget* widget = WidgetOf(&window);
    // A null widget or one without a filter falls through, so a second revoke does nothing.
    if (DropTargetFilter* filter = DropTargetFilter::Of(widget)) {
        delete filter;
        widget->setAcceptDrops(false);
    }
}

// A dynamic_cast of null gives null, so a null window, like one of a foreign class, ends in
// nullptr. A new window class has to be added here, or its children are created without a parent
// widget.
QWidget* QtPlatform::WidgetOf(Window* window) {
    if (auto* qtWindow = dynamic_cast<QtWindow*>(window)) {
        return qtWindow->Widget();
    }
    if (auto* edit = dynamic_cast<QtEditControl*>(window)) {
        return edit->WidgetBase();
    }
    if (auto* combo = dynamic_cast<QtComboControl*>(window)) {
        return combo->WidgetBase();
    }
    if (auto* popup = dynamic_cast<QtPopupWindow*>(window)) {
        return popup->WidgetBase();
    }
    return nullptr;
}

uint32_t QtPlatform::TrackPopupMenu(const std::vector<MenuItem>& items, Point screen,
                                    Window* owner) {
    QMenu menu(WidgetOf(owner));
    for (const MenuItem& item : items) {
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(ToQString(item.text));
        action->setEnabled(item.enabled);
        action->setData(item.command);
    }
    // exec() runs its own event loop until a pick or a dismissal, so other events are handled
    // before it returns.
    const QAction* chosen = menu.exec(ToQPoint(screen));
    // The command is read while the menu still owns the action. Dismissal gives 0, so an item
    // whose command is 0 would look the same to the caller.
    return chosen != nullptr ? chosen->data().toUInt() : 0;
}

bool QtPlatform::IsApplicationActive() const {
    return QGuiApplication::focusWindow() != nullptr;
}

KeyModifiers QtPlatform::GetKeyModifiers() const {
    return DeliveringInput::Current();
}

COLORREF QtPlatform::GetSysColor(SystemColor index) const {
    // Read afresh on each call, so a palette change shows in the next answer.
    const QPalette palette = QApplication::palette();
    switch (index) {
        case SystemColor::Window:
            return FromQColor(palette.color(QPalette::Base));
        case SystemColor::WindowText:
            return FromQColor(palette.color(QPalette::Text));
        case SystemColor::Highlight:
            return FromQColor(palette.color(QPalette::Highlight));
        case SystemColor::HighlightText:
            return FromQColor(palette.color(QPalette::HighlightedText));
        case SystemColor::HighlightFrame:
            return FromQColor(selectionFrame_.value_or(palette.color(QPalette::Highlight)));
        case SystemColor::ButtonFace:
            return FromQColor(palette.color(QPalette::Button));
        case SystemColor::ButtonShadow:
            return FromQColor(palette.color(QPalette::Mid));
        case SystemColor::ButtonHighlight:
            return FromQColor(palette.color(QPalette::Light));
        case SystemColor::DarkShadow3D:
            return FromQColor(palette.color(QPalette::Shadow));
        case SystemColor::InfoText:
            return FromQColor(palette.color(QPalette::ToolTipText));
        case SystemColor::InfoBackground:
            return FromQColor(palette.color(QPalette::ToolTipBase));
    }
    return 0;
}

int32_t QtPlatform::GetSystemMetric(SystemMetric index) const {
    switch (index) {
        case SystemMetric::VerticalScrollBarWidth:
            // The scroll bar is built for the question alone and never shown; its size hint
            // follows the current style.
            return QScrollBar(Qt::Vertical).sizeHint().width();
        case SystemMetric::HorizontalScrollBarHeight:
            return QScrollBar(Qt::Horizontal).sizeHint().height();
        case SystemMetric::HorizontalScrollArrowWidth:
            return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        case SystemMetric::BorderWidth:
        case SystemMetric::BorderHeight:
            // Our windows draw no border of their own.
            return 0;
    }
    return 0;
}

LOGFONT QtPlatform::GetMessageFont() const {
    return FromQFont(messageFont_.value_or(QApplication::font()));
}

std::unique_ptr<Surface> QtPlatform::CreateScreenSurface() {
    return std::make_unique<MeasuringSurface>();
}

uint32_t QtPlatform::GetTickCount() const {
    // The cast keeps the low 32 bits, so the count wraps to 0 after 2^32 ms, about 49.7 days.
    // Intervals need unsigned subtraction: from 4294967290 to 4 is 10 ms.
    return static_cast<uint32_t>(clock_.elapsed());
}

uint32_t QtPlatform::GetDoubleClickTime() const {
    return static_cast<uint32_t>(QApplication::doubleClickInterval());
}

std::optional<uint32_t> QtPlatform::GetWheelScrollLines() const {
    return static_cast<uint32_t>(QApplication::wheelScrollLines());
}

void QtPlatform::PushWaitCursor() {
    // Override cursors form a stack, so each push needs its own pop; after two pushes and one pop
    // the wait cursor still shows.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtPlatform::PopWaitCursor() {
    QApplication::restoreOverrideCursor();
}

void QtPlatform::ShowMessage(const std::u16string& text) {
    // Written before the dialog, which blocks until it is dismissed. On the offscreen platform
    // nobody could dismiss it, so there the text goes to stderr alone.
    std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                             ToQString(text));
    }
}

}  // namespace platform::qt

/*
 * Paints a scroll bar from a stored image while the look behind that image still holds, and draws
 * it anew otherwise. paintEvent asks IsQuiet first: a bar in use goes to QScrollBar and the stored
 * look is dropped. For a quiet bar it compares CurrentLook with kept_, refills picture_ through
 * DrawInto on a mismatch, and then copies picture_ to the widget.
 */
#include "platform/qt/CachedScrollBar.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyleOptionSlider>

namespace platform::qt {

CachedScrollBar::CachedScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

CachedScrollBar::Look CachedScrollBar::CurrentLook() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    Look look;
    look.size = size();
    look.pixelRatio = devicePixelRatioF();
    look.state = static_cast<int>(option.state);
    look.direction = static_cast<int>(option.direction);
    look.palette = option.palette.cacheKey();
    look.style = style();
    look.minimum = option.minimum;
    look.maximum = option.maximum;
    look.position = option.sliderPosition;
    look.value = option.sliderValue;
    look.singleStep = option.singleStep;
    look.pageStep = option.pageStep;
    look.upsideDown = option.upsideDown;
    return look;
}

bool CachedScrollBar::IsQuiet() const {
    return !underMouse() && !isSliderDown() && QGuiApplication::mouseButtons() == Qt::NoButton;
}

void CachedScrollBar::DrawInto(QPainter& painter) {
    // What QScrollBar paints for a bar that is neither hovered nor pressed.
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
}

void CachedScrollBar::paintEvent(QPaintEvent* event) {
    lastPaintReused_ = false;
    if (!IsQuiet()) {
        // Without a kept look the next quiet paint must redraw, even if the bar looks as it did
        // before.
        kept_.reset();
        QScrollBar::paintEvent(event);
        return;
    }
    const Look look = CurrentLook();
    if (kept_ != look) {
        const qreal ratio = look.pixelRatio;
        // The image is sized in device pixels: a 16 by 200 bar at ratio 1.5 gets 24 by 300.
        picture_ = QImage(look.size * ratio, QImage::Format_ARGB32_Premultiplied);
        picture_.setDevicePixelRatio(ratio);
        // A new QImage is uninitialised, so parts the style leaves unpainted would show garbage.
        picture_.fill(Qt::transparent);
        QPainter painter(&picture_);
        DrawInto(painter);
        kept_ = look;
    } else {
        lastPaintReused_ = true;
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
}

}  // namespace platform::qt

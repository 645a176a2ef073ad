/*
 * Adds a focus ring on top of what the base style draws. Each override lets the base style paint
 * first and then lays the ring over the result, except for the plain focus rectangle, which the
 * ring replaces. The overrides choose the surface and text colours from the option's palette;
 * DrawRing settles the ring's colour and geometry.
 */
#include "app/FocusRingStyle.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

#include "app/ColourContrast.h"

namespace app {

namespace {

// The ring is this thick, and this far inside the control's edge so that
// the control's own outline still frames it.
constexpr int kRingWidth = 2;
constexpr int kRingInset = 1;

// A null option or a disabled control counts as unfocused, so callers may read the option's
// palette once this is true.
bool HasFocus(const QStyleOption* option) {
    return option != nullptr && (option->state & QStyle::State_HasFocus) &&
           (option->state & QStyle::State_Enabled);
}

}  // namespace

FocusRingStyle::FocusRingStyle(QStyle* base) : QProxyStyle(base) {}

QString FocusRingStyle::BaseName() const {
    return baseStyle()->name();
}

void FocusRingStyle::DrawRing(QPainter* painter, const QRect& area, const QColor& surface,
                              const QColor& text) const {
    // The text colour is the fallback because it is the one meant to be read on that surface.
    const QColor colour = ContrastRatio(ring_, surface) >= kControlContrast ? ring_ : text;
    const QRect outer = area.adjusted(kRingInset, kRingInset, -kRingInset, -kRingInset);
    // Too small for two strips with a gap between them: an area 6 pixels high leaves 4 after the
    // inset and gets no ring, while 7 leaves 5 and one free row.
    if (outer.width() <= 2 * kRingWidth || outer.height() <= 2 * kRingWidth) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(QRect(outer.left(), outer.top(), outer.width(), kRingWidth), colour);
    // QRect's bottom is its last row, hence the + 1: with top 1 and height 18, bottom is 18 and
    // the strip fills rows 17 and 18. The right strip follows the same rule.
    painter->fillRect(
        QRect(outer.left(), outer.bottom() - kRingWidth + 1, outer.width(), kRingWidth), colour);
    painter->fillRect(QRect(outer.left(), outer.top(), kRingWidth, outer.height()), colour);
    painter->fillRect(
        QRect(outer.right() - kRingWidth + 1, outer.top(), kRingWidth, outer.height()), colour);
    painter->restore();
}

void FocusRingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    switch (element) {
        case PE_FrameFocusRect:
            // Buttons, lists and spin boxes carry their ring on their edge instead.
            if (qobject_cast<const QPushButton*>(widget) != nullptr ||
                qobject_cast<const QComboBox*>(widget) != nullptr ||
                qobject_cast<const QAbstractSpinBox*>(widget) != nullptr) {
                // Returning without calling the base style also suppresses its own focus
                // rectangle, which would otherwise appear inside the ring.
                return;
            }
            // Check boxes, radio buttons and list items: on the window or the field.
            if (option != nullptr) {
                const bool onField = widget != nullptr && widget->inherits("QAbstractItemView");
                const QPalette& palette = option->palette;
                // The rectangle is widened by the inset that DrawRing takes off again, so the ring
                // lies exactly on the edge of the focus rectangle and stays clear of the label.
                DrawRing(
                    painter,
                    option->rect.adjusted(-kRingInset, -kRingInset, kRingInset, kRingInset),
                    onField ? palette.color(QPalette::Base) : palette.color(QPalette::Window),
                    onField ? palette.color(QPalette::Text) : palette.color(QPalette::WindowText));
            }
            return;
        case PE_FrameLineEdit:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            if (HasFocus(option)) {
                DrawRing(painter, option->rect, option->palette.color(QPalette::Base),
                         option->palette.color(QPalette::Text));
            }
            return;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void FocusRingStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    // The base style goes first; drawn afterwards, it would paint over the ring.
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && HasFocus(option)) {
        DrawRing(painter, option->rect, option->palette.color(QPalette::Button),
                 option->palette.color(QPalette::ButtonText));
    }
}

void FocusRingStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if ((control == CC_ComboBox || control == CC_SpinBox) && HasFocus(option)) {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        // The cast gives null for a spin box, which counts as a field. A combo box that is not
        // editable looks like a button, so its ring is measured against the button colours.
        const bool field = combo == nullptr || combo->editable;
        const QPalette& palette = option->palette;
        DrawRing(painter, option->rect,
                 field ? palette.color(QPalette::Base) : palette.color(QPalette::Button),
                 field ? palette.color(QPalette::Text) : palette.color(QPalette::ButtonText));
    }
}

}  // namespace app

/*
 * Converts rectangles, points, colours, strings and fonts between the platform's types and Qt's.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/LogFont.h"

namespace platform::qt {

// Right and bottom of a platform rectangle are excluded.
inline QRect ToQRect(const Rect& rect) {
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}
inline Rect FromQRect(const QRect& rect) {
    // QRect::right() is left + width - 1, so the excluded edge is computed from the width: left 10
    // and width 5 give 15, where right() would say 14.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}
inline QPoint ToQPoint(Point point) {
    return QPoint(point.x, point.y);
}
inline Point FromQPoint(const QPoint& point) {
    return {point.x(), point.y()};
}

inline QColor ToQColor(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}
inline COLORREF FromQColor(const QColor& colour) {
    // Alpha is dropped: a translucent colour comes back as its plain red, green and blue.
    return RGB(static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
               static_cast<uint8_t>(colour.blue()));
}

// Both hold UTF-16, so no decoding happens at the border.
inline QString ToQString(std::u16string_view text) {
    // The length is passed along, so the view needs no terminating zero and embedded zeros
    // survive.
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}
inline std::u16string FromQString(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

QFont ToQFont(const LOGFONT& description);
LOGFONT FromQFont(const QFont& font);

}  // namespace platform::qt

/*
 * Carries fonts across the border between LOGFONT descriptions and QFont, one function for each
 * direction. Sizes cross as pixel heights, and weights keep the same number on both sides.
 */
#include "platform/qt/QtConvert.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace platform::qt {

namespace {
constexpr int kMinimumWeight = 1;
constexpr int kMaximumWeight = 1000;
constexpr double kPointsPerInch = 72.0;
constexpr double kDefaultDpi = 96.0;
}  // namespace

QFont ToQFont(const LOGFONT& description) {
    QFont font;
    const std::u16string face = description.FaceName();
    if (!face.empty()) {
        font.setFamily(ToQString(face));
    }
    // The sign of the height is dropped, so -12 and 12 both ask for 12 pixels; zero leaves Qt's
    // default size in place.
    if (description.lfHeight != 0) {
        font.setPixelSize(std::abs(description.lfHeight));
    }
    if (description.lfWeight > 0) {
        font.setWeight(static_cast<QFont::Weight>(
            std::clamp(static_cast<int>(description.lfWeight), kMinimumWeight, kMaximumWeight)));
    }
    font.setItalic(description.lfItalic != 0);
    font.setUnderline(description.lfUnderline != 0);
    font.setStrikeOut(description.lfStrikeOut != 0);
    return font;
}

LOGFONT FromQFont(const QFont& font) {
    LOGFONT description;
    int pixels = font.pixelSize();
    // A font sized in points reports a pixel size of -1 and is converted through the screen's
    // density: 9 points at 96 dpi give 9 * 96 / 72 = 12, stored as -12.
    if (pixels <= 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : kDefaultDpi;
        pixels = static_cast<int>(std::lround(font.pointSizeF() * dpi / kPointsPerInch));
    }
    description.lfHeight = -pixels;
    description.lfWeight = static_cast<int32_t>(font.weight());
    description.lfItalic = font.italic() ? 1 : 0;
    description.lfUnderline = font.underline() ? 1 : 0;
    description.lfStrikeOut = font.strikeOut() ? 1 : 0;
    // QFontInfo names the family Qt matched, which can differ from the one requested.
    description.SetFaceName(FromQString(QFontInfo(font).family()));
    return description;
}

}  // namespace platform::qt

/*
 * Supplies fixed colours, metrics and a message font from plain functions that need no platform
 * object, and the few HeadlessPlatform methods that do real work: a millisecond clock, a constant
 * double-click time and message output to standard error.
 */
#include "platform/HeadlessPlatform.h"

#include <chrono>
#include <cstdio>

#include "platform/TextConversion.h"

namespace platform {

namespace {
constexpr uint32_t kClassicDoubleClickMs = 500;
constexpr int32_t kClassicScrollBarSize = 17;
// By the Windows LOGFONT convention a negative height measures the characters themselves, not the
// whole line cell.
constexpr int32_t kClassicMessageFontHeight = -12;
}  // namespace

COLORREF ClassicSysColor(SystemColor index) {
    switch (index) {
        case SystemColor::Window:
            return RGB(255, 255, 255);
        case SystemColor::WindowText:
            return RGB(0, 0, 0);
        case SystemColor::Highlight:
        case SystemColor::HighlightFrame:
            return RGB(0, 120, 215);
        case SystemColor::HighlightText:
            return RGB(255, 255, 255);
        case SystemColor::ButtonFace:
            return RGB(240, 240, 240);
        case SystemColor::ButtonShadow:
            return RGB(160, 160, 160);
        case SystemColor::ButtonHighlight:
            return RGB(255, 255, 255);
        case SystemColor::DarkShadow3D:
            return RGB(105, 105, 105);
        case SystemColor::InfoText:
            return RGB(0, 0, 0);
        case SystemColor::InfoBackground:
            return RGB(255, 255, 225);
    }
    // Reached only by a value outside the cases above, which gets black.
    return RGB(0, 0, 0);
}

int32_t ClassicSystemMetric(SystemMetric index) {
    switch (index) {
        case SystemMetric::VerticalScrollBarWidth:
        case SystemMetric::HorizontalScrollBarHeight:
        case SystemMetric::HorizontalScrollArrowWidth:
            return kClassicScrollBarSize;
        case SystemMetric::BorderWidth:
        case SystemMetric::BorderHeight:
            return 1;
    }
    // A metric without a case counts as zero pixels.
    return 0;
}

LOGFONT ClassicMessageFont() {
    LOGFONT font;
    font.lfHeight = kClassicMessageFontHeight;
    font.lfWeight = FW_NORMAL;
    font.SetFaceName(u"DejaVu Sans");
    return font;
}

// The steady clock is unaffected by changes to the system time. The cast keeps the low 32 bits, so
// the count wraps about every 49.7 days; unsigned subtraction still gives the right interval
// across one wrap: 0x10 - 0xFFFFFFF0 is 0x20, or 32 ms.
uint32_t HeadlessPlatform::GetTickCount() const {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

uint32_t HeadlessPlatform::GetDoubleClickTime() const {
    return kClassicDoubleClickMs;
}

void HeadlessPlatform::ShowMessage(const std::u16string& text) {
    // The text is passed as an argument, not as the format, so percent signs in it are printed as
    // they stand.
    std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
}

}  // namespace platform

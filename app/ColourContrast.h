#pragma once

#include <QColor>

namespace app {

// The contrast a control's parts need against what is next to them (WCAG 2.1,
// non-text contrast).
inline constexpr double kControlContrast = 3.0;
// The contrast text needs against its background (WCAG 2.1 AA, normal size).
inline constexpr double kTextContrast = 4.5;

// WCAG 2.1 relative luminance, 0 for black to 1 for white.
double RelativeLuminance(const QColor& colour);
// WCAG 2.1 contrast ratio, from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

}  // namespace app

#include "app/ColourContrast.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// The sRGB transfer curve, undone: the share of light a channel gives.
double Linear(double channel) {
    constexpr double kKnee = 0.04045;
    constexpr double kSlope = 12.92;
    constexpr double kOffset = 0.055;
    constexpr double kScale = 1.055;
    constexpr double kGamma = 2.4;
    return channel <= kKnee ? channel / kSlope : std::pow((channel + kOffset) / kScale, kGamma);
}

// Flare added to both sides of the ratio.
constexpr double kFlare = 0.05;

}  // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    constexpr double kRed = 0.2126;
    constexpr double kGreen = 0.7152;
    constexpr double kBlue = 0.0722;
    return kRed * Linear(rgb.redF()) + kGreen * Linear(rgb.greenF()) + kBlue * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double first = RelativeLuminance(a);
    const double second = RelativeLuminance(b);
    return (std::max(first, second) + kFlare) / (std::min(first, second) + kFlare);
}

}  // namespace app

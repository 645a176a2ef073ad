#include "app/print/PagePlan.h"

#include <algorithm>
#include <numeric>

namespace app {

namespace {

std::vector<PrintBand> BandsFor(const PagePlanInput& input, double scale) {
    const int64_t repeated =
        std::accumulate(input.repeatedWidths.begin(), input.repeatedWidths.end(), int64_t{0});
    const double room = input.pageWidth / scale - static_cast<double>(repeated);
    std::vector<PrintBand> bands(1);
    double used = 0;
    for (std::size_t column = 0; column < input.columnWidths.size(); ++column) {
        const auto width = static_cast<double>(input.columnWidths[column]);
        // A column wider than the page alone still gets a band of its own.
        if (bands.back().columnCount > 0 && used + width > room) {
            bands.push_back({column, 0});
            used = 0;
        }
        ++bands.back().columnCount;
        used += width;
    }
    return bands;
}

// The scale for fitting the sheet to the page's width: as far as readable
// text allows, and no further than it helps; when even the smallest text
// leaves as many bands as the sheet's own size, the sheet keeps its size.
double FittedScale(const PagePlanInput& input) {
    const int64_t total =
        std::accumulate(input.repeatedWidths.begin(), input.repeatedWidths.end(), int64_t{0}) +
        std::accumulate(input.columnWidths.begin(), input.columnWidths.end(), int64_t{0});
    const double natural = std::max(input.naturalScale, input.minimumScale);
    if (total <= 0 || static_cast<double>(total) * natural <= input.pageWidth) {
        return natural;
    }
    const double fitted = input.pageWidth / static_cast<double>(total);
    if (fitted >= input.minimumScale) {
        return fitted;
    }
    return BandsFor(input, input.minimumScale).size() < BandsFor(input, natural).size()
               ? input.minimumScale
               : natural;
}

}  // namespace

PagePlan PlanPages(const PagePlanInput& input) {
    PagePlan plan;
    // Below the minimum the text is too small to read: more pages instead.
    plan.scale = input.fitToPageWidth ? FittedScale(input)
                                      : std::max(input.naturalScale, input.minimumScale);
    plan.bands = BandsFor(input, plan.scale);

    const double body = input.pageHeight - input.footerHeight -
                        static_cast<double>(input.headingHeight) * plan.scale;
    std::vector<PlannedPage> chunks(1);
    double used = 0;
    for (std::size_t line = 0; line < input.lineHeights.size(); ++line) {
        const double height = static_cast<double>(input.lineHeights[line]) * plan.scale;
        // A line taller than the page alone still gets a page of its own.
        if (chunks.back().lineCount > 0 && used + height > body) {
            chunks.push_back({0, line, 0});
            used = 0;
        }
        ++chunks.back().lineCount;
        used += height;
    }
    for (const PlannedPage& chunk : chunks) {
        for (std::size_t band = 0; band < plan.bands.size(); ++band) {
            plan.pages.push_back({band, chunk.firstLine, chunk.lineCount});
        }
    }
    return plan;
}

}  // namespace app

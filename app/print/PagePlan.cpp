#include "app/print/PagePlan.h"

#include <algorithm>
#include <numeric>

namespace app {

namespace {

double ScaleFor(const PagePlanInput& input) {
    double scale = input.naturalScale;
    if (input.fitToPageWidth) {
        const int64_t total =
            std::accumulate(input.repeatedWidths.begin(), input.repeatedWidths.end(), int64_t{0}) +
            std::accumulate(input.columnWidths.begin(), input.columnWidths.end(), int64_t{0});
        if (total > 0 && static_cast<double>(total) * scale > input.pageWidth) {
            scale = input.pageWidth / static_cast<double>(total);
        }
    }
    // Below this the text is too small to read: more pages instead.
    return std::max(scale, input.minimumScale);
}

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

}  // namespace

PagePlan PlanPages(const PagePlanInput& input) {
    PagePlan plan;
    plan.scale = ScaleFor(input);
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

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace app {

// What decides where a sheet breaks into pages. Sheet sizes are grid pixels,
// page sizes device pixels.
struct PagePlanInput {
    double pageWidth = 0;
    double pageHeight = 0;
    // Kept free at the foot of every page.
    double footerHeight = 0;
    // Device pixels per grid pixel at the sheet's own size.
    double naturalScale = 1;
    // The smallest scale at which every text stays readable.
    double minimumScale = 0;
    bool fitToPageWidth = false;
    // Columns at the left of every band: the line numbers.
    std::vector<int32_t> repeatedWidths;
    // The other printed columns, in order.
    std::vector<int32_t> columnWidths;
    // The heading rows, on top of every page.
    int32_t headingHeight = 0;
    // Each printed line, with whatever is printed with it.
    std::vector<int32_t> lineHeights;
};

// A run of the columns after the repeated ones, as wide as a page holds.
struct PrintBand {
    std::size_t firstColumn = 0;
    std::size_t columnCount = 0;
};

struct PlannedPage {
    std::size_t band = 0;
    std::size_t firstLine = 0;
    std::size_t lineCount = 0;
};

struct PagePlan {
    // Device pixels per grid pixel.
    double scale = 1;
    std::vector<PrintBand> bands;
    // The bands of the same lines follow one another, left to right.
    std::vector<PlannedPage> pages;
};

// Never empty: a sheet without lines still has a page with its headings.
PagePlan PlanPages(const PagePlanInput& input);

}  // namespace app

// Where a sheet breaks into pages and bands, in numbers.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/print/PagePlan.h"

namespace qttest {
namespace {

// One band's columns and each page's (band, first line, line count).
using Bands = std::vector<std::pair<std::size_t, std::size_t>>;
using Pages = std::vector<std::vector<std::size_t>>;

// Flattens the bands to plain pairs in plan order, so that one EXPECT_EQ checks count, order and
// contents together.
Bands BandsOf(const app::PagePlan& plan) {
    Bands bands;
    for (const app::PrintBand& band : plan.bands) {
        bands.emplace_back(band.firstColumn, band.columnCount);
    }
    return bands;
}

Pages PagesOf(const app::PagePlan& plan) {
    Pages pages;
    for (const app::PlannedPage& page : plan.pages) {
        pages.push_back({page.band, page.firstLine, page.lineCount});
    }
    return pages;
}

// Covers breaking at a fixed scale of 1, including exact fits, no lines at all, and columns or
// lines too big for a page.
TEST(PagePlan, BreaksLinesIntoPagesAndColumnsIntoBands) {
    // A page 100 wide and 100 high at scale 1, 10 of it for the footer and
    // 10 for the heading: 80 for lines.
    auto input = [](std::vector<int32_t> columns, std::vector<int32_t> lines) {
        app::PagePlanInput in;
        in.pageWidth = 100;
        in.pageHeight = 100;
        in.footerHeight = 10;
        in.naturalScale = 1;
        // Below the natural scale of 1, so the floor does not come into play in these cases.
        in.minimumScale = 0.5;
        // Repeated in every band, which leaves 100 - 20 = 80 for a band's own columns. Widths 30,
        // 50, 10, 70 therefore split into 30 + 50 and 10 + 70.
        in.repeatedWidths = {20};
        in.columnWidths = std::move(columns);
        in.headingHeight = 10;
        in.lineHeights = std::move(lines);
        return in;
    };
    const struct {
        const char* name;
        app::PagePlanInput in;
        double scale;
        Bands bands;
        Pages pages;
    } cases[] = {
        {"no lines: one page of headings", input({30}, {}), 1, {{0, 1}}, {{0, 0, 0}}},
        {"lines fill a page exactly", input({30, 50}, {40, 40}), 1, {{0, 2}}, {{0, 0, 2}}},
        {"one more line starts a page",
         input({30, 50}, {40, 40, 1}),
         1,
         {{0, 2}},
         {{0, 0, 2}, {0, 2, 1}}},
        {"columns past the width make bands, each chunk of lines across them in turn",
         input({30, 50, 10, 70}, {50, 50}),
         1,
         {{0, 2}, {2, 2}},
         {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}},
        {"a column wider than the page has a band of its own",
         input({200, 10}, {10}),
         1,
         {{0, 1}, {1, 1}},
         {{0, 0, 1}, {1, 0, 1}}},
        {"a line taller than the page has a page of its own",
         input({30}, {10, 300, 10}),
         1,
         {{0, 1}},
         {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const app::PagePlan plan = app::PlanPages(test.in);
        EXPECT_DOUBLE_EQ(plan.scale, test.scale);
        EXPECT_EQ(BandsOf(plan), test.bands);
        EXPECT_EQ(PagesOf(plan), test.pages);
    }
}

// Varies only the fit flag and the floor over one shared input. At scale 2 the repeated part takes
// 20 and each column 60, so the 80 left holds one column and there are three bands.
TEST(PagePlan, FittingToTheWidthShrinksNoFurtherThanReadableText) {
    app::PagePlanInput in;
    in.pageWidth = 100;
    in.pageHeight = 1000;
    in.naturalScale = 2;
    in.minimumScale = 0.8;
    in.repeatedWidths = {10};
    in.columnWidths = {30, 30, 30};  // 100 wide: 200 at the natural scale
    in.lineHeights = {10};
    // At 1.25 a column takes 37.5 of the 87.5 left, so two share a band and the third needs
    // another. At 1.9 a column takes 57 of 81, which still makes three bands, so the scale goes
    // back to 2.
    const struct {
        const char* name;
        bool fit;
        double minimumScale;
        double scale;
        std::size_t bands;
    } cases[] = {
        {"own size: bands", false, 0.8, 2, 3},
        {"fitted to the width", true, 0.8, 1, 1},
        {"the floor stops the shrinking, bands take the rest", true, 1.25, 1.25, 2},
        {"shrinking that saves no band keeps the own size", true, 1.9, 2, 3},
        {"text too small at its own size is enlarged to the floor", false, 3, 3, 3},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        in.fitToPageWidth = test.fit;
        in.minimumScale = test.minimumScale;
        const app::PagePlan plan = app::PlanPages(in);
        EXPECT_DOUBLE_EQ(plan.scale, test.scale);
        EXPECT_EQ(plan.bands.size(), test.bands);
        // The single short line fits on one page, so each band gives exactly one page.
        EXPECT_EQ(plan.pages.size(), test.bands);
    }
}

}  // namespace
}  // namespace qttest

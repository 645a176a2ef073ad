// The headings a printed line carries of its own: those the heading row does
// not already show.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "sheet/SheetLines.h"
#include "sheet/TabulaView.h"
#include "tests/support/FakePlatform.h"

namespace {

using Headings = std::array<std::u16string, 8>;

class SheetLines : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(document.OnNewDocument());
        view = std::make_unique<sheet::CTabulaView>(document);
        view->Create(nullptr, {0, 0, 1000, 700}, 1);
        view->OnInitialUpdate();
        sheet::CTabulaGrid& grid = *view->Grid();
        grid.OnCellEditEnded(1, 3, u"Pin I/O");
        grid.OnCellEditEnded(1, 4, u"Drive High");
        grid.OnCellEditEnded(2, 3, u"Math");
        grid.OnCellEditEnded(2, 4, u"1 Var Math");
        grid.OnCellEditEnded(3, 3, u"Math");
        grid.OnCellEditEnded(3, 4, u"2 Var Math");
        grid.SetItemText(4, 2, u"label only");
    }

    // Members are destroyed in reverse order: the view goes before the document it was built on,
    // and the platform goes last.
    fake::FakePlatform platform;
    sheet::CTabulaDoc document;
    std::unique_ptr<sheet::CTabulaView> view;
};

TEST_F(SheetLines, ALineKeepsOnlyTheHeadingsTheHeadingRowDoesNotShow) {
    const struct {
        const char* name;
        int32_t headingsOf;  // the line the heading row describes; 0 blanks it
        int32_t line;
        Headings unlike;
    } cases[] = {
        {"blank heading row: all its own", 0, 1, {u"Pin Function", u"Pin #"}},
        {"the heading row is its own", 1, 1, {}},
        {"a sibling type differs in its last columns",
         3,
         2,
         {u"", u"", u"", u"", u"", u"Max Limit", u"Min Limit", u""}},
        {"another category", 3, 1, {u"Pin Function", u"Pin #"}},
        {"a line without a category has none", 3, 4, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // All cases share one grid, so each sets the heading row anew.
        view->Grid()->SetContextHeadings(test.headingsOf);
        EXPECT_EQ(sheet::LineHeadingsUnlikeHeadingRow(*view->Grid(), test.line), test.unlike);
    }
}

}  // namespace

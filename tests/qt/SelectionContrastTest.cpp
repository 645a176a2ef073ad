#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <string>
#include <vector>

#include "app/ColourContrast.h"
#include "app/Looks.h"
#include "grid/cells/GridCellBase.h"
#include "platform/qt/QtConvert.h"
#include "sheet/RowRules.h"
#include "tests/qt/GridWidgetFixture.h"

namespace qttest {
namespace {

const uint32_t kAllLooks[] = {205, 206, 207, 208, 209, 210, 215, 216, 217, 218, 219};

// A sheet's selection as drawn, in each look on each row colour.
class SelectionContrast : public GridWidgetFixture {
  protected:
    SelectionContrast() : palette_(QApplication::palette()) {}
    ~SelectionContrast() override { QApplication::setPalette(palette_); }

  private:
    QPalette palette_;
};

// The pixel of an area that stands out most from a colour: a text's strongest stroke.
QColor StrongestAgainst(const QImage& image, const QRect& area, const QColor& background) {
    QColor strongest = background;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (app::ContrastRatio(colour, background) >
                app::ContrastRatio(strongest, background)) {
                strongest = colour;
            }
        }
    }
    return strongest;
}

// A row of one colour with two cells selected in it: the selected cells
// stand out from the unselected one beside them, by their fill or by their
// frame, and their text stays readable on the fill.
TEST_F(SelectionContrast, SelectedCellsStandOutOnEveryRowColourInEveryLook) {
    struct Row {
        std::string name;
        platform::COLORREF colour;
    };
    std::vector<Row> rows = {{"uncategorised", sheet::kUncategorisedColour}};
    for (const sheet::CategoryRule& rule : sheet::CategoryRules()) {
        rows.push_back({std::string(rule.name.begin(), rule.name.end()), rule.colour});
    }
    constexpr int kRow = 2;
    constexpr int kTextColumn = 1;
    constexpr int kEmptyColumn = 2;
    constexpr int kUnselectedColumn = 3;
    for (uint32_t id : kAllLooks) {
        app::UseSheetColours(app::LookFor(id), platform_);
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << "look " << id << ", " << row.name << " row");
            grid::CGridCtrl& grid = MakeGrid(4, 4);
            for (int column = 1; column < 4; ++column) {
                grid.GetCell(kRow, column)->SetBackColor(row.colour);
            }
            grid.SetItemText(kRow, kTextColumn, u"Wait");
            grid.SelectCellRange({kRow, kTextColumn, kRow, kEmptyColumn});
            const QImage image = Paint();

            platform::Rect empty;
            platform::Rect text;
            platform::Rect unselected;
            ASSERT_TRUE(grid.GetCellRect(kRow, kEmptyColumn, empty));
            ASSERT_TRUE(grid.GetCellRect(kRow, kTextColumn, text));
            ASSERT_TRUE(grid.GetCellRect(kRow, kUnselectedColumn, unselected));
            const int middle = (empty.top + empty.bottom) / 2;
            const QColor around = image.pixelColor(unselected.left + 3, middle);
            ASSERT_EQ(around, platform::qt::ToQColor(row.colour));
            // The frame, if any, lies on the cell's first pixels; the fill inside them.
            const QColor frame = image.pixelColor(empty.left, middle);
            const QColor fill = image.pixelColor((empty.left + empty.right) / 2, middle);
            const double standOut =
                std::max(app::ContrastRatio(fill, around), app::ContrastRatio(frame, around));
            EXPECT_GE(standOut, app::kControlContrast)
                << "fill " << fill.name().toStdString() << ", frame " << frame.name().toStdString()
                << " on " << around.name().toStdString();

            const QRect textArea(QPoint(text.left + 2, text.top + 2),
                                 QPoint(text.right - 2, text.bottom - 2));
            const QColor stroke = StrongestAgainst(image, textArea, fill);
            EXPECT_GE(app::ContrastRatio(stroke, fill), app::kTextContrast)
                << stroke.name().toStdString() << " on " << fill.name().toStdString();
        }
    }
}

}  // namespace
}  // namespace qttest

// The sheet as CSV and TSV text: the bytes of each format for sheets of
// every kind, and which lines count as used.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "grid/cells/GridCellCheck.h"
#include "sheet/SheetExport.h"
#include "sheet/SheetLines.h"
#include "sheet/TabulaView.h"
#include "tests/support/FakePlatform.h"

namespace {

using sheet::ExportFormat;

// Thirteen names, one for each sheet column, closed by CR LF like the CSV lines below. A new
// sheet's own heading row is blank in columns 4 to 11, so the names there are the export's, not
// the cells'.
constexpr char kCsvHeadings[] =
    "Line#,En,Label,Category,Type,Param1,Param2,Param3,Param4,Param5,Param6,Param7,Comment\r\n";
// The same names parted by tabs; a TSV line ends in a bare LF.
constexpr char kTsvHeadings[] =
    "Line#\tEn\tLabel\tCategory\tType\tParam1\tParam2\tParam3\tParam4\tParam5\tParam6\tParam7\t"
    "Comment\n";

// Keeps one shown sheet that a test can swap for a fresh one. The platform is declared first, so
// it is destroyed after the view and the document.
class SheetExport : public ::testing::Test {
  protected:
    void SetUp() override { NewSheet(); }
    // A new document's sheet, laid out as a view shows it.
    void NewSheet() {
        // The old view must go before the document it was built on is replaced below.
        view.reset();
        document = std::make_unique<sheet::CTabulaDoc>();
        ASSERT_TRUE(document->OnNewDocument());
        view = std::make_unique<sheet::CTabulaView>(*document);
        view->Create(nullptr, {0, 0, 1000, 700}, 1);
        view->OnInitialUpdate();
    }
    sheet::CTabulaGrid& Grid() { return *view->Grid(); }

    fake::FakePlatform platform;
    std::unique_ptr<sheet::CTabulaDoc> document;
    std::unique_ptr<sheet::CTabulaView> view;
};

void ClearEnable(sheet::CTabulaGrid& grid, int32_t row) {
    // Casting to a reference throws std::bad_cast when the cell is no check cell, so a wrong row
    // cannot pass unnoticed.
    dynamic_cast<grid::CGridCellCheck&>(*grid.GetCell(row, sheet::kEnableColumn)).SetCheck(false);
}

// One edit of a fresh sheet and the lines it must give in both formats; an empty string means that
// only the headings are written.
struct ExportCase {
    const char* name;
    std::function<void(sheet::CTabulaGrid&)> edit;
    std::string csv;  // after the heading line
    std::string tsv;
};

TEST_F(SheetExport, WritesTheUsedLinesOfEachSheetAsCsvAndTsvBytes) {
    const ExportCase cases[] = {
        {"empty sheet", [](sheet::CTabulaGrid&) {}, "", ""},
        {"one statement",
         [](sheet::CTabulaGrid& grid) {
             // Category and type go in as finished cell edits, which apply the row's rules; the
             // parameter is plain text. Seven empty fields after 13 bring the line to thirteen.
             grid.OnCellEditEnded(3, 3, u"Pin I/O");
             grid.OnCellEditEnded(3, 4, u"Drive High");
             grid.SetItemText(3, 5, u"13");
         },
         "3,1,,Pin I/O,Drive High,13,,,,,,,\r\n",
         "3\t1\t\tPin I/O\tDrive High\t13\t\t\t\t\t\t\t\n"},
        {"every category, in line order",
         [](sheet::CTabulaGrid& grid) {
             const char16_t* categories[] = {u"Control", u"Objects",   u"Pin I/O",
                                             u"Math",    u"Variables", u"Constants"};
             int32_t row = 10;
             for (const char16_t* category : categories) {
                 // Rows are filled from 10 down to 5, so the expected order, 5 first, shows that
                 // lines follow the sheet and not the edits. Choosing Variables also puts a 0 into
                 // columns 6 and 9.
                 grid.OnCellEditEnded(row--, 3, category);
             }
         },
         "5,1,,Constants,,,,,,,,,\r\n6,1,,Variables,,,0,,,0,,,\r\n7,1,,Math,,,,,,,,,\r\n"
         "8,1,,Pin I/O,,,,,,,,,\r\n9,1,,Objects,,,,,,,,,\r\n10,1,,Control,,,,,,,,,\r\n",
         "5\t1\t\tConstants\t\t\t\t\t\t\t\t\t\n6\t1\t\tVariables\t\t\t0\t\t\t0\t\t\t\n"
         "7\t1\t\tMath\t\t\t\t\t\t\t\t\t\n8\t1\t\tPin I/O\t\t\t\t\t\t\t\t\t\n"
         "9\t1\t\tObjects\t\t\t\t\t\t\t\t\t\n10\t1\t\tControl\t\t\t\t\t\t\t\t\t\n"},
        {"quotes and commas",
         [](sheet::CTabulaGrid& grid) {
             // CSV wraps a field holding a quote or comma in quotes and doubles the inner ones, so
             // a lone quote becomes four. TSV writes both characters as they are.
             grid.SetItemText(2, 2, u"say \"hi\"");
             grid.SetItemText(2, 12, u"a, b");
             grid.SetItemText(4, 12, u"\"");
         },
         "2,1,\"say \"\"hi\"\"\",,,,,,,,,,\"a, b\"\r\n4,1,,,,,,,,,,,\"\"\"\"\r\n",
         "2\t1\tsay \"hi\"\t\t\t\t\t\t\t\t\t\ta, b\n4\t1\t\t\t\t\t\t\t\t\t\t\t\"\n"},
        {"tabs, line breaks and backslashes",
         [](sheet::CTabulaGrid& grid) {
             // TSV must keep a line on one line, so tab, LF and CR become backslash escapes and a
             // backslash is doubled, which keeps a typed \n apart from a real line break. CSV
             // quotes the field with line breaks but leaves tabs and backslashes alone.
             grid.SetItemText(1, 2, u"a\tb");
             grid.SetItemText(1, 12, u"x\ny\r\nz");
             grid.SetItemText(2, 2, u"C:\\dir\\n");
         },
         "1,1,a\tb,,,,,,,,,,\"x\ny\r\nz\"\r\n2,1,C:\\dir\\n,,,,,,,,,,\r\n",
         "1\t1\ta\\tb\t\t\t\t\t\t\t\t\t\tx\\ny\\r\\nz\n2\t1\tC:\\\\dir\\\\n\t\t\t\t\t\t\t\t\t\t\n"},
        {"non-ASCII, and a lone surrogate",
         [](sheet::CTabulaGrid& grid) {
             grid.SetItemText(7, 2, u"Zähler");
             grid.SetItemText(7, 12, u"温度 °C 🙂");
             // Half a surrogate pair has no UTF-8 form; it comes out as U+FFFD, the bytes EF BF
             // BD.
             grid.SetItemText(8, 12, std::u16string(1, char16_t{0xD800}));
         },
         "7,1,Zähler,,,,,,,,,,温度 °C 🙂\r\n8,1,,,,,,,,,,,\xEF\xBF\xBD\r\n",
         "7\t1\tZähler\t\t\t\t\t\t\t\t\t\t温度 °C "
         "🙂\n8\t1\t\t\t\t\t\t\t\t\t\t\t\xEF\xBF\xBD\n"},
        {"a cleared enable mark alone makes a line used",
         [](sheet::CTabulaGrid& grid) { ClearEnable(grid, 89); }, "89,0,,,,,,,,,,,\r\n",
         "89\t0\t\t\t\t\t\t\t\t\t\t\t\n"},
    };
    for (const ExportCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh sheet for each case, or the edits of earlier cases would show up as used lines.
        NewSheet();
        test.edit(Grid());
        // The false asks for used lines only; the next test passes true to get them all.
        EXPECT_EQ(sheet::ExportSheet(Grid(), {ExportFormat::Csv, false}), kCsvHeadings + test.csv);
        EXPECT_EQ(sheet::ExportSheet(Grid(), {ExportFormat::Tsv, false}), kTsvHeadings + test.tsv);
    }
}

TEST_F(SheetExport, AllLinesWritesEveryStatementLineInOrder) {
    Grid().SetItemText(4, 2, u"loop");
    const std::string csv = sheet::ExportSheet(Grid(), {ExportFormat::Csv, true});
    std::string expected = kCsvHeadings;
    for (int row = 1; row < sheet::kSheetRowCount; ++row) {
        // Line number, mark and label are followed by ten commas, which makes thirteen fields on
        // each of the 89 lines.
        expected += std::to_string(row) + (row == 4 ? ",1,loop" : ",1,") + ",,,,,,,,,,\r\n";
    }
    EXPECT_EQ(csv, expected);
}

TEST_F(SheetExport, AUsedLineHoldsTextACategoryOrAClearedMark) {
    sheet::CTabulaGrid& grid = Grid();
    grid.SetItemText(2, 12, u"note");
    grid.OnCellEditEnded(3, 3, u"Math");
    ClearEnable(grid, 4);
    // Colour alone, or an empty category edit, leaves a line unused.
    grid.OnCellEditEnded(5, 3, u"");
    grid.GetCell(6, 2)->SetBackColor(0x00FF00);
    const struct {
        int32_t row;
        bool used;
    } lines[] = {{1, false}, {2, true},  {3, true},   {4, true},
                 {5, false}, {6, false}, {-1, false}, {sheet::kSheetRowCount, false}};
    for (const auto& line : lines) {
        EXPECT_EQ(sheet::IsUsedLine(grid, line.row), line.used) << "row " << line.row;
    }
}

}  // namespace

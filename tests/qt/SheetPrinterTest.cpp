// The sheet on paper, read back from PDF files: which lines each page holds,
// how large the text is, how wide sheets continue on further pages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <functional>
#include <memory>
#include <numeric>

#include "app/print/SheetPrinter.h"
#include "grid/cells/GridCellCheck.h"
#include "platform/TextConversion.h"
#include "platform/qt/QtPlatform.h"
#include "sheet/TabulaView.h"
#include "tests/support/PdfWords.h"
#include "tests/support/TempDirectory.h"

namespace qttest {
namespace {

using pdftest::PdfPage;
using Lines = std::vector<std::vector<int>>;

// The program lays the sheet out in this font.
constexpr int kSheetFontPoints = 8;
// Compared with the height of each word as read back from the PDF, so it also limits how far
// fitting to the page width may shrink the text.
constexpr double kSmallestTextPoints = 7.0;
// The line number column is 40 grid pixels: 30 points at the sheet's own size.
constexpr double kLineNumberColumnPoints = 30.0;
// A4 is 210 by 297 mm, so these margins leave 190 mm (about 539 points) across an upright page and
// 277 mm (about 785 points) across a turned one. At 30 points for 40 grid pixels, that is room for
// about 718 and 1047 pixels at the sheet's own size.
constexpr double kPageMarginMillimetres = 10.0;

// The cast is to a reference, so a cell in column 1 that is no check cell throws std::bad_cast and
// fails the test instead of leaving the mark untouched unnoticed.
void ClearEnable(sheet::CTabulaGrid& grid, int32_t row) {
    dynamic_cast<grid::CGridCellCheck&>(*grid.GetCell(row, 1)).SetCheck(false);
}

// A new document's sheet as the program lays it out, printed to PDF files on
// A4 paper.
class SheetPrinting : public ::testing::Test {
  protected:
    // The font is set before NewSheet, because the sheet is laid out there and the column widths
    // and text sizes the tests expect depend on it.
    SheetPrinting() : installed_(platform_) {
        QFont font = QApplication::font();
        font.setPointSize(kSheetFontPoints);
        platform_.SetMessageFont(font);
        NewSheet();
    }

    // The old view was built on the old document, so it is destroyed first; assigning document_
    // while it lived would take the document away from under it. References from grid() taken
    // before this call must not be used after it.
    void NewSheet() {
        view_.reset();
        document_ = std::make_unique<sheet::CTabulaDoc>();
        document_->OnNewDocument();
        view_ = std::make_unique<sheet::CTabulaView>(*document_);
        view_->OnInitialUpdate();
    }
    sheet::CTabulaGrid& grid() { return *view_->Grid(); }

    // The page count comes from the printer and the pages from the finished file, so a test can
    // hold one against the other.
    struct Printed {
        int pageCount = 0;  // as the printer counts them
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        std::vector<PdfPage> pages;
    };
    // The name becomes the file name, so cases with different names keep separate PDFs in the
    // temporary directory.
    Printed Print(const app::SheetPrintOptions& options, const std::string& name) {
        const QString path = QString::fromStdString(directory_.PathOf(name + ".pdf"));
        Printed printed;
        {
            // The writer lives in a block of its own: it must be destroyed, and the file with it
            // finished, before ReadPdfWords opens the same path.
            QPdfWriter writer(path);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(kPageMarginMillimetres, kPageMarginMillimetres,
                                            kPageMarginMillimetres, kPageMarginMillimetres),
                                  QPageLayout::Millimeter);
            const app::SheetPrinter printer(grid(), options);
            // Turning comes before counting and printing, since both depend on how wide the page
            // is. A sheet that needs two landscape pages could need more upright.
            printer.TurnPage(writer);
            printed.orientation = writer.pageLayout().orientation();
            printed.pageCount = printer.PageCount(writer);
            // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and this
            // method returns one.
            EXPECT_TRUE(printer.Print(writer));
        }
        printed.pages = pdftest::ReadPdfWords(path);
        return printed;
    }

    static Lines LinesPerPage(const Printed& printed) {
        Lines lines;
        for (const PdfPage& page : printed.pages) {
            lines.push_back(page.LineNumbers(kLineNumberColumnPoints));
        }
        return lines;
    }

    // Goes on after a failure, so one run names each word that is too small. It passes when there
    // are no pages or words, so callers check the page count themselves.
    static void ExpectReadableText(const Printed& printed) {
        for (std::size_t page = 0; page < printed.pages.size(); ++page) {
            for (const pdftest::PdfWord& word : printed.pages[page].words) {
                EXPECT_GE(word.Height(), kSmallestTextPoints)
                    << "page " << page + 1 << ": " << word.text.toStdString();
            }
        }
    }

    // Declaration order matters here: members are destroyed in reverse, so the view goes before
    // its document, and both go before the installed platform and the platform object it refers
    // to.
    platform::qt::QtPlatform platform_;
    platform::ScopedPlatform installed_;
    std::unique_ptr<sheet::CTabulaDoc> document_;
    std::unique_ptr<sheet::CTabulaView> view_;
    fake::TempDirectory directory_{"tabula-print"};
};

TEST_F(SheetPrinting, PrintsEveryUsedLineInReadableTextWithTheHeadingOnEveryPage) {
    if (!pdftest::HavePdfToText()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    struct SheetCase {
        const char* name;
        std::function<void(sheet::CTabulaGrid&)> fill;
        app::SheetPrintOptions options;
        // The line numbers on each page; empty for every line in order.
        Lines lines;
        // Words that only the page with this index holds.
        std::vector<std::pair<std::size_t, QString>> only;
    };
    // The new sheet is wider than a portrait page: it turns to landscape, and
    // its comment column continues on a second page.
    const SheetCase cases[] = {
        {"category lines only",
         [](sheet::CTabulaGrid& grid) {
             grid.OnCellEditEnded(1, 3, u"Math");
             grid.OnCellEditEnded(2, 3, u"Control");
             grid.OnCellEditEnded(4, 3, u"Variables");
         },
         {},
         {{1, 2, 4}, {1, 2, 4}},
         {{0, "Category"}, {0, "Math"}, {1, "Comment"}}},
        {"a label only",
         [](sheet::CTabulaGrid& grid) { grid.SetItemText(5, 2, u"waiting"); },
         {},
         {{5}, {5}},
         {{0, "waiting"}}},
        {"a comment only",
         [](sheet::CTabulaGrid& grid) { grid.SetItemText(7, 12, u"remember"); },
         {},
         {{7}, {7}},
         {{1, "remember"}}},
        {"a cleared enable mark",
         [](sheet::CTabulaGrid& grid) { ClearEnable(grid, 89); },
         {},
         {{89}, {89}},
         {}},
        {"a hidden line and column still print what they hold",
         [](sheet::CTabulaGrid& grid) {
             // The texts are set first and then hidden by a height and a width of 0. Both must
             // still appear, the label on the first page and the comment on the second.
             grid.SetItemText(6, 2, u"tucked");
             grid.SetItemText(6, 12, u"covered");
             grid.SetRowHeight(6, 0);
             grid.SetColumnWidth(12, 0);
         },
         {},
         {{6}, {6}},
         {{0, "tucked"}, {1, "covered"}}},
        {"all 90 lines", [](sheet::CTabulaGrid&) {}, {.allLines = true}, {}, {}},
        {"a sheet wider than a landscape page",
         [](sheet::CTabulaGrid& grid) {
             // At the sheet's own size these widths are 525 and 675 points. Together they exceed
             // the 785 points of a landscape page, so label and comment cannot share one; the
             // columns between them account for the middle page.
             grid.SetColumnWidth(2, 700);
             grid.SetColumnWidth(12, 900);
             grid.SetItemText(3, 2, u"start");
             grid.SetItemText(3, 12, u"ending");
         },
         {},
         {{3}, {3}, {3}},
         {{0, "start"}, {0, "Label"}, {2, "ending"}, {2, "Comment"}}},
    };
    for (const SheetCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts from a fresh sheet, or texts, widths and cleared marks of earlier cases
        // would add lines and pages to this one.
        NewSheet();
        test.fill(grid());
        const Printed printed = Print(test.options, test.name);
        EXPECT_EQ(printed.orientation, QPageLayout::Landscape);
        // Stops here on a mismatch, because the checks below index the pages and take their number
        // from either count.
        ASSERT_EQ(static_cast<int>(printed.pages.size()), printed.pageCount);
        const Lines lines = LinesPerPage(printed);
        if (!test.lines.empty()) {
            EXPECT_EQ(lines, test.lines);
        } else {
            // Every line, each page of lines followed by its comment page.
            std::vector<int> all;
            // Pages come in pairs, the lines and then their comments, hence the step of two. The
            // assertion keeps an odd number of pages from being read past its end.
            for (std::size_t page = 0; page < lines.size(); page += 2) {
                ASSERT_LT(page + 1, lines.size());
                EXPECT_EQ(lines[page], lines[page + 1]) << "page " << page + 1;
                // Takes the numbers from the first page of a pair alone; adding the second as well
                // would list each line twice.
                all.insert(all.end(), lines[page].begin(), lines[page].end());
            }
            std::vector<int> expected(89);
            std::iota(expected.begin(), expected.end(), 1);
            EXPECT_EQ(all, expected);
            // More than one pair of pages, so the lines really broke across pages and the heading
            // check below covers a continued page too.
            EXPECT_GT(lines.size(), 2u);
        }
        for (const auto& [index, word] : test.only) {
            for (std::size_t page = 0; page < printed.pages.size(); ++page) {
                // Checks both ways: the word must be on its own page and missing from the others,
                // so a column printed twice fails as well.
                EXPECT_EQ(printed.pages[page].Has(word), page == index)
                    << word.toStdString() << " on page " << page + 1;
            }
        }
        for (std::size_t page = 0; page < printed.pages.size(); ++page) {
            const PdfPage& words = printed.pages[page];
            const pdftest::PdfWord* heading = words.Find(QStringLiteral("Line#"));
            ASSERT_NE(heading, nullptr) << "page " << page + 1;
            for (const pdftest::PdfWord& word : words.words) {
                // Positions grow down the page, so nothing may start above the heading row.
                // Equality is allowed for the heading itself and its neighbours.
                EXPECT_GE(word.top, heading->top) << word.text.toStdString();
            }
            EXPECT_TRUE(words.Has(QStringLiteral("%1").arg(printed.pageCount)));
        }
        ExpectReadableText(printed);
    }
}

// A line whose parameters the heading row does not name prints under its own
// headings: the heading row describes the selected line only.
TEST_F(SheetPrinting, ALineUnlikeTheHeadingRowPrintsUnderItsOwnHeadings) {
    if (!pdftest::HavePdfToText()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    // OnCellEditEnded acts as a finished edit and lays the row out, so the category comes before
    // the type and the type before its parameters. SetItemText just fills in a value.
    grid().OnCellEditEnded(1, 3, u"Pin I/O");
    grid().OnCellEditEnded(1, 4, u"Drive High");
    grid().SetItemText(1, 5, u"13");
    grid().OnCellEditEnded(2, 3, u"Math");
    grid().OnCellEditEnded(2, 4, u"1 Var Math");
    grid().SetItemText(2, 6, u"7");
    grid().SetContextHeadings(2);

    const Printed printed = Print({}, "captions");
    ASSERT_FALSE(printed.pages.empty());
    const PdfPage& page = printed.pages.front();
    EXPECT_EQ(LinesPerPage(printed).front(), (std::vector<int>{1, 2}));
    const pdftest::PdfWord* equation = page.Find(QStringLiteral("Equation"));  // heading row
    const pdftest::PdfWord* function = page.Find(QStringLiteral("Function"));  // caption of 1
    const pdftest::PdfWord* drive = page.Find(QStringLiteral("Drive"));        // line 1
    const pdftest::PdfWord* var = page.Find(QStringLiteral("Var"));            // line 2
    ASSERT_TRUE(equation && function && drive && var);
    EXPECT_LT(equation->bottom, function->top);
    EXPECT_LT(function->bottom, drive->top);
    EXPECT_LT(drive->bottom, var->top);
    // Over the pin number, and nowhere else: line 2 is what the heading row names.
    // Line 1's category says "Pin" too; pdftotext may read either first.
    const pdftest::PdfWord* number = page.Find(QStringLiteral("13"));
    ASSERT_NE(number, nullptr);
    // Searching in the column of 13 picks the caption above the number, not the "Pin" of the
    // category "Pin I/O".
    const pdftest::PdfWord* pin = page.FindInColumnOf(QStringLiteral("Pin"), *number);
    ASSERT_NE(pin, nullptr);
    EXPECT_LT(pin->bottom, number->top);
    int types = 0;
    for (const pdftest::PdfWord& word : page.words) {
        types += word.text == QStringLiteral("Type") ? 1 : 0;
    }
    // A second "Type" would mean that a caption repeats what the heading row already says.
    EXPECT_EQ(types, 1);
    ExpectReadableText(printed);
}

// Reads the orientation from the writer's layout and prints nothing, so it needs no pdftotext.
TEST_F(SheetPrinting, TheSheetTurnsThePageUnlessTheUserChoseAnOrientation) {
    using app::PageOrientation;
    const struct {
        const char* name;
        int32_t commentWidth;
        PageOrientation chosen;
        QPageLayout::Orientation turned;
    } cases[] = {
        {"a wide sheet turns", 500, PageOrientation::Automatic, QPageLayout::Landscape},
        {"a narrow sheet stays upright", 40, PageOrientation::Automatic, QPageLayout::Portrait},
        {"portrait chosen", 500, PageOrientation::Portrait, QPageLayout::Portrait},
        {"landscape chosen", 40, PageOrientation::Landscape, QPageLayout::Landscape},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        grid().SetColumnWidth(12, test.commentWidth);
        // The case's width goes to columns 4 to 12, not to the comment alone. Nine columns of 500
        // make 4500 pixels, far beyond an upright page's 718, while nine of 40 make 360. Setting
        // all nine also clears the previous case's widths.
        for (int32_t column = 4; column < 12; ++column) {
            grid().SetColumnWidth(column, test.commentWidth);
        }
        QPdfWriter writer(QString::fromStdString(directory_.PathOf("turned.pdf")));
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Turned away from what the sheet wants, to see it turn back.
        writer.setPageOrientation(test.turned == QPageLayout::Portrait ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
        app::SheetPrinter(grid(), {.orientation = test.chosen}).TurnPage(writer);
        EXPECT_EQ(writer.pageLayout().orientation(), test.turned);
    }
}

TEST_F(SheetPrinting, FitToPageWidthShrinksToReadableTextAndBandsBeyond) {
    if (!pdftest::HavePdfToText()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    // Words without ligatures, which PDF readers give back as other letters.
    grid().SetItemText(1, 2, u"opening");
    // Label and comment lie near opposite edges of the sheet, so finding one on the first page and
    // the other on the last shows that the whole width was printed. With a single page, both are
    // looked for on that page.
    grid().SetItemText(1, 12, u"closing");
    const struct {
        const char* name;
        int32_t commentWidth;
        app::PageOrientation orientation;
        bool fit;
        int pages;
    } cases[] = {
        {"own size: the comment on a second page", 150, app::PageOrientation::Automatic, false, 2},
        {"fitted: one page", 150, app::PageOrientation::Automatic, true, 1},
        {"too wide to fit readably on portrait: bands", 500, app::PageOrientation::Portrait, true,
         2},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        grid().SetColumnWidth(12, test.commentWidth);
        const Printed printed =
            Print({.fitToPageWidth = test.fit, .orientation = test.orientation}, test.name);
        EXPECT_EQ(printed.pageCount, test.pages);
        ASSERT_EQ(static_cast<int>(printed.pages.size()), test.pages);
        EXPECT_TRUE(printed.pages.front().Has(QStringLiteral("opening")));
        EXPECT_TRUE(printed.pages.back().Has(QStringLiteral("closing")));
        ExpectReadableText(printed);
    }
}

TEST_F(SheetPrinting, AnEmptySheetPrintsItsHeadings) {
    const app::SheetPrinter empty(grid());
    // No line is in use, so there are no rows to print, yet the heading row still takes up pages
    // below.
    EXPECT_TRUE(empty.Rows().empty());
    EXPECT_EQ(app::SheetPrinter(grid(), {.allLines = true}).Rows().size(), 89u);
    QPdfWriter writer(QString::fromStdString(directory_.PathOf("empty.pdf")));
    writer.setPageSize(QPageSize(QPageSize::A4));
    empty.TurnPage(writer);
    // The heading row, as wide as two landscape pages.
    EXPECT_EQ(empty.PageCount(writer), 2);
    EXPECT_TRUE(empty.Print(writer));
}

}  // namespace
}  // namespace qttest

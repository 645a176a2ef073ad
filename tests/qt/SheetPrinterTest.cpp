#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

#include "app/print/SheetPrinter.h"
#include "grid/cells/GridCellCheck.h"
#include "platform/TextConversion.h"
#include "platform/qt/QtPlatform.h"
#include "sheet/TabulaView.h"
#include "tests/support/TempDirectory.h"

namespace qttest {
namespace {

constexpr int32_t kUsedRows = 70;
constexpr int32_t kTallRow = 60;

// A laid-out sheet whose first rows hold statements, printed to a PDF file.
class SheetPrinting : public ::testing::Test {
  protected:
    SheetPrinting() : installed_(platform_) {
        document_.OnNewDocument();
        view_ = std::make_unique<sheet::CTabulaView>(document_);
        view_->OnInitialUpdate();
        sheet::CTabulaGrid& grid = *view_->Grid();
        for (int32_t row = 1; row <= kUsedRows; ++row) {
            grid.OnCellEditEnded(row, 3, row % 2 == 0 ? u"Math" : u"Control");
            grid.SetItemText(row, 12, u"statement " + platform::ToDecimal(row));
            grid.SetRowHeight(row, kTallRow);
        }
        grid.SetItemText(kUsedRows + 1, 12, u"never printed");
        if (auto* check = dynamic_cast<grid::CGridCellCheck*>(grid.GetCell(2, 1))) {
            check->SetCheck(false);
        }
    }

    sheet::CTabulaGrid& grid() { return *view_->Grid(); }

    // The text of each page, as pdftotext reads it back.
    static QStringList PagesOf(const QString& pdf) {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, "-"});
        process.waitForFinished(60000);
        QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
        if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) {
            pages.removeLast();
        }
        return pages;
    }

    platform::qt::QtPlatform platform_;
    platform::ScopedPlatform installed_;
    sheet::CTabulaDoc document_;
    std::unique_ptr<sheet::CTabulaView> view_;
    fake::TempDirectory directory_{"tabula-print"};
};

TEST_F(SheetPrinting, PrintsTheUsedRowsWithTheHeadingOnEveryPage) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    const QString path = QString::fromStdString(directory_.PathOf("sheet.pdf"));
    app::SheetPrinter printer(grid());
    EXPECT_EQ(printer.Rows().size(), static_cast<std::size_t>(kUsedRows));
    int expected = 0;
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        expected = printer.PageCount(writer);
        ASSERT_GT(expected, 1);
        ASSERT_TRUE(printer.Print(writer));
    }

    const QStringList pages = PagesOf(path);
    ASSERT_EQ(pages.size(), expected);
    for (int page = 0; page < pages.size(); ++page) {
        const QString& text = pages[page];
        // "Line#" and "En" are wider than their columns and print shortened, as on screen.
        for (const char* heading : {"Label", "Category", "Comment"}) {
            EXPECT_TRUE(text.contains(QLatin1String(heading))) << page << ": " << heading;
        }
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(expected)))
            << text.toStdString();
    }
    EXPECT_TRUE(pages.front().contains(QStringLiteral("statement 1")));
    EXPECT_TRUE(pages.back().contains(QStringLiteral("statement %1").arg(kUsedRows)));
    for (const QString& text : pages) {
        EXPECT_FALSE(text.contains(QStringLiteral("never printed")));
    }
}

TEST_F(SheetPrinting, AllRowsWhenAskedAndOnePageForAnEmptySheet) {
    EXPECT_EQ(app::SheetPrinter(grid(), {.allRows = true}).Rows().size(), 89u);

    sheet::CTabulaDoc fresh;
    fresh.OnNewDocument();
    sheet::CTabulaView view(fresh);
    view.OnInitialUpdate();
    app::SheetPrinter empty(*view.Grid());
    EXPECT_TRUE(empty.Rows().empty());
    QPdfWriter writer(QString::fromStdString(directory_.PathOf("empty.pdf")));
    EXPECT_EQ(empty.PageCount(writer), 1);
    EXPECT_TRUE(empty.Print(writer));
}

}  // namespace
}  // namespace qttest

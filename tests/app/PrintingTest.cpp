#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "app/Commands.h"
#include "tests/app/AppFixture.h"
#include "tests/support/PdfWords.h"

namespace apptest {
namespace {

namespace cmd = app::cmd;
using Printing = AppFixture;

// The print commands put the sheet on the printer the user chose; a PDF file
// stands in for a printer here.
TEST_F(Printing, PrintAndQuickPrintWriteTheSheetAndACancelWritesNothing) {
    ASSERT_TRUE(Start());
    sheet::CTabulaGrid& grid = *Docs().ActiveDocument()->View().Grid();
    grid.OnCellEditEnded(3, 3, u"Math");
    grid.SetItemText(3, 2, u"start");

    QPrinter& printer = Window().Printer();
    // No printer and no file: quick print says so and writes nothing.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    Window().Commands().Run(cmd::FilePrintDirect);
    ASSERT_EQ(prompts_.errors.size(), 1);
    EXPECT_TRUE(prompts_.errors.front().contains(QStringLiteral("no printer")));

    const QString pdf = FilePath(QStringLiteral("sheet.pdf"));
    printer.setOutputFileName(pdf);
    int asked = 0;
    prompts_.printOptions = [&asked](QPrinter&) {
        ++asked;
        return false;
    };
    Window().Commands().Run(cmd::FilePrint);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(pdf));

    Window().Commands().Run(cmd::FilePrintDirect);
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(QFile::exists(pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    file.close();

    // The printed text, where the tool to read it is installed.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (!pdftotext.isEmpty()) {
        QProcess reader;
        reader.start(pdftotext, {pdf, QStringLiteral("-")});
        ASSERT_TRUE(reader.waitForFinished(30000));
        const QString text = QString::fromUtf8(reader.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QStringLiteral("start"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Math"))) << text.toStdString();
    }
    EXPECT_EQ(prompts_.errors.size(), 1);
}

// Runs a command whose modal dialog `answer` fills in and closes. A dialog
// that `answer` cannot handle is cancelled, and false returned.
bool RunWithDialog(app::MainWindow& window, uint32_t command,
                   const std::function<bool(QDialog&)>& answer) {
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        poll.stop();
        answered = answer(*dialog);
        if (!answered) {
            dialog->reject();
        }
    });
    poll.start(10);
    window.Commands().Run(command);
    return answered;
}

// Print Setup chooses the printer too, and Quick Print prints there: a PDF
// file stands in for the printer.
TEST_F(Printing, PrintSetupChoosesWhereQuickPrintPrints) {
    ASSERT_TRUE(Start());
    const QString chosen = FilePath(QStringLiteral("chosen.pdf"));
    const QString cancelled = FilePath(QStringLiteral("cancelled.pdf"));
    auto choosePdf = [](const QString& path, bool confirm) {
        return [path, confirm](QDialog& dialog) {
            auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("PrinterChoice"));
            auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("PrintFile"));
            if (printers == nullptr || file == nullptr) {
                return false;
            }
            // The file entry comes after the installed printers.
            printers->setCurrentIndex(printers->count() - 1);
            file->setText(path);
            if (confirm) {
                dialog.accept();
            } else {
                dialog.reject();
            }
            return true;
        };
    };
    ASSERT_TRUE(RunWithDialog(Window(), cmd::FilePrintSetup, choosePdf(chosen, true)));
    Window().Commands().Run(cmd::FilePrintDirect);
    EXPECT_TRUE(QFile::exists(chosen));
    ASSERT_TRUE(QFile::remove(chosen));

    // A cancelled setup leaves the earlier choice.
    ASSERT_TRUE(RunWithDialog(Window(), cmd::FilePrintSetup, choosePdf(cancelled, false)));
    Window().Commands().Run(cmd::FilePrintDirect);
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_FALSE(QFile::exists(cancelled));
    EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join(' ').toStdString();
}

constexpr double kSmallestTextPoints = 7.0;
// The line number column: 40 grid pixels, 30 points.
constexpr double kLineNumberColumnPoints = 30.0;

// As a new user tries it: a statement, a label waiting for its statement and
// a comment, then Print. Every line is on paper, readable, under the headings.
TEST_F(Printing, PrintPutsEveryWrittenLineOnPaperInReadableText) {
    if (!pdftest::HavePdfToText()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    ASSERT_TRUE(Start());
    sheet::CTabulaGrid& grid = *Docs().ActiveDocument()->View().Grid();
    grid.SetItemText(1, 2, u"start");
    grid.OnCellEditEnded(1, 3, u"Math");
    grid.SetItemText(2, 2, u"later");
    grid.SetItemText(3, 12, u"remember");

    const QString pdf = FilePath(QStringLiteral("issue.pdf"));
    QPrinter& printer = Window().Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    QPageLayout::Orientation offered = QPageLayout::Portrait;
    prompts_.printOptions = [&offered](QPrinter& asked) {
        offered = asked.pageLayout().orientation();
        return true;
    };
    Window().Commands().Run(cmd::FilePrint);
    // The sheet is wider than a portrait page: the dialog offers landscape.
    EXPECT_EQ(offered, QPageLayout::Landscape);

    const std::vector<pdftest::PdfPage> pages = pdftest::ReadPdfWords(pdf);
    ASSERT_FALSE(pages.empty());
    std::vector<std::vector<int>> lines;
    for (const pdftest::PdfPage& page : pages) {
        EXPECT_GT(page.width, page.height);
        lines.push_back(page.LineNumbers(kLineNumberColumnPoints));
        EXPECT_TRUE(page.Has(QStringLiteral("Line#")));
        for (const pdftest::PdfWord& word : page.words) {
            EXPECT_GE(word.Height(), kSmallestTextPoints) << word.text.toStdString();
        }
    }
    // The comment column continues on a second page, with the line numbers.
    EXPECT_EQ(lines, (std::vector<std::vector<int>>{{1, 2, 3}, {1, 2, 3}}));
    EXPECT_TRUE(pages.front().Has(QStringLiteral("later")));
    EXPECT_TRUE(pages.back().Has(QStringLiteral("remember")));
    EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join(' ').toStdString();
}

// An orientation the user picks in the print dialog is theirs: later prints
// keep it instead of turning the page for the sheet.
TEST_F(Printing, AnOrientationChosenInThePrintDialogStays) {
    ASSERT_TRUE(Start());
    Docs().ActiveDocument()->View().Grid()->SetItemText(1, 2, u"start");
    QPrinter& printer = Window().Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(FilePath(QStringLiteral("upright.pdf")));
    prompts_.printOptions = [](QPrinter& asked) {
        asked.setPageOrientation(QPageLayout::Portrait);
        return true;
    };
    Window().Commands().Run(cmd::FilePrint);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    Window().Commands().Run(cmd::FilePrintDirect);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join(' ').toStdString();
}

// The preview shows the pages that Print writes: the same count, for every
// line when Print Setup asks for all of them.
TEST_F(Printing, PreviewShowsAsManyPagesAsPrintWrites) {
    if (!pdftest::HavePdfToText()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    ASSERT_TRUE(Start());
    Docs().ActiveDocument()->View().Grid()->SetItemText(1, 2, u"start");
    const QString pdf = FilePath(QStringLiteral("all.pdf"));
    ASSERT_TRUE(RunWithDialog(Window(), cmd::FilePrintSetup, [&pdf](QDialog& dialog) {
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("PrinterChoice"));
        auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("PrintFile"));
        auto* allLines = dialog.findChild<QCheckBox*>(QStringLiteral("PrintAllLines"));
        if (printers == nullptr || file == nullptr || allLines == nullptr) {
            return false;
        }
        printers->setCurrentIndex(printers->count() - 1);
        file->setText(pdf);
        allLines->setChecked(true);
        dialog.accept();
        return true;
    }));

    int previewed = 0;
    ASSERT_TRUE(RunWithDialog(Window(), cmd::FilePrintPreview, [&previewed](QDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        if (preview == nullptr) {
            return false;
        }
        preview->updatePreview();
        previewed = preview->pageCount();
        dialog.reject();
        return true;
    }));
    Window().Commands().Run(cmd::FilePrintDirect);
    const std::vector<pdftest::PdfPage> pages = pdftest::ReadPdfWords(pdf);
    // All 89 lines take more than one page.
    EXPECT_GT(pages.size(), 2u);
    EXPECT_EQ(previewed, static_cast<int>(pages.size()));
    EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join(' ').toStdString();
}

}  // namespace
}  // namespace apptest

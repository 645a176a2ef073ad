#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include "app/Commands.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

namespace cmd = app::cmd;
using Printing = AppFixture;

// The print commands put the sheet on the printer the user chose; a PDF file
// stands in for a printer here.
TEST_F(Printing, PrintAndQuickPrintWriteTheSheetAndACancelWritesNothing) {
    ASSERT_TRUE(Start());
    sheet::CTabulaGrid& grid = *Window().ActiveDocument()->View().Grid();
    grid.OnCellEditEnded(3, 3, u"Math");
    grid.SetItemText(3, 2, u"start");

    QPrinter& printer = Window().Printer();
    // No printer and no file: quick print says so and writes nothing.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    Window().Commands().Run(cmd::FilePrintDirect);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_.front().contains(QStringLiteral("no printer")));

    const QString pdf = FilePath(QStringLiteral("sheet.pdf"));
    printer.setOutputFileName(pdf);
    int asked = 0;
    Window().askPrintOptions = [&asked](QPrinter&) {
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
    EXPECT_EQ(errors_.size(), 1);
}

}  // namespace
}  // namespace apptest

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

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

}  // namespace
}  // namespace apptest

#include "app/print/PrintSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace app {

namespace {

// The entry of the PDF file carries no printer name: no printer is nameless.
const QString kPdfEntry;
const QString kPdfSuffix = QStringLiteral("pdf");
// Wide enough for a path in a home folder.
constexpr int kFileFieldWidth = 320;

}  // namespace

PrintSetupDialog::PrintSetupDialog(QPrinter& printer, const QStringList& printers, QWidget* parent)
    : QDialog(parent),
      printer_(printer),
      oldFormat_(printer.outputFormat()),
      oldPrinterName_(printer.printerName()),
      oldFileName_(printer.outputFileName()),
      oldLayout_(printer.pageLayout()),
      printerChoice_(new QComboBox(this)),
      file_(new QLineEdit(this)),
      browse_(new QPushButton(tr("&Browse..."), this)) {
    setObjectName(QStringLiteral("PrintSetupDialog"));
    setWindowTitle(tr("Print Setup"));
    printerChoice_->setObjectName(QStringLiteral("PrinterChoice"));
    file_->setObjectName(QStringLiteral("PrintFile"));
    file_->setMinimumWidth(kFileFieldWidth);
    for (const QString& name : printers) {
        printerChoice_->addItem(name, name);
    }
    printerChoice_->addItem(tr("Print to File (PDF)"), kPdfEntry);

    // The printer in use, else the system's default, else the first one.
    int current = 0;
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        current = std::max(0, printerChoice_->findData(printer.printerName()));
    } else if (!printer.outputFileName().isEmpty() || printers.isEmpty()) {
        current = printerChoice_->findData(kPdfEntry);
    } else {
        current = std::max(0, printerChoice_->findData(QPrinterInfo::defaultPrinterName()));
    }
    printerChoice_->setCurrentIndex(current);
    file_->setText(printer.outputFileName());

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse_);
    auto* form = new QFormLayout;
    form->addRow(tr("&Name:"), printerChoice_);
    // A row of several widgets needs its label's buddy named.
    auto* fileLabel = new QLabel(tr("&File:"), this);
    fileLabel->setBuddy(file_);
    form->addRow(fileLabel, fileRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    QPushButton* pageSetup = buttons->addButton(tr("&Page Setup..."), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(pageSetup, &QPushButton::clicked, this, [this] { OpenPageSetup(); });
    connect(browse_, &QPushButton::clicked, this, [this] { BrowseForFile(); });
    connect(printerChoice_, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
    connect(file_, &QLineEdit::textChanged, this, [this] { UpdateControls(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    UpdateControls();
}

QStringList PrintSetupDialog::InstalledPrinters() {
    return QPrinterInfo::availablePrinterNames();
}

bool PrintSetupDialog::PdfChosen() const {
    return printerChoice_->currentData().toString() == kPdfEntry;
}

void PrintSetupDialog::UpdateControls() {
    const bool pdf = PdfChosen();
    file_->setEnabled(pdf);
    browse_->setEnabled(pdf);
    ok_->setEnabled(!pdf || !file_->text().trimmed().isEmpty());
}

void PrintSetupDialog::ApplyPrinter() {
    if (PdfChosen()) {
        QString path = file_->text().trimmed();
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
            path += QLatin1Char('.') + kPdfSuffix;
        }
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(path);
        return;
    }
    printer_.setOutputFileName(QString());
    printer_.setOutputFormat(QPrinter::NativeFormat);
    printer_.setPrinterName(printerChoice_->currentData().toString());
}

void PrintSetupDialog::OpenPageSetup() {
    // The papers on offer are those of the printer chosen here.
    ApplyPrinter();
    QPageSetupDialog setup(&printer_, this);
    setup.exec();
}

void PrintSetupDialog::BrowseForFile() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Print to File"), file_->text(),
                                                      tr("PDF Files (*.pdf)"));
    if (!path.isEmpty()) {
        file_->setText(path);
    }
}

void PrintSetupDialog::accept() {
    ApplyPrinter();
    QDialog::accept();
}

void PrintSetupDialog::reject() {
    // The file name goes first: setting it switches the output format.
    printer_.setOutputFileName(oldFileName_);
    printer_.setOutputFormat(oldFormat_);
    if (oldFormat_ == QPrinter::NativeFormat) {
        printer_.setPrinterName(oldPrinterName_);
    }
    printer_.setPageLayout(oldLayout_);
    QDialog::reject();
}

}  // namespace app

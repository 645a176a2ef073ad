/*
 * Builds the print setup form from a printer and a set of options and writes the user's choices
 * back to both. The constructor fills the controls from the current state, and UpdateControls then
 * keeps the file row and OK in step with the chosen entry. The options change only in accept, but
 * the printer can change earlier: OpenPageSetup applies the chosen printer before it shows the
 * page setup dialog. That is why the constructor records the printer's format, names and layout,
 * which reject puts back.
 */
#include "app/print/PrintSetupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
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

// The printer and options are held by reference and must outlive the dialog. The old values are
// read in the initialiser list, before code here can change the printer. The widgets have the
// dialog as parent, which deletes them.
PrintSetupDialog::PrintSetupDialog(QPrinter& printer, SheetPrintOptions& options,
                                   const QStringList& printers, QWidget* parent)
    : QDialog(parent),
      printer_(printer),
      options_(options),
      oldFormat_(printer.outputFormat()),
      oldPrinterName_(printer.printerName()),
      oldFileName_(printer.outputFileName()),
      oldLayout_(printer.pageLayout()),
      printerChoice_(new QComboBox(this)),
      file_(new QLineEdit(this)),
      browse_(new QPushButton(tr("&Browse..."), this)),
      orientation_(new QComboBox(this)),
      fitToWidth_(new QCheckBox(tr("Fi&t to page width"), this)),
      allLines_(new QCheckBox(tr("Print &all lines, the empty ones too"), this)) {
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
    // findData gives -1 for a name not in the list, for example a printer removed since the last
    // print. std::max turns that into 0, the first entry, so the combo box is never left without a
    // choice.
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        current = std::max(0, printerChoice_->findData(printer.printerName()));
    } else if (!printer.outputFileName().isEmpty() || printers.isEmpty()) {
        // A PDF format alone does not select this entry, since QPrinter also falls back to PDF
        // when it finds no printer. A file name shows that the user chose PDF before, and without
        // printers this is the sole entry.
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

    orientation_->setObjectName(QStringLiteral("PrintOrientation"));
    orientation_->addItem(tr("Automatic: landscape for a wide sheet"),
                          static_cast<int>(PageOrientation::Automatic));
    orientation_->addItem(tr("Portrait"), static_cast<int>(PageOrientation::Portrait));
    orientation_->addItem(tr("Landscape"), static_cast<int>(PageOrientation::Landscape));
    // The orientation travels as an int in the item data, so the order of the entries can change
    // without affecting what accept reads back.
    orientation_->setCurrentIndex(orientation_->findData(static_cast<int>(options.orientation)));
    fitToWidth_->setObjectName(QStringLiteral("FitToPageWidth"));
    fitToWidth_->setToolTip(
        tr("Shrinks the sheet to the page's width, never below 7-point text; columns that still "
           "do not fit continue on the following pages."));
    fitToWidth_->setChecked(options.fitToPageWidth);
    allLines_->setObjectName(QStringLiteral("PrintAllLines"));
    allLines_->setChecked(options.allLines);
    auto* paper = new QPushButton(tr("&Paper and Margins..."), this);
    auto* pageForm = new QFormLayout;
    pageForm->addRow(tr("&Orientation:"), orientation_);
    pageForm->addRow(fitToWidth_);
    pageForm->addRow(allLines_);
    pageForm->addRow(paper);
    auto* page = new QGroupBox(tr("Page Setup"), this);
    page->setLayout(pageForm);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // UpdateControls uses ok_, so it must be set before the signals below are connected. The index
    // and file text set above changed without calling it.
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(paper, &QPushButton::clicked, this, [this] { OpenPageSetup(); });
    connect(browse_, &QPushButton::clicked, this, [this] { BrowseForFile(); });
    connect(printerChoice_, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
    connect(file_, &QLineEdit::textChanged, this, [this] { UpdateControls(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(page);
    layout->addWidget(buttons);
    // Brings the controls in line with the initial choice, which was made before the connections
    // existed.
    UpdateControls();
}

QStringList PrintSetupDialog::InstalledPrinters() {
    return QPrinterInfo::availablePrinterNames();
}

bool PrintSetupDialog::PdfChosen() const {
    return printerChoice_->currentData().toString() == kPdfEntry;
}

// The file row matters only for PDF output. OK is off while PDF is chosen and the file name is
// empty or just spaces; choosing a printer turns it on whatever the field holds.
void PrintSetupDialog::UpdateControls() {
    const bool pdf = PdfChosen();
    file_->setEnabled(pdf);
    browse_->setEnabled(pdf);
    ok_->setEnabled(!pdf || !file_->text().trimmed().isEmpty());
}

// Moves the chosen printer or file into printer_, for accept and OpenPageSetup alike. It leaves
// the options alone.
void PrintSetupDialog::ApplyPrinter() {
    if (PdfChosen()) {
        QString path = file_->text().trimmed();
        // A name without a suffix gets one: "report" becomes "report.pdf", while "report.txt"
        // stays as typed.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
            path += QLatin1Char('.') + kPdfSuffix;
        }
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(path);
        return;
    }
    // A file name left from an earlier PDF choice would send the printer's output to that file, so
    // it is cleared before the native format and printer are set.
    printer_.setOutputFileName(QString());
    printer_.setOutputFormat(QPrinter::NativeFormat);
    printer_.setPrinterName(printerChoice_->currentData().toString());
}

void PrintSetupDialog::OpenPageSetup() {
    // The papers on offer are those of the printer chosen here.
    ApplyPrinter();
    // Read after ApplyPrinter, so that a change made by switching printers is not taken for the
    // user turning the paper.
    const QPageLayout::Orientation before = printer_.pageLayout().orientation();
    QPageSetupDialog setup(&printer_, this);
    // Cancelling here leaves the chosen printer applied; reject of this dialog undoes that.
    if (setup.exec() != QDialog::Accepted) {
        return;
    }
    // Turning the paper there is choosing the orientation.
    const QPageLayout::Orientation after = printer_.pageLayout().orientation();
    // Only a change counts. Accepting a new paper size with the page still in portrait leaves
    // Automatic selected, while going from portrait to landscape selects Landscape.
    if (after != before) {
        const PageOrientation chosen = after == QPageLayout::Landscape ? PageOrientation::Landscape
                                                                       : PageOrientation::Portrait;
        orientation_->setCurrentIndex(orientation_->findData(static_cast<int>(chosen)));
    }
}

void PrintSetupDialog::BrowseForFile() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Print to File"), file_->text(),
                                                      tr("PDF Files (*.pdf)"));
    // The path is empty when the user cancels, and the old name then stays. A new one goes through
    // textChanged, so UpdateControls can enable OK.
    if (!path.isEmpty()) {
        file_->setText(path);
    }
}

// The orientation goes into the options alone; the printer's page is not turned to match it here.
void PrintSetupDialog::accept() {
    ApplyPrinter();
    options_.orientation = static_cast<PageOrientation>(orientation_->currentData().toInt());
    options_.fitToPageWidth = fitToWidth_->isChecked();
    options_.allLines = allLines_->isChecked();
    QDialog::accept();
}

// Escape and closing the window end here as well, so they restore the printer like Cancel.
void PrintSetupDialog::reject() {
    // The file name goes first: setting it switches the output format.
    printer_.setOutputFileName(oldFileName_);
    printer_.setOutputFormat(oldFormat_);
    if (oldFormat_ == QPrinter::NativeFormat) {
        printer_.setPrinterName(oldPrinterName_);
    }
    // The layout comes last because changing the format or the printer can adjust the page.
    printer_.setPageLayout(oldLayout_);
    QDialog::reject();
}

}  // namespace app

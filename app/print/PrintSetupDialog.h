#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QPrinter>
#include <QStringList>

#include "app/print/SheetPrintOptions.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {

// "Print Setup": the printer that Print and Quick Print use (or a PDF file in
// its place), and how the sheet goes on the page: orientation, fitting to the
// page's width, all lines or the used ones; the paper through the platform's
// page setup dialog. OK keeps the choices in the session's printer and
// options; Cancel leaves both as they were.
class PrintSetupDialog final : public QDialog {
  public:
    // `printers` are the names of the installed printers.
    PrintSetupDialog(QPrinter& printer, SheetPrintOptions& options, const QStringList& printers,
                     QWidget* parent = nullptr);

    static QStringList InstalledPrinters();

    QComboBox* PrinterChoice() const { return printerChoice_; }
    QLineEdit* FileChoice() const { return file_; }
    QComboBox* OrientationChoice() const { return orientation_; }
    QCheckBox* FitToWidthChoice() const { return fitToWidth_; }
    QCheckBox* AllLinesChoice() const { return allLines_; }

    void accept() override;
    void reject() override;

  private:
    bool PdfChosen() const;
    void ApplyPrinter();
    void OpenPageSetup();
    void BrowseForFile();
    void UpdateControls();

    QPrinter& printer_;
    SheetPrintOptions& options_;
    // The printer as it was, for Cancel after the page setup changed it.
    QPrinter::OutputFormat oldFormat_;
    QString oldPrinterName_;
    QString oldFileName_;
    QPageLayout oldLayout_;

    QComboBox* printerChoice_;
    QLineEdit* file_;
    QPushButton* browse_;
    QComboBox* orientation_;
    QCheckBox* fitToWidth_;
    QCheckBox* allLines_;
    QPushButton* ok_ = nullptr;
};

}  // namespace app

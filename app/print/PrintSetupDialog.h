#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QPrinter>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {

// "Print Setup": the printer that Print and Quick Print use (or a PDF file in
// its place) and, through the page setup dialog, the page. OK keeps the
// choice in the session's printer; Cancel leaves the printer as it was.
class PrintSetupDialog final : public QDialog {
  public:
    // `printers` are the names of the installed printers.
    PrintSetupDialog(QPrinter& printer, const QStringList& printers, QWidget* parent = nullptr);

    static QStringList InstalledPrinters();

    QComboBox* PrinterChoice() const { return printerChoice_; }
    QLineEdit* FileChoice() const { return file_; }

    void accept() override;
    void reject() override;

  private:
    bool PdfChosen() const;
    void ApplyPrinter();
    void OpenPageSetup();
    void BrowseForFile();
    void UpdateControls();

    QPrinter& printer_;
    // The printer as it was, for Cancel after the page setup changed it.
    QPrinter::OutputFormat oldFormat_;
    QString oldPrinterName_;
    QString oldFileName_;
    QPageLayout oldLayout_;

    QComboBox* printerChoice_;
    QLineEdit* file_;
    QPushButton* browse_;
    QPushButton* ok_ = nullptr;
};

}  // namespace app

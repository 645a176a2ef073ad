/*
 * Keeps one printer and one set of print options across setup, preview and printing, so that
 * choices made in one step hold for the next. Before a preview, a question to the user or a print,
 * SheetPrinter turns the printer's page; if the user then turns it differently, that choice goes
 * into the options.
 */
#include "app/print/PrintSession.h"

#include <QCoreApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "app/print/PdfFile.h"
#include "app/print/PrintSetupDialog.h"
#include "app/print/SheetPrinter.h"

namespace app {

PrintSession::PrintSession() = default;
PrintSession::~PrintSession() = default;

// Made on first use, then the same printer for each later call.
QPrinter& PrintSession::Printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *printer_;
}

void PrintSession::Setup(QWidget* parent) {
    PrintSetupDialog setup(Printer(), options_, PrintSetupDialog::InstalledPrinters(), parent);
    setup.exec();
}

QPageLayout::Orientation PrintSession::TurnPage(const grid::CGridCtrl& grid) {
    SheetPrinter(grid, options_).TurnPage(Printer());
    return Printer().pageLayout().orientation();
}

void PrintSession::KeepTurnedPage(QPageLayout::Orientation offered) {
    const QPageLayout::Orientation now = Printer().pageLayout().orientation();
    // An orientation left as offered does not touch the options; offered portrait and now
    // landscape stores Landscape.
    if (now != offered) {
        options_.orientation =
            now == QPageLayout::Landscape ? PageOrientation::Landscape : PageOrientation::Portrait;
    }
}

void PrintSession::Preview(const grid::CGridCtrl& grid, QWidget* parent) {
    const QPageLayout::Orientation offered = TurnPage(grid);
    const SheetPrinter printer(grid, options_);
    QPrintPreviewDialog preview(&Printer(), parent);
    // The lambda refers to the local printer, which outlives the dialog because exec() blocks
    // until it closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&printer](QPrinter* device) { printer.Print(*device); });
    preview.exec();
    KeepTurnedPage(offered);
}

bool PrintSession::Ask(const grid::CGridCtrl& grid, const std::function<bool(QPrinter&)>& ask) {
    const QPageLayout::Orientation offered = TurnPage(grid);
    // A refusal leaves the options alone, even if the orientation was changed meanwhile.
    if (!ask(Printer())) {
        return false;
    }
    KeepTurnedPage(offered);
    return true;
}

QString PrintSession::Print(const grid::CGridCtrl& grid) {
    const SheetPrinter printer(grid, options_);
    QPrinter& device = Printer();
    printer.TurnPage(device);
    // With an output file set, the device only supplies settings and PrintToPdfFile does the
    // writing.
    if (!device.outputFileName().isEmpty()) {
        return PrintToPdfFile(printer, device, device.outputFileName());
    }
    if (!printer.Print(device)) {
        return QCoreApplication::translate("app::Print", "The sheet could not be printed on %1.")
            .arg(device.printerName());
    }
    return {};
}

}  // namespace app

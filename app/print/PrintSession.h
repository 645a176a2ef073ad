#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>

#include "app/print/SheetPrintOptions.h"
#include "grid/GridCtrl.h"

class QPrinter;
class QWidget;

namespace app {

// The session's printer and the user's print choices, and the print commands
// that use them: they last between prints, so a page set up once stays so.
class PrintSession {
  public:
    PrintSession();
    ~PrintSession();
    PrintSession(const PrintSession&) = delete;
    PrintSession& operator=(const PrintSession&) = delete;

    // Made on first use: finding the printers can take a while.
    QPrinter& Printer();
    SheetPrintOptions& Options() { return options_; }

    // "Print Setup": printer, page and the sheet's choices.
    void Setup(QWidget* parent);
    // Print Preview: its pages are painted as Print paints them.
    void Preview(const grid::CGridCtrl& grid, QWidget* parent);
    // Shows the print dialog `ask` on the printer, its page turned for the
    // sheet first; false when the user cancelled. An orientation the user
    // picks there is kept as the user's choice.
    bool Ask(const grid::CGridCtrl& grid, const std::function<bool(QPrinter&)>& ask);
    // Prints the sheet on the printer, or into the PDF file it names, all or
    // nothing; the error for the user, or empty.
    QString Print(const grid::CGridCtrl& grid);

  private:
    QPageLayout::Orientation TurnPage(const grid::CGridCtrl& grid);
    // The page turned away from `offered` is the user's choice from now on.
    void KeepTurnedPage(QPageLayout::Orientation offered);

    std::unique_ptr<QPrinter> printer_;
    SheetPrintOptions options_;
};

}  // namespace app

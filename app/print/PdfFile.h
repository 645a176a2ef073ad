#pragma once

#include <QString>

class QPrinter;

namespace app {

class SheetPrinter;

// Prints the sheet to a PDF file with the printer's page, orientation,
// resolution and document name, all or nothing: the pages are made in memory
// by a PDF writer of their own and replace the file only once complete, so a
// failure leaves an earlier file as it was and the printer as good as before.
// The error for the user, or empty.
QString PrintToPdfFile(const SheetPrinter& sheet, const QPrinter& settings, const QString& path);

}  // namespace app

#pragma once

#include <QString>
#include <optional>
#include <string>

#include "sheet/SheetExport.h"
#include "sheet/TabulaGrid.h"

class QWidget;

namespace app {

// Where an export goes and in which form.
struct ExportTarget {
    QString path;
    sheet::ExportOptions options;
};

// Asks where to export, the file type choosing CSV or TSV and whether every
// line goes out, starting at the suggested file and type; none when the user
// cancels. A name without an extension gets the chosen type's.
std::optional<ExportTarget> AskExportTarget(QWidget* parent, const ExportTarget& suggested);

// The sheet written to the target, all or nothing; the error for the user, or empty.
QString ExportToFile(const sheet::CTabulaGrid& grid, const ExportTarget& target);

}  // namespace app

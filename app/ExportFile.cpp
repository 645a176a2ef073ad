/*
 * Asks for an export's path and form, then writes the sheet there. One table ties each dialog
 * filter to a format and a line choice, and its order links the two: filters are built from it in
 * sequence, and the chosen filter's position leads back to its entry. The resulting target is what
 * ExportToFile takes.
 */
#include "app/ExportFile.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <array>

#include "app/WholeFileWriter.h"

namespace app {

namespace {

// Two entries may share format and extension and differ only in allLines, so the suggested type is
// matched on both fields.
struct ExportKind {
    const char* filter;
    const char* extension;
    sheet::ExportFormat format;
    bool allLines;
};

// The dialog's file types; the first is the one offered.
constexpr std::array<ExportKind, 4> kKinds = {{
    {QT_TRANSLATE_NOOP("app::Export", "CSV, used lines (*.csv)"), "csv", sheet::ExportFormat::Csv,
     false},
    {QT_TRANSLATE_NOOP("app::Export", "TSV, used lines (*.tsv)"), "tsv", sheet::ExportFormat::Tsv,
     false},
    {QT_TRANSLATE_NOOP("app::Export", "CSV, every line (*.csv)"), "csv", sheet::ExportFormat::Csv,
     true},
    {QT_TRANSLATE_NOOP("app::Export", "TSV, every line (*.tsv)"), "tsv", sheet::ExportFormat::Tsv,
     true},
}};

// The context must equal the one in the table's QT_TRANSLATE_NOOP marks, or the filters stay
// untranslated.
QString Tr(const char* text) {
    return QCoreApplication::translate("app::Export", text);
}

}  // namespace

std::optional<ExportTarget> AskExportTarget(QWidget* parent, const ExportTarget& suggested) {
    QStringList filters;
    QString chosenFilter;
    for (const ExportKind& kind : kKinds) {
        filters.push_back(Tr(kind.filter));
        if (kind.format == suggested.options.format &&
            kind.allLines == suggested.options.allLines) {
            chosenFilter = filters.back();
        }
    }
    QString path = QFileDialog::getSaveFileName(parent, Tr("Export"), suggested.path,
                                                filters.join(QStringLiteral(";;")), &chosenFilter);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    // A filter that is not in the list gives -1, raised to 0, the first entry.
    const auto index = std::max<qsizetype>(0, filters.indexOf(chosenFilter));
    const ExportKind& kind = kKinds[static_cast<std::size_t>(index)];
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QLatin1Char('.') + QLatin1String(kind.extension);
    }
    return ExportTarget{path, {kind.format, kind.allLines}};
}

QString ExportToFile(const sheet::CTabulaGrid& grid, const ExportTarget& target) {
    const std::string text = sheet::ExportSheet(grid, target.options);
    // The view borrows the bytes of text, which therefore has to outlive the call.
    return WriteWholeFile(target.path,
                          QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace app

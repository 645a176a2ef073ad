#include "app/ExportFile.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <array>

namespace app {

namespace {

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

QString Tr(const char* text) {
    return QCoreApplication::translate("app::Export", text);
}

}  // namespace

QString WriteExportFile(const QString& path, const std::string& bytes) {
    QSaveFile file(path);
    const auto size = static_cast<qint64>(bytes.size());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), size) != size ||
        !file.commit()) {
        return Tr("Cannot write \"%1\": %2.").arg(path, file.errorString());
    }
    return {};
}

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
    const auto index = std::max<qsizetype>(0, filters.indexOf(chosenFilter));
    const ExportKind& kind = kKinds[static_cast<std::size_t>(index)];
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QLatin1Char('.') + QLatin1String(kind.extension);
    }
    return ExportTarget{path, {kind.format, kind.allLines}};
}

QString ExportToFile(const sheet::CTabulaGrid& grid, const ExportTarget& target) {
    return WriteExportFile(target.path, sheet::ExportSheet(grid, target.options));
}

}  // namespace app

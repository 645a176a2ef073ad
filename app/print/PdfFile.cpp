#include "app/print/PdfFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPdfWriter>
#include <QPrinter>

#include "app/WholeFileWriter.h"
#include "app/print/SheetPrinter.h"

namespace app {

QString PrintToPdfFile(const SheetPrinter& sheet, const QPrinter& settings, const QString& path) {
    // The printer's own PDF engine writes straight into the file and keeps a
    // failed write to itself (and fails every later print through it too), so
    // it is never given the file.
    QBuffer pages;
    pages.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pages);
        writer.setResolution(settings.resolution());
        writer.setPageLayout(settings.pageLayout());
        writer.setPdfVersion(settings.pdfVersion());
        writer.setTitle(settings.docName());
        writer.setCreator(settings.creator());
        if (!sheet.Print(writer)) {
            return QCoreApplication::translate("app::Print",
                                               "The sheet could not be printed on %1.")
                .arg(path);
        }
    }
    return WriteWholeFile(path, pages.data());
}

}  // namespace app

/*
 * Carries out a parsed request and turns its outcome into an exit status. Export and PrintPdf both
 * load the document through OpenOrReport, then work on the grid of the laid-out view. Export makes
 * one text and writes it to standard output or a file, while PrintPdf first sets up an offscreen
 * Qt application and the editor's look. Errors go to standard error, which keeps standard output
 * free for the exported data.
 */
#include "app/cli/CommandLineRun.h"

#include <QApplication>
#include <QByteArrayView>
#include <QPrinter>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/Looks.h"
#include "app/SheetPlatform.h"
#include "app/WholeFileWriter.h"
#include "app/print/PdfFile.h"
#include "app/print/SheetPrinter.h"
#include "platform/TextConversion.h"
#include "sheet/DocumentFile.h"
#include "sheet/SheetExport.h"
#include "sheet/TabulaView.h"

#ifndef TABULA_VERSION
#error "TABULA_VERSION is set by the build"
#endif

namespace app::cli {

namespace {

using Mode = CommandLineRequest::Mode;

constexpr char kProgram[] = "tabula";

// Gives the failure status back, so that a caller can report and return in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return kExitFailed;
}

// A document read from a file and laid out as the editor would show it, with
// no window: the headless platform answers for fonts and colours.
class LoadedSheet {
  public:
    // The view is made once the document has been read; after a failure there is none and Grid()
    // stays null.
    sheet::FileResult Open(const std::string& path) {
        sheet::FileResult result = sheet::OpenDocumentFile(path, document_);
        if (result.ok) {
            view_ = std::make_unique<sheet::CTabulaView>(document_);
            view_->OnInitialUpdate();
        }
        return result;
    }
    const sheet::CTabulaGrid* Grid() const { return view_ ? view_->Grid() : nullptr; }

  private:
    // Has to stay declared before view_: members are destroyed in reverse order.
    sheet::CTabulaDoc document_;
    std::unique_ptr<sheet::CTabulaView> view_;  // destroyed first: it owns the sheet
};

// Sets `status` on failure alone, after the message has been printed; the caller then returns it
// as it is. On true, Grid() is not null and may be dereferenced.
bool OpenOrReport(LoadedSheet& loaded, const std::string& path, int& status) {
    const sheet::FileResult opened = loaded.Open(path);
    if (!opened.ok) {
        status = Fail(platform::ToUtf8(opened.error));
        return false;
    }
    if (loaded.Grid() == nullptr) {
        status = Fail("\"" + path + "\" holds no sheet.");
        return false;
    }
    return true;
}

// The flush matters: a short text may sit whole in stdio's buffer, so fwrite succeeds and a full
// disk shows up only when the buffer is written out.
int WriteToStandardOutput(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        return Fail(std::string("Cannot write to standard output: ") + std::strerror(errno) + ".");
    }
    return kExitOk;
}

// The view passes the bytes of `text` on uncopied and without conversion, so line ends stay as the
// export made them.
int WriteToFile(const std::string& text, const std::string& path) {
    const QString error =
        WriteWholeFile(QString::fromLocal8Bit(path.c_str()),
                       QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (!error.isEmpty()) {
        return Fail(error.toLocal8Bit().toStdString());
    }
    return kExitOk;
}

int Export(const CommandLineRequest& request) {
    LoadedSheet loaded;
    int status = kExitOk;
    if (!OpenOrReport(loaded, request.input, status)) {
        return status;
    }
    const std::string text = sheet::ExportSheet(*loaded.Grid(), request.exportOptions);
    return request.output.empty() ? WriteToStandardOutput(text) : WriteToFile(text, request.output);
}

// Takes argc by reference because QApplication keeps that reference for as long as it lives. The
// locals are destroyed in reverse order, so the sheet goes before the platform and the platform
// before the application.
int PrintPdf(const CommandLineRequest& request, int& argc, char** argv) {
    // Laid out and printed as the editor does in its default look, so that
    // the pages are the ones Print makes. The offscreen platform needs no
    // display and never shows a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this is constructed, so the variable has to be set
    // before.
    QApplication application(argc, argv);
    UseApplicationLook(LookFor(kDefaultLook));
    const SheetPlatform platform;  // outlives the sheet laid out on it
    LoadedSheet loaded;
    int status = kExitOk;
    if (!OpenOrReport(loaded, request.input, status)) {
        return status;
    }

    // The printer the Print command starts with.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const SheetPrinter sheetPrinter(*loaded.Grid());
    sheetPrinter.TurnPage(printer);
    const QString error =
        PrintToPdfFile(sheetPrinter, printer, QString::fromLocal8Bit(request.output.c_str()));
    // An empty text means success, as with WriteWholeFile.
    if (!error.isEmpty()) {
        return Fail(error.toLocal8Bit().toStdString());
    }
    return kExitOk;
}

}  // namespace

// Help and version return without loading a document or creating a Qt application.
int RunCommandLine(const CommandLineRequest& request, int& argc, char** argv) {
    switch (request.mode) {
        case Mode::Help:
            std::fputs(HelpText().c_str(), stdout);
            return kExitOk;
        case Mode::Version:
            std::printf("Tabula %s\n", TABULA_VERSION);
            return kExitOk;
        case Mode::Export:
            return Export(request);
        case Mode::PrintPdf:
            return PrintPdf(request, argc, argv);
        case Mode::BadUsage:
            return ReportBadUsage(request.problem);
        case Mode::Editor:
            break;
    }
    // Reached for Editor, which is no command-line run: nothing is printed and the status is the
    // one for bad arguments.
    return kExitUsage;
}

int ReportBadUsage(const std::string& problem) {
    std::fprintf(stderr, "%s: %s\n%s\n", kProgram, problem.c_str(), kUsageLine);
    return kExitUsage;
}

}  // namespace app::cli

#include "app/cli/CommandLineRun.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ExportFile.h"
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
constexpr mode_t kNewFileMode = 0666;

int Fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return kExitFailed;
}

// A document read from a file and laid out as the editor would show it, with
// no window: the headless platform answers for fonts and colours.
class LoadedSheet {
  public:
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
    sheet::CTabulaDoc document_;
    std::unique_ptr<sheet::CTabulaView> view_;  // destroyed first: it owns the sheet
};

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

int WriteToStandardOutput(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        return Fail(std::string("Cannot write to standard output: ") + std::strerror(errno) + ".");
    }
    return kExitOk;
}

int WriteToFile(const std::string& text, const std::string& path) {
    const QString error = WriteExportFile(QString::fromLocal8Bit(path.c_str()), text);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.toLocal8Bit().constData());
        return kExitFailed;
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

int PrintPdf(const CommandLineRequest& request, int& argc, char** argv) {
    LoadedSheet loaded;
    int status = kExitOk;
    if (!OpenOrReport(loaded, request.input, status)) {
        return status;
    }
    // Fonts need a GUI application; the offscreen platform needs no display
    // and never shows a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    // Printed next to the target and renamed over it once complete.
    const QString target = QString::fromLocal8Bit(request.output.c_str());
    const QFileInfo targetInfo(target);
    QTemporaryFile temporary(targetInfo.absoluteDir().filePath(targetInfo.fileName() +
                                                               QStringLiteral(".printing-XXXXXX")));
    if (!temporary.open()) {
        return Fail("Cannot write \"" + request.output +
                    "\": " + temporary.errorString().toStdString() + ".");
    }
    temporary.close();

    // The printer the Print command starts with.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(temporary.fileName());
    const SheetPrinter sheetPrinter(*loaded.Grid());
    sheetPrinter.TurnPage(printer);
    if (!sheetPrinter.Print(printer)) {
        return Fail("The sheet could not be printed on \"" + request.output + "\".");
    }
    // A temporary file is private to its owner; the PDF gets what a new file
    // (or the one it replaces) would have.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat existing {};
    const mode_t mode = ::stat(request.output.c_str(), &existing) == 0
                            ? existing.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)
                            : kNewFileMode & ~mask;
    ::chmod(QFile::encodeName(temporary.fileName()).constData(), mode);
    std::error_code error;
    std::filesystem::rename(temporary.fileName().toStdString(), request.output, error);
    if (error) {
        return Fail("Cannot write \"" + request.output + "\": " + error.message() + ".");
    }
    temporary.setAutoRemove(false);  // it is the target now
    return kExitOk;
}

}  // namespace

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
            std::fprintf(stderr, "%s: %s\n%s\n", kProgram, request.problem.c_str(), kUsageLine);
            return kExitUsage;
        case Mode::Editor:
            break;
    }
    return kExitUsage;
}

}  // namespace app::cli

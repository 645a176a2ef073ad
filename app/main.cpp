#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/TabulaApp.h"
#include "app/cli/CommandLineRun.h"
#include "app/instance/InstanceServer.h"
#include "app/instance/SingleInstance.h"

namespace {

// A start that fails (a file that cannot be opened) ends with this status.
constexpr int kStartFailed = 1;

bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
           std::getenv("QT_QPA_PLATFORM") != nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Export, print, help and version run on their own, before any window
    // system or a running Tabula is asked for anything.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const app::cli::CommandLineRequest request = app::cli::ParseCommandLine(arguments);
    if (request.mode != app::cli::CommandLineRequest::Mode::Editor) {
        return app::cli::RunCommandLine(request, argc, argv);
    }

    const bool headless = !HasDisplay();
    if (headless) {
        // Without a display there is no window to show: draw offscreen and
        // leave a picture of the window instead.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Read before Qt starts, which the picture's run sets up for; the
    // arguments are checked once Qt has taken its own options.
    QString screenshot =
        QString::fromLocal8Bit(app::cli::ParseEditorArguments(arguments).screenshot.c_str());
    if (headless && screenshot.isEmpty()) {
        screenshot = QDir::current().absoluteFilePath(QStringLiteral("tabula-screenshot.png"));
    }

    QApplication application(argc, argv);
    std::vector<std::string> editorArguments;
    for (const QString& argument : QApplication::arguments().mid(1)) {
        editorArguments.push_back(argument.toLocal8Bit().toStdString());
    }
    const app::cli::EditorArguments editor = app::cli::ParseEditorArguments(editorArguments);
    if (!editor.problem.empty()) {
        return app::cli::ReportBadUsage(editor.problem);
    }
    QStringList files;
    for (const std::string& file : editor.files) {
        files.push_back(QString::fromLocal8Bit(file.c_str()));
    }
    app::TabulaApp tabula;
    // Installed first, so that a signal during start-up already ends the program cleanly.
    tabula.EndOnTerminationSignals();
    // A screenshot run is its own business: it neither hands over nor serves.
    std::unique_ptr<app::instance::SingleInstance> single;
    if (screenshot.isEmpty()) {
        single = std::make_unique<app::instance::SingleInstance>(
            app::instance::SingleInstance::DefaultFolder());
        if (single->Start(files, QDir::currentPath()) ==
            app::instance::SingleInstance::Role::HandedOver) {
            return 0;
        }
    }
    if (!tabula.InitInstance(files)) {
        return kStartFailed;
    }
    if (single && single->Server() != nullptr) {
        single->Server()->SetHandler([&tabula](const app::instance::HandOver& handOver) {
            tabula.OpenHandedOver(handOver.ResolvedFiles());
        });
    }
    if (tabula.SignalExitCode() != 0) {
        return tabula.SignalExitCode();
    }
    app::MainWindow& window = *tabula.MainFrame();

    if (!screenshot.isEmpty()) {
        // Let the window lay itself out and paint once before taking the picture.
        QTimer::singleShot(0, &window, [&window, screenshot, headless] {
            QApplication::processEvents();
            const bool saved = window.grab().save(screenshot);
            if (!saved) {
                std::fprintf(stderr, "Could not save the screenshot to %s\n",
                             qPrintable(screenshot));
                QApplication::exit(1);
                return;
            }
            std::printf("Screenshot of the main window saved to %s\n", qPrintable(screenshot));
            if (headless) {
                std::printf(
                    "No display was found, so Tabula ran offscreen. To use it, start it in a "
                    "desktop session (or with DISPLAY set): build/app/tabula\n");
            }
            QApplication::quit();
        });
    }
    return QApplication::exec();
}

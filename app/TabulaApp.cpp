#include "app/TabulaApp.h"

#include <QApplication>
#include <cstdio>

#include "app/AppSettings.h"
#include "app/Documents.h"
#include "app/MainWindow.h"
#include "app/TerminationSignals.h"

namespace app {

namespace {

constexpr int kInitialWidth = 1280;
constexpr int kInitialHeight = 800;

}  // namespace

TabulaApp::TabulaApp() = default;

TabulaApp::~TabulaApp() {
    signals_.reset();
    // The documents and their sheets go while the platform is still installed.
    mainFrame_.reset();
}

void TabulaApp::EndOnTerminationSignals() {
    signals_ = std::make_unique<TerminationSignals>([this](int signal) {
        if (mainFrame_) {
            mainFrame_->KeepWorkForRecovery();
        }
        signalExitCode_ = kSignalExitBase + signal;
        QCoreApplication::exit(signalExitCode_);
    });
}

void TabulaApp::OpenHandedOver(const QStringList& files) {
    if (!mainFrame_) {
        return;
    }
    MainWindow& window = *mainFrame_;
    if (files.isEmpty()) {
        window.Docs().NewDocument();
    }
    // A file that cannot be read is reported here, in the window that serves.
    for (const QString& file : files) {
        window.Docs().OpenDocument(file);
    }
    if (window.isMinimized()) {
        window.showNormal();
    } else {
        window.show();
    }
    window.raise();
    window.activateWindow();
}

bool TabulaApp::InitInstance(const QStringList& files) {
    // The settings live under the organisation's and the program's names.
    AppSettings::Install();
    if (const QString problem = AppSettings::StoreProblem(); !problem.isEmpty()) {
        std::fprintf(stderr,
                     "Tabula: %s; this run starts with the default settings and keeps "
                     "none.\n",
                     qUtf8Printable(problem));
    }
    table_ = CommandTable::Load(CommandTable::BuiltInPath());
    QApplication::setApplicationDisplayName(table_.String(QStringLiteral("appName")));
    // Ties the windows to the installed desktop entry (its icon, its name).
    QGuiApplication::setDesktopFileName(QStringLiteral("tabula"));

    mainFrame_ = std::make_unique<MainWindow>(table_, platform_.Qt());
    if (onMainFrameCreated) {
        onMainFrameCreated(*mainFrame_);
    }
    mainFrame_->resize(kInitialWidth, kInitialHeight);

    const int restored = mainFrame_->RestoreRecoveredWork();
    if (files.isEmpty()) {
        if (restored == 0 && mainFrame_->Docs().NewDocument() == nullptr) {
            return false;
        }
    } else {
        for (const QString& file : files) {
            if (!mainFrame_->Docs().OpenDocument(file)) {
                return false;
            }
        }
    }
    mainFrame_->show();
    return true;
}

}  // namespace app

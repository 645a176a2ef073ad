#include "app/TabulaApp.h"

#include <QApplication>
#include <QFont>

#include "app/AppSettings.h"
#include "app/Documents.h"
#include "app/MainWindow.h"
#include "app/TerminationSignals.h"

namespace app {

namespace {

// The sheet is laid out for a compact dialog font of this size.
constexpr int kSheetFontPointSize = 8;
constexpr int kInitialWidth = 1280;
constexpr int kInitialHeight = 800;
const QString kScreenshotOption = QStringLiteral("--screenshot");

}  // namespace

TabulaApp::TabulaApp() : installed_(platform_) {
    QFont sheetFont = QApplication::font();
    sheetFont.setPointSize(kSheetFontPointSize);
    platform_.SetMessageFont(sheetFont);
}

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

QStringList TabulaApp::FilesOf(const QStringList& arguments) {
    QStringList files;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == kScreenshotOption) {
            ++i;
            continue;
        }
        files.push_back(arguments[i]);
    }
    return files;
}

bool TabulaApp::InitInstance(const QStringList& files) {
    // The settings live under the organisation's and the program's names.
    AppSettings::Install();
    table_ = CommandTable::Load(CommandTable::BuiltInPath());
    QApplication::setApplicationDisplayName(table_.String(QStringLiteral("appName")));
    // Ties the windows to the installed desktop entry (its icon, its name).
    QGuiApplication::setDesktopFileName(QStringLiteral("tabula"));

    mainFrame_ = std::make_unique<MainWindow>(table_, platform_);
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

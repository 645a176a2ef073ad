#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "app/AppSettings.h"
#include "app/ChildFrame.h"
#include "app/DocumentArea.h"
#include "app/DocumentTabBar.h"
#include "app/DocumentWindow.h"
#include "app/Documents.h"
#include "app/MainWindow.h"
#include "app/TabulaApp.h"
#include "app/recovery/RecoveryFolder.h"
#include "sheet/DocumentFile.h"
#include "tests/app/FakePrompts.h"

// Failed comparisons show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace apptest {

// The program started as from a command line, with its settings and its
// data (the recovery folder) in scratch folders that outlive restarts within
// one test.
// How a run of the real program ended: its status (-1 when it crashed or
// did not end) and what it wrote.
struct ProgramRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

class AppFixture : public ::testing::Test {
  protected:
    AppFixture() {
        qputenv("XDG_CONFIG_HOME", settingsFolder_.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", dataFolder_.path().toLocal8Bit());
        app::AppSettings::Install();
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder_.path());
    }
    ~AppFixture() override { Quit(); }

    // Starts the program; false when start-up failed.
    bool Start(const QStringList& files = {}) {
        Quit();
        app_ = std::make_unique<app::TabulaApp>();
        // The questions and reports of start-up come here too.
        app_->onMainFrameCreated = [this](app::MainWindow& window) { window.UsePrompts(prompts_); };
        const bool started = app_->InitInstance(files);
        if (started) {
            Settle();
        }
        return started;
    }
    void Quit() {
        if (app_ && app_->MainFrame() != nullptr) {
            app_->MainFrame()->close();
        }
        app_.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void Settle() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    app::MainWindow& Window() { return *app_->MainFrame(); }
    app::Documents& Docs() { return Window().Docs(); }
    QAction& Action(uint32_t id) {
        QAction* action = Window().Commands().Action(id);
        EXPECT_NE(action, nullptr) << id;
        return *action;
    }
    bool Enabled(uint32_t id) {
        Window().Commands().UpdateAll();
        return Action(id).isEnabled();
    }
    bool Checked(uint32_t id) {
        Window().Commands().UpdateAll();
        return Action(id).isChecked();
    }
    QString SettingsFile() const { return QSettings().fileName(); }
    QString WriteFile(const QString& name, const QByteArray& bytes) const {
        const QString path = filesFolder_.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    // A document file written by the document code, whatever its format.
    QString SaveNewDocument(const QString& name) const {
        const QString path = filesFolder_.filePath(name);
        sheet::CTabulaDoc document;
        document.OnNewDocument();
        const sheet::FileResult result =
            sheet::SaveDocumentFile(QFile::encodeName(path).toStdString(), document);
        EXPECT_TRUE(result.ok);
        return path;
    }
    QString FilePath(const QString& name) const { return filesFolder_.filePath(name); }
    static QString RecoveryRoot() { return app::recovery::DefaultRoot(); }
    // What a program started from a test needs to find the same folders.
    QProcessEnvironment ProgramEnvironment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsFolder_.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataFolder_.path());
        // Programs of a test hand their files to each other, never to those
        // of another test or to the user's own Tabula.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder_.path());
        return environment;
    }
    // The real program, with no display to find: whatever it does must not need one.
    QProcessEnvironment HeadlessEnvironment() const {
        QProcessEnvironment environment = ProgramEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(QString::fromLatin1(name));
        }
        return environment;
    }
    // Runs the real program headless to its end, in the folder when one is named.
    ProgramRun RunProgram(const QStringList& arguments, const QString& folder = {}) const {
        QProcess program;
        program.setProcessEnvironment(HeadlessEnvironment());
        if (!folder.isEmpty()) {
            program.setWorkingDirectory(folder);
        }
        program.start(QStringLiteral(TABULA_PROGRAM), arguments);
        ProgramRun run;
        if (!program.waitForFinished(kProgramRunWait)) {
            ADD_FAILURE() << "the program did not end";
            return run;
        }
        run.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        run.out = program.readAllStandardOutput();
        run.err = program.readAllStandardError();
        return run;
    }

    static constexpr int kProgramRunWait = 30000;

    QTemporaryDir settingsFolder_;
    QTemporaryDir dataFolder_;
    QTemporaryDir runtimeFolder_;
    QTemporaryDir filesFolder_;
    // Declared before the program, which borrows it.
    FakePrompts prompts_;
    std::unique_ptr<app::TabulaApp> app_;
};

}  // namespace apptest

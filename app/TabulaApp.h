#pragma once

#include <QStringList>
#include <functional>
#include <memory>

#include "app/CommandTable.h"
#include "app/SheetPlatform.h"

namespace app {

class MainWindow;
class TerminationSignals;

// The application: start-up in order (settings, the commands and the
// document names, the main window, the work an earlier run left unsaved, the
// command line) and shut-down. Needs a QApplication.
class TabulaApp {
  public:
    TabulaApp();
    ~TabulaApp();
    TabulaApp(const TabulaApp&) = delete;
    TabulaApp& operator=(const TabulaApp&) = delete;

    // Starts the program with the files of the command line. False when the
    // program must end; the files that failed have been reported then.
    // Restored documents take the place of the new document that a start
    // without files opens.
    bool InitInstance(const QStringList& files);
    // Called with the main window as soon as it exists, before any document
    // is opened or restored: where its questions and reports can be redirected.
    std::function<void(MainWindow&)> onMainFrameCreated;

    // Opens what a later start of Tabula handed over: its files as
    // documents, or a new document when it named none; then brings the
    // window forward.
    void OpenHandedOver(const QStringList& files);

    // From now on SIGTERM, SIGINT and SIGHUP end the program from its event
    // loop: the unsaved work of every document is copied to the recovery
    // folder first, and the program exits with 128 + the signal's number.
    void EndOnTerminationSignals();
    static constexpr int kSignalExitBase = 128;
    // The exit code a termination signal asked for, 0 while none came. A
    // signal during start-up (say, while a question is open) ends the nested
    // loop only, so the caller checks this before running the main loop.
    int SignalExitCode() const { return signalExitCode_; }
    MainWindow* MainFrame() const { return mainFrame_.get(); }
    const CommandTable& Commands() const { return table_; }

  private:
    SheetPlatform platform_;
    CommandTable table_;
    std::unique_ptr<MainWindow> mainFrame_;
    std::unique_ptr<TerminationSignals> signals_;
    int signalExitCode_ = 0;
};

}  // namespace app

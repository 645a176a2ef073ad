#pragma once

#include <QStringList>
#include <memory>

#include "app/CommandTable.h"
#include "platform/Platform.h"
#include "platform/qt/QtPlatform.h"

namespace app {

class MainWindow;

// The application: start-up in order (settings, the commands and the
// document names, the main window, the command line) and shut-down. Needs a
// QApplication.
class TabulaApp {
  public:
    TabulaApp();
    ~TabulaApp();
    TabulaApp(const TabulaApp&) = delete;
    TabulaApp& operator=(const TabulaApp&) = delete;

    // Starts the program with the files of the command line. False when the
    // program must end; the files that failed have been reported then.
    bool InitInstance(const QStringList& files);
    MainWindow* MainFrame() const { return mainFrame_.get(); }
    const CommandTable& Commands() const { return table_; }

    // The files named on a command line (everything but our own options).
    static QStringList FilesOf(const QStringList& arguments);

  private:
    platform::qt::QtPlatform platform_;
    platform::ScopedPlatform installed_;
    CommandTable table_;
    std::unique_ptr<MainWindow> mainFrame_;
};

}  // namespace app

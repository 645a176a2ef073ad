#pragma once

#include <QMainWindow>

class QMdiArea;

namespace app {

class DocumentWindow;

// The main window: documents in tabbed child windows.
class MainWindow final : public QMainWindow {
  public:
    MainWindow();

    // Opens a new document in its own tab; returns its page.
    DocumentWindow* NewDocument();
    DocumentWindow* ActiveDocument() const;

  private:
    QMdiArea* documents_;
    int nextDocumentNumber_ = 1;
};

}  // namespace app

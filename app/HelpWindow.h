#pragma once

#include <QDialog>

class QTextBrowser;

namespace app {

// The user guide shipped inside the program, in a window of its own.
class HelpWindow final : public QDialog {
  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the guide, reusing the window when it is open already.
    static HelpWindow* Show(QWidget* parent);
    QTextBrowser* Browser() const { return browser_; }

  private:
    QTextBrowser* browser_;
};

}  // namespace app

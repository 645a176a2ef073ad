#pragma once

#include <QObject>

class QStatusBar;
class QWidget;

namespace app {

// Keeps a normal status bar pane hidden while a temporary message covers it.
// The status bar hides such panes when a message comes, but when it lays
// itself out again (a change of look does that) it shows them later through a
// queued call, and the message would be drawn over the pane.
class StatusPaneGuard final : public QObject {
  public:
    StatusPaneGuard(QStatusBar& bar, QWidget& pane);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QStatusBar& bar_;
    QWidget& pane_;
};

}  // namespace app

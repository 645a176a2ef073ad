#pragma once

#include <QObject>

#include "platform/DropTarget.h"
#include "platform/Window.h"

class QWidget;

namespace platform::qt {

// Answers the drags over one widget through a drop-target sink: what the
// sink refuses is ignored, so the desktop shows its no-drop feedback and a
// release delivers nothing. Lives as a child of the widget.
class DropTargetFilter final : public QObject {
  public:
    DropTargetFilter(QWidget* widget, Window& window, DropTargetSink& target);
    ~DropTargetFilter() override;

    // The filter serving a widget, if any.
    static DropTargetFilter* Of(QWidget* widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* widget_;
    Window& window_;
    DropTargetSink& target_;
};

}  // namespace platform::qt

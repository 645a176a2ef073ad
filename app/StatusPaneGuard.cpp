#include "app/StatusPaneGuard.h"

#include <QEvent>
#include <QStatusBar>
#include <QWidget>

namespace app {

StatusPaneGuard::StatusPaneGuard(QStatusBar& bar, QWidget& pane)
    : QObject(&pane), bar_(bar), pane_(pane) {
    pane_.installEventFilter(this);
}

bool StatusPaneGuard::eventFilter(QObject* watched, QEvent* event) {
    // ShowToParent comes last in showing, so hiding here leaves no half-shown pane.
    if (watched == &pane_ && event->type() == QEvent::ShowToParent &&
        !bar_.currentMessage().isEmpty()) {
        pane_.hide();
        // Hidden as the status bar hides it, so that it comes back when the
        // message goes.
        pane_.setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace app

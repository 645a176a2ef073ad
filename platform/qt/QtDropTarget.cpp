/*
 * Turns Qt's drag events on one widget into calls on a drop-target sink, and the sink's answers
 * back into Qt drop actions. The filter sees events before the widget does: enter and move ask the
 * sink for an effect, leave notifies it, and a drop asks whether the data was taken. The dragged
 * data is wrapped afresh for each event that carries it.
 */
#include "platform/qt/QtDropTarget.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QWidget>

#include "platform/qt/MouseFlags.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtConvert.h"

namespace platform::qt {

namespace {

const char kFilterName[] = "tabula-drop-target";

// The dragged data as a reader, for as long as the event lasts.
class DraggedData final : public DataObject {
  public:
    explicit DraggedData(const QMimeData* data) : data_(data) {}
    bool IsTextAvailable() const override { return QtClipboard::OffersPlainText(data_); }
    std::optional<std::string> GetTextBlock() const override {
        return QtClipboard::PlainTextBytes(data_);
    }

  private:
    // Borrowed from the Qt event, so a sink must not keep the reader beyond the call.
    const QMimeData* data_;
};

Qt::DropAction ToDropAction(uint32_t effect) {
    // When both bits are set, move wins over copy; with neither, the drag is refused.
    if ((effect & DROPEFFECT_MOVE) != 0) {
        return Qt::MoveAction;
    }
    if ((effect & DROPEFFECT_COPY) != 0) {
        return Qt::CopyAction;
    }
    return Qt::IgnoreAction;
}

// Accepts a drag move (or enter) with the effect, or ignores it so the
// desktop shows that nothing would be dropped.
void Answer(QDragMoveEvent& event, uint32_t effect) {
    const Qt::DropAction action = ToDropAction(effect);
    if (action == Qt::IgnoreAction) {
        event.ignore();
        return;
    }
    event.setDropAction(action);
    event.accept();
}

}  // namespace

DropTargetFilter::DropTargetFilter(QWidget* widget, Window& window, DropTargetSink& target)
    : QObject(widget), widget_(widget), window_(window), target_(target) {
    setObjectName(QLatin1String(kFilterName));
    // Without this Qt would deliver no drag events to the widget, and the filter would have
    // nothing to answer.
    widget_->setAcceptDrops(true);
    widget_->installEventFilter(this);
}

DropTargetFilter::~DropTargetFilter() {
    widget_->removeEventFilter(this);
}

DropTargetFilter* DropTargetFilter::Of(QWidget* widget) {
    // The class declares no Q_OBJECT, so a search by type alone would match other QObject children
    // too; the object name is what singles the filter out.
    return widget != nullptr ? widget->findChild<DropTargetFilter*>(QLatin1String(kFilterName),
                                                                    Qt::FindDirectChildrenOnly)
                             : nullptr;
}

bool DropTargetFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != widget_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
            auto& drag = static_cast<QDragMoveEvent&>(*event);
            const DraggedData data(drag.mimeData());
            const uint32_t keyState = ToMouseFlags(drag.buttons(), drag.modifiers());
            const Point point = FromQPoint(drag.position().toPoint());
            Answer(drag, event->type() == QEvent::DragEnter
                             ? target_.OnDragEnter(window_, data, keyState, point)
                             : target_.OnDragOver(window_, data, keyState, point));
            // True ends the event here, so the widget's own drag handlers do not run and cannot
            // change the answer.
            return true;
        }
        case QEvent::DragLeave:
            target_.OnDragLeave(window_);
            return true;
        case QEvent::Drop: {
            auto& drop = static_cast<QDropEvent&>(*event);
            const DraggedData data(drop.mimeData());
            // An action other than move, such as a link, is reported as a copy.
            const uint32_t effect =
                drop.dropAction() == Qt::MoveAction ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
            if (target_.OnDrop(window_, data, effect, FromQPoint(drop.position().toPoint()))) {
                drop.accept();
            } else {
                drop.setDropAction(Qt::IgnoreAction);
                drop.ignore();
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace platform::qt

/*
 * Creates a QAction for each command of the table and keeps it in step with the registry. A
 * triggered action goes to Run, which asks the registry, runs the command and refreshes the
 * actions. User input seen by the application-wide event filter, and clipboard changes, go through
 * ScheduleUpdate instead, which folds a burst of requests into one UpdateAll on a later turn of
 * the event loop.
 */
#include "app/CommandManager.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace app {

CommandManager::CommandManager(const CommandTable& table, const CommandRegistry& registry,
                               QWidget* window)
    : QObject(window), table_(table), registry_(registry) {
    for (const CommandInfo& info : table.Commands()) {
        auto* action = new QAction(info.text, window);
        action->setStatusTip(info.tip);
        action->setToolTip(info.Label().remove(QLatin1Char('&')));
        action->setData(info.id);
        action->setObjectName(info.name);
        action->setShortcuts(table.KeysOf(info.id));
        action->setShortcutContext(Qt::WindowShortcut);
        if (!info.group.isEmpty()) {
            // A reference into the map: the first command of a group finds null and stores the new
            // group through it, and later ones join that group.
            QActionGroup*& group = groups_[info.group];
            if (group == nullptr) {
                group = new QActionGroup(this);
                group->setExclusive(true);
            }
            action->setCheckable(true);
            group->addAction(action);
        }
        const uint32_t id = info.id;
        // A check mark is ours to set: the action must not toggle itself.
        connect(action, &QAction::triggered, this, [this, id] { Run(id); });
        // Accelerators work whether or not a menu holding the action is shown.
        window->addAction(action);
        actions_[id] = action;
    }
    // The window may still be building itself: its first update is its own to ask for.
    QApplication::instance()->installEventFilter(this);
    // Paste follows the clipboard whoever fills it, and whenever the news of
    // it arrives: another program, or the desktop's clipboard keeper, may
    // change it long after the user's last key.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &CommandManager::ScheduleUpdate);
}

CommandManager::~CommandManager() {
    QApplication::instance()->removeEventFilter(this);
}

QAction* CommandManager::Action(uint32_t id) const {
    const auto found = actions_.find(id);
    return found != actions_.end() ? found->second : nullptr;
}

bool CommandManager::Run(uint32_t id) {
    // Asked afresh, because the action may still show the state of the last update. If the command
    // turns out to be disabled, the update below makes the action show that.
    const CommandState state = registry_.Query(id);
    if (!state.enabled) {
        UpdateAll();
        return false;
    }
    if (beforeRun) {
        beforeRun();
    }
    const bool handled = registry_.Run(id);
    // Also puts the check mark right: Qt toggles a checkable action when it is picked, and this
    // sets it back to what the registry says.
    UpdateAll();
    return handled;
}

void CommandManager::UpdateAll() {
    // Cleared before the work, so a pending timer finds nothing left to do, while a request made
    // during this update can schedule another.
    updateScheduled_ = false;
    for (const auto& [id, action] : actions_) {
        const CommandState state = registry_.Query(id);
        action->setEnabled(state.enabled);
        if (state.subject) {
            ShowSubject(id, *action, *state.subject);
        }
        // The group test keeps a radio item checkable even when the registry's answer carries no
        // mark, as it does when the first handler takes the command.
        if (state.checkable || action->actionGroup() != nullptr) {
            action->setCheckable(true);
            action->setChecked(state.checked);
        } else if (action->isCheckable()) {
            action->setChecked(false);
            action->setCheckable(false);
        }
    }
    if (afterUpdate) {
        afterUpdate();
    }
}

void CommandManager::ShowSubject(uint32_t id, QAction& action, const std::u16string& subject) {
    const CommandInfo* info = table_.Find(id);
    if (info == nullptr) {
        return;
    }
    // "&Undo\tCtrl+Z" with "Paste" becomes "&Undo Paste\tCtrl+Z".
    const QString named =
        subject.empty() ? QString() : QLatin1Char(' ') + QString::fromStdU16String(subject);
    // Starts from the table's text, not the action's current one, or the subjects of earlier
    // updates would pile up. An empty subject brings back the plain label.
    const QString label = info->Label() + named;
    QString text = label;
    if (const qsizetype tab = info->text.indexOf(QLatin1Char('\t')); tab >= 0) {
        text += info->text.mid(tab);
    }
    // Tooltip and status tip come from the same label and subject, so when the text is unchanged
    // they are too, and the action sends no needless change signals.
    if (action.text() == text) {
        return;
    }
    action.setText(text);
    action.setToolTip(QString(label).remove(QLatin1Char('&')));
    action.setStatusTip(named.isEmpty() ? info->tip : info->tip + QLatin1Char(':') + named);
}

void CommandManager::ScheduleUpdate() {
    if (updateScheduled_) {
        return;
    }
    updateScheduled_ = true;
    // A timer of zero fires once control is back in the event loop. With this as its context, the
    // call is dropped if the manager is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (updateScheduled_) {
            UpdateAll();
        }
    });
}

// Only watches, and lets the event go on. A filter sees the event before its receiver does, so
// updating right here would show the state from before the key or click took effect.
bool CommandManager::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
            ScheduleUpdate();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace app

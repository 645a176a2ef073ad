#pragma once

#include <QActionGroup>
#include <QObject>
#include <cstdint>
#include <functional>
#include <map>

#include "app/CommandRegistry.h"
#include "app/CommandTable.h"

class QAction;
class QWidget;

namespace app {

// One action per command, shared by the menus, the accelerators and the
// ribbon, so that each shows the same enablement and check state. States are
// refreshed through one path, UpdateAll, run when the user has done
// something (the desktop's idle update) and before a menu opens.
class CommandManager final : public QObject {
  public:
    // The registry answers for the commands and must outlive the manager.
    CommandManager(const CommandTable& table, const CommandRegistry& registry, QWidget* window);
    ~CommandManager() override;

    const CommandTable& Table() const { return table_; }
    // Null for a command the table does not know.
    QAction* Action(uint32_t id) const;
    // Runs a command the way a menu pick would, if it is enabled.
    bool Run(uint32_t id);
    void UpdateAll();
    // Asks for UpdateAll once the current event is done.
    void ScheduleUpdate();
    // Runs before every command that runs, for state that the last command left.
    std::function<void()> beforeRun;
    // Runs at the end of every update, for state shown outside the commands.
    std::function<void()> afterUpdate;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Names what the command acts on in its menu text, tooltip and status prompt.
    void ShowSubject(uint32_t id, QAction& action, const std::u16string& subject);

    const CommandTable& table_;
    const CommandRegistry& registry_;
    std::map<uint32_t, QAction*> actions_;
    std::map<QString, QActionGroup*> groups_;
    bool updateScheduled_ = false;
};

}  // namespace app

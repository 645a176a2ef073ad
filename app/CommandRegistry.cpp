/*
 * Reports the state of a command and runs it, giving the first handler its say before the
 * registry's own entries. Query and Run both start with AskFirst, so a command's state and its
 * action come from the same side.
 */
#include "app/CommandRegistry.h"

#include <utility>

namespace app {

void CommandRegistry::Add(uint32_t id, Command command) {
    commands_[id] = std::move(command);
}

void CommandRegistry::SetSubject(uint32_t id, std::function<std::u16string()> subject) {
    subjects_[id] = std::move(subject);
}

int CommandRegistry::AskFirst(uint32_t id) const {
    return first_.query ? first_.query(id) : -1;
}

CommandState CommandRegistry::Query(uint32_t id) const {
    if (const int answer = AskFirst(id); answer >= 0) {
        // The handler's answer replaces the entry's completely: no mark and no subject.
        return {answer == 1, false, false, {}};
    }
    const auto found = commands_.find(id);
    if (found == commands_.end()) {
        return {};
    }
    const Command& command = found->second;
    const bool checkable = static_cast<bool>(command.checked);
    // enabled is called without a test, so an entry must supply it, as it must supply run; only
    // checked may be left empty.
    CommandState state{command.enabled(), checkable, checkable && command.checked(), {}};
    if (const auto subject = subjects_.find(id); subject != subjects_.end() && subject->second) {
        state.subject = subject->second();
    }
    return state;
}

bool CommandRegistry::Run(uint32_t id) const {
    // An answer of 0 goes to the handler as well: it means handled but disabled.
    if (AskFirst(id) >= 0) {
        return first_.run(id);
    }
    const auto found = commands_.find(id);
    if (found == commands_.end()) {
        return false;
    }
    found->second.run();
    return true;
}

}  // namespace app

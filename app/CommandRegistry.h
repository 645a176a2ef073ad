#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace app {

// What the update path learns about a command.
struct CommandState {
    bool enabled = false;
    // Set when the command shows a check or radio mark.
    bool checkable = false;
    bool checked = false;
    // What the command would act on now ("Paste" for Undo, empty for
    // nothing), named in its texts; none for a command whose texts never change.
    std::optional<std::u16string> subject;
};

// One command of the shell: when it can run, its mark, and what it does.
struct Command {
    std::function<bool()> enabled;
    // Empty for a command that shows no check or radio mark.
    std::function<bool()> checked;
    std::function<void()> run;
};

// Every command the shell answers for, one entry each; a command without an
// entry stays disabled. Someone may be asked first: the active document's
// view, which takes the commands it knows (copy, paste, select all).
class CommandRegistry final {
  public:
    // Asked before the entries: -1 when it does not handle the command, else
    // 1 (enabled) or 0; runs what it handles.
    struct FirstHandler {
        std::function<int(uint32_t id)> query;
        std::function<bool(uint32_t id)> run;
    };

    // A second entry for the same command replaces the first.
    void Add(uint32_t id, Command command);
    void SetFirstHandler(FirstHandler handler) { first_ = std::move(handler); }
    // Names what a command would act on now, for its texts.
    void SetSubject(uint32_t id, std::function<std::u16string()> subject);

    CommandState Query(uint32_t id) const;
    // True when someone handled the command. Runs it whether or not it is
    // enabled: asking is the caller's part.
    bool Run(uint32_t id) const;

  private:
    // The first handler's answer for a command, or -1.
    int AskFirst(uint32_t id) const;

    std::map<uint32_t, Command> commands_;
    std::map<uint32_t, std::function<std::u16string()>> subjects_;
    FirstHandler first_;
};

}  // namespace app

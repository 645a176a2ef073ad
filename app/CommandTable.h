#pragma once

#include <QHash>
#include <QKeySequence>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

namespace app {

// One command as the menus and the ribbon show it. The menu text may carry a
// tab and the shortcut text after it.
struct CommandInfo {
    uint32_t id = 0;
    QString name;
    QString text;
    QString tip;
    // Commands of one group are radio items: the looks.
    QString group;

    // The text without the shortcut part, for buttons and lists.
    QString Label() const;
};

// An entry of a menu definition.
struct MenuNode {
    enum class Kind { Command, Separator, Submenu, RecentFiles, WindowList };
    Kind kind = Kind::Command;
    uint32_t command = 0;
    QString text;
    std::vector<MenuNode> items;
};

struct Accelerator {
    QKeySequence key;
    uint32_t command = 0;
};

// The commands, accelerators, menus and strings of the program, read from
// the data file shipped inside it.
class CommandTable {
  public:
    // Menu 128 is shown without a document, menu 130 with one.
    static constexpr int kMenuNoDocument = 128;
    static constexpr int kMenuWithDocument = 130;

    // Reads the table; an unreadable or malformed file gives an empty table
    // and a reason in `error`.
    static CommandTable Load(const QString& path, QString* error = nullptr);
    // The table built into the program.
    static const QString& BuiltInPath();

    const std::vector<CommandInfo>& Commands() const { return commands_; }
    const CommandInfo* Find(uint32_t id) const;
    const std::vector<Accelerator>& Accelerators() const { return accelerators_; }
    QList<QKeySequence> KeysOf(uint32_t id) const;
    const std::vector<MenuNode>& Menu(int id) const;
    QString String(const QString& key) const { return strings_.value(key); }

  private:
    std::vector<CommandInfo> commands_;
    std::map<uint32_t, std::size_t> index_;
    std::vector<Accelerator> accelerators_;
    std::map<int, std::vector<MenuNode>> menus_;
    QHash<QString, QString> strings_;
};

}  // namespace app

/*
 * Turns the JSON definition into commands, accelerators, menus and strings, and answers lookups in
 * them. Load reads the document one section after another; a missing section reads as empty and is
 * no error. Find goes from an id through an index to a position in the command list, while Menu
 * and KeysOf look at their own collections. Find and Menu hand out a pointer and a reference
 * instead of copies, so the table has to outlive their use.
 */
#include "app/CommandTable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace app {

namespace {

// The words a menu's array may hold in place of a command number.
const QString kSeparator = QStringLiteral("-");
const QString kRecentFiles = QStringLiteral("recent-files");
const QString kWindowList = QStringLiteral("window-list");

// The JSON type decides what an item is: a number is a command, a string one of the special words,
// an object a submenu. An array of 101, "-" and an object whose items are 102 and 103 gives a
// command, a separator and a submenu of two commands.
std::vector<MenuNode> ReadMenuItems(const QJsonArray& items) {
    std::vector<MenuNode> nodes;
    for (const QJsonValue& value : items) {
        MenuNode node;
        if (value.isDouble()) {
            node.command = static_cast<uint32_t>(value.toInt());
        } else if (value.isString()) {
            const QString word = value.toString();
            if (word == kSeparator) {
                node.kind = MenuNode::Kind::Separator;
            } else if (word == kRecentFiles) {
                node.kind = MenuNode::Kind::RecentFiles;
            } else if (word == kWindowList) {
                node.kind = MenuNode::Kind::WindowList;
            } else {
                // An unknown word drops this one item and keeps the rest of the menu.
                continue;
            }
        } else if (value.isObject()) {
            const QJsonObject object = value.toObject();
            node.kind = MenuNode::Kind::Submenu;
            node.text = object.value(QStringLiteral("text")).toString();
            // Submenus nest by recursion, as deep as the JSON does. Without an "items" array the
            // submenu is kept but empty.
            node.items = ReadMenuItems(object.value(QStringLiteral("items")).toArray());
        } else {
            continue;
        }
        nodes.push_back(std::move(node));
    }
    return nodes;
}

}  // namespace

QString CommandInfo::Label() const {
    // "&Open\tCtrl+O" gives "&Open", and a text without a tab comes back whole. The "&" stays in,
    // for callers that need plain words to remove.
    return text.section(QLatin1Char('\t'), 0, 0);
}

const QString& CommandTable::BuiltInPath() {
    static const QString path = QStringLiteral(":/tabula/commands.json");
    return path;
}

// On failure the table comes back empty and the reason goes to error, which may be null when the
// caller does not want it.
CommandTable CommandTable::Load(const QString& path, QString* error) {
    CommandTable table;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return table;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        if (error != nullptr) {
            *error = parseError.errorString();
        }
        return table;
    }
    const QJsonObject root = document.object();
    for (const QJsonValue& value : root.value(QStringLiteral("commands")).toArray()) {
        // A missing field reads as 0 or as empty text; no command entry is turned down here.
        const QJsonObject object = value.toObject();
        CommandInfo info;
        info.id = static_cast<uint32_t>(object.value(QStringLiteral("id")).toInt());
        info.name = object.value(QStringLiteral("name")).toString();
        info.text = object.value(QStringLiteral("text")).toString();
        info.tip = object.value(QStringLiteral("tip")).toString();
        info.group = object.value(QStringLiteral("group")).toString();
        // Taken before the push, the size is the position the new entry will get: 2 for the third
        // command. Positions stay right when the growing vector moves its elements, which pointers
        // would not. If an id occurs twice, the index leads to the later entry.
        table.index_[info.id] = table.commands_.size();
        table.commands_.push_back(std::move(info));
    }
    for (const QJsonValue& value : root.value(QStringLiteral("accelerators")).toArray()) {
        const QJsonObject object = value.toObject();
        Accelerator accelerator;
        // PortableText reads key names such as "Ctrl+S" the same way whatever language the user's
        // system has.
        accelerator.key = QKeySequence::fromString(object.value(QStringLiteral("key")).toString(),
                                                   QKeySequence::PortableText);
        accelerator.command =
            static_cast<uint32_t>(object.value(QStringLiteral("command")).toInt());
        // A missing or empty key text gives an empty sequence, which could never be pressed, so
        // the entry is left out.
        if (!accelerator.key.isEmpty()) {
            table.accelerators_.push_back(accelerator);
        }
    }
    const QJsonObject menus = root.value(QStringLiteral("menus")).toObject();
    for (auto it = menus.begin(); it != menus.end(); ++it) {
        // JSON object keys are text, so the menu's number is parsed from its key.
        table.menus_[it.key().toInt()] = ReadMenuItems(it.value().toArray());
    }
    const QJsonObject strings = root.value(QStringLiteral("strings")).toObject();
    for (auto it = strings.begin(); it != strings.end(); ++it) {
        table.strings_.insert(it.key(), it.value().toString());
    }
    return table;
}

// Null for an unknown id, which callers have to test for.
const CommandInfo* CommandTable::Find(uint32_t id) const {
    const auto found = index_.find(id);
    return found != index_.end() ? &commands_[found->second] : nullptr;
}

// Keeps the order of the definition, which matters to QAction::setShortcuts: the first key is the
// primary one, shown in menus.
QList<QKeySequence> CommandTable::KeysOf(uint32_t id) const {
    QList<QKeySequence> keys;
    for (const Accelerator& accelerator : accelerators_) {
        if (accelerator.command == id) {
            keys.push_back(accelerator.key);
        }
    }
    return keys;
}

const std::vector<MenuNode>& CommandTable::Menu(int id) const {
    // One shared empty list, so that an unknown menu can still be answered with a reference that
    // stays valid.
    static const std::vector<MenuNode> none;
    const auto found = menus_.find(id);
    return found != menus_.end() ? found->second : none;
}

}  // namespace app

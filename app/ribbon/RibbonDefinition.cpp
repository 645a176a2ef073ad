/*
 * Turns the ribbon's JSON into a RibbonDefinition and searches the finished tree. Load takes the
 * root object apart section by section and hands the element arrays to ReadElements, which calls
 * itself for submenus. Missing keys and values of the wrong type raise no error: Qt's JSON
 * accessors answer with empty texts, empty arrays or zeros, so the caller gets a sparser ribbon
 * instead of a failure. Visit walks the elements depth first and returns a pointer into the
 * definition's own vectors, which holds only while those vectors stay unchanged.
 */
#include "app/ribbon/RibbonDefinition.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace app::ribbon {

namespace {

QString Text(const QJsonObject& object, const char* key) {
    return object.value(QLatin1String(key)).toString();
}

// A value that is not a whole number in int's range gives 0, the same as an element's default
// command.
uint32_t Command(const QJsonValue& value) {
    return static_cast<uint32_t>(value.toInt());
}

std::vector<RibbonElement> ReadElements(const QJsonArray& array) {
    std::vector<RibbonElement> elements;
    for (const QJsonValue& value : array) {
        RibbonElement element;
        // The JSON type picks the element: any string is a separator whatever it says, a bare
        // number is a button with just a command, and anything else is read as an object.
        if (value.isString()) {
            element.kind = RibbonElement::Kind::Separator;
        } else if (value.isDouble()) {
            element.command = Command(value);
        } else {
            const QJsonObject object = value.toObject();
            element.command = Command(object.value(QStringLiteral("command")));
            element.text = Text(object, "text");
            element.icon = Text(object, "icon");
            element.keyTip = Text(object, "keyTip");
            element.menuKeyTip = Text(object, "menuKeyTip");
            element.label = Text(object, "label");
            element.large = Text(object, "size") == QLatin1String("large");
            if (Text(object, "kind") == QLatin1String("check")) {
                element.kind = RibbonElement::Kind::Check;
            }
            // A missing "items" gives an empty array, which ends the recursion.
            element.items = ReadElements(object.value(QStringLiteral("items")).toArray());
        }
        elements.push_back(std::move(element));
    }
    return elements;
}

// Tests an element before its items, so a button is found ahead of a match in its own submenu.
const RibbonElement* VisitAll(const std::vector<RibbonElement>& elements,
                              const std::function<bool(const RibbonElement&)>& visit) {
    for (const RibbonElement& element : elements) {
        if (visit(element)) {
            return &element;
        }
        if (const RibbonElement* found = VisitAll(element.items, visit)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

const RibbonElement* RibbonDefinition::Visit(
    const std::function<bool(const RibbonElement&)>& visit) const {
    // The list holds pointers, so the vectors are not copied and the returned element belongs to
    // this definition.
    for (const auto* elements : {&mainItems, &mainPanelButtons}) {
        if (const RibbonElement* found = VisitAll(*elements, visit)) {
            return found;
        }
    }
    for (const RibbonCategory& category : categories) {
        for (const RibbonPanel& panel : category.panels) {
            if (const RibbonElement* found = VisitAll(panel.elements, visit)) {
                return found;
            }
        }
    }
    return nullptr;
}

const QString& RibbonDefinition::BuiltInPath() {
    static const QString path = QStringLiteral(":/tabula/ribbon.json");
    return path;
}

RibbonDefinition RibbonDefinition::Load(const QString& path) {
    RibbonDefinition definition;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return definition;
    }
    // Text that does not parse gives an empty object, and the loops below then run zero times.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();

    const QJsonObject main = root.value(QStringLiteral("applicationButton")).toObject();
    definition.mainButtonText = Text(main, "text");
    definition.mainButtonKeyTip = Text(main, "keyTip");
    definition.mainItems = ReadElements(main.value(QStringLiteral("items")).toArray());
    definition.mainPanelButtons =
        ReadElements(main.value(QStringLiteral("mainPanelButtons")).toArray());
    const QJsonObject recent = main.value(QStringLiteral("recentFiles")).toObject();
    definition.recentFilesText = Text(recent, "text");
    // Recent files stay enabled unless the data holds an explicit false.
    definition.recentFilesEnabled = recent.value(QStringLiteral("enabled")).toBool(true);

    for (const QJsonValue& value : root.value(QStringLiteral("quickAccessToolbar")).toArray()) {
        definition.quickAccess.push_back(Command(value));
    }
    for (const QJsonValue& value : root.value(QStringLiteral("tabRow")).toArray()) {
        const QJsonObject object = value.toObject();
        // The presence of "items" tells the Style menu from the help button; an entry without it
        // overwrites the help command and key tip read before.
        if (object.contains(QStringLiteral("items"))) {
            definition.styleText = Text(object, "text");
            definition.styleKeyTip = Text(object, "keyTip");
            for (const QJsonValue& item : object.value(QStringLiteral("items")).toArray()) {
                definition.styleCommands.push_back(Command(item));
            }
            const QJsonObject texts = object.value(QStringLiteral("texts")).toObject();
            // JSON keys are strings, so the command numbers are parsed back: the key "12" becomes
            // 12, and a key that is no number becomes 0.
            for (auto it = texts.begin(); it != texts.end(); ++it) {
                definition.styleTexts.insert(it.key().toUInt(), it.value().toString());
            }
        } else {
            definition.helpCommand = Command(object.value(QStringLiteral("command")));
            definition.helpKeyTip = Text(object, "keyTip");
        }
    }
    for (const QJsonValue& value : root.value(QStringLiteral("categories")).toArray()) {
        const QJsonObject object = value.toObject();
        RibbonCategory category;
        category.text = Text(object, "text");
        category.keyTip = Text(object, "keyTip");
        for (const QJsonValue& panelValue : object.value(QStringLiteral("panels")).toArray()) {
            const QJsonObject panelObject = panelValue.toObject();
            RibbonPanel panel;
            panel.text = Text(panelObject, "text");
            panel.keyTip = Text(panelObject, "keyTip");
            panel.elements = ReadElements(panelObject.value(QStringLiteral("buttons")).toArray());
            category.panels.push_back(std::move(panel));
        }
        definition.categories.push_back(std::move(category));
    }
    return definition;
}

}  // namespace app::ribbon

#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace app::ribbon {

// An element of the ribbon: a button, a check box, a separator or a button
// with a submenu.
struct RibbonElement {
    enum class Kind { Button, Check, Separator };
    Kind kind = Kind::Button;
    uint32_t command = 0;
    QString text;
    QString icon;
    QString keyTip;
    QString menuKeyTip;
    // The label above a submenu.
    QString label;
    bool large = false;
    std::vector<RibbonElement> items;
};

struct RibbonPanel {
    QString text;
    QString keyTip;
    std::vector<RibbonElement> elements;
};

struct RibbonCategory {
    QString text;
    QString keyTip;
    std::vector<RibbonPanel> panels;
};

// The ribbon as its data file describes it.
struct RibbonDefinition {
    QString mainButtonText;
    QString mainButtonKeyTip;
    std::vector<RibbonElement> mainItems;
    std::vector<RibbonElement> mainPanelButtons;
    QString recentFilesText;
    bool recentFilesEnabled = true;
    QList<uint32_t> quickAccess;
    // The Style menu on the tab row.
    QString styleText;
    QString styleKeyTip;
    QList<uint32_t> styleCommands;
    QMap<uint32_t, QString> styleTexts;
    // The help button on the tab row.
    uint32_t helpCommand = 0;
    QString helpKeyTip;
    std::vector<RibbonCategory> categories;

    // Visits every element in the order the ribbon offers them: the application
    // menu, its main panel buttons, then each category's panels, a submenu's
    // items right after their button. Stops at, and returns, the first element
    // for which visit says true; none when it never does.
    const RibbonElement* Visit(const std::function<bool(const RibbonElement&)>& visit) const;

    // Reads the definition; an unreadable file gives an empty ribbon.
    static RibbonDefinition Load(const QString& path);
    static const QString& BuiltInPath();
};

}  // namespace app::ribbon

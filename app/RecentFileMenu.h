#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;

namespace app {

// Shows the recent files in their menu: an item per file, or the greyed
// placeholder alone while there are none. Items not needed leave the menu
// instead of hiding in it, because screen readers still list hidden items.
// `items` are the recent-file commands in order; the first one is always in
// the menu, and the others follow it there.
void ShowRecentFiles(QMenu& menu, const QList<QAction*>& items, const QStringList& files,
                     const QString& placeholder);

}  // namespace app

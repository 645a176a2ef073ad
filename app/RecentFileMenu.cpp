/*
 * Walks the items from front to back, setting text and visibility and moving items in or out until
 * the menu matches the file list.
 */
#include "app/RecentFileMenu.h"

#include <QAction>
#include <QMenu>

namespace app {

void ShowRecentFiles(QMenu& menu, const QList<QAction*>& items, const QStringList& files,
                     const QString& placeholder) {
    for (qsizetype i = 0; i < items.size(); ++i) {
        QAction* item = items[i];
        const bool listed = i < files.size() || i == 0;
        if (i < files.size()) {
            item->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(files[i]));
        } else if (i == 0) {
            item->setText(placeholder);
        }
        item->setVisible(listed);
        const QList<QAction*> shown = menu.actions();
        // Item 0 never moves, and an item already where it belongs is left alone. With two files,
        // item 1 is inserted if absent and item 2 removed if present.
        if (i == 0 || listed == shown.contains(item)) {
            continue;
        }
        if (listed) {
            // Right after the item before it, which is listed already.
            const qsizetype previous = shown.indexOf(items[i - 1]);
            if (previous >= 0) {
                const qsizetype next = previous + 1;
                // A null position appends the item at the menu's end.
                menu.insertAction(next < shown.size() ? shown[next] : nullptr, item);
            }
        } else {
            menu.removeAction(item);
        }
    }
}

}  // namespace app

#pragma once

#include <QIcon>
#include <QString>

namespace app {

// The program's icons, drawn rather than loaded so that they are crisp at any
// scale. Unknown names give an empty icon.
QIcon CommandIcon(const QString& name);
// The application's own icon: a sheet with a coloured category row.
QIcon ApplicationIcon();

}  // namespace app

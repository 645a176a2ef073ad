#pragma once

#include <QString>

namespace app {

// Why a path of the stored recent-file list cannot stand in the list (it is
// no regular file, or no path at all), as words for a warning; empty when it
// can. The settings file may have been written by anyone: nothing here opens
// the path, so a pipe or a device never blocks the start.
QString RecentFileProblem(const QString& path);

}  // namespace app

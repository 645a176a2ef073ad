/*
 * Puts a stored path through tests of its text first and of the file system last, and returns the
 * words for the first test that fails.
 */
#include "app/RecentFileCheck.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <climits>
#include <cstring>

namespace app {

QString RecentFileProblem(const QString& path) {
    if (path.contains(QChar::ReplacementCharacter)) {
        return QStringLiteral("its name is not valid UTF-8");
    }
    if (!QDir::isAbsolutePath(path)) {
        return QStringLiteral("it is not an absolute path");
    }
    const QByteArray name = QFile::encodeName(path);
    // stat() reads up to the first zero byte, so a name with one inside would be checked as a
    // different, shorter path.
    if (name.size() >= PATH_MAX || name.contains('\0')) {
        return QStringLiteral("it is no usable path");
    }
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        return QStringLiteral("it is a folder");
    }
    if (!S_ISREG(status.st_mode)) {
        return QStringLiteral("it is not a regular file");
    }
    return {};
}

}  // namespace app

/*
 * Settles the names, modes and info files of the recovery folder. IsSessionName and IsDocumentKey
 * recognise the forms that NewSessionName and DocumentKey build; SessionOfLockFile and
 * KeyOfInfoFile strip a suffix and then apply that test, so a foreign file name gives an empty
 * string. Nothing is remembered between calls, and taking the lock is left to the callers.
 */
#include "app/recovery/RecoveryFolder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include "app/WholeFileWriter.h"

namespace app::recovery {

namespace {

const QString kSessionPrefix = QStringLiteral("session-");
const QString kLockSuffix = QStringLiteral(".lock");
const QString kDocumentPrefix = QStringLiteral("document-");
const QString kCopySuffix = QStringLiteral(".Tabula");
const QString kInfoSuffix = QStringLiteral(".json");
constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kPrivateFileMode = 0600;

bool SetMode(const QString& path, mode_t mode) {
    return ::fchmodat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_SYMLINK_NOFOLLOW) ==
           0;
}
}  // namespace

QString DefaultRoot() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("recovery"));
}

// The hex part is padded because IsSessionName asks for exactly eight digits: 0x1a2b becomes
// 00001a2b. The two must change together, or RecoveredWork::Find passes over the session.
QString NewSessionName() {
    // The process id tells people which program it was; the random part keeps
    // a reused process id from meeting an old folder.
    return kSessionPrefix + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
           QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
}

bool IsSessionName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^session-[0-9]+-[0-9a-f]{8}$"));
    return pattern.match(name).hasMatch();
}

// The suffix is added to the folder's own path, which must not end in a slash: the lock then lies
// beside the folder and outlasts its removal.
QString LockPathOf(const QString& sessionFolder) {
    return sessionFolder + kLockSuffix;
}

QString SessionOfLockFile(const QString& fileName) {
    if (!fileName.endsWith(kLockSuffix)) {
        return {};
    }
    const QString session = fileName.chopped(kLockSuffix.size());
    return IsSessionName(session) ? session : QString();
}

QString DocumentKey(int number) {
    return kDocumentPrefix + QString::number(number);
}

// Nine digits at most keep the number within an int (999999999 is below 2147483647), so NumberOf
// can convert it when RecoveredWork sorts the keys.
bool IsDocumentKey(const QString& key) {
    static const QRegularExpression pattern(QStringLiteral("^document-[0-9]{1,9}$"));
    return pattern.match(key).hasMatch();
}

QString CopyPathOf(const QString& sessionFolder, const QString& key) {
    return QDir(sessionFolder).filePath(key + kCopySuffix);
}

QString InfoPathOf(const QString& sessionFolder, const QString& key) {
    return QDir(sessionFolder).filePath(key + kInfoSuffix);
}

QString KeyOfInfoFile(const QString& fileName) {
    if (!fileName.endsWith(kInfoSuffix)) {
        return {};
    }
    const QString key = fileName.chopped(kInfoSuffix.size());
    return IsDocumentKey(key) ? key : QString();
}

bool MakeFolderPrivate(const QString& path) {
    return SetMode(path, kPrivateFolderMode);
}

bool MakeFilePrivate(const QString& path) {
    return SetMode(path, kPrivateFileMode);
}

bool MakePrivateFolder(const QString& path) {
    const QString parent = QFileInfo(path).path();
    if (!QDir().mkpath(parent)) {
        return false;
    }
    // Made 0700 at once; the mode is set again for what the umask or an
    // older version took away or left open.
    if (::mkdir(QFile::encodeName(path).constData(), kPrivateFolderMode) != 0 && errno != EEXIST) {
        return false;
    }
    // EEXIST also comes back when a plain file has the name, so the path is checked to be a folder
    // before its mode is set.
    return QFileInfo(path).isDir() && MakeFolderPrivate(path);
}

QString WriteInfo(const QString& path, const CopyInfo& info) {
    // Written aside and renamed into place, like the copy itself.
    return WriteWholeFileReason(path, EncodeCopyInfo(info), sheet::FileAccess::OwnerOnly);
}

std::optional<CopyInfo> ReadInfo(const QString& path, QString& problem) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
        return std::nullopt;
    }
    if (file.size() > kLargestInfoFile) {
        problem = QCoreApplication::translate("Recovery", "its description is too large");
        return std::nullopt;
    }
    // One byte more than the limit is asked for: if the file grew after the size check, 65537
    // bytes arrive and DecodeCopyInfo refuses them as too large, instead of parsing a piece cut at
    // 65536.
    return DecodeCopyInfo(file.read(kLargestInfoFile + 1), problem);
}

}  // namespace app::recovery

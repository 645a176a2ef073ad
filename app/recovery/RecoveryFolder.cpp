#include "app/recovery/RecoveryFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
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
const QString kTitleField = QStringLiteral("title");
const QString kPathField = QStringLiteral("path");
const QString kWrittenField = QStringLiteral("written");
// An info file is a few lines; anything larger is not ours.
constexpr qint64 kLargestInfoFile = 64 * 1024;
// Titles are shown in a dialog and a tab; a longer one is cut.
constexpr qsizetype kLongestTitle = 255;

// Text shown to the user keeps no control characters.
QString Cleaned(const QString& text) {
    QString cleaned;
    for (const QChar c : text) {
        if (c.isPrint()) {
            cleaned += c;
        }
    }
    return cleaned.left(kLongestTitle);
}

}  // namespace

QString DefaultRoot() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("recovery"));
}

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

QString WriteInfo(const QString& path, const CopyInfo& info) {
    QJsonObject object;
    object.insert(kTitleField, info.title);
    object.insert(kPathField, info.originalPath);
    object.insert(kWrittenField, info.written.toUTC().toString(Qt::ISODateWithMs));
    // Written aside and renamed into place, like the copy itself.
    return WriteWholeFileReason(path, QJsonDocument(object).toJson());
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
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &error);
    const QJsonObject object = json.object();
    if (error.error != QJsonParseError::NoError || !json.isObject() ||
        !object.value(kTitleField).isString() || !object.value(kPathField).isString()) {
        problem = QCoreApplication::translate("Recovery", "its description is damaged");
        return std::nullopt;
    }
    CopyInfo info;
    info.title = Cleaned(object.value(kTitleField).toString());
    info.originalPath = object.value(kPathField).toString();
    info.written = QDateTime::fromString(object.value(kWrittenField).toString(), Qt::ISODateWithMs);
    if (!info.originalPath.isEmpty() &&
        (!QDir::isAbsolutePath(info.originalPath) || info.originalPath.contains(QChar(0)))) {
        problem = QCoreApplication::translate("Recovery", "its description names no usable file");
        return std::nullopt;
    }
    if (info.title.isEmpty() && info.originalPath.isEmpty()) {
        problem = QCoreApplication::translate("Recovery", "its description has no name");
        return std::nullopt;
    }
    return info;
}

}  // namespace app::recovery

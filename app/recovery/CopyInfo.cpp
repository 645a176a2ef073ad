/*
 * Turns a CopyInfo into JSON bytes and back. Decoding works in stages, and the first that fails
 * sets problem and returns nullopt: the size, then the JSON and its two text fields, then the
 * path, then whether any name is left. The problem texts are clauses without a capital or full
 * stop, because RecoveredWork::Read sets them inside a longer sentence.
 */
#include "app/recovery/CopyInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>

namespace app::recovery {

namespace {

const QString kTitleField = QStringLiteral("title");
const QString kPathField = QStringLiteral("path");
const QString kWrittenField = QStringLiteral("written");

QString Tr(const char* text) {
    return QCoreApplication::translate("Recovery", text);
}

// Text shown to the user keeps no control characters. Walked by code point,
// so that a character outside the basic plane stays whole.
QString Cleaned(const QString& text) {
    std::u32string kept;
    for (const uint c : text.toUcs4()) {
        // The limit counts kept code points, so dropped characters use none of it, and one that
        // takes two UTF-16 units counts once.
        if (static_cast<qsizetype>(kept.size()) == kLongestTitle) {
            break;
        }
        if (QChar::isPrint(static_cast<char32_t>(c))) {
            kept.push_back(static_cast<char32_t>(c));
        }
    }
    return QString::fromUcs4(kept.data(), static_cast<qsizetype>(kept.size()));
}

}  // namespace

QByteArray EncodeCopyInfo(const CopyInfo& info) {
    QJsonObject object;
    object.insert(kTitleField, info.title);
    object.insert(kPathField, info.originalPath);
    object.insert(kWrittenField, info.written.toUTC().toString(Qt::ISODateWithMs));
    return QJsonDocument(object).toJson();
}

std::optional<CopyInfo> DecodeCopyInfo(const QByteArray& bytes, QString& problem) {
    if (bytes.size() > kLargestInfoFile) {
        problem = Tr("its description is too large");
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject object = json.object();
    if (error.error != QJsonParseError::NoError || !json.isObject() ||
        !object.value(kTitleField).isString() || !object.value(kPathField).isString()) {
        problem = Tr("its description is damaged");
        return std::nullopt;
    }
    CopyInfo info;
    info.title = Cleaned(object.value(kTitleField).toString());
    info.originalPath = object.value(kPathField).toString();
    // A missing or unreadable time leaves an invalid QDateTime and does not reject the copy.
    info.written = QDateTime::fromString(object.value(kWrittenField).toString(), Qt::ISODateWithMs);
    if (!info.originalPath.isEmpty() &&
        (!QDir::isAbsolutePath(info.originalPath) || info.originalPath.contains(QChar(0)))) {
        problem = Tr("its description names no usable file");
        return std::nullopt;
    }
    // The title is tested after cleaning, so one made only of control characters counts as empty;
    // with a path beside it the copy still passes.
    if (info.title.isEmpty() && info.originalPath.isEmpty()) {
        problem = Tr("its description has no name");
        return std::nullopt;
    }
    return info;
}

}  // namespace app::recovery

#include "app/recovery/RecoveredWork.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/qt/QtConvert.h"
#include "sheet/DocumentFile.h"

namespace app::recovery {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("Recovery", text);
}

// The number in a document key, for restoring in the order the copies were made.
int NumberOf(const QString& key) {
    return key.section(QLatin1Char('-'), -1).toInt();
}

}  // namespace

RecoveredWork RecoveredWork::Find(const QString& root) {
    RecoveredWork work;
    if (root.isEmpty()) {
        return work;
    }
    const QDir folder(root);
    // An older version made the folders as the umask said: others kept out from here on.
    if (folder.exists()) {
        MakeFolderPrivate(root);
    }
    const QStringList names = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        if (!IsSessionName(name)) {
            continue;  // not ours: left alone
        }
        const QString session = folder.filePath(name);
        MakeFolderPrivate(session);
        auto lock = std::make_unique<QLockFile>(LockPathOf(session));
        lock->setStaleLockTime(0);
        // Taken only when no lock is there or its program has gone.
        if (!lock->tryLock(0)) {
            continue;
        }
        const std::size_t found =
            work.documents_.size() + static_cast<std::size_t>(work.problems_.size());
        work.Read(session);
        if (work.documents_.size() + static_cast<std::size_t>(work.problems_.size()) == found) {
            // Nothing to offer (a session ended before its first description).
            QDir(session).removeRecursively();
            continue;
        }
        work.sessions_.push_back({session, std::move(lock)});
    }
    // Locks whose folder is gone (a program killed while starting its session).
    for (const QString& name : folder.entryList(QDir::Files)) {
        const QString session = SessionOfLockFile(name);
        if (!session.isEmpty() && !QFileInfo::exists(folder.filePath(session))) {
            QLockFile lock(LockPathOf(folder.filePath(session)));
            lock.setStaleLockTime(0);
            // Taking a stale lock and letting it go removes its file.
            if (lock.tryLock(0)) {
                lock.unlock();
            }
        }
    }
    return work;
}

void RecoveredWork::Read(const QString& session) {
    QStringList keys;
    for (const QString& name : QDir(session).entryList(QDir::Files)) {
        MakeFilePrivate(QDir(session).filePath(name));
        if (const QString key = KeyOfInfoFile(name); !key.isEmpty()) {
            keys.push_back(key);
        }
    }
    std::sort(keys.begin(), keys.end(),
              [](const QString& a, const QString& b) { return NumberOf(a) < NumberOf(b); });
    for (const QString& key : keys) {
        QString problem;
        const std::optional<CopyInfo> info = ReadInfo(InfoPathOf(session, key), problem);
        if (!info) {
            problems_.push_back(
                Tr("The recovery copy %1 cannot be restored: %2.")
                    .arg(QDir::toNativeSeparators(CopyPathOf(session, key)), problem));
            continue;
        }
        auto document = std::make_unique<sheet::CTabulaDoc>();
        const sheet::FileResult read = sheet::OpenDocumentFile(
            QFile::encodeName(CopyPathOf(session, key)).toStdString(), *document);
        if (!read.ok) {
            const QString name = info->originalPath.isEmpty()
                                     ? info->title
                                     : QFileInfo(info->originalPath).fileName();
            problems_.push_back(Tr("The unsaved work of %1 cannot be restored. %2")
                                    .arg(name, platform::qt::ToQString(read.error)));
            continue;
        }
        documents_.push_back({*info, std::move(document)});
    }
}

void RecoveredWork::Discard() {
    for (Session& session : sessions_) {
        QDir(session.folder).removeRecursively();
        session.lock.reset();
    }
    sessions_.clear();
}

}  // namespace app::recovery

/*
 * Keeps this program's recovery copies in one session folder. The first Write calls Open, which
 * takes the lock and makes the folder; later ones find folder_ set and go straight to the files.
 * copies_ holds the keys whose copy and description were both written, and it decides what Remove
 * deletes and whether the destructor clears the folder.
 */
#include "app/recovery/RecoverySession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "platform/qt/QtConvert.h"
#include "sheet/DocumentFile.h"

namespace app::recovery {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("Recovery", text);
}

}  // namespace

RecoverySession::RecoverySession(QString root) : root_(std::move(root)) {}

RecoverySession::~RecoverySession() {
    if (!folder_.isEmpty() && copies_.isEmpty()) {
        QDir(folder_).removeRecursively();
    }
    // The lock file goes last, so the folder is never seen without its owner.
    lock_.reset();
}

QString RecoverySession::NewKey() {
    // The number only goes up, so a key is not handed out again after Remove.
    return DocumentKey(nextNumber_++);
}

QString RecoverySession::Open() {
    if (!folder_.isEmpty()) {
        return {};
    }
    if (root_.isEmpty()) {
        return Tr("There is no folder for application data.");
    }
    if (!MakePrivateFolder(root_)) {
        return Tr("The folder %1 cannot be made.").arg(QDir::toNativeSeparators(root_));
    }
    const QString folder = QDir(root_).filePath(NewSessionName());
    auto lock = std::make_unique<QLockFile>(LockPathOf(folder));
    // Only a lock whose program has gone is stale, however old it is.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        return Tr("The lock file %1 cannot be made.")
            .arg(QDir::toNativeSeparators(LockPathOf(folder)));
    }
    // On failure the local lock is released as it goes out of scope, and folder_ stays empty, so
    // the next Write tries again under a new name.
    if (!MakePrivateFolder(folder)) {
        return Tr("The folder %1 cannot be made.").arg(QDir::toNativeSeparators(folder));
    }
    folder_ = folder;
    lock_ = std::move(lock);
    return {};
}

QString RecoverySession::Write(const QString& key, sheet::CTabulaDoc& document,
                               const CopyInfo& info) {
    if (const QString problem = Open(); !problem.isEmpty()) {
        return problem;
    }
    const sheet::FileResult written =
        sheet::WriteDocumentCopy(QFile::encodeName(CopyPathOf(folder_, key)).toStdString(),
                                 document, sheet::FileAccess::OwnerOnly);
    if (!written.ok) {
        return platform::qt::ToQString(written.error);
    }
    if (const QString problem = WriteInfo(InfoPathOf(folder_, key), info); !problem.isEmpty()) {
        return Tr("Cannot write %1: %2.")
            .arg(QDir::toNativeSeparators(InfoPathOf(folder_, key)), problem);
    }
    copies_.insert(key);
    return {};
}

void RecoverySession::Remove(const QString& key) {
    // An unknown key ends here. This also covers the time before Open has succeeded, when folder_
    // is empty and the paths below would not point into a session.
    if (!copies_.remove(key)) {
        return;
    }
    // The description goes first: a copy without one is never offered.
    QFile::remove(InfoPathOf(folder_, key));
    QFile::remove(CopyPathOf(folder_, key));
}

}  // namespace app::recovery

#include "app/instance/SingleInstance.h"

#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include "app/instance/HandOverMessage.h"
#include "app/instance/InstanceServer.h"
#include "app/instance/LocalSocket.h"

namespace app::instance {

namespace {

// How long a start waits for the program that holds the lock to answer.
constexpr int kPatienceMs = 5000;
constexpr int kConnectWaitMs = 500;
constexpr int kAnswerWaitMs = 3000;
constexpr unsigned long kRetryPauseMs = 50;

}  // namespace

SingleInstance::SingleInstance(QString folder) : folder_(std::move(folder)) {}

SingleInstance::~SingleInstance() {
    // The socket goes before the lock, so that whoever takes the lock next
    // finds no live socket of ours.
    server_.reset();
    lock_.reset();
}

QString SingleInstance::DefaultFolder() {
    // Qt checks that the folder is ours and closed to others, or gives none.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleInstance::SocketPath() const {
    return QDir(folder_).filePath(QStringLiteral("tabula-%1.socket").arg(::getuid()));
}

QString SingleInstance::LockPath() const {
    return QDir(folder_).filePath(QStringLiteral("tabula-%1.lock").arg(::getuid()));
}

SingleInstance::Role SingleInstance::Start(const QStringList& files, const QString& workingFolder) {
    if (folder_.isEmpty()) {
        return Role::Alone;
    }
    lock_ = std::make_unique<QLockFile>(LockPath());
    // Only a lock whose program has ended is stale, however old it is.
    lock_->setStaleLockTime(0);
    const QByteArray message = EncodeHandOver({workingFolder, files});
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (lock_->tryLock(0)) {
            server_ = std::make_unique<InstanceServer>();
            if (server_->Listen(SocketPath())) {
                return Role::Serving;
            }
            server_.reset();
            lock_->unlock();
            return Role::Alone;
        }
        if (TrySend(message)) {
            return Role::HandedOver;
        }
        // A lock that cannot be taken for other reasons will not be taken by waiting.
        if (lock_->error() != QLockFile::LockFailedError || clock.elapsed() > kPatienceMs) {
            return Role::Alone;
        }
        QThread::msleep(kRetryPauseMs);
    }
}

bool SingleInstance::TrySend(const QByteArray& message) const {
    return Exchange(SocketPath(), message, {kConnectWaitMs, kAnswerWaitMs}) == kHandOverAccepted;
}

}  // namespace app::instance

#include "app/instance/InstanceServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QVariant>

namespace app::instance {

namespace {

// A peer that has not sent its whole message by then is dropped.
constexpr int kMessageTimeoutMs = 5000;
// More peers at once than any desktop starts Tabula: the rest wait or fail.
constexpr int kMaxConnections = 16;
constexpr char kBufferProperty[] = "handOverBuffer";

// The socket file is the user's own already; this also holds when the
// folder's permissions are not what they should be.
bool PeerIsThisUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    const int descriptor = static_cast<int>(socket.socketDescriptor());
    return descriptor >= 0 &&
           ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof(peer) && peer.uid == ::getuid();
}

}  // namespace

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->setMaxPendingConnections(kMaxConnections);
    connect(server_, &QLocalServer::newConnection, this, [this] { Accept(); });
}

InstanceServer::~InstanceServer() {
    // Removes the socket file: the next start serves in its place.
    server_->close();
}

bool InstanceServer::Listen(const QString& path) {
    QLocalServer::removeServer(path);
    return server_->listen(path);
}

QString InstanceServer::Path() const {
    return server_->fullServerName();
}

void InstanceServer::SetHandler(std::function<void(const HandOver&)> handler) {
    handler_ = std::move(handler);
    QTimer::singleShot(0, this, [this] { Deliver(); });
}

void InstanceServer::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const int open = static_cast<int>(findChildren<QLocalSocket*>().size());
        if (open > kMaxConnections || !PeerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        QTimer::singleShot(kMessageTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        Read(socket);
    }
}

void InstanceServer::Read(QLocalSocket* socket) {
    if (socket->state() != QLocalSocket::ConnectedState) {
        return;
    }
    QByteArray received = socket->property(kBufferProperty).toByteArray() + socket->readAll();
    HandOver handOver;
    switch (DecodeHandOver(received, handOver)) {
        case DecodeResult::Incomplete:
            socket->setProperty(kBufferProperty, received);
            return;
        case DecodeResult::Invalid:
            socket->abort();
            return;
        case DecodeResult::Complete:
            break;
    }
    socket->setProperty(kBufferProperty, QByteArray());
    socket->write(&kHandOverAccepted, 1);
    socket->disconnectFromServer();
    waiting_.push_back(std::move(handOver));
    QTimer::singleShot(0, this, [this] { Deliver(); });
}

void InstanceServer::Deliver() {
    // A handler may open a message box, whose loop brings further messages:
    // they wait for the loop below instead of running inside the handler.
    if (delivering_ || !handler_) {
        return;
    }
    delivering_ = true;
    while (!waiting_.isEmpty()) {
        const HandOver next = waiting_.takeFirst();
        handler_(next);
    }
    delivering_ = false;
}

}  // namespace app::instance

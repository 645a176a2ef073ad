#include "app/instance/InstanceServer.h"

#include <unistd.h>

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include "app/instance/HandOverConnection.h"

namespace app::instance {

namespace {

// More peers at once than any desktop starts Tabula: the rest wait or fail.
constexpr int kMaxConnections = 16;

}  // namespace

InstanceServer::InstanceServer(QObject* parent) : QObject(parent) {}

InstanceServer::~InstanceServer() {
    // Removes the socket file: the next start serves in its place.
    Close();
}

bool InstanceServer::Listen(const QString& path) {
    Close();
    listening_ = ListenAt(path, kMaxConnections);
    if (!listening_.IsOpen()) {
        return false;
    }
    path_ = path;
    acceptable_ = new QSocketNotifier(listening_.Get(), QSocketNotifier::Read, this);
    connect(acceptable_, &QSocketNotifier::activated, this, [this] { Accept(); });
    return true;
}

QString InstanceServer::Path() const {
    return path_;
}

void InstanceServer::Close() {
    if (!listening_.IsOpen()) {
        return;
    }
    delete acceptable_;
    acceptable_ = nullptr;
    listening_.Reset();
    ::unlink(QFile::encodeName(path_).constData());
    path_.clear();
}

void InstanceServer::SetHandler(std::function<void(const HandOver&)> handler) {
    handler_ = std::move(handler);
    QTimer::singleShot(0, this, [this] { Deliver(); });
}

void InstanceServer::Accept() {
    for (FileDescriptor peer = AcceptNext(listening_); peer.IsOpen();
         peer = AcceptNext(listening_)) {
        if (openConnections_ >= kMaxConnections || !PeerIsThisUser(peer)) {
            continue;
        }
        ++openConnections_;
        new HandOverConnection(
            std::move(peer),
            [this](HandOver handOver) {
                waiting_.push_back(std::move(handOver));
                QTimer::singleShot(0, this, [this] { Deliver(); });
            },
            [this] { --openConnections_; }, this);
    }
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

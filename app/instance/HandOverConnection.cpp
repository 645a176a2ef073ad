#include "app/instance/HandOverConnection.h"

#include <sys/socket.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>

namespace app::instance {

namespace {

// A peer that has not sent its whole message by then is dropped.
constexpr int kMessageTimeoutMs = 5000;
// Read at most this much before looking at what came: the decoder refuses
// anything longer than its bound, so the buffer stays bounded too.
constexpr qsizetype kReadChunkBytes = 64 * 1024;

}  // namespace

HandOverConnection::HandOverConnection(FileDescriptor socket,
                                       std::function<void(HandOver)> received,
                                       std::function<void()> closed, QObject* parent)
    : QObject(parent),
      socket_(std::move(socket)),
      readable_(new QSocketNotifier(socket_.Get(), QSocketNotifier::Read, this)),
      received_(std::move(received)),
      closed_(std::move(closed)) {
    connect(readable_, &QSocketNotifier::activated, this, [this] { Read(); });
    QTimer::singleShot(kMessageTimeoutMs, this, [this] { Close(); });
}

// The notifier, a child, would otherwise outlive the descriptor it watches.
HandOverConnection::~HandOverConnection() {
    delete readable_;
}

void HandOverConnection::Read() {
    for (;;) {
        const qsizetype held = buffer_.size();
        buffer_.resize(held + kReadChunkBytes);
        const ssize_t got =
            ::recv(socket_.Get(), buffer_.data() + held, static_cast<size_t>(kReadChunkBytes), 0);
        buffer_.resize(held + std::max<qsizetype>(got, 0));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        // The peer ended, or the connection broke, before a whole message.
        if (got <= 0) {
            Close();
            return;
        }
        HandOver handOver;
        switch (DecodeHandOver(buffer_, handOver)) {
            case DecodeResult::Incomplete:
                continue;
            case DecodeResult::Invalid:
                Close();
                return;
            case DecodeResult::Complete:
                break;
        }
        // One byte into an empty socket buffer does not block; a peer that
        // has already gone just misses its answer.
        ::send(socket_.Get(), &kHandOverAccepted, 1, MSG_NOSIGNAL);
        Close();
        received_(std::move(handOver));
        return;
    }
}

void HandOverConnection::Close() {
    if (!socket_.IsOpen()) {
        return;
    }
    readable_->setEnabled(false);
    socket_.Reset();
    closed_();
    deleteLater();
}

}  // namespace app::instance

#include "app/instance/LocalSocket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <utility>

namespace app::instance {

namespace {

constexpr int kMsPerSecond = 1000;
constexpr int kUsPerMs = 1000;
// Read and write for the owner alone: connecting needs write permission.
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

// The address of `path`; none when the path does not fit the address.
std::optional<sockaddr_un> AddressOf(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for its terminating NUL.
    if (encoded.isEmpty() || static_cast<size_t>(encoded.size()) >= sizeof(address.sun_path)) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
    return address;
}

bool SetTimeout(const FileDescriptor& socket, int option, int ms) {
    timeval limit{};
    limit.tv_sec = ms / kMsPerSecond;
    limit.tv_usec = static_cast<suseconds_t>((ms % kMsPerSecond) * kUsPerMs);
    return ::setsockopt(socket.Get(), SOL_SOCKET, option, &limit, sizeof(limit)) == 0;
}

bool SendAll(const FileDescriptor& socket, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // No SIGPIPE when the other end has gone: the failure is reported instead.
        const ssize_t now = ::send(socket.Get(), bytes.constData() + sent,
                                   static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (now < 0 && errno == EINTR) {
            continue;
        }
        if (now <= 0) {
            return false;
        }
        sent += now;
    }
    return true;
}

}  // namespace

FileDescriptor::~FileDescriptor() {
    Reset();
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        Reset();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

void FileDescriptor::Reset() {
    if (descriptor_ >= 0) {
        ::close(std::exchange(descriptor_, -1));
    }
}

FileDescriptor ListenAt(const QString& path, int backlog) {
    const std::optional<sockaddr_un> address = AddressOf(path);
    if (!address) {
        return {};
    }
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.IsOpen()) {
        return {};
    }
    ::unlink(address->sun_path);
    // No one can connect before listen(), so the owner-only mode is in
    // place before the first peer could try.
    if (::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0) {
        return {};
    }
    if (::chmod(address->sun_path, kOwnerOnly) != 0 || ::listen(socket.Get(), backlog) != 0) {
        ::unlink(address->sun_path);
        return {};
    }
    return socket;
}

FileDescriptor AcceptNext(const FileDescriptor& listening) {
    for (;;) {
        const int accepted =
            ::accept4(listening.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (accepted < 0 && errno == EINTR) {
            continue;
        }
        return FileDescriptor(accepted);
    }
}

bool PeerIsThisUser(const FileDescriptor& connected) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return connected.IsOpen() &&
           ::getsockopt(connected.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof(peer) && peer.uid == ::getuid();
}

std::optional<char> Exchange(const QString& path, const QByteArray& message,
                             const ExchangeTimes& times) {
    const std::optional<sockaddr_un> address = AddressOf(path);
    if (!address) {
        return std::nullopt;
    }
    // Blocking, each step bounded by the socket's own time limits; a connect
    // waits for room in a full queue at most the send limit.
    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.IsOpen() || !SetTimeout(socket, SO_SNDTIMEO, times.connectMs) ||
        ::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) !=
            0 ||
        !PeerIsThisUser(socket) || !SetTimeout(socket, SO_SNDTIMEO, times.answerMs) ||
        !SetTimeout(socket, SO_RCVTIMEO, times.answerMs) || !SendAll(socket, message)) {
        return std::nullopt;
    }
    char answer = 0;
    for (;;) {
        const ssize_t got = ::recv(socket.Get(), &answer, 1, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got != 1) {
            return std::nullopt;
        }
        return answer;
    }
}

}  // namespace app::instance

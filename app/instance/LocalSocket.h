#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace app::instance {

// Owns one file descriptor and closes it when it goes.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return descriptor_; }
    bool IsOpen() const { return descriptor_ >= 0; }
    void Reset();

  private:
    int descriptor_ = -1;
};

// A stream socket of the local (Unix-domain) family at `path` that only this
// user may open, listening, non-blocking. A socket file left there by a
// program that ended without closing is replaced: the caller is the only one
// that serves at `path`. Not open when the socket cannot be made.
FileDescriptor ListenAt(const QString& path, int backlog);

// The next waiting connection on a listening socket, non-blocking; not open
// when none waits.
FileDescriptor AcceptNext(const FileDescriptor& listening);

// Whether the program at the other end runs as this user.
bool PeerIsThisUser(const FileDescriptor& connected);

// A client's whole exchange, each step waiting at most its time: connects to
// `path`, sends `message`, and reads the one-byte answer. None when any step
// fails or runs out of time.
struct ExchangeTimes {
    int connectMs;
    int answerMs;
};
std::optional<char> Exchange(const QString& path, const QByteArray& message,
                             const ExchangeTimes& times);

}  // namespace app::instance

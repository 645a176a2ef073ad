#pragma once

#include <QByteArray>
#include <QObject>
#include <functional>

#include "app/instance/HandOverMessage.h"
#include "app/instance/LocalSocket.h"

class QSocketNotifier;

namespace app::instance {

// One accepted peer of the hand-over: reads its message as it comes, answers a
// well-formed one and passes it on; anything else, or a peer too slow to send
// it, is cut off unanswered. Deletes itself once the peer is done with, and
// says so through `closed` first.
class HandOverConnection final : public QObject {
  public:
    HandOverConnection(FileDescriptor socket, std::function<void(HandOver)> received,
                       std::function<void()> closed, QObject* parent);
    ~HandOverConnection() override;

  private:
    void Read();
    void Close();

    FileDescriptor socket_;
    QSocketNotifier* readable_;
    std::function<void(HandOver)> received_;
    std::function<void()> closed_;
    QByteArray buffer_;
};

}  // namespace app::instance

#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "app/instance/HandOverMessage.h"
#include "app/instance/LocalSocket.h"

class QSocketNotifier;

namespace app::instance {

// The running Tabula's end of the hand-over: a local socket that only its own
// user can open. Each connection carries one message; a well-formed one is
// answered and passed on, anything else closes the connection unanswered.
// Messages wait until a handler is set, and are passed on one at a time, in
// the order they came, from the event loop.
class InstanceServer final : public QObject {
  public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;

    // Listens at `path`, taking the place of a socket file that a program
    // which ended without closing left behind. The caller holds the lock
    // that makes it the only one to serve there.
    bool Listen(const QString& path);
    QString Path() const;

    void SetHandler(std::function<void(const HandOver&)> handler);

  private:
    void Accept();
    void Close();
    void Deliver();

    FileDescriptor listening_;
    QSocketNotifier* acceptable_ = nullptr;
    QString path_;
    std::function<void(const HandOver&)> handler_;
    QList<HandOver> waiting_;
    bool delivering_ = false;
    int openConnections_ = 0;
};

}  // namespace app::instance

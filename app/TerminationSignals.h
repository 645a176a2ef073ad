#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace app {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the event loop. The
// handler itself only writes the signal's number into a pipe (the one thing
// it may safely do); the loop reads it and calls `onSignal` like any other
// event. One instance at a time; the signals get their default handling back
// when it goes.
class TerminationSignals final : public QObject {
  public:
    explicit TerminationSignals(std::function<void(int signal)> onSignal,
                                QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or a handler could not be set up; the signals then
    // end the program the default way.
    bool IsActive() const { return notifier_ != nullptr; }

  private:
    void Drain();

    std::function<void(int)> onSignal_;
    int readEnd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace app

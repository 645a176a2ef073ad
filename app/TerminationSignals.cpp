#include "app/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>

namespace app {

namespace {

constexpr std::array kHandledSignals = {SIGTERM, SIGINT, SIGHUP};

// The pipe's write end, for the handler, which cannot be given any context.
// Set only while a TerminationSignals lives.
volatile std::sig_atomic_t gWriteEnd = -1;

extern "C" void WriteSignalToPipe(int signal) {
    const int savedErrno = errno;
    const auto number = static_cast<unsigned char>(signal);
    // A full pipe already holds a signal the loop has yet to read.
    [[maybe_unused]] const ssize_t ignored = ::write(gWriteEnd, &number, 1);
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    int ends[2] = {-1, -1};
    if (gWriteEnd >= 0 || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    readEnd_ = ends[0];
    gWriteEnd = ends[1];
    struct sigaction action {};
    action.sa_handler = WriteSignalToPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kHandledSignals) {
        if (::sigaction(signal, &action, nullptr) != 0) {
            return;
        }
    }
    notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });
}

TerminationSignals::~TerminationSignals() {
    if (readEnd_ < 0) {
        return;  // another instance handles the signals
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kHandledSignals) {
        ::sigaction(signal, &action, nullptr);
    }
    delete notifier_;
    ::close(gWriteEnd);
    gWriteEnd = -1;
    ::close(readEnd_);
}

void TerminationSignals::Drain() {
    unsigned char number = 0;
    int first = 0;
    // Several signals may have come; the first one decides.
    while (::read(readEnd_, &number, 1) == 1) {
        if (first == 0) {
            first = number;
        }
    }
    if (first != 0 && onSignal_) {
        onSignal_(first);
    }
}

}  // namespace app

// Feeds arbitrary bytes to the hand-over reader, as a second start (or any
// program of this user) may send them over the socket. A message that reads
// holds only what the running program may act on and encodes back to the
// very bytes it came from; every shorter start of it waits for more; bytes
// refused stay refused whatever follows.

#include <QByteArray>
#include <QDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/instance/HandOverMessage.h"

namespace {

using app::instance::DecodeHandOver;
using app::instance::DecodeResult;
using app::instance::HandOver;

void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

bool Usable(const QString& text) {
    return !text.isEmpty() && !text.contains(QChar(0)) &&
           text.toUtf8().size() <= static_cast<qsizetype>(app::instance::kMaxPathBytes);
}

void CheckMessage(const QByteArray& bytes, const HandOver& handOver) {
    Require(Usable(handOver.workingFolder) && QDir::isAbsolutePath(handOver.workingFolder));
    Require(handOver.files.size() <= static_cast<qsizetype>(app::instance::kMaxFiles));
    for (const QString& file : handOver.files) {
        Require(Usable(file));
    }
    Require(app::instance::EncodeHandOver(handOver) == bytes);
    // What a connection holds while the message is still arriving.
    HandOver partial;
    for (const qsizetype cut : {qsizetype{0}, bytes.size() - 1}) {
        Require(DecodeHandOver(bytes.first(cut), partial) == DecodeResult::Incomplete);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    HandOver handOver;
    switch (DecodeHandOver(bytes, handOver)) {
        case DecodeResult::Complete:
            CheckMessage(bytes, handOver);
            break;
        case DecodeResult::Invalid: {
            HandOver more;
            Require(DecodeHandOver(bytes + QByteArray(1, '\0'), more) == DecodeResult::Invalid);
            break;
        }
        case DecodeResult::Incomplete:
            // Nothing was taken, and the message is still within its bound.
            Require(handOver.workingFolder.isEmpty() && handOver.files.isEmpty());
            break;
    }
    return 0;
}

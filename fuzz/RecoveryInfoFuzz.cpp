// Feeds arbitrary bytes to the reader of a recovery copy's description, the
// .json file read at start-up. A description that reads holds only what may
// be shown and opened (a printable title of bounded length, an absolute path
// or none), and reads back the same once written again.

#include <QByteArray>
#include <QChar>
#include <QDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/recovery/CopyInfo.h"

namespace {

using app::recovery::CopyInfo;

void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

void CheckInfo(const CopyInfo& info) {
    Require(!info.title.isEmpty() || !info.originalPath.isEmpty());
    const QList<uint> title = info.title.toUcs4();
    Require(title.size() <= app::recovery::kLongestTitle);
    for (const uint c : title) {
        Require(QChar::isPrint(static_cast<char32_t>(c)));
    }
    Require(info.originalPath.isEmpty() ||
            (QDir::isAbsolutePath(info.originalPath) && !info.originalPath.contains(QChar(0))));

    QString problem;
    const std::optional<CopyInfo> again =
        app::recovery::DecodeCopyInfo(app::recovery::EncodeCopyInfo(info), problem);
    Require(again.has_value() && again->title == info.title &&
            again->originalPath == info.originalPath);
    // A moment that was read is written back to the millisecond.
    Require(again->written == info.written ||
            (!again->written.isValid() && !info.written.isValid()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString problem;
    const std::optional<CopyInfo> info = app::recovery::DecodeCopyInfo(bytes, problem);
    if (info) {
        Require(problem.isEmpty());
        CheckInfo(*info);
    } else {
        Require(!problem.isEmpty());
    }
    return 0;
}

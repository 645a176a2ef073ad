/*
 * Passes the bytes to the sheet's whole-file write and turns its result into text, either the bare
 * reason or a translated sentence.
 */
#include "app/WholeFileWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdint>
#include <span>

#include "platform/qt/QtConvert.h"
#include "sheet/WholeFile.h"

namespace app {

QString WriteWholeFileReason(const QString& path, QByteArrayView bytes, sheet::FileAccess access) {
    const sheet::WholeFileResult result = sheet::WriteWholeFile(
        QFile::encodeName(path).toStdString(),
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()),
                                 static_cast<std::size_t>(bytes.size())),
        access);
    return result.ok ? QString() : platform::qt::ToQString(result.reason);
}

QString WriteWholeFile(const QString& path, QByteArrayView bytes, sheet::FileAccess access) {
    const QString reason = WriteWholeFileReason(path, bytes, access);
    // The text alone tells success from failure, so a failed write must bring a reason that is not
    // empty.
    if (reason.isEmpty()) {
        return {};
    }
    // Both values go in with one call, so a "%2" within the path stays as it is.
    return QCoreApplication::translate("app::File", "Cannot write \"%1\": %2.").arg(path, reason);
}

}  // namespace app

#pragma once

#include <QByteArrayView>
#include <QString>

#include "sheet/WholeFile.h"

namespace app {

// Puts the bytes in place of the file at the path, all or nothing (see
// sheet::WriteWholeFile). The error is a sentence for the user naming the
// file, empty when the file was written.
QString WriteWholeFile(const QString& path, QByteArrayView bytes,
                       sheet::FileAccess access = sheet::FileAccess::AsReplaced);

// The same, with only the reason ("No space left on device") on failure,
// for a caller that words the sentence itself.
QString WriteWholeFileReason(const QString& path, QByteArrayView bytes,
                             sheet::FileAccess access = sheet::FileAccess::AsReplaced);

}  // namespace app

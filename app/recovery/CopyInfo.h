#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace app::recovery {

// What a recovery copy stands for, kept in the .json file beside it.
struct CopyInfo {
    QString title;
    // The file the document was opened from or saved to; empty when it never had one.
    QString originalPath;
    QDateTime written;

    friend bool operator==(const CopyInfo&, const CopyInfo&) = default;
};

// An info file is a few lines; anything larger is not ours.
inline constexpr qsizetype kLargestInfoFile = 64 * 1024;
// Titles are shown in a dialog and a tab; a longer one is cut (in characters).
inline constexpr qsizetype kLongestTitle = 255;

QByteArray EncodeCopyInfo(const CopyInfo& info);
// Reads the bytes of an info file, which anyone who could write the folder
// may have written; none, with the reason, when they are damaged. The title
// comes back cleaned for display, and a path that is not absolute counts as
// damage.
std::optional<CopyInfo> DecodeCopyInfo(const QByteArray& bytes, QString& problem);

}  // namespace app::recovery

#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace app::recovery {

// The recovery folder keeps copies of unsaved work, one session per running
// program:
//
//   <root>/session-<pid>-<hex>.lock    held while the session's program runs
//   <root>/session-<pid>-<hex>/        the session's copies
//       document-<n>.Tabula            a document's copy, written like a save
//       document-<n>.json              what the copy stands for, written after it
//
// The lock sits beside its folder and is taken before the folder is made, so
// a program that finds a folder whose lock it can take knows its owner is
// gone. Names come from counters and the process, never from a title or a
// path; those live inside the .json file.

// What a copy stands for.
struct CopyInfo {
    QString title;
    // The file the document was opened from or saved to; empty when it never had one.
    QString originalPath;
    QDateTime written;
};

// <data folder>/recovery, under the user's application data folder.
QString DefaultRoot();

QString NewSessionName();
bool IsSessionName(const QString& name);
QString LockPathOf(const QString& sessionFolder);
// The session a lock file belongs to; empty when the name is not ours.
QString SessionOfLockFile(const QString& fileName);

QString DocumentKey(int number);
bool IsDocumentKey(const QString& key);
QString CopyPathOf(const QString& sessionFolder, const QString& key);
QString InfoPathOf(const QString& sessionFolder, const QString& key);
// The document key an info file belongs to; empty when the name is not ours.
QString KeyOfInfoFile(const QString& fileName);

// Writes the info file atomically; an empty string, or the reason it failed.
QString WriteInfo(const QString& path, const CopyInfo& info);
// Reads an info file; none with the reason when it is missing or damaged.
// The title comes back cleaned for display, and a path that is not absolute
// counts as damage.
std::optional<CopyInfo> ReadInfo(const QString& path, QString& problem);

}  // namespace app::recovery

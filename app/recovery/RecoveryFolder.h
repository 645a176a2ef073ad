#pragma once

#include <QString>
#include <optional>

#include "app/recovery/CopyInfo.h"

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

// Copies of unsaved work are kept from other users of the machine, whatever
// the umask: the folders are the owner's alone (0700), and so are the files
// in them (0600). Both are also used to tighten what an older version left.
// A symbolic link is never followed; false when the mode cannot be set.
bool MakeFolderPrivate(const QString& path);
bool MakeFilePrivate(const QString& path);
// Makes the folder, with its parents, private from its first moment; an
// existing one is made private. False when it cannot be made so.
bool MakePrivateFolder(const QString& path);

// Writes the info file atomically, private; an empty string, or the reason it failed.
QString WriteInfo(const QString& path, const CopyInfo& info);
// Reads an info file; none with the reason when it is missing or damaged.
// The title comes back cleaned for display, and a path that is not absolute
// counts as damage.
std::optional<CopyInfo> ReadInfo(const QString& path, QString& problem);

}  // namespace app::recovery

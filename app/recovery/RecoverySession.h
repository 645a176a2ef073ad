#pragma once

#include <QLockFile>
#include <QSet>
#include <QString>
#include <memory>

#include "app/recovery/RecoveryFolder.h"
#include "sheet/TabulaDoc.h"

namespace app::recovery {

// This program's own session in the recovery folder. The folder and its lock
// are made with the first copy, so a program that never has unsaved work
// leaves no trace. While the session lives, the lock tells other programs
// that its copies are not theirs to restore.
class RecoverySession {
  public:
    explicit RecoverySession(QString root);
    // Removes the folder when no copy is left in it. Copies that are left
    // stay for the next start to offer; the lock goes with the program.
    ~RecoverySession();
    RecoverySession(const RecoverySession&) = delete;
    RecoverySession& operator=(const RecoverySession&) = delete;

    // A key no other document of this session has.
    QString NewKey();
    // Writes the document's copy (the way a save writes a file) and then what
    // it stands for. Empty, or the problem as a sentence for the user.
    QString Write(const QString& key, sheet::CTabulaDoc& document, const CopyInfo& info);
    void Remove(const QString& key);
    bool Holds(const QString& key) const { return copies_.contains(key); }

    const QString& Root() const { return root_; }
    // Empty until the first copy has been written.
    const QString& Folder() const { return folder_; }

  private:
    // Takes the lock, then makes the folder. Empty, or the problem.
    QString Open();

    QString root_;
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    QSet<QString> copies_;
    int nextNumber_ = 1;
};

}  // namespace app::recovery

#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "app/recovery/RecoveryFolder.h"
#include "sheet/TabulaDoc.h"

namespace app::recovery {

// A document read back from a recovery copy, with what the copy stands for.
struct RecoveredDocument {
    CopyInfo info;
    std::unique_ptr<sheet::CTabulaDoc> document;
};

// The copies that programs left behind when they ended without closing their
// documents. Their sessions stay locked while this object lives, so a second
// program starting at the same time does not offer them too; a session whose
// program still runs is never touched.
class RecoveredWork {
  public:
    // Reads every copy of every session whose program has gone. A copy that
    // cannot be read is skipped and its problem noted.
    static RecoveredWork Find(const QString& root);

    RecoveredWork() = default;
    RecoveredWork(RecoveredWork&&) = default;
    RecoveredWork& operator=(RecoveredWork&&) = default;
    // Releases the sessions; their folders stay for a later start.
    ~RecoveredWork() = default;

    std::vector<RecoveredDocument>& Documents() { return documents_; }
    // Sentences for the user, one per copy that could not be read.
    const QStringList& Problems() const { return problems_; }
    // Removes the sessions' folders, readable copies or not.
    void Discard();

  private:
    struct Session {
        QString folder;
        // Held while the session is looked at; removing the folder comes first.
        std::unique_ptr<QLockFile> lock;
    };

    void Read(const QString& folder);

    std::vector<Session> sessions_;
    std::vector<RecoveredDocument> documents_;
    QStringList problems_;
};

}  // namespace app::recovery

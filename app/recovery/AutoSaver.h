#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <map>

#include "app/recovery/RecoverySession.h"

namespace app {
class Documents;
class DocumentWindow;
}  // namespace app

namespace app::recovery {

// Keeps a recovery copy of every document with unsaved work: at an interval,
// and when asked (the program being ended). Saving or closing a document
// removes its copy; once the program ends without closing its documents,
// their copies stay for the next start.
class AutoSaver final : public QObject {
  public:
    // Who hears of a copy that could not be written.
    enum class Reporting { ToUser, ToLogOnly };

    // An interval of zero writes copies only when asked.
    AutoSaver(Documents& documents, const QString& root, std::chrono::seconds interval);

    // Copies every document whose unsaved work changed since its last copy;
    // a document without unsaved work loses its copy. False when a copy
    // could not be written; that is reported once, until a copy succeeds.
    bool WriteCopies(Reporting reporting = Reporting::ToUser);
    // Copies one document now, changed or not.
    bool WriteCopy(DocumentWindow* page, Reporting reporting = Reporting::ToUser);
    // The document closed or its work is in its file: its copy goes (unless
    // copies are kept).
    void Forget(const DocumentWindow* page);
    // From here on a document that goes leaves its copy behind.
    void KeepCopies() { keepCopies_ = true; }

    // How many copies were written, and how many rounds of the interval
    // were done, so far: what a test waits on.
    int CopiesWritten() const { return copiesWritten_; }
    int RoundsDone() const { return roundsDone_; }
    const RecoverySession& Session() const { return session_; }
    QString CopyPathOf(const DocumentWindow* page) const;

  private:
    struct Copy {
        QString key;
        // The sheet's change count when the copy was written.
        uint64_t changes = 0;
        bool written = false;
    };

    bool Write(DocumentWindow* page, Reporting reporting);

    Documents& documents_;
    RecoverySession session_;
    QTimer timer_;
    // Keyed by the page, which outlives its entry: the documents forget a page
    // before deleting it.
    std::map<const DocumentWindow*, Copy> copies_;
    bool keepCopies_ = false;
    bool failureReported_ = false;
    int copiesWritten_ = 0;
    int roundsDone_ = 0;
};

}  // namespace app::recovery

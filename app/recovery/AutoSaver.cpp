/*
 * Writes recovery copies of documents with unsaved changes, on a timer or when called. WriteCopies
 * compares each page's change count with the one stored at its last copy and passes the page to
 * Write or Forget. The map ties a page to its key in the session, which does the actual writing
 * and removing.
 */
#include "app/recovery/AutoSaver.h"

#include <QFile>
#include <cstdio>

#include "app/DocumentWindow.h"
#include "app/Documents.h"
#include "app/Prompts.h"
#include "platform/qt/QtConvert.h"

namespace app::recovery {

namespace {

// A document without a live sheet counts as 0 changes.
uint64_t ChangesOf(const DocumentWindow& page) {
    const sheet::CTabulaGrid* sheet = page.Document().LiveSheet();
    return sheet != nullptr ? sheet->GetContentChanges() : 0;
}

}  // namespace

AutoSaver::AutoSaver(Documents& documents, const QString& root, std::chrono::seconds interval)
    : documents_(documents), session_(root) {
    if (interval.count() > 0) {
        timer_.setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(interval));
        connect(&timer_, &QTimer::timeout, this, [this] {
            WriteCopies();
            // Counted after the writing, so a higher count means that the round is finished.
            ++roundsDone_;
        });
        timer_.start();
    }
}

bool AutoSaver::WriteCopies(Reporting reporting) {
    bool allWritten = true;
    for (DocumentWindow* page : documents_.Pages()) {
        const auto copy = copies_.find(page);
        if (!page->Document().HasUnsavedChanges()) {
            // Forget erases the entry that copy refers to, so copy must not be used after this.
            Forget(page);
        } else if (copy == copies_.end() || !copy->second.written ||
                   copy->second.changes != ChangesOf(*page)) {
            // Write stands first so that one failure does not keep later documents from being
            // copied.
            allWritten = Write(page, reporting) && allWritten;
        }
    }
    return allWritten;
}

bool AutoSaver::WriteCopy(DocumentWindow* page, Reporting reporting) {
    return page != nullptr && Write(page, reporting);
}

bool AutoSaver::Write(DocumentWindow* page, Reporting reporting) {
    auto copy = copies_.find(page);
    if (copy == copies_.end()) {
        // The entry is made before the write and stays if it fails. Being marked unwritten, it is
        // tried again in the next round under the same key.
        copy = copies_.emplace(page, Copy{session_.NewKey(), 0, false}).first;
    }
    const sheet::CTabulaDoc& document = page->Document();
    const CopyInfo info{platform::qt::ToQString(document.GetTitle()),
                        QFile::decodeName(document.GetPathName().c_str()),
                        QDateTime::currentDateTimeUtc()};
    const QString problem = session_.Write(copy->second.key, page->Document(), info);
    if (problem.isEmpty()) {
        copy->second.changes = ChangesOf(*page);
        copy->second.written = true;
        ++copiesWritten_;
        failureReported_ = false;
        return true;
    }
    copy->second.written = false;
    const QString message =
        tr("Tabula cannot keep a recovery copy of %1, so its unsaved work is lost if Tabula "
           "ends unexpectedly. Save it to keep it safe.\n%2")
            .arg(info.title, problem);
    // Logging leaves failureReported_ alone, so a later failure can still be shown to the user.
    if (reporting == Reporting::ToLogOnly) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    } else if (!failureReported_) {
        // Once, not at every interval, until a copy can be written again.
        failureReported_ = true;
        documents_.Ask().ReportError(message);
    }
    return false;
}

void AutoSaver::Forget(const DocumentWindow* page) {
    const auto copy = copies_.find(page);
    if (copy == copies_.end()) {
        return;
    }
    if (!keepCopies_) {
        session_.Remove(copy->second.key);
    }
    // The entry goes even when the copy is kept, since a later page could be given the same
    // address.
    copies_.erase(copy);
}

QString AutoSaver::CopyPathOf(const DocumentWindow* page) const {
    const auto copy = copies_.find(page);
    // An entry alone does not mean there is a copy, as its first write may have failed.
    if (copy == copies_.end() || !session_.Holds(copy->second.key)) {
        return {};
    }
    // Qualified because this method hides the free function of the same name.
    return recovery::CopyPathOf(session_.Folder(), copy->second.key);
}

}  // namespace app::recovery

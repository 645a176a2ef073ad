/*
 * Carries out new, open, save and close for documents, working on the frames held by the area. A
 * document enters through Present, which wraps it in a page and a first frame; further frames
 * share that page, and closing the last one deletes it. No separate list of documents is kept:
 * Pages and FrameOf derive their answers from the frames. Saving passes through SaveDocument, and
 * the questions about unsaved work through KeepOrDropUnsavedWork, which runs before any page is
 * deleted. UpdateTitles renumbers and retitles after saves, new windows and closes.
 */
#include "app/Documents.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <limits>

#include "app/ChildFrame.h"
#include "app/CommandTable.h"
#include "app/DocumentArea.h"
#include "app/DocumentWindow.h"
#include "app/Prompts.h"
#include "app/recovery/RecoveredWork.h"
#include "platform/qt/QtConvert.h"
#include "sheet/DocumentFile.h"

namespace app {

namespace {

// Encodes the path as the file system expects it; PathOf decodes the same way back, so stored
// paths can be compared with the user's as QStrings.
std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString DocumentTitle(const QString& path) {
    return QFileInfo(path).fileName();
}

QString PathOf(const DocumentWindow& page) {
    return QFile::decodeName(page.Document().GetPathName().c_str());
}

}  // namespace

Documents::Documents(DocumentArea& area, const CommandTable& table, Prompts& prompts)
    : area_(area), table_(table), prompts_(&prompts) {}

void Documents::FileUsed(const QString& path) {
    if (onFileUsed) {
        onFileUsed(path);
    }
}

bool Documents::Save(DocumentWindow* page) {
    if (page == nullptr) {
        return false;
    }
    const QString path = PathOf(*page);
    // A document without a path has never had a file, so the user is asked for a name. SaveAs ends
    // in SaveDocument too, unless it is cancelled.
    return path.isEmpty() ? SaveAs(page) : SaveDocument(page, path);
}

QList<DocumentWindow*> Documents::Pages() const {
    QList<DocumentWindow*> pages;
    for (ChildFrame* frame : Frames()) {
        // Several frames may hold the same page; without the check, a document would be listed,
        // and its user asked, once per window.
        if (frame->Page() != nullptr && !pages.contains(frame->Page())) {
            pages.push_back(frame->Page());
        }
    }
    return pages;
}

void Documents::EndAllEditing() {
    for (DocumentWindow* page : Pages()) {
        page->EndEditing();
    }
}

// The title is set before ownership passes to the page. The frame joins the area before the sheet
// is given the focus.
DocumentWindow* Documents::Present(std::unique_ptr<sheet::CTabulaDoc> document,
                                   const QString& title) {
    document->SetTitle(platform::qt::FromQString(title));
    auto* page = new DocumentWindow(std::move(document));
    // The handler is looked up when a message arrives, so onStatusMessage may be set or replaced
    // after the page is made. The lambda holds this, so the Documents object must still exist
    // whenever the view speaks.
    page->View().SetStatusTeller([this](std::u16string_view message) {
        if (onStatusMessage) {
            onStatusMessage(
                QString::fromUtf16(message.data(), static_cast<qsizetype>(message.size())));
        }
    });
    auto* frame = new ChildFrame(page);
    area_.AddFrame(frame, title);
    page->FocusSheet();
    return page;
}

DocumentWindow* Documents::NewDocument() {
    auto document = std::make_unique<sheet::CTabulaDoc>();
    // Checked before a number is taken, so a failed start leaves no gap in the numbering.
    if (!document->OnNewDocument()) {
        return nullptr;
    }
    // New documents are named after the base name, numbered.
    const QString title =
        table_.String(QStringLiteral("documentBaseName")) + QString::number(nextDocumentNumber_++);
    return Present(std::move(document), title);
}

// Moves the document out of found. Work that had a file takes its title from that file; untitled
// work keeps its old title unless an open window's document already has it.
DocumentWindow* Documents::PresentRecovered(recovery::RecoveredDocument& found) {
    const recovery::CopyInfo& info = found.info;
    QString title;
    if (!info.originalPath.isEmpty()) {
        // Saving writes the original file again, as it would have.
        found.document->SetPathName(LocalPath(info.originalPath));
        title = DocumentTitle(info.originalPath);
    } else {
        found.document->SetPathName({});
        const QString baseName = table_.String(QStringLiteral("documentBaseName"));
        title = info.title;
        bool numbered = false;
        // With a base name of "Doc", the title "Doc4" gives 4 and numbered true; "Doc" alone or
        // "Doc4b" leaves numbered false, and the counter is not touched.
        const int number =
            title.startsWith(baseName) ? title.mid(baseName.size()).toInt(&numbered) : 0;
        bool taken = false;
        for (ChildFrame* frame : Frames()) {
            taken =
                taken || (frame->Page() != nullptr &&
                          platform::qt::ToQString(frame->Page()->Document().GetTitle()) == title);
        }
        if (taken) {
            // Continuing the example, "Doc4" restored while the counter stands at 1 moves it to 5,
            // so the next new document is "Doc5". If "Doc4" were already open, the restored one
            // would take the counter's number instead.
            title = baseName + QString::number(nextDocumentNumber_++);
        } else if (numbered && number >= nextDocumentNumber_) {
            // New documents count on after the restored ones.
            nextDocumentNumber_ = number + 1;
        }
    }
    found.document->SetModifiedFlag(true);
    return Present(std::move(found.document), title);
}

bool Documents::OpenDocument(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (ChildFrame* frame : Frames()) {
        DocumentWindow* page = frame->Page();
        // Paths are compared in absolute form, so a relative name finds a document opened by its
        // full path. The window already open is brought forward and the file is not read again.
        if (page != nullptr && PathOf(*page) == absolute) {
            area_.Activate(frame);
            FileUsed(absolute);
            return true;
        }
    }
    auto document = std::make_unique<sheet::CTabulaDoc>();
    // The first attempt only finds out whether the file is foreign; it is read again with Accept
    // once the user agrees. An error from either attempt is reported below, and the document is
    // dropped unshown.
    sheet::FileResult result = sheet::OpenDocumentFile(LocalPath(absolute), *document);
    if (result.foreign) {
        // Declining is the user's choice, not a failure to report.
        if (!Ask().AskOpenForeign(DocumentTitle(absolute))) {
            return false;
        }
        result =
            sheet::OpenDocumentFile(LocalPath(absolute), *document, sheet::ForeignFile::Accept);
    }
    if (!result.ok) {
        Ask().ReportError(platform::qt::ToQString(result.error));
        return false;
    }
    document->SetPathName(LocalPath(absolute));
    Present(std::move(document), DocumentTitle(absolute));
    FileUsed(absolute);
    return true;
}

bool Documents::SaveDocument(DocumentWindow* page, const QString& path) {
    if (page == nullptr) {
        return false;
    }
    // Text still in an open editor belongs in the file.
    page->EndEditing();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    sheet::FileResult result = sheet::SaveDocumentFile(LocalPath(absolute), page->Document());
    if (result.foreign) {
        switch (Ask().AskReplaceForeign(DocumentTitle(absolute))) {
            case ReplaceChoice::Cancel:
                return false;
            case ReplaceChoice::SaveAs:
                // Starts over with a new name, which may itself lead to a foreign file and the
                // same question; the result of that save becomes the result of this one.
                return SaveAs(page);
            case ReplaceChoice::Replace:
                result = sheet::SaveDocumentFile(LocalPath(absolute), page->Document(),
                                                 sheet::ForeignFile::Accept);
                break;
        }
    }
    if (!result.ok) {
        Ask().ReportError(platform::qt::ToQString(result.error));
        return false;
    }
    // The title must be set before UpdateTitles, which builds the tab and main window titles from
    // it. A failed or cancelled save never gets here, so its title stays and its work is not
    // reported as settled.
    page->Document().SetTitle(platform::qt::FromQString(DocumentTitle(absolute)));
    if (onWorkSettled) {
        onWorkSettled(page);
    }
    FileUsed(absolute);
    UpdateTitles();
    return true;
}

bool Documents::SaveAs(DocumentWindow* page) {
    if (page == nullptr) {
        return false;
    }
    QString suggested = PathOf(*page);
    const QString extension = table_.String(QStringLiteral("fileExtension"));
    if (suggested.isEmpty()) {
        suggested = platform::qt::ToQString(page->Document().GetTitle()) + extension;
    }
    QString path = Ask().AskSavePath(suggested);
    if (path.isEmpty()) {
        return false;
    }
    // Only a name with no suffix at all is completed: "budget" gets the extension, while
    // "budget.txt" is kept as typed.
    if (!path.endsWith(extension, Qt::CaseInsensitive) && QFileInfo(path).suffix().isEmpty()) {
        path += extension;
    }
    return SaveDocument(page, path);
}

DocumentWindow* Documents::ActiveDocument() const {
    ChildFrame* frame = ActiveFrame();
    return frame != nullptr ? frame->Page() : nullptr;
}

ChildFrame* Documents::ActiveFrame() const {
    return area_.ActiveFrame();
}

QList<ChildFrame*> Documents::Frames() const {
    return area_.Frames();
}

ChildFrame* Documents::NewWindow() {
    ChildFrame* active = ActiveFrame();
    if (active == nullptr || active->Page() == nullptr) {
        return nullptr;
    }
    auto* frame = new ChildFrame(active->Page());
    // The title can stay empty here because UpdateTitles writes it at once, together with the
    // numbers of the document's other windows.
    area_.AddFrame(frame, QString());
    UpdateTitles();
    return frame;
}

bool Documents::CloseFrame(ChildFrame* frame, bool askToSave) {
    if (frame == nullptr) {
        return true;
    }
    DocumentWindow* page = frame->Page();
    // The heir is the first other frame on the same page. While there is one the document stays
    // open, so nothing is asked and nothing is deleted.
    ChildFrame* heir = nullptr;
    for (ChildFrame* other : Frames()) {
        if (other != frame && other->Page() == page) {
            heir = other;
            break;
        }
    }
    if (heir == nullptr && page != nullptr && askToSave && !KeepOrDropUnsavedWork({page})) {
        return false;
    }
    if (heir != nullptr) {
        // The sheet stays with the document's other window.
        heir->Adopt();
    } else if (page != nullptr) {
        // Listeners are told before the delete, as they receive a pointer to the page and may
        // still read from it.
        if (onWorkSettled) {
            onWorkSettled(page);
        }
        page->setParent(nullptr);
        delete page;
    }
    area_.RemoveFrame(frame);
    UpdateTitles();
    return true;
}

// Unsaved pages are collected first, so each question can name those still to come. With A, B and
// C unsaved, Discard for A and SaveAll at B saves B and C and leaves A unsaved. Saves made before
// a Cancel are not undone; false only means that nothing may close.
bool Documents::KeepOrDropUnsavedWork(const QList<DocumentWindow*>& pages) {
    QList<DocumentWindow*> unsaved;
    for (DocumentWindow* page : pages) {
        // The text of an open editor is work too.
        page->EndEditing();
        if (page->Document().HasUnsavedChanges()) {
            unsaved.push_back(page);
        }
    }
    bool saveTheRest = false;
    for (qsizetype i = 0; i < unsaved.size(); ++i) {
        DocumentWindow* page = unsaved[i];
        // The user sees the document asked about, or saved under a name asked for.
        area_.Activate(FrameOf(page));
        if (!saveTheRest) {
            QStringList others;
            for (qsizetype later = i + 1; later < unsaved.size(); ++later) {
                others.push_back(platform::qt::ToQString(unsaved[later]->Document().GetTitle()));
            }
            switch (Ask().AskSaveChanges(platform::qt::ToQString(page->Document().GetTitle()),
                                         others)) {
                case SaveChoice::Cancel:
                    return false;
                case SaveChoice::Discard:
                    continue;
                case SaveChoice::DiscardAll:
                    // Covers this document and those after it; documents already saved in this
                    // round stay saved.
                    return true;
                case SaveChoice::SaveAll:
                    saveTheRest = true;
                    break;
                case SaveChoice::Save:
                    break;
            }
        }
        // Also false when the user cancels the file dialog of a document without a path, which
        // stops the whole round.
        if (!Save(page)) {
            return false;
        }
    }
    return true;
}

ChildFrame* Documents::FrameOf(DocumentWindow* page) const {
    for (ChildFrame* frame : Frames()) {
        if (frame->Page() == page) {
            return frame;
        }
    }
    return nullptr;
}

bool Documents::CloseDocument(DocumentWindow* page) {
    if (page == nullptr) {
        return true;
    }
    if (!KeepOrDropUnsavedWork({page})) {
        return false;
    }
    // Frames returns a list by value, so the loop runs over a copy while CloseFrame takes frames
    // out of the area. Earlier frames hand the page on and the last one deletes it; the questions
    // were answered above, hence false.
    for (ChildFrame* frame : Frames()) {
        if (frame->Page() == page) {
            CloseFrame(frame, false);
        }
    }
    return true;
}

bool Documents::CloseAllDocuments(bool askToSave) {
    if (askToSave && !KeepOrDropUnsavedWork(Pages())) {
        return false;
    }
    for (ChildFrame* frame : Frames()) {
        CloseFrame(frame, false);
    }
    return true;
}

// The second window of an unsaved "Doc1" reads "Doc1:2*"; a window number of 0 adds no suffix.
QString Documents::FrameTitle(ChildFrame* frame) const {
    DocumentWindow* page = frame != nullptr ? frame->Page() : nullptr;
    if (page == nullptr) {
        return {};
    }
    QString title = platform::qt::ToQString(page->Document().GetTitle());
    if (frame->WindowNumber() > 0) {
        title += QStringLiteral(":%1").arg(frame->WindowNumber());
    }
    if (page->Document().HasUnsavedChanges()) {
        title += QLatin1Char('*');
    }
    return title;
}

void Documents::UpdateTitles() {
    // Windows on the same document are numbered 1, 2, ... once there are
    // several. A number stays with its window when tabs are moved; a new
    // window counts on after the others.
    const QList<ChildFrame*> frames = Frames();
    // Windows without a number sort last, and the stable sort keeps them in frame order. When a
    // sole window gains a second, both have 0, so the earlier frame becomes 1.
    const auto rank = [](const ChildFrame* frame) {
        return frame->WindowNumber() > 0 ? frame->WindowNumber() : std::numeric_limits<int>::max();
    };
    QHash<ChildFrame*, int> numbers;
    for (ChildFrame* frame : frames) {
        QList<ChildFrame*> same;
        for (ChildFrame* other : frames) {
            if (other->Page() == frame->Page()) {
                same.push_back(other);
            }
        }
        std::stable_sort(
            same.begin(), same.end(),
            [&rank](const ChildFrame* a, const ChildFrame* b) { return rank(a) < rank(b); });
        // If window 2 of 1, 2, 3 closes, the old 3 becomes 2; when one window is left it drops
        // back to 0. All numbers are worked out from the old ones before any is set.
        numbers[frame] = same.size() > 1 ? static_cast<int>(same.indexOf(frame)) + 1 : 0;
    }
    for (ChildFrame* frame : frames) {
        frame->SetWindowNumber(numbers.value(frame));
        area_.SetTitle(frame, FrameTitle(frame));
    }
    if (onTitlesChanged) {
        const QString application = table_.String(QStringLiteral("appName"));
        ChildFrame* active = ActiveFrame();
        onTitlesChanged(active != nullptr ? FrameTitle(active) + QStringLiteral(" - ") + application
                                          : application);
    }
}

}  // namespace app

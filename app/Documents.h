#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "sheet/TabulaDoc.h"

namespace app {

class ChildFrame;
class CommandTable;
class DocumentArea;
class DocumentWindow;
class Prompts;
namespace recovery {
struct RecoveredDocument;
}  // namespace recovery

// The open documents and their windows: new, open, save and close, the
// questions about unsaved work, the numbering of new documents and the
// titles of the windows. A document's page lives as long as its last frame;
// the frames are the area's tabs.
class Documents final {
  public:
    // The area and the table must outlive the documents; the prompts are
    // borrowed until others are given.
    Documents(DocumentArea& area, const CommandTable& table, Prompts& prompts);

    DocumentArea& Area() const { return area_; }
    Prompts& Ask() const { return *prompts_; }
    void UsePrompts(Prompts& prompts) { prompts_ = &prompts; }

    DocumentWindow* NewDocument();
    // Opens a file as a document (or shows it when it is open already); a file
    // that cannot be read is reported and false returned.
    bool OpenDocument(const QString& path);
    // Saves to its file, or asks where when it has none.
    bool Save(DocumentWindow* page);
    bool SaveDocument(DocumentWindow* page, const QString& path);
    bool SaveAs(DocumentWindow* page);
    // Another window on the active document.
    ChildFrame* NewWindow();
    // Shows recovered work as an unsaved document.
    DocumentWindow* PresentRecovered(recovery::RecoveredDocument& found);

    // Closes one window on a document; the document goes with its last
    // window, after asking what to do with unsaved work. False when the user
    // cancelled or the save failed: then nothing is closed.
    bool CloseFrame(ChildFrame* frame, bool askToSave = true);
    // Close every window of one document, or of all: each document with
    // unsaved work is asked about once, and only when every answer is in and
    // every save asked for has succeeded does any window close.
    bool CloseDocument(DocumentWindow* page);
    bool CloseAllDocuments(bool askToSave = true);
    // Asks about the closing documents' unsaved work, one after another
    // unless an answer is for all, and saves what the user asks to; false
    // when the user cancelled or a save failed: then all must stay open.
    bool KeepOrDropUnsavedWork(const QList<DocumentWindow*>& pages);

    DocumentWindow* ActiveDocument() const;
    ChildFrame* ActiveFrame() const;
    QList<ChildFrame*> Frames() const;
    // Each open document once, in the order of their first windows.
    QList<DocumentWindow*> Pages() const;
    ChildFrame* FrameOf(DocumentWindow* page) const;
    // Ends the open in-place edits of every document, committing their text.
    void EndAllEditing();

    QString FrameTitle(ChildFrame* frame) const;
    // Numbers the windows of each document and titles the tabs; tells the
    // main window its title.
    void UpdateTitles();

    // Told of a file opened or saved, for the recent-file list.
    std::function<void(const QString& path)> onFileUsed;
    // Told when a document's work is in its file or the document goes: its
    // recovery copy is of no further use. The page is still alive.
    std::function<void(const DocumentWindow* page)> onWorkSettled;
    // Told the main window's title after every change of titles.
    std::function<void(const QString& title)> onTitlesChanged;
    // Told what a document's sheet has to say to the user in passing (a
    // paste cut off at its edge).
    std::function<void(const QString& message)> onStatusMessage;

  private:
    DocumentWindow* Present(std::unique_ptr<sheet::CTabulaDoc> document, const QString& title);
    void FileUsed(const QString& path);

    DocumentArea& area_;
    const CommandTable& table_;
    Prompts* prompts_;
    int nextDocumentNumber_ = 1;
};

}  // namespace app

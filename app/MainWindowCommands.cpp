// The shell's commands: one entry each, in one place.

#include <QApplication>
#include <QStatusBar>
#include <QWhatsThis>

#include "app/AboutDialog.h"
#include "app/CaptionBar.h"
#include "app/Commands.h"
#include "app/DocumentArea.h"
#include "app/DocumentWindow.h"
#include "app/Documents.h"
#include "app/LineCommandEntries.h"
#include "app/Looks.h"
#include "app/MainWindow.h"
#include "app/WindowsDialog.h"

namespace app {

namespace {
// How long the status bar tells why a command was refused.
constexpr int kRefusalShownMs = 10000;
}  // namespace

// Fills the registry once. The closures in an entry's braces tell, in order, whether the command
// can run, whether it is checked and what it does; the middle one is left empty for commands
// without a checked state. Closures that need a document look up the active one when they are
// called, so the entries stay right as documents come and go. They hold a pointer to this window
// and must not be called after it is gone.
void MainWindow::RegisterCommands() {
    CommandRegistry& commands = registry_;
    // The view, and through it the sheet, answers first.
    commands.SetFirstHandler({
        [this](uint32_t id) {
            // With no document open there is no view to ask, and the answer is -1. The second
            // closure dereferences the active document without a test, so it needs an open
            // document when it is called.
            DocumentWindow* page = documents_->ActiveDocument();
            return page != nullptr ? page->View().OnQueryCommandEnabled(id) : -1;
        },
        [this](uint32_t id) { return documents_->ActiveDocument()->View().OnCmdMsg(id); },
    });
    const auto always = [] { return true; };
    const auto withDocument = [this] { return documents_->ActiveDocument() != nullptr; };
    const auto active = [this] { return documents_->ActiveDocument(); };

    // Undo and Redo take the active document's steps; its other windows show
    // the same sheet, so they follow.
    const auto sheet = [this]() -> sheet::CTabulaGrid* {
        // Fetched afresh on every call and null without an active document, so each user below
        // tests the result before touching the grid.
        DocumentWindow* page = documents_->ActiveDocument();
        return page != nullptr ? page->View().Grid() : nullptr;
    };
    // The test for null comes first and cuts the condition short, so CanUndo() is not called
    // without a sheet. The action fetches the sheet again instead of relying on the earlier
    // answer, because the active document can change between the two calls.
    commands.Add(cmd::EditUndo, {[sheet] { return sheet() != nullptr && sheet()->CanUndo(); },
                                 {},
                                 [sheet] {
                                     if (sheet::CTabulaGrid* grid = sheet()) {
                                         grid->Undo();
                                     }
                                 }});
    commands.Add(cmd::EditRedo, {[sheet] { return sheet() != nullptr && sheet()->CanRedo(); },
                                 {},
                                 [sheet] {
                                     if (sheet::CTabulaGrid* grid = sheet()) {
                                         grid->Redo();
                                     }
                                 }});
    // The subject is the name of the step that would be undone, and an empty string when there is
    // no sheet to ask.
    commands.SetSubject(cmd::EditUndo, [sheet] {
        return sheet() != nullptr ? sheet()->GetUndoName() : std::u16string();
    });
    commands.SetSubject(cmd::EditRedo, [sheet] {
        return sheet() != nullptr ? sheet()->GetRedoName() : std::u16string();
    });

    commands.Add(cmd::FileNew, {always, {}, [this] { documents_->NewDocument(); }});
    commands.Add(cmd::FileOpen, {always, {}, [this] {
                                     const QString path = Ask().AskOpenPath();
                                     if (!path.isEmpty()) {
                                         documents_->OpenDocument(path);
                                     }
                                 }});
    // One window: a document with another window stays open in it.
    commands.Add(cmd::FileClose,
                 {withDocument, {}, [this] { documents_->CloseFrame(documents_->ActiveFrame()); }});
    commands.Add(cmd::FileSave, {withDocument, {}, [this, active] { documents_->Save(active()); }});
    commands.Add(cmd::FileSaveAs,
                 {withDocument, {}, [this, active] { documents_->SaveAs(active()); }});
    commands.Add(cmd::FileExport, {withDocument, {}, [this, active] { Export(active()); }});
    // The id is captured by value, so one closure body serves three commands and still tells Print
    // which of them was chosen.
    for (uint32_t id : {cmd::FilePrint, cmd::FilePrintDirect, cmd::FilePrintPreview}) {
        commands.Add(id, {withDocument, {}, [this, id, active] { Print(id, active()); }});
    }
    // Setup can be chosen without a document, so Print may get a null document here, unlike in the
    // loop above.
    commands.Add(cmd::FilePrintSetup,
                 {always, {}, [this, active] { Print(cmd::FilePrintSetup, active()); }});
    // Entry i stands for file i of the list. With three recent files, entries 0 to 2 can run and
    // the one at FileMruFirst + 3 cannot. The action tests the index again, since the list may
    // have become shorter after the enabled state was asked for.
    for (int i = 0; i < kRecentFileCount; ++i) {
        commands.Add(cmd::FileMruFirst + static_cast<uint32_t>(i),
                     {[this, i] { return i < recentFiles_.size(); },
                      {},
                      [this, i] {
                          if (i < recentFiles_.size()) {
                              OpenRecentFile(recentFiles_[i]);
                          }
                      }});
    }
    commands.Add(cmd::AppExit, {always, {}, [this] { close(); }});
    commands.Add(cmd::AppAbout, {always, {}, [this] {
                                     AboutDialog about(this);
                                     about.exec();
                                 }});
    for (uint32_t id : {cmd::HelpFinder, cmd::HelpContents, cmd::Help}) {
        commands.Add(id, {always, {}, [this] { ShowHelp(); }});
    }
    commands.Add(cmd::ContextHelp, {always, {}, [] { QWhatsThis::enterWhatsThisMode(); }});
    commands.Add(cmd::NextPane, {always, {}, [this] { MovePane(true); }});
    commands.Add(cmd::PrevPane, {always, {}, [this] { MovePane(false); }});
    // isHidden() tells whether the bar itself was hidden, even while the main window is not on
    // screen; isVisible() would be false then and the check mark wrong. Passing isHidden() to
    // setVisible() flips the state.
    commands.Add(cmd::ViewStatusBar,
                 {always, [this] { return !statusBar()->isHidden(); },
                  [this] { statusBar()->setVisible(statusBar()->isHidden()); }});
    commands.Add(cmd::ViewCaptionBar, {always, [this] { return !captionBar_->isHidden(); },
                                       [this] { ToggleCaptionBar(); }});
    commands.Add(cmd::CaptionOptions, {always, {}, [this] { OpenCustomizeDialog(); }});
    commands.Add(cmd::WindowNew, {withDocument, {}, [this] { documents_->NewWindow(); }});
    // A lone window has no neighbour to move to, so both commands need at least two frames; two
    // windows of one document count as two.
    const auto severalWindows = [this] { return documents_->Frames().size() > 1; };
    commands.Add(cmd::WindowNext,
                 {severalWindows, {}, [this] { documents_->Area().ActivateNeighbour(true); }});
    commands.Add(cmd::WindowPrevious,
                 {severalWindows, {}, [this] { documents_->Area().ActivateNeighbour(false); }});
    // The dialog gets the member commands_, dereferenced when the command runs, and not the local
    // registry reference with nearly the same name.
    commands.Add(cmd::WindowManager, {always, {}, [this] {
                                          WindowsDialog dialog(*documents_, *commands_, this);
                                          dialog.exec();
                                      }});
    // The looks are radio items; the numbers between the looks run nothing.
    for (uint32_t id = cmd::LookFirst; id <= cmd::LookLast; ++id) {
        // look_ can equal one id at most, so no two looks are checked together. Numbers that
        // IsKnownLook rejects still get an entry, but a disabled one.
        commands.Add(id, {[id] { return IsKnownLook(id); }, [this, id] { return look_ == id; },
                          [this, id] { ApplyLook(id); }});
    }
    // The line commands get two closures, one to find the active document and one to show a
    // message, instead of the window itself.
    RegisterLineCommands(commands, active,
                         [this](const QString& message) { TellInStatusBar(message); });
}

void MainWindow::TellInStatusBar(const QString& message) {
    // The message goes after ten seconds, or sooner when another one replaces it.
    statusBar()->showMessage(message, kRefusalShownMs);
}

}  // namespace app

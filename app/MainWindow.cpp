/*
 * Builds the main window around one command table and keeps its parts in step. Input from menus,
 * ribbon and caption bar becomes commands, which the command manager runs; the documents answer
 * through callbacks set in the constructor, and these update the titles, the status bar, the
 * recent files and the recovery copies. The look, the recent files and the quick access choice are
 * read from the settings at the start and written back when they change. Construction order
 * matters, since callbacks and later parts use members created in the same constructor. A closing
 * flag quiets the reaction to frame changes while documents are being closed.
 */
#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppSettings.h"
#include "app/CaptionBar.h"
#include "app/ChildFrame.h"
#include "app/Commands.h"
#include "app/CustomizeDialog.h"
#include "app/DialogPrompts.h"
#include "app/DocumentArea.h"
#include "app/DocumentTabBar.h"
#include "app/DocumentWindow.h"
#include "app/Documents.h"
#include "app/ExportFile.h"
#include "app/HelpWindow.h"
#include "app/Icons.h"
#include "app/Looks.h"
#include "app/RecentFileMenu.h"
#include "app/StatusPaneGuard.h"
#include "app/print/PrintSession.h"
#include "app/recovery/AutoSaver.h"
#include "app/recovery/RecoveredWork.h"
#include "app/recovery/RecoveryFolder.h"
#include "app/ribbon/KeyTips.h"
#include "app/ribbon/RibbonBar.h"
#include "grid/cells/GridDefaultCell.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtPlatform.h"
#include "sheet/TabulaGrid.h"

namespace app {

namespace {

// Has to equal the number of labels BuildStatusBar puts in statusPanes_, because StatusPane checks
// its index against this and not against the vector.
constexpr int kStatusPaneCount = 2;

}  // namespace

// The order of the steps follows who needs whom: registry, command manager, ribbon, documents,
// then menus, key tips and autosaver. Moving a step up can leave it with a null pointer.
MainWindow::MainWindow(const CommandTable& table, platform::qt::QtPlatform& platform)
    : table_(table), platform_(platform) {
    setObjectName(QStringLiteral("MainFrame"));
    setWindowIcon(ApplicationIcon());
    // Without this Qt delivers neither the drag nor the drop events handled at the end of the
    // file.
    setAcceptDrops(true);
    printing_ = std::make_unique<PrintSession>();
    // Anything else shows the default look, and the menus mark it.
    look_ = AppSettings::ReadLook().value_or(kDefaultLook);
    recentFiles_ = AppSettings::ReadRecentFiles();
    // Created before the documents, which are handed these prompts by reference and ask through
    // them until UsePrompts gives others.
    dialogs_ = std::make_unique<DialogPrompts>(*this, table_.String(QStringLiteral("appName")),
                                               table_.String(QStringLiteral("fileFilter")));

    RegisterCommands();
    // The callbacks set on the manager capture only this and look up documents_ when called. It is
    // still null here, so no command update may run until the documents are created below.
    commands_ = new CommandManager(table_, registry_, this);
    // Titles show unsaved work as soon as the input that made it is handled.
    commands_->afterUpdate = [this] { documents_->UpdateTitles(); };
    // Why an earlier command was refused is stale once another one runs.
    commands_->beforeRun = [this] { statusBar()->clearMessage(); };

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ribbon_ = new ribbon::RibbonBar(
        ribbon::RibbonDefinition::Load(ribbon::RibbonDefinition::BuiltInPath()), *commands_,
        central);
    // Asking first whether a choice is stored keeps two cases apart: a stored list, even an empty
    // one, replaces the ribbon's own commands, while no stored list leaves them as they are.
    if (AppSettings::HasQuickAccessCommands()) {
        ribbon_->SetQuickAccessCommands(AppSettings::ReadQuickAccessCommands());
    }
    // The list came straight from the settings, so it is only shown here, not written back as
    // AddRecentFile does.
    ribbon_->SetRecentFiles(recentFiles_);
    ribbon_->onOpenRecentFile = [this](const QString& path) { OpenRecentFile(path); };
    ribbon_->onCustomize = [this] { OpenCustomizeDialog(); };
    layout->addWidget(ribbon_);
    captionBar_ = new CaptionBar(table_, central);
    // The caption bar's buttons run commands instead of acting directly, so they take the same
    // path as the menu entries for the same ids, including the clearing of the status message.
    connect(captionBar_->OptionsButton(), &QPushButton::clicked, this,
            [this] { commands_->Run(cmd::CaptionOptions); });
    connect(captionBar_->CloseButton(), &QToolButton::clicked, this,
            [this] { commands_->Run(cmd::ViewCaptionBar); });
    layout->addWidget(captionBar_);
    auto* area = new DocumentArea(central);
    // The callbacks below are set before any document can be opened from here. The one for settled
    // work uses autoSaver_, which is created later still, so no document may settle its work
    // during construction.
    documents_ = std::make_unique<Documents>(*area, table_, *dialogs_);
    documents_->onFileUsed = [this](const QString& path) { AddRecentFile(path); };
    documents_->onWorkSettled = [this](const DocumentWindow* page) { autoSaver_->Forget(page); };
    documents_->onTitlesChanged = [this](const QString& title) { setWindowTitle(title); };
    documents_->onStatusMessage = [this](const QString& message) { TellInStatusBar(message); };
    area->onActiveChanged = [this](ChildFrame* frame) { OnActiveFrameChanged(frame); };
    area->onCloseRequested = [this](ChildFrame* frame) { documents_->CloseFrame(frame); };
    // The stretch factor gives the documents all the height left over by the ribbon and the
    // caption bar, which were added with none.
    layout->addWidget(area, 1);
    setCentralWidget(central);

    BuildStatusBar();
    // Needs both the command manager, for the actions, and the documents, whose active document
    // decides which menu is built.
    BuildMenus();
    RefreshRecentFileActions();
    keyTips_ = new ribbon::KeyTips(*ribbon_, *this);
    // As a member declared after documents_, the autosaver is destroyed before the documents it
    // was given.
    autoSaver_ = std::make_unique<recovery::AutoSaver>(*documents_, recovery::DefaultRoot(),
                                                       AppSettings::ReadAutosaveInterval());
    // UseLook neither writes the settings nor sets the border of the tab bar. The border is
    // therefore set separately, here and in ApplyLook, and has to be kept up in both places.
    UseLook(LookFor(look_));
    documents_->Area().TabBar()->SetBorderColour(LookFor(look_).panelBorder);
    // A first start stores the look it shows. A store that is there is only
    // written for what the user changes: a start never rewrites it, even to
    // mend a value it could not use.
    if (!AppSettings::StoreExists()) {
        AppSettings::WriteLook(look_);
    }
    documents_->UpdateTitles();
    commands_->UpdateAll();
}

MainWindow::~MainWindow() {
    // Makes OnActiveFrameChanged return at once while the frames go; otherwise it would rebuild
    // menus and update commands in a window that is being taken down.
    closing_ = true;
    // Documents still open were not closed by the user: their work stays
    // for the next start.
    autoSaver_->WriteCopies(recovery::AutoSaver::Reporting::ToLogOnly);
    // Has to come before the documents are closed: a document that reports its work as settled
    // leads to Forget, and these copies are meant to outlast this session.
    autoSaver_->KeepCopies();
    // Documents go before the bars and the command manager they talk to.
    documents_->CloseAllDocuments(false);
}

// --- menus, bars -------------------------------------------------------------

void MainWindow::BuildMenus() {
    // Two whole menus exist, one for use with a document and one without. hadDocument_ records
    // which is shown, so that OnActiveFrameChanged rebuilds only when the first document appears
    // or the last one goes.
    const int id = documents_->ActiveDocument() != nullptr ? CommandTable::kMenuWithDocument
                                                           : CommandTable::kMenuNoDocument;
    hadDocument_ = documents_->ActiveDocument() != nullptr;
    QMenuBar* bar = menuBar();
    bar->clear();
    for (const MenuNode& top : table_.Menu(id)) {
        QMenu* menu = bar->addMenu(top.text);
        FillMenu(menu, top.items);
    }
    RefreshRecentFileActions();
}

// Turns a list of menu nodes into entries and calls itself for submenus, so every submenu gets its
// own refresh on opening. Commands for which the manager has no action are left out silently.
void MainWindow::FillMenu(QMenu* menu, const std::vector<MenuNode>& nodes) {
    // Connected before any window list below. Qt calls slots in the order they were connected, so
    // the commands are brought up to date first and the window items are rebuilt after that.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        RefreshRecentFileActions();
        commands_->UpdateAll();
    });
    for (const MenuNode& node : nodes) {
        switch (node.kind) {
            case MenuNode::Kind::Command:
                if (QAction* action = commands_->Action(node.command)) {
                    menu->addAction(action);
                }
                break;
            case MenuNode::Kind::Separator:
                menu->addSeparator();
                break;
            case MenuNode::Kind::Submenu:
                FillMenu(menu->addMenu(node.text), node.items);
                break;
            case MenuNode::Kind::RecentFiles:
                // The first item stands for the list; the others join it as files come.
                if (QAction* action = commands_->Action(cmd::FileMruFirst)) {
                    // Remembered so that RefreshRecentFileActions knows where to show the list. A
                    // later node of this kind would take the place of an earlier one.
                    menu->addAction(action);
                    recentFileMenu_ = menu;
                }
                break;
            case MenuNode::Kind::WindowList: {
                // The open windows, between the anchor and the commands that
                // follow the list in the menu.
                QAction* anchor = menu->addSeparator();
                // Holds the items this menu added at its last opening. The lambda's copy of the
                // shared pointer keeps the list alive between openings, after this function has
                // returned.
                auto listed = std::make_shared<QList<QAction*>>();
                connect(menu, &QMenu::aboutToShow, this, [this, menu, anchor, listed] {
                    // The old items go before the insertion point is looked up; otherwise the
                    // action after the anchor would be a stale window item instead of the command
                    // that follows the list.
                    for (QAction* old : *listed) {
                        menu->removeAction(old);
                        old->deleteLater();
                    }
                    listed->clear();
                    const QList<QAction*> actions = menu->actions();
                    const qsizetype next = actions.indexOf(anchor) + 1;
                    // Each item is inserted before this same action, so the windows keep their
                    // order: with anchor and Close in the menu, two windows give anchor, 1, 2,
                    // Close. When nothing follows the anchor this is null, and insertAction then
                    // appends.
                    QAction* before = next < actions.size() ? actions[next] : nullptr;
                    int number = 1;
                    for (ChildFrame* frame : documents_->Frames()) {
                        // The third window titled Plan becomes "&3 Plan", with the digit as its
                        // access key. The title is filled in last, so a percent sign in it is not
                        // taken for a place marker.
                        auto* item = new QAction(QStringLiteral("&%1 %2").arg(number++).arg(
                                                     documents_->FrameTitle(frame)),
                                                 menu);
                        item->setCheckable(true);
                        item->setChecked(frame == documents_->ActiveFrame());
                        connect(item, &QAction::triggered, this,
                                [this, frame] { documents_->Area().Activate(frame); });
                        menu->insertAction(before, item);
                        listed->push_back(item);
                    }
                    // The number has gone one past the last item, so it is still 1 when no window
                    // is open, and the separator is then hidden.
                    anchor->setVisible(number > 1);
                });
                break;
            }
        }
    }
}

void MainWindow::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    auto* first = new QLabel(table_.String(QStringLiteral("pane1")), bar);
    auto* second = new QLabel(table_.String(QStringLiteral("pane2")), bar);
    first->setObjectName(QStringLiteral("StatusPane1"));
    second->setObjectName(QStringLiteral("StatusPane2"));
    // Qt may cover a widget added this way with a temporary message, while permanent widgets stay
    // in view.
    bar->addWidget(first);
    new StatusPaneGuard(*bar, *first);
    // The extended pane stands at the right end.
    bar->addPermanentWidget(second);
    statusPanes_ = {first, second};
}

QLabel* MainWindow::StatusPane(int index) const {
    // Gives null for an index outside the panes, such as -1 or 2, so callers have to check the
    // result.
    return index >= 0 && index < kStatusPaneCount ? statusPanes_[static_cast<std::size_t>(index)]
                                                  : nullptr;
}

void MainWindow::ToggleCaptionBar() {
    // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
    // whole window is not shown yet, and the toggle would then go the wrong way.
    captionBar_->setVisible(captionBar_->isHidden());
}

void MainWindow::ApplyLook(uint32_t look) {
    // Qt stacks override cursors, so every way out of this function has to pass the restore at the
    // end; an early return would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    look_ = IsKnownLook(look) ? look : kDefaultLook;
    const Look& chosen = LookFor(look_);
    // Read before UseLook replaces the application palette, as the old face colour is needed to
    // recognise the heading cells that still follow the look.
    const QColor oldFace = QApplication::palette().color(QPalette::Button);
    UseLook(chosen);
    documents_->Area().TabBar()->SetBorderColour(chosen.panelBorder);
    // The sheets took the new colours through their colour-change handling;
    // their heading cells keep a face colour of their own, which follows here.
    const QColor newFace = QApplication::palette().color(QPalette::Button);
    for (ChildFrame* frame : documents_->Frames()) {
        DocumentWindow* page = frame->Page();
        sheet::CTabulaGrid* grid = page != nullptr ? page->View().Grid() : nullptr;
        if (grid == nullptr) {
            continue;
        }
        // The three kinds of heading: fixed rows, fixed columns and the corner where both meet.
        // Only a cell whose background still equals the old face colour is changed, so a heading
        // given another colour keeps it.
        for (auto [fixedRow, fixedColumn] : {std::pair{true, false}, {false, true}, {true, true}}) {
            grid::CGridDefaultCell* cell = grid->GetDefaultCell(fixedRow, fixedColumn);
            if (cell != nullptr && cell->GetBackColor() == platform::qt::FromQColor(oldFace)) {
                cell->SetBackColor(platform::qt::FromQColor(newFace));
            }
        }
        if (QWidget* sheet = page->SheetWidget()) {
            sheet->update();
        }
    }
    update();
    AppSettings::WriteLook(look_);
    QApplication::restoreOverrideCursor();
}

void MainWindow::UseLook(const Look& look) {
    // The frame first: the sheets redraw when the palette changes.
    platform_.SetSelectionFrame(look.highlightFrame);
    UseApplicationLook(look);
    setStyleSheet(StyleSheetOf(look));
}

// Moves the keyboard focus round the panes that can take it now, wrapping at both ends, and does
// nothing when there are none.
void MainWindow::MovePane(bool forward) {
    // The panes: the sheet, the caption bar, the ribbon's quick access toolbar.
    std::vector<QWidget*> panes;
    if (DocumentWindow* page = documents_->ActiveDocument()) {
        if (QWidget* sheet = page->SheetWidget()) {
            panes.push_back(sheet);
        }
    }
    if (captionBar_->isVisible()) {
        panes.push_back(captionBar_->OptionsButton());
    }
    if (panes.empty()) {
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    // Starting from the last pane means that, with the focus in none of them, moving forward goes
    // to the first: with two panes, (1 + 1) % 2 = 0.
    std::size_t current = panes.size() - 1;
    for (std::size_t i = 0; i < panes.size(); ++i) {
        if (focus != nullptr && (focus == panes[i] || panes[i]->isAncestorOf(focus))) {
            current = i;
        }
    }
    // The size is added before 1 is taken away because the index is unsigned: backward from pane 0
    // of 2 gives (0 + 2 - 1) % 2 = 1.
    const std::size_t next =
        forward ? (current + 1) % panes.size() : (current + panes.size() - 1) % panes.size();
    panes[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void MainWindow::ShowHelp() {
    HelpWindow::Show(this);
}

void MainWindow::OpenCustomizeDialog() {
    CustomizeDialog dialog(*ribbon_, this);
    if (dialog.exec() == QDialog::Accepted) {
        ApplyQuickAccess(dialog.Chosen());
    }
}

void MainWindow::ApplyQuickAccess(const QList<uint32_t>& commands) {
    ribbon_->SetQuickAccessCommands(commands);
    AppSettings::WriteQuickAccessCommands(commands);
}

// --- documents ----------------------------------------------------------------

int MainWindow::RestoreRecoveredWork() {
    // Runs in stages: unreadable copies are reported, then the user chooses once for all the
    // documents found. Later returns without discarding, so the copies are left in place.
    recovery::RecoveredWork work = recovery::RecoveredWork::Find(autoSaver_->Session().Root());
    for (const QString& problem : work.Problems()) {
        Ask().ReportError(problem);
    }
    if (work.Documents().empty()) {
        // Only copies that cannot be read: reported, and of no further use.
        work.Discard();
        return 0;
    }
    QStringList names;
    for (const recovery::RecoveredDocument& found : work.Documents()) {
        // Work that was never saved to a file has no path and is listed by its title.
        names.push_back(found.info.originalPath.isEmpty()
                            ? found.info.title
                            : QDir::toNativeSeparators(found.info.originalPath));
    }
    switch (Ask().AskRestore(names)) {
        case RestoreChoice::Later:
            return 0;
        case RestoreChoice::Discard:
            work.Discard();
            return 0;
        case RestoreChoice::Restore:
            break;
    }
    // Stays true only if every copy succeeds. WriteCopy stands on the left of the && below so that
    // it still runs after a failure: if the second of three copies fails, the third is written all
    // the same, and the old work is not discarded.
    bool allCopied = true;
    int restored = 0;
    for (recovery::RecoveredDocument& found : work.Documents()) {
        DocumentWindow* page = documents_->PresentRecovered(found);
        // The work is safe in this session's copy before the old one goes.
        allCopied = autoSaver_->WriteCopy(page) && allCopied;
        ++restored;
    }
    if (allCopied) {
        work.Discard();
    }
    documents_->UpdateTitles();
    commands_->UpdateAll();
    return restored;
}

void MainWindow::KeepWorkForRecovery() {
    // Comes first because text in an open editor is not yet part of its document, and the copies
    // would lack it.
    documents_->EndAllEditing();
    autoSaver_->WriteCopies(recovery::AutoSaver::Reporting::ToLogOnly);
    autoSaver_->KeepCopies();
}

void MainWindow::Export(DocumentWindow* page) {
    sheet::CTabulaGrid* grid = page != nullptr ? page->View().Grid() : nullptr;
    if (grid == nullptr) {
        return;
    }
    // The text of an open editor belongs in the export too.
    grid->CloseActiveEditor();
    const QString path = QFile::decodeName(page->Document().GetPathName().c_str());
    // Only the last suffix is dropped: plan.v2.txt suggests plan.v2. A document never saved
    // suggests its title.
    const QString name = path.isEmpty() ? platform::qt::ToQString(page->Document().GetTitle())
                                        : QFileInfo(path).completeBaseName();
    // The folder and kind chosen last come first; else the document's own folder.
    const QString folder = lastExport_      ? QFileInfo(lastExport_->path).path()
                           : path.isEmpty() ? QString()
                                            : QFileInfo(path).path();
    // After an earlier export to /tmp/out, a document /home/plan.txt suggests /tmp/out/plan. With
    // neither an earlier export nor a path, the bare name is suggested.
    const ExportTarget suggested{folder.isEmpty() ? name : folder + QLatin1Char('/') + name,
                                 lastExport_ ? lastExport_->options : sheet::ExportOptions{}};
    const std::optional<ExportTarget> target = Ask().AskExportTarget(suggested);
    if (!target) {
        return;
    }
    // Kept before the export is tried, so a failed one still offers the same folder and options
    // next time, while a cancelled dialog leaves the earlier choice alone.
    lastExport_ = target;
    if (const QString error = ExportToFile(*grid, *target); !error.isEmpty()) {
        Ask().ReportError(error);
    }
}

QPrinter& MainWindow::Printer() {
    return printing_->Printer();
}

void MainWindow::Print(uint32_t command, DocumentWindow* page) {
    // Handled before the grid is looked up, since the page setup has to work with no document
    // open.
    if (command == cmd::FilePrintSetup) {
        printing_->Setup(this);
        return;
    }
    sheet::CTabulaGrid* grid = page != nullptr ? page->View().Grid() : nullptr;
    if (grid == nullptr) {
        return;
    }
    // The text of an open editor belongs on paper too.
    grid->CloseActiveEditor();
    if (command == cmd::FilePrintPreview) {
        printing_->Preview(*grid, this);
        return;
    }
    // Only the print command asks first; when the user declines, nothing is printed. Quick print
    // skips the question and goes on with the printer as it stands.
    if (command == cmd::FilePrint &&
        !printing_->Ask(*grid, [this](QPrinter& asked) { return Ask().AskPrintOptions(asked); })) {
        return;
    }
    QPrinter& printer = Printer();
    // Qt falls back to PDF output when the system has no printer. Without a file name there is
    // nowhere to write, so this is reported before printing starts.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        Ask().ReportError(
            tr("There is no printer to print to. Choose Print... to print to a PDF file."));
        return;
    }
    if (const QString error = printing_->Print(*grid); !error.isEmpty()) {
        Ask().ReportError(error);
    }
}

void MainWindow::OnActiveFrameChanged(ChildFrame* frame) {
    if (closing_) {
        return;
    }
    // A null frame means that no document is active. The menus are rebuilt before the commands are
    // updated below, so the update reaches the new menus too. Going from one document to another
    // leaves them alone.
    if ((frame != nullptr) != hadDocument_) {
        BuildMenus();
    }
    documents_->UpdateTitles();
    if (frame != nullptr && frame->Page() != nullptr) {
        frame->Page()->FocusSheet();
    }
    commands_->UpdateAll();
}

void MainWindow::AddRecentFile(const QString& path) {
    // Taking the path out first moves a known file to the front instead of listing it twice: using
    // c in a, b, c gives c, a, b. Paths are compared as exact text, so two spellings of one file
    // are two entries.
    recentFiles_.removeAll(path);
    recentFiles_.prepend(path);
    while (recentFiles_.size() > kRecentFileCount) {
        recentFiles_.removeLast();
    }
    AppSettings::WriteRecentFiles(recentFiles_);
    ribbon_->SetRecentFiles(recentFiles_);
    RefreshRecentFileActions();
}

void MainWindow::OpenRecentFile(const QString& path) {
    // On success nothing is done to the list here; moving the entry to the front is left to
    // AddRecentFile, which the documents reach through onFileUsed.
    if (documents_->OpenDocument(path)) {
        return;
    }
    // An entry that no longer opens leaves the list, once reported.
    recentFiles_.removeAll(path);
    AppSettings::WriteRecentFiles(recentFiles_);
    ribbon_->SetRecentFiles(recentFiles_);
    RefreshRecentFileActions();
}

// Relies on the recent file commands having consecutive ids from FileMruFirst. If even one action
// is missing, or no menu holds the list, nothing is shown.
void MainWindow::RefreshRecentFileActions() {
    QList<QAction*> items;
    for (int i = 0; i < kRecentFileCount; ++i) {
        if (QAction* action = commands_->Action(cmd::FileMruFirst + i)) {
            items.append(action);
        }
    }
    const CommandInfo* info = table_.Find(cmd::FileMruFirst);
    if (recentFileMenu_ != nullptr && items.size() == kRecentFileCount) {
        ShowRecentFiles(*recentFileMenu_, items, recentFiles_,
                        info != nullptr ? info->text : QString());
    }
}

Prompts& MainWindow::Ask() const {
    // The documents hold the prompts in use, so the window and the documents ask through the same
    // ones, and UsePrompts switches both at once.
    return documents_->Ask();
}

void MainWindow::UsePrompts(Prompts& prompts) {
    documents_->UsePrompts(prompts);
}

// --- window events ------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
    // Every document with unsaved work asks first; a cancel keeps them all.
    closing_ = true;
    // The closing flag is up during this call, so frames that go do not trigger menu and command
    // updates. After a cancel the flag is down again and the skipped updates of titles and
    // commands are made up below.
    const bool closed = documents_->CloseAllDocuments();
    closing_ = false;
    if (!closed) {
        event->ignore();
        documents_->UpdateTitles();
        commands_->UpdateAll();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // One local file among the URLs is enough to accept the drag. Unless it is accepted here, Qt
    // sends no drop.
    if (event->mimeData()->hasUrls()) {
        for (const QUrl& url : event->mimeData()->urls()) {
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
        }
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    // A drop may mix local files with web links; the links are passed over. The result of each
    // opening is not looked at, so a file that fails does not keep the rest from being tried.
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            documents_->OpenDocument(url.toLocalFile());
        }
    }
}

}  // namespace app

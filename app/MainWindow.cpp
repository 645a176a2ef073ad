#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleFactory>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <algorithm>
#include <cstdio>
#include <limits>

#include "app/AboutDialog.h"
#include "app/AppSettings.h"
#include "app/CaptionBar.h"
#include "app/ChildFrame.h"
#include "app/Commands.h"
#include "app/CustomizeDialog.h"
#include "app/DialogPrompts.h"
#include "app/DocumentArea.h"
#include "app/DocumentTabBar.h"
#include "app/DocumentWindow.h"
#include "app/HelpWindow.h"
#include "app/Icons.h"
#include "app/Looks.h"
#include "app/StatusPaneGuard.h"
#include "app/WindowsDialog.h"
#include "app/print/PrintSetupDialog.h"
#include "app/print/SheetPrinter.h"
#include "app/recovery/AutoSaver.h"
#include "app/recovery/RecoveredWork.h"
#include "app/recovery/RecoveryFolder.h"
#include "app/ribbon/KeyTips.h"
#include "app/ribbon/RibbonBar.h"
#include "grid/cells/GridDefaultCell.h"
#include "platform/qt/QtConvert.h"
#include "sheet/DocumentFile.h"
#include "sheet/TabulaGrid.h"

namespace app {

namespace {

constexpr int kStatusPaneCount = 2;

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString DocumentTitle(const QString& path) {
    return QFileInfo(path).fileName();
}

bool IsMruCommand(uint32_t id) {
    return id >= cmd::FileMruFirst && id < cmd::FileMruFirst + kRecentFileCount;
}

}  // namespace

MainWindow::MainWindow(const CommandTable& table)
    : table_(table), look_(AppSettings::ReadLook(kDefaultLook)) {
    setObjectName(QStringLiteral("MainFrame"));
    setWindowIcon(ApplicationIcon());
    setAcceptDrops(true);
    if (!IsKnownLook(look_)) {
        // Anything else shows the default look, and the menus mark it.
        look_ = kDefaultLook;
    }
    recentFiles_ = AppSettings::ReadRecentFiles();
    dialogs_ = std::make_unique<DialogPrompts>(*this, table_.String(QStringLiteral("appName")),
                                               table_.String(QStringLiteral("fileFilter")));
    prompts_ = dialogs_.get();

    commands_ = new CommandManager(table_, *this, this);
    // Titles show unsaved work as soon as the input that made it is handled.
    commands_->afterUpdate = [this] { UpdateTitles(); };

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ribbon_ = new ribbon::RibbonBar(
        ribbon::RibbonDefinition::Load(ribbon::RibbonDefinition::BuiltInPath()), *commands_,
        central);
    if (AppSettings::HasQuickAccessCommands()) {
        ribbon_->SetQuickAccessCommands(AppSettings::ReadQuickAccessCommands());
    }
    ribbon_->SetRecentFiles(recentFiles_);
    ribbon_->onOpenRecentFile = [this](const QString& path) { OpenRecentFile(path); };
    ribbon_->onCustomize = [this] { OpenCustomizeDialog(); };
    layout->addWidget(ribbon_);
    captionBar_ = new CaptionBar(table_, central);
    connect(captionBar_->OptionsButton(), &QPushButton::clicked, this,
            [this] { commands_->Run(cmd::CaptionOptions); });
    connect(captionBar_->CloseButton(), &QToolButton::clicked, this,
            [this] { commands_->Run(cmd::ViewCaptionBar); });
    layout->addWidget(captionBar_);
    documents_ = new DocumentArea(central);
    documents_->onActiveChanged = [this](ChildFrame* frame) { OnActiveFrameChanged(frame); };
    documents_->onCloseRequested = [this](ChildFrame* frame) { CloseFrame(frame); };
    layout->addWidget(documents_, 1);
    setCentralWidget(central);

    BuildStatusBar();
    BuildMenus();
    RefreshRecentFileActions();
    keyTips_ = new ribbon::KeyTips(*ribbon_, *this);
    autoSaver_ = std::make_unique<recovery::AutoSaver>(*this, recovery::DefaultRoot(),
                                                       AppSettings::ReadAutosaveInterval());
    ApplyLook(look_);
    UpdateTitles();
    commands_->UpdateAll();
}

MainWindow::~MainWindow() {
    closing_ = true;
    // Documents still open were not closed by the user: their work stays
    // for the next start.
    autoSaver_->WriteCopies(recovery::AutoSaver::Reporting::ToLogOnly);
    autoSaver_->KeepCopies();
    // Documents go before the bars and the command manager they talk to.
    CloseAllDocuments(false);
}

// --- menus, bars -------------------------------------------------------------

void MainWindow::BuildMenus() {
    const int id = ActiveDocument() != nullptr ? CommandTable::kMenuWithDocument
                                               : CommandTable::kMenuNoDocument;
    hadDocument_ = ActiveDocument() != nullptr;
    QMenuBar* bar = menuBar();
    bar->clear();
    for (const MenuNode& top : table_.Menu(id)) {
        QMenu* menu = bar->addMenu(top.text);
        FillMenu(menu, top.items);
    }
}

void MainWindow::FillMenu(QMenu* menu, const std::vector<MenuNode>& nodes) {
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
                for (int i = 0; i < kRecentFileCount; ++i) {
                    if (QAction* action = commands_->Action(cmd::FileMruFirst + i)) {
                        menu->addAction(action);
                    }
                }
                break;
            case MenuNode::Kind::WindowList: {
                // The open windows, between the anchor and the commands that
                // follow the list in the menu.
                QAction* anchor = menu->addSeparator();
                auto listed = std::make_shared<QList<QAction*>>();
                connect(menu, &QMenu::aboutToShow, this, [this, menu, anchor, listed] {
                    for (QAction* old : *listed) {
                        menu->removeAction(old);
                        old->deleteLater();
                    }
                    listed->clear();
                    const QList<QAction*> actions = menu->actions();
                    const qsizetype next = actions.indexOf(anchor) + 1;
                    QAction* before = next < actions.size() ? actions[next] : nullptr;
                    int number = 1;
                    for (ChildFrame* frame : Frames()) {
                        auto* item = new QAction(
                            QStringLiteral("&%1 %2").arg(number++).arg(FrameTitle(frame)), menu);
                        item->setCheckable(true);
                        item->setChecked(frame == ActiveFrame());
                        connect(item, &QAction::triggered, this,
                                [this, frame] { documents_->Activate(frame); });
                        menu->insertAction(before, item);
                        listed->push_back(item);
                    }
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
    bar->addWidget(first);
    new StatusPaneGuard(*bar, *first);
    // The extended pane stands at the right end.
    bar->addPermanentWidget(second);
    statusPanes_ = {first, second};
}

QLabel* MainWindow::StatusPane(int index) const {
    return index >= 0 && index < kStatusPaneCount ? statusPanes_[static_cast<std::size_t>(index)]
                                                  : nullptr;
}

void MainWindow::ToggleCaptionBar() {
    captionBar_->setVisible(captionBar_->isHidden());
}

void MainWindow::ApplyLook(uint32_t look) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    look_ = IsKnownLook(look) ? look : kDefaultLook;
    const Look& chosen = LookFor(look_);
    const QColor oldFace = QApplication::palette().color(QPalette::Button);
    if (QStyle* style = QStyleFactory::create(QString::fromLatin1(chosen.styleName))) {
        QApplication::setStyle(style);
    }
    QApplication::setPalette(PaletteOf(chosen));
    setStyleSheet(StyleSheetOf(chosen));
    documents_->TabBar()->SetBorderColour(chosen.panelBorder);
    // The sheets took the new colours through their colour-change handling;
    // their heading cells keep a face colour of their own, which follows here.
    const QColor newFace = QApplication::palette().color(QPalette::Button);
    for (ChildFrame* frame : Frames()) {
        DocumentWindow* page = frame->Page();
        sheet::CTabulaGrid* grid = page != nullptr ? page->View().Grid() : nullptr;
        if (grid == nullptr) {
            continue;
        }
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

// --- command routing ----------------------------------------------------------

CommandState MainWindow::QueryCommand(uint32_t id) {
    DocumentWindow* page = ActiveDocument();
    // The view, and through it the sheet, answers first.
    if (page != nullptr) {
        const int answer = page->View().OnQueryCommandEnabled(id);
        if (answer >= 0) {
            return {answer == 1, false, false};
        }
    }
    const bool hasDocument = page != nullptr;
    if (id >= cmd::LookFirst && id <= cmd::LookLast) {
        return {IsKnownLook(id), true, id == look_};
    }
    if (IsMruCommand(id)) {
        return {id - cmd::FileMruFirst < static_cast<uint32_t>(recentFiles_.size()), false, false};
    }
    switch (id) {
        case cmd::FileNew:
        case cmd::FileOpen:
        case cmd::AppExit:
        case cmd::AppAbout:
        case cmd::HelpFinder:
        case cmd::HelpContents:
        case cmd::Help:
        case cmd::ContextHelp:
        case cmd::NextPane:
        case cmd::PrevPane:
        case cmd::WindowManager:
        case cmd::CaptionOptions:
            return {true, false, false};
        case cmd::FileClose:
        case cmd::FileSave:
        case cmd::FileSaveAs:
        case cmd::FileExport:
        case cmd::WindowNew:
        case cmd::FilePrint:
        case cmd::FilePrintDirect:
        case cmd::FilePrintPreview:
            return {hasDocument, false, false};
        case cmd::FilePrintSetup:
            return {true, false, false};
        case cmd::ViewStatusBar:
            return {true, true, !statusBar()->isHidden()};
        case cmd::ViewCaptionBar:
            return {true, true, !captionBar_->isHidden()};
        default:
            // Nobody handles it (Undo among them): it stays disabled.
            return {false, false, false};
    }
}

bool MainWindow::RunCommand(uint32_t id) {
    DocumentWindow* page = ActiveDocument();
    if (page != nullptr && page->View().OnQueryCommandEnabled(id) >= 0) {
        return page->View().OnCmdMsg(id);
    }
    if (id >= cmd::LookFirst && id <= cmd::LookLast) {
        ApplyLook(id);
        return true;
    }
    if (IsMruCommand(id)) {
        const qsizetype index = id - cmd::FileMruFirst;
        if (index < recentFiles_.size()) {
            OpenRecentFile(recentFiles_[index]);
        }
        return true;
    }
    switch (id) {
        case cmd::FileNew:
            NewDocument();
            return true;
        case cmd::FileOpen: {
            const QString path = Ask().AskOpenPath();
            if (!path.isEmpty()) {
                OpenDocument(path);
            }
            return true;
        }
        case cmd::FileClose:
            CloseDocument(page);
            return true;
        case cmd::FileSave:
            if (page != nullptr) {
                const QString path = QFile::decodeName(page->Document().GetPathName().c_str());
                if (path.isEmpty()) {
                    SaveAs(page);
                } else {
                    SaveDocument(page, path);
                }
            }
            return true;
        case cmd::FileSaveAs:
            SaveAs(page);
            return true;
        case cmd::FileExport:
            Export(page);
            return true;
        case cmd::FilePrint:
        case cmd::FilePrintDirect:
        case cmd::FilePrintPreview:
        case cmd::FilePrintSetup:
            Print(id, page);
            return true;
        case cmd::AppExit:
            close();
            return true;
        case cmd::AppAbout: {
            AboutDialog about(this);
            about.exec();
            return true;
        }
        case cmd::HelpFinder:
        case cmd::HelpContents:
        case cmd::Help:
            ShowHelp();
            return true;
        case cmd::ContextHelp:
            QWhatsThis::enterWhatsThisMode();
            return true;
        case cmd::NextPane:
        case cmd::PrevPane:
            MovePane(id == cmd::NextPane);
            return true;
        case cmd::ViewStatusBar:
            statusBar()->setVisible(statusBar()->isHidden());
            return true;
        case cmd::ViewCaptionBar:
            ToggleCaptionBar();
            return true;
        case cmd::CaptionOptions:
            OpenCustomizeDialog();
            return true;
        case cmd::WindowNew:
            NewWindow();
            return true;
        case cmd::WindowManager: {
            WindowsDialog dialog(*this);
            dialog.exec();
            return true;
        }
        default:
            return false;
    }
}

void MainWindow::MovePane(bool forward) {
    // The panes: the sheet, the caption bar, the ribbon's quick access toolbar.
    std::vector<QWidget*> panes;
    if (DocumentWindow* page = ActiveDocument()) {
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
    std::size_t current = panes.size() - 1;
    for (std::size_t i = 0; i < panes.size(); ++i) {
        if (focus != nullptr && (focus == panes[i] || panes[i]->isAncestorOf(focus))) {
            current = i;
        }
    }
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

DocumentWindow* MainWindow::Present(std::unique_ptr<sheet::CTabulaDoc> document,
                                    const QString& title) {
    document->SetTitle(platform::qt::FromQString(title));
    auto* page = new DocumentWindow(std::move(document));
    auto* frame = new ChildFrame(page);
    documents_->AddFrame(frame, title);
    page->FocusSheet();
    return page;
}

DocumentWindow* MainWindow::NewDocument() {
    auto document = std::make_unique<sheet::CTabulaDoc>();
    if (!document->OnNewDocument()) {
        return nullptr;
    }
    // New documents are named after the base name, numbered.
    const QString title =
        table_.String(QStringLiteral("documentBaseName")) + QString::number(nextDocumentNumber_++);
    return Present(std::move(document), title);
}

DocumentWindow* MainWindow::PresentRecovered(recovery::RecoveredDocument& found) {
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
        const int number =
            title.startsWith(baseName) ? title.mid(baseName.size()).toInt(&numbered) : 0;
        bool taken = false;
        for (ChildFrame* frame : Frames()) {
            taken =
                taken || (frame->Page() != nullptr &&
                          platform::qt::ToQString(frame->Page()->Document().GetTitle()) == title);
        }
        if (taken) {
            title = baseName + QString::number(nextDocumentNumber_++);
        } else if (numbered && number >= nextDocumentNumber_) {
            // New documents count on after the restored ones.
            nextDocumentNumber_ = number + 1;
        }
    }
    found.document->SetModifiedFlag(true);
    return Present(std::move(found.document), title);
}

int MainWindow::RestoreRecoveredWork() {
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
    bool allCopied = true;
    int restored = 0;
    for (recovery::RecoveredDocument& found : work.Documents()) {
        DocumentWindow* page = PresentRecovered(found);
        // The work is safe in this session's copy before the old one goes.
        allCopied = autoSaver_->WriteCopy(page) && allCopied;
        ++restored;
    }
    if (allCopied) {
        work.Discard();
    }
    UpdateTitles();
    commands_->UpdateAll();
    return restored;
}

void MainWindow::KeepWorkForRecovery() {
    QList<DocumentWindow*> pages;
    for (ChildFrame* frame : Frames()) {
        if (frame->Page() != nullptr && !pages.contains(frame->Page())) {
            pages.push_back(frame->Page());
        }
    }
    for (DocumentWindow* page : pages) {
        page->EndEditing();
    }
    autoSaver_->WriteCopies(recovery::AutoSaver::Reporting::ToLogOnly);
    autoSaver_->KeepCopies();
}

bool MainWindow::OpenDocument(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (ChildFrame* frame : Frames()) {
        DocumentWindow* page = frame->Page();
        if (page != nullptr &&
            QFile::decodeName(page->Document().GetPathName().c_str()) == absolute) {
            documents_->Activate(frame);
            AddRecentFile(absolute);
            return true;
        }
    }
    auto document = std::make_unique<sheet::CTabulaDoc>();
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
    AddRecentFile(absolute);
    return true;
}

bool MainWindow::SaveDocument(DocumentWindow* page, const QString& path) {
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
    page->Document().SetTitle(platform::qt::FromQString(DocumentTitle(absolute)));
    autoSaver_->Forget(page);
    AddRecentFile(absolute);
    UpdateTitles();
    return true;
}

bool MainWindow::SaveAs(DocumentWindow* page) {
    if (page == nullptr) {
        return false;
    }
    QString suggested = QFile::decodeName(page->Document().GetPathName().c_str());
    const QString extension = table_.String(QStringLiteral("fileExtension"));
    if (suggested.isEmpty()) {
        suggested = platform::qt::ToQString(page->Document().GetTitle()) + extension;
    }
    QString path = Ask().AskSavePath(suggested);
    if (path.isEmpty()) {
        return false;
    }
    if (!path.endsWith(extension, Qt::CaseInsensitive) && QFileInfo(path).suffix().isEmpty()) {
        path += extension;
    }
    return SaveDocument(page, path);
}

void MainWindow::Export(DocumentWindow* page) {
    sheet::CTabulaGrid* grid = page != nullptr ? page->View().Grid() : nullptr;
    if (grid == nullptr) {
        return;
    }
    // The text of an open editor belongs in the export too.
    grid->CloseActiveEditor();
    const QString path = QFile::decodeName(page->Document().GetPathName().c_str());
    const QString suggested = path.isEmpty() ? platform::qt::ToQString(page->Document().GetTitle())
                                             : QFileInfo(path).path() + QLatin1Char('/') +
                                                   QFileInfo(path).completeBaseName();
    const std::optional<ExportTarget> target = Ask().AskExportTarget(suggested);
    if (!target) {
        return;
    }
    if (const QString error = ExportToFile(*grid, *target); !error.isEmpty()) {
        Ask().ReportError(error);
    }
}

DocumentWindow* MainWindow::ActiveDocument() const {
    ChildFrame* frame = ActiveFrame();
    return frame != nullptr ? frame->Page() : nullptr;
}

ChildFrame* MainWindow::ActiveFrame() const {
    return documents_ != nullptr ? documents_->ActiveFrame() : nullptr;
}

QList<ChildFrame*> MainWindow::Frames() const {
    return documents_ != nullptr ? documents_->Frames() : QList<ChildFrame*>();
}

ChildFrame* MainWindow::NewWindow() {
    ChildFrame* active = ActiveFrame();
    if (active == nullptr || active->Page() == nullptr) {
        return nullptr;
    }
    auto* frame = new ChildFrame(active->Page());
    documents_->AddFrame(frame, QString());
    UpdateTitles();
    return frame;
}

QPrinter& MainWindow::Printer() {
    // One printer for the session, so page setup carries over between prints.
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *printer_;
}

void MainWindow::Print(uint32_t command, DocumentWindow* page) {
    QPrinter& printer = Printer();
    if (command == cmd::FilePrintSetup) {
        PrintSetupDialog setup(printer, PrintSetupDialog::InstalledPrinters(), this);
        setup.exec();
        return;
    }
    sheet::CTabulaGrid* grid = page != nullptr ? page->View().Grid() : nullptr;
    if (grid == nullptr) {
        return;
    }
    // The text of an open editor belongs on paper too.
    grid->CloseActiveEditor();
    const SheetPrinter sheetPrinter(*grid);
    if (command == cmd::FilePrintPreview) {
        QPrintPreviewDialog preview(&printer, this);
        connect(&preview, &QPrintPreviewDialog::paintRequested, this,
                [&sheetPrinter](QPrinter* device) { sheetPrinter.Print(*device); });
        preview.exec();
        return;
    }
    if (command == cmd::FilePrint && !Ask().AskPrintOptions(printer)) {
        return;
    }
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        Ask().ReportError(
            tr("There is no printer to print to. Choose Print... to print to a PDF file."));
        return;
    }
    if (!sheetPrinter.Print(printer)) {
        Ask().ReportError(tr("The sheet could not be printed on %1.")
                              .arg(printer.outputFileName().isEmpty() ? printer.printerName()
                                                                      : printer.outputFileName()));
    }
}

bool MainWindow::CloseFrame(ChildFrame* frame, bool askToSave) {
    if (frame == nullptr) {
        return true;
    }
    DocumentWindow* page = frame->Page();
    ChildFrame* heir = nullptr;
    for (ChildFrame* other : Frames()) {
        if (other != frame && other->Page() == page) {
            heir = other;
            break;
        }
    }
    if (heir == nullptr && page != nullptr && askToSave && !KeepOrDropUnsavedWork(page)) {
        return false;
    }
    if (heir != nullptr) {
        // The sheet stays with the document's other window.
        heir->Adopt();
    } else if (page != nullptr) {
        autoSaver_->Forget(page);
        page->setParent(nullptr);
        delete page;
    }
    documents_->RemoveFrame(frame);
    UpdateTitles();
    return true;
}

bool MainWindow::KeepOrDropUnsavedWork(DocumentWindow* page) {
    // The text of an open editor is work too.
    page->EndEditing();
    if (!page->Document().HasUnsavedChanges()) {
        return true;
    }
    documents_->Activate(FrameOf(page));
    switch (Ask().AskSaveChanges(platform::qt::ToQString(page->Document().GetTitle()))) {
        case SaveChoice::Discard:
            return true;
        case SaveChoice::Cancel:
            return false;
        case SaveChoice::Save:
            break;
    }
    const QString path = QFile::decodeName(page->Document().GetPathName().c_str());
    return path.isEmpty() ? SaveAs(page) : SaveDocument(page, path);
}

ChildFrame* MainWindow::FrameOf(DocumentWindow* page) const {
    for (ChildFrame* frame : Frames()) {
        if (frame->Page() == page) {
            return frame;
        }
    }
    return nullptr;
}

bool MainWindow::CloseDocument(DocumentWindow* page) {
    if (page == nullptr) {
        return true;
    }
    for (ChildFrame* frame : Frames()) {
        if (frame->Page() == page && !CloseFrame(frame)) {
            return false;
        }
    }
    return true;
}

bool MainWindow::CloseAllDocuments(bool askToSave) {
    if (documents_ == nullptr) {
        return true;
    }
    const QList<ChildFrame*> frames = Frames();
    for (ChildFrame* frame : frames) {
        if (Frames().contains(frame) && !CloseFrame(frame, askToSave)) {
            return false;
        }
    }
    return true;
}

QString MainWindow::FrameTitle(ChildFrame* frame) const {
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

void MainWindow::UpdateTitles() {
    // Windows on the same document are numbered 1, 2, ... once there are
    // several. A number stays with its window when tabs are moved; a new
    // window counts on after the others.
    const QList<ChildFrame*> frames = Frames();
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
        numbers[frame] = same.size() > 1 ? static_cast<int>(same.indexOf(frame)) + 1 : 0;
    }
    for (ChildFrame* frame : frames) {
        frame->SetWindowNumber(numbers.value(frame));
        documents_->SetTitle(frame, FrameTitle(frame));
    }
    const QString application = table_.String(QStringLiteral("appName"));
    ChildFrame* active = ActiveFrame();
    setWindowTitle(active != nullptr ? FrameTitle(active) + QStringLiteral(" - ") + application
                                     : application);
}

void MainWindow::OnActiveFrameChanged(ChildFrame* frame) {
    if (closing_) {
        return;
    }
    if ((frame != nullptr) != hadDocument_) {
        BuildMenus();
    }
    UpdateTitles();
    if (frame != nullptr && frame->Page() != nullptr) {
        frame->Page()->FocusSheet();
    }
    commands_->UpdateAll();
}

void MainWindow::AddRecentFile(const QString& path) {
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
    if (OpenDocument(path)) {
        return;
    }
    // An entry that no longer opens leaves the list, once reported.
    recentFiles_.removeAll(path);
    AppSettings::WriteRecentFiles(recentFiles_);
    ribbon_->SetRecentFiles(recentFiles_);
    RefreshRecentFileActions();
}

void MainWindow::RefreshRecentFileActions() {
    for (int i = 0; i < kRecentFileCount; ++i) {
        QAction* action = commands_->Action(cmd::FileMruFirst + i);
        if (action == nullptr) {
            continue;
        }
        if (i < recentFiles_.size()) {
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(recentFiles_[i]));
            action->setVisible(true);
        } else if (i == 0) {
            // An empty list shows its greyed placeholder.
            if (const CommandInfo* info = table_.Find(cmd::FileMruFirst)) {
                action->setText(info->text);
            }
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
}

// --- window events ------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
    // Every document with unsaved work asks first; a cancel keeps them all.
    closing_ = true;
    const bool closed = CloseAllDocuments();
    closing_ = false;
    if (!closed) {
        event->ignore();
        UpdateTitles();
        commands_->UpdateAll();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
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
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            OpenDocument(url.toLocalFile());
        }
    }
}

}  // namespace app

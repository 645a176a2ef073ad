#pragma once

#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/CommandManager.h"
#include "app/CommandRegistry.h"
#include "app/CommandTable.h"
#include "app/ExportFile.h"
#include "app/Prompts.h"

class QLabel;
class QMenu;
class QPrinter;

namespace platform::qt {
class QtPlatform;
}

namespace app {

class CaptionBar;
class ChildFrame;
class Documents;
class DocumentWindow;
struct Look;
class PrintSession;
namespace ribbon {
class KeyTips;
class RibbonBar;
}  // namespace ribbon
namespace recovery {
class AutoSaver;
}  // namespace recovery

// The main window: ribbon, classic menus, caption bar, tabbed documents and
// status bar. Its commands are entries of the registry, and every command goes
// to the active document's view first.
class MainWindow final : public QMainWindow {
  public:
    // The platform takes the looks' sheet colours that Qt's palette has no room for.
    MainWindow(const CommandTable& table, platform::qt::QtPlatform& platform);
    ~MainWindow() override;

    // The open documents and their windows.
    Documents& Docs() const { return *documents_; }
    // Print (with its dialog), quick print, print preview and page setup.
    void Print(uint32_t command, DocumentWindow* page);
    void Export(DocumentWindow* page);

    CommandManager& Commands() { return *commands_; }

    // The look in use, one of the look commands.
    uint32_t CurrentLook() const { return look_; }
    CaptionBar* Caption() const { return captionBar_; }
    ribbon::RibbonBar* Ribbon() const { return ribbon_; }
    ribbon::KeyTips* Tips() const { return keyTips_; }
    QStringList RecentFiles() const { return recentFiles_; }
    QLabel* StatusPane(int index) const;

    // Puts the commands on the quick access toolbar and keeps the choice.
    void ApplyQuickAccess(const QList<uint32_t>& commands);

    // The questions and messages to the user: dialogs unless replaced.
    Prompts& Ask() const;
    // Borrows other prompts (a test's), which must outlive the window.
    void UsePrompts(Prompts& prompts);
    // The printer of this session: its choices last between prints.
    QPrinter& Printer();

    // Offers the unsaved work that ended Tabulas left behind and opens what
    // the user restores; the number of documents opened.
    int RestoreRecoveredWork();
    // Copies every document's unsaved work, the text of open editors
    // included, and keeps the copies when the documents go: the program is
    // ending without closing them.
    void KeepWorkForRecovery();
    recovery::AutoSaver& Recovery() { return *autoSaver_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Puts every command of the shell in the registry.
    void RegisterCommands();
    // Shows why a command could not do all it was asked, for a while.
    void TellInStatusBar(const QString& message);
    void BuildMenus();
    void FillMenu(QMenu* menu, const std::vector<MenuNode>& nodes);
    void BuildStatusBar();
    // The user's choice of look: everything shown follows, and it is written.
    void ApplyLook(uint32_t look);
    // Style, palette and style sheet of the look.
    void UseLook(const Look& look);
    void ToggleCaptionBar();
    void MovePane(bool forward);
    void AddRecentFile(const QString& path);
    void RefreshRecentFileActions();
    void OpenRecentFile(const QString& path);
    void OnActiveFrameChanged(ChildFrame* frame);
    void OpenCustomizeDialog();
    void ShowHelp();

    const CommandTable& table_;
    platform::qt::QtPlatform& platform_;
    CommandRegistry registry_;
    CommandManager* commands_ = nullptr;
    // The Qt dialogs; the documents borrow them unless a test gives others.
    std::unique_ptr<Prompts> dialogs_;
    std::unique_ptr<Documents> documents_;
    CaptionBar* captionBar_ = nullptr;
    ribbon::RibbonBar* ribbon_ = nullptr;
    ribbon::KeyTips* keyTips_ = nullptr;
    std::vector<QLabel*> statusPanes_;
    QStringList recentFiles_;
    // The menu that lists the recent files; it goes when the menus are rebuilt.
    QPointer<QMenu> recentFileMenu_;
    uint32_t look_ = 0;
    bool hadDocument_ = false;
    bool closing_ = false;
    std::unique_ptr<PrintSession> printing_;
    // The export chosen last in this session: its folder and kind are offered next.
    std::optional<ExportTarget> lastExport_;
    std::unique_ptr<recovery::AutoSaver> autoSaver_;
};

}  // namespace app

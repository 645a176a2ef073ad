#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/ribbon/RibbonDefinition.h"
#include "app/ribbon/RibbonFit.h"

class QAction;
class QHBoxLayout;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace app {
class CommandManager;
}

namespace app::ribbon {

// Something a key tip can reach: the widget it is shown under and what typing
// its letters does.
struct KeyTipTarget {
    QString tip;
    QWidget* widget = nullptr;
    std::function<void()> run;
    // Set when the target opens a category, whose tips come next.
    int category = -1;
};

// The ribbon: the application button with its menu, the quick access toolbar,
// the category tabs with their panels, and the Style menu and help button at
// the right of the tab row. Every button stands for a command of the command
// manager and follows that command's enablement and check state.
//
// The ribbon fits its parent's size (see Arrange): parts give way rather than
// draw cut texts. With its page given way, a tab's click drops its commands
// down as a menu; a collapsed panel drops down its own.
class RibbonBar final : public QWidget {
  public:
    RibbonBar(RibbonDefinition definition, CommandManager& commands, QWidget* parent = nullptr);

    const RibbonDefinition& Definition() const { return definition_; }

    QList<uint32_t> QuickAccessCommands() const { return quickAccess_; }
    void SetQuickAccessCommands(const QList<uint32_t>& commands);
    // The commands that may stand on the quick access toolbar.
    QList<uint32_t> CustomizableCommands() const;
    // The icon and text a command shows on the ribbon.
    QString CommandText(uint32_t id) const;
    QString CommandIconName(uint32_t id) const;

    void SetRecentFiles(const QStringList& files);
    std::function<void(const QString&)> onOpenRecentFile;
    // Asked for by the quick access toolbar's own menu.
    std::function<void()> onCustomize;

    int CategoryCount() const { return static_cast<int>(definition_.categories.size()); }
    int ActiveCategory() const { return activeCategory_; }
    void SelectCategory(int index);

    QMenu* ApplicationMenu() const { return applicationMenu_; }
    QMenu* StyleMenu() const { return styleMenu_; }
    QToolButton* ApplicationButton() const { return applicationButton_; }
    QWidget* QuickAccessToolbar() const { return quickAccessBar_; }

    std::vector<KeyTipTarget> TopLevelKeyTips() const;
    std::vector<KeyTipTarget> CategoryKeyTips(int category) const;

    // Arranges the ribbon for its parent's size; the parent's resizing calls it.
    void Fit(QSize room);
    const RibbonArrangement& Arrangement() const { return arrangement_; }
    // A category's commands as a menu, panel by panel: what its tab drops down
    // while the page has given way.
    QMenu* CategoryMenu(int category) const;
    QSize minimumSizeHint() const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QAction* Proxy(uint32_t id, const QString& text, const QString& icon, QObject* parent);
    void BuildTabRow(QHBoxLayout* row);
    void BuildApplicationMenu();
    void AddMenuElements(QMenu* menu, const std::vector<RibbonElement>& elements);
    QWidget* BuildPage(const RibbonCategory& category, int index);
    QWidget* BuildElement(const RibbonElement& element, QWidget* parent, int category, int panel);
    void OnTabClicked(int index);
    RibbonWidths Measure() const;
    void Refit();
    void RebuildQuickAccessToolbar();
    void RebuildRecentFiles();

    RibbonDefinition definition_;
    CommandManager& commands_;
    QList<uint32_t> quickAccess_;
    QStringList recentFiles_;
    int activeCategory_ = 0;

    QToolButton* applicationButton_ = nullptr;
    QMenu* applicationMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QWidget* tabRow_ = nullptr;
    QWidget* quickAccessBar_ = nullptr;
    QHBoxLayout* quickAccessLayout_ = nullptr;
    std::vector<QToolButton*> categoryTabs_;
    QToolButton* styleButton_ = nullptr;
    // The Style button when its text has given way; it drops the same menu.
    QToolButton* styleIconButton_ = nullptr;
    QMenu* styleMenu_ = nullptr;
    QToolButton* helpButton_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    // Per category and panel: the panel, and its elements that carry key tips.
    std::vector<std::vector<PanelView*>> panels_;
    std::vector<std::vector<std::vector<KeyTipTarget>>> panelTips_;
    std::vector<QMenu*> categoryMenus_;
    RibbonArrangement arrangement_;
    // The parent's size last fitted to; empty until the parent is first sized.
    QSize room_;
};

}  // namespace app::ribbon

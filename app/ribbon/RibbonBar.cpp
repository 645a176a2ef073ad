/*
 * Builds a tabbed command bar from a definition and keeps it fitted to its parent's size. The
 * constructor makes the tab row first, then a page and a fallback menu for each category; the
 * command buttons and menu items get proxy actions that copy a command's state and run it by id. A
 * resize of the parent leads to Fit, which measures the parts, lets Arrange choose what to show
 * and applies the choice. Refit repeats this for the last room when the category, the quick access
 * commands or the style change. The key tip methods read the same arrangement, so their answers
 * depend on the last Fit.
 */
#include "app/ribbon/RibbonBar.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/CommandManager.h"
#include "app/Icons.h"
#include "app/ribbon/PanelView.h"

namespace app::ribbon {

namespace {

constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;
// Has to hold PanelView's fixed height of 86 plus the page's margins of 2 above and 2 below, 90 in
// all.
constexpr int kPageHeight = 94;

// Opens a menu under the widget that offers it, without waiting for it.
void DropDown(QMenu* menu, QWidget* under) {
    menu->popup(under->mapToGlobal(QPoint(0, under->height())));
}

// A menu item's text with the element's key tip as its mnemonic: at the
// letter where the text has it, else after the text in brackets.
QString WithMnemonic(QString text, const QString& keyTip) {
    // A text that already carries a mnemonic keeps it, even if the key tip differs.
    if (keyTip.isEmpty() || text.contains(QLatin1Char('&'))) {
        return text;
    }
    // "Save" with the key tip A becomes "S&ave"; "Open" with X has no such letter and becomes
    // "Open (&X)". The two-argument arg fills both places in one pass, so a %2 inside the text is
    // not taken for a placeholder.
    const qsizetype at = text.indexOf(keyTip, 0, Qt::CaseInsensitive);
    return at >= 0 ? text.insert(at, QLatin1Char('&'))
                   : QStringLiteral("%1 (&%2)").arg(text, keyTip);
}

// Mirrors a command's enablement and check state onto something that shows it.
template <typename Show>
void Follow(QAction* command, QObject* context, Show show) {
    // Called once now, since the signal only reports later changes. The connection ends when the
    // context is destroyed, so show may hold a pointer to that context.
    show(command);
    QObject::connect(command, &QAction::changed, context, [command, show] { show(command); });
}

}  // namespace

RibbonBar::RibbonBar(RibbonDefinition definition, CommandManager& commands, QWidget* parent)
    : QWidget(parent), definition_(std::move(definition)), commands_(commands) {
    setObjectName(QStringLiteral("Ribbon"));
    setAttribute(Qt::WA_StyledBackground);
    // BuildTabRow fills the quick access toolbar from this list, so it is copied before that call.
    quickAccess_ = definition_.quickAccess;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tabRow_ = new QWidget(this);
    tabRow_->setObjectName(QStringLiteral("RibbonTabRow"));
    tabRow_->setAttribute(Qt::WA_StyledBackground);
    auto* tabRow = new QHBoxLayout(tabRow_);
    tabRow->setContentsMargins(2, 2, 2, 0);
    tabRow->setSpacing(2);
    // Comes before the pages, because each category's menu below takes its tab as parent.
    BuildTabRow(tabRow);
    layout->addWidget(tabRow_);

    pages_ = new QStackedWidget(this);
    pages_->setFixedHeight(kPageHeight);
    // BuildPage appends to the entry of its own category, so the entries have to exist first.
    panels_.resize(definition_.categories.size());
    panelTips_.resize(definition_.categories.size());
    for (std::size_t i = 0; i < definition_.categories.size(); ++i) {
        pages_->addWidget(BuildPage(definition_.categories[i], static_cast<int>(i)));
        // Holds the same elements as the page, with a section for each panel. OnTabClicked and the
        // key tips open it when the page has given way.
        auto* menu = new QMenu(definition_.categories[i].text, categoryTabs_[i]);
        for (const RibbonPanel& panel : definition_.categories[i].panels) {
            menu->addSection(panel.text);
            AddMenuElements(menu, panel.elements);
        }
        categoryMenus_.push_back(menu);
    }
    layout->addWidget(pages_);
    SelectCategory(0);
    // The parent's size is watched, not the bar's own: Fit can hide the bar, and the parent's next
    // resize still arrives and can bring it back.
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
}

// Makes an action with its own text and icon that stands for a command, so one command can appear
// under different names in the bar and its menus. The given parent owns it, and its data holds the
// id. An id without a command gives a disabled action that runs nothing.
QAction* RibbonBar::Proxy(uint32_t id, const QString& text, const QString& icon, QObject* parent) {
    auto* proxy = new QAction(CommandIcon(icon), text, parent);
    proxy->setData(id);
    QAction* command = commands_.Action(id);
    if (command == nullptr) {
        proxy->setEnabled(false);
        return proxy;
    }
    proxy->setWhatsThis(command->statusTip());
    Follow(command, proxy, [proxy](QAction* source) {
        proxy->setEnabled(source->isEnabled());
        proxy->setCheckable(source->isCheckable());
        proxy->setChecked(source->isChecked());
        // Undo and Redo name the step they would take.
        proxy->setStatusTip(source->statusTip());
        proxy->setToolTip(source->toolTip());
    });
    // Copying the state above does not emit triggered, so a change in the command never runs it
    // again from here.
    connect(proxy, &QAction::triggered, this, [this, id] { commands_.Run(id); });
    return proxy;
}

// Fills the row in order: application button, quick access toolbar, tabs, a stretch, then the two
// Style buttons and Help. Measure adds up the same parts one by one, so a part added here has to
// be counted there too. The menu and layout members are set before the calls that fill them.
void RibbonBar::BuildTabRow(QHBoxLayout* row) {
    applicationButton_ = new QToolButton(this);
    applicationButton_->setObjectName(QStringLiteral("RibbonAppButton"));
    applicationButton_->setText(definition_.mainButtonText);
    applicationButton_->setPopupMode(QToolButton::InstantPopup);
    applicationButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    applicationButton_->setWhatsThis(
        tr("The application button: new, open, save, print and "
           "close documents, the recent documents and Exit."));
    applicationButton_->setFocusPolicy(Qt::NoFocus);
    applicationMenu_ = new QMenu(applicationButton_);
    applicationMenu_->setObjectName(QStringLiteral("ApplicationMenu"));
    applicationButton_->setMenu(applicationMenu_);
    BuildApplicationMenu();
    row->addWidget(applicationButton_);

    quickAccessBar_ = new QWidget(this);
    quickAccessBar_->setObjectName(QStringLiteral("QuickAccessToolbar"));
    quickAccessLayout_ = new QHBoxLayout(quickAccessBar_);
    quickAccessLayout_->setContentsMargins(4, 0, 8, 0);
    quickAccessLayout_->setSpacing(0);
    row->addWidget(quickAccessBar_);
    RebuildQuickAccessToolbar();

    for (std::size_t i = 0; i < definition_.categories.size(); ++i) {
        auto* tab = new QToolButton(this);
        tab->setText(definition_.categories[i].text);
        tab->setWhatsThis(tr("A tab of the ribbon: click it, or press Alt and then %1, to show "
                             "its commands.")
                              .arg(definition_.categories[i].keyTip));
        tab->setCheckable(true);
        tab->setAutoRaise(true);
        tab->setFocusPolicy(Qt::NoFocus);
        const int index = static_cast<int>(i);
        connect(tab, &QToolButton::clicked, this, [this, index] { OnTabClicked(index); });
        categoryTabs_.push_back(tab);
        row->addWidget(tab);
    }
    row->addStretch(1);

    styleButton_ = new QToolButton(this);
    styleButton_->setText(definition_.styleText);
    styleButton_->setPopupMode(QToolButton::InstantPopup);
    styleButton_->setFocusPolicy(Qt::NoFocus);
    styleButton_->setWhatsThis(tr("Style: choose the look of the window."));
    styleMenu_ = new QMenu(styleButton_);
    styleMenu_->setObjectName(QStringLiteral("StyleMenu"));
    // The looks are one choice: radio marks, as in the menus.
    auto* looks = new QActionGroup(styleMenu_);
    // The looks of the menus only (205 to 210) leave none of these marked.
    looks->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (uint32_t id : definition_.styleCommands) {
        QAction* proxy = Proxy(id, definition_.styleTexts.value(id), {}, styleMenu_);
        looks->addAction(proxy);
        styleMenu_->addAction(proxy);
    }
    styleButton_->setMenu(styleMenu_);
    row->addWidget(styleButton_);
    // The narrow form of styleButton_: both open the same styleMenu_, which belongs to
    // styleButton_. It starts hidden, and Fit shows exactly one of the two.
    styleIconButton_ = new QToolButton(this);
    styleIconButton_->setObjectName(QStringLiteral("RibbonStyleIcon"));
    styleIconButton_->setIcon(CommandIcon(QStringLiteral("style")));
    styleIconButton_->setIconSize(QSize(kSmallIcon, kSmallIcon));
    styleIconButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    styleIconButton_->setPopupMode(QToolButton::InstantPopup);
    styleIconButton_->setFocusPolicy(Qt::NoFocus);
    styleIconButton_->setAutoRaise(true);
    // A copy without the mnemonic mark, which a tool tip would show as a plain character: "St&yle"
    // gives "Style".
    const QString styleName = QString(definition_.styleText).remove(QLatin1Char('&'));
    styleIconButton_->setToolTip(styleName);
    styleIconButton_->setAccessibleName(styleName);
    styleIconButton_->setWhatsThis(styleButton_->whatsThis());
    styleIconButton_->setMenu(styleMenu_);
    styleIconButton_->hide();
    row->addWidget(styleIconButton_);

    // A command id of 0 means no help button, so Measure, Fit and TopLevelKeyTips test the pointer
    // before they use it.
    if (definition_.helpCommand != 0) {
        helpButton_ = new QToolButton(this);
        helpButton_->setDefaultAction(
            Proxy(definition_.helpCommand, tr("Help"), QStringLiteral("help"), helpButton_));
        helpButton_->setAutoRaise(true);
        helpButton_->setFocusPolicy(Qt::NoFocus);
        helpButton_->setIconSize(QSize(kSmallIcon, kSmallIcon));
        row->addWidget(helpButton_);
    }
}

// Appends the elements to a menu and calls itself for those with items, so the menus nest as deep
// as the definition does. The application menu, the category menus and the menus of collapsed
// panels are all filled here, each with proxies of its own.
void RibbonBar::AddMenuElements(QMenu* menu, const std::vector<RibbonElement>& elements) {
    for (const RibbonElement& element : elements) {
        if (element.kind == RibbonElement::Kind::Separator) {
            menu->addSeparator();
            continue;
        }
        QString text = element.text;
        if (text.isEmpty()) {
            if (const QAction* command = commands_.Action(element.command)) {
                // A command's text may carry its shortcut after a tab character; only the part
                // before it is kept, so Copy, tab, Ctrl+C gives "Copy".
                text = command->text().section(QLatin1Char('\t'), 0, 0);
            }
        }
        // In a menu the key tip is the item's mnemonic.
        text = WithMnemonic(text, element.keyTip);
        QAction* action = Proxy(element.command, text, element.icon, menu);
        if (element.items.empty()) {
            menu->addAction(action);
            continue;
        }
        // A button with a submenu: the button runs its command, the submenu offers the rest.
        auto* submenu = new QMenu(text, menu);
        submenu->setIcon(action->icon());
        if (!element.label.isEmpty()) {
            submenu->addSection(element.label);
        }
        // An item that opens a submenu does not run a command when clicked, so the element's own
        // command becomes an entry ahead of the others.
        submenu->addAction(action);
        AddMenuElements(submenu, element.items);
        menu->addMenu(submenu);
    }
}

void RibbonBar::BuildApplicationMenu() {
    AddMenuElements(applicationMenu_, definition_.mainItems);
    applicationMenu_->addSeparator();
    // Has to be set before RebuildRecentFiles, which returns at once while recentMenu_ is null.
    recentMenu_ = applicationMenu_->addMenu(definition_.recentFilesText);
    recentMenu_->setObjectName(QStringLiteral("RecentDocuments"));
    RebuildRecentFiles();
    applicationMenu_->addSeparator();
    AddMenuElements(applicationMenu_, definition_.mainPanelButtons);
}

void RibbonBar::SetRecentFiles(const QStringList& files) {
    recentFiles_ = files;
    RebuildRecentFiles();
}

void RibbonBar::RebuildRecentFiles() {
    if (recentMenu_ == nullptr) {
        return;
    }
    recentMenu_->clear();
    recentMenu_->addSection(definition_.recentFilesText);
    int number = 1;
    for (const QString& file : recentFiles_) {
        // Shows a number and the bare file name, as in "&1 notes.txt", while the full path goes
        // into the tips and the action's data. Numbering starts again at 1 with each rebuild.
        QAction* action = recentMenu_->addAction(
            QStringLiteral("&%1 %2").arg(number++).arg(QFileInfo(file).fileName()));
        action->setToolTip(file);
        action->setStatusTip(file);
        action->setData(file);
        connect(action, &QAction::triggered, this, [this, file] {
            if (onOpenRecentFile) {
                onOpenRecentFile(file);
            }
        });
    }
    // An empty list, or a definition that turns recent files off, disables the whole submenu.
    recentMenu_->setEnabled(definition_.recentFilesEnabled && !recentFiles_.isEmpty());
}

// Prefers the text of an element that names the command, then falls back to the command's own text
// up to the tab. An id known to neither gives an empty string. Mnemonic marks are taken out, so
// the result is a plain name.
QString RibbonBar::CommandText(uint32_t id) const {
    const RibbonElement* named = definition_.Visit([id](const RibbonElement& element) {
        return element.command == id && !element.text.isEmpty();
    });
    QString text = named != nullptr ? named->text : QString();
    if (text.isEmpty()) {
        if (const QAction* action = commands_.Action(id)) {
            text = action->text().section(QLatin1Char('\t'), 0, 0);
        }
    }
    return text.remove(QLatin1Char('&'));
}

QString RibbonBar::CommandIconName(uint32_t id) const {
    const RibbonElement* drawn = definition_.Visit([id](const RibbonElement& element) {
        return element.command == id && !element.icon.isEmpty();
    });
    if (drawn != nullptr) {
        return drawn->icon;
    }
    // Help may have no element that gives it an icon; it then gets the same icon name as in
    // BuildTabRow.
    return id == definition_.helpCommand ? QStringLiteral("help") : QString();
}

// Lists each command once, in the order in which its first button is met. Check boxes, separators
// and elements with id 0 are left out, and Help comes last unless a button already offers it. The
// visitor returns false for every element, so none is picked out and the walk covers them all.
QList<uint32_t> RibbonBar::CustomizableCommands() const {
    QList<uint32_t> commands;
    definition_.Visit([&commands](const RibbonElement& element) {
        if (element.command != 0 && element.kind == RibbonElement::Kind::Button &&
            !commands.contains(element.command)) {
            commands.push_back(element.command);
        }
        return false;
    });
    if (definition_.helpCommand != 0 && !commands.contains(definition_.helpCommand)) {
        commands.push_back(definition_.helpCommand);
    }
    return commands;
}

void RibbonBar::SetQuickAccessCommands(const QList<uint32_t>& commands) {
    quickAccess_ = commands;
    RebuildQuickAccessToolbar();
    Refit();
}

// Replaces the whole toolbar with one button for each id in quickAccess_, followed by the arrow
// button with the customize menu. An id that occurs twice gives two buttons, and one without a
// command gives a disabled button.
void RibbonBar::RebuildQuickAccessToolbar() {
    // A layout item does not own its widget, so the two are deleted separately.
    while (QLayoutItem* item = quickAccessLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (uint32_t id : quickAccess_) {
        auto* button = new QToolButton(quickAccessBar_);
        button->setDefaultAction(Proxy(id, CommandText(id), CommandIconName(id), button));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIconSize(QSize(kSmallIcon, kSmallIcon));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        quickAccessLayout_->addWidget(button);
    }
    // Gets no default action, which is how TopLevelKeyTips tells it from the numbered command
    // buttons.
    auto* more = new QToolButton(quickAccessBar_);
    more->setObjectName(QStringLiteral("QuickAccessMenuButton"));
    more->setArrowType(Qt::DownArrow);
    more->setAutoRaise(true);
    more->setFocusPolicy(Qt::NoFocus);
    more->setToolTip(tr("Customize Quick Access Toolbar"));
    more->setAccessibleName(tr("Customize Quick Access Toolbar"));
    more->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(more);
    QAction* customize = menu->addAction(tr("&More Commands..."));
    connect(customize, &QAction::triggered, this, [this] {
        if (onCustomize) {
            onCustomize();
        }
    });
    more->setMenu(menu);
    quickAccessLayout_->addWidget(more);
}

// Makes the page widget for one element, a check box or a tool button, and records its key tip
// under the given category and panel. The panel's entry in panelTips_ has to exist already, since
// it is indexed without a check.
QWidget* RibbonBar::BuildElement(const RibbonElement& element, QWidget* parent, int category,
                                 int panel) {
    QAction* command = commands_.Action(element.command);
    QWidget* widget = nullptr;
    if (element.kind == RibbonElement::Kind::Check) {
        auto* box = new QCheckBox(element.text, parent);
        box->setFocusPolicy(Qt::NoFocus);
        if (command != nullptr) {
            // setChecked does not emit clicked, so mirroring the command here does not run it
            // through the connection below.
            Follow(command, box, [box](QAction* source) {
                box->setEnabled(source->isEnabled());
                box->setChecked(source->isChecked());
            });
            box->setStatusTip(command->statusTip());
            box->setWhatsThis(command->statusTip());
        }
        const uint32_t id = element.command;
        // The command decides the mark; the box shows what it decided.
        connect(box, &QCheckBox::clicked, this, [this, id] { commands_.Run(id); });
        widget = box;
    } else {
        auto* button = new QToolButton(parent);
        button->setDefaultAction(Proxy(element.command, element.text, element.icon, button));
        button->setFocusPolicy(Qt::NoFocus);
        if (element.large) {
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setIconSize(QSize(kLargeIcon, kLargeIcon));
            // Lets the button fill the height of the three grid rows that a large element spans.
            button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        } else {
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setIconSize(QSize(kSmallIcon, kSmallIcon));
            // Stretches small buttons sideways, so that those in one column come out equally wide.
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        }
        if (!element.items.empty()) {
            auto* menu = new QMenu(button);
            for (const RibbonElement& item : element.items) {
                QAction* itemCommand = commands_.Action(item.command);
                // The other way round from AddMenuElements: the command's own text comes first,
                // and the element's text is used only when there is no such command.
                const QString text = itemCommand != nullptr
                                         ? itemCommand->text().section(QLatin1Char('\t'), 0, 0)
                                         : item.text;
                menu->addAction(Proxy(item.command, text, item.icon, menu));
            }
            button->setMenu(menu);
            // The main part of the button runs its command, and the arrow beside it opens the
            // menu.
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
        widget = button;
    }
    if (!element.keyTip.isEmpty() && category >= 0) {
        const uint32_t id = element.command;
        // Null for a check box, whose key tip then simply runs the command.
        auto* button = qobject_cast<QToolButton*>(widget);
        panelTips_[static_cast<std::size_t>(category)][static_cast<std::size_t>(panel)].push_back(
            {element.keyTip, widget, [this, id, button] {
                 if (button != nullptr && button->menu() != nullptr &&
                     button->popupMode() == QToolButton::InstantPopup) {
                     button->showMenu();
                 } else {
                     commands_.Run(id);
                 }
             }});
    }
    return widget;
}

// Builds a category's page with a PanelView for each panel. panels_ and panelTips_ grow in step,
// so one index names the same panel in both and in the category's definition; CategoryKeyTips
// relies on this.
QWidget* RibbonBar::BuildPage(const RibbonCategory& category, int index) {
    auto* page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("RibbonPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(0);
    const auto at = static_cast<std::size_t>(index);
    for (const RibbonPanel& panel : category.panels) {
        // A collapsed panel shows the first icon among its elements.
        QString icon;
        for (const RibbonElement& element : panel.elements) {
            if (icon.isEmpty()) {
                icon = element.icon;
            }
        }
        auto* view = new PanelView(panel.text, CommandIcon(icon), page);
        // The count before the view is appended is this panel's index: 0 for the first panel, 1
        // for the second.
        const int number = static_cast<int>(panels_[at].size());
        panelTips_[at].emplace_back();
        for (const RibbonElement& element : panel.elements) {
            view->AddElement(BuildElement(element, view, index, number), element.large);
        }
        // Filled up front, so that collapsing the panel later only swaps which part of it is
        // visible.
        AddMenuElements(view->Menu(), panel.elements);
        panels_[at].push_back(view);
        row->addWidget(view);
    }
    // Takes up the spare width, so the panels stay together at the start of the row instead of
    // spreading out.
    row->addStretch(1);
    return page;
}

// Ignores an index without a category, which also covers the constructor's call when the
// definition has none.
void RibbonBar::SelectCategory(int index) {
    if (index < 0 || index >= CategoryCount()) {
        return;
    }
    // Set before Refit, because Measure and Fit look up the panels of the active category.
    activeCategory_ = index;
    pages_->setCurrentIndex(index);
    // Sets the clicked tab as well as the others: a click on the active tab has just unchecked it,
    // and this marks it again.
    for (std::size_t i = 0; i < categoryTabs_.size(); ++i) {
        categoryTabs_[i]->setChecked(static_cast<int>(i) == index);
    }
    Refit();
}

void RibbonBar::OnTabClicked(int index) {
    SelectCategory(index);
    // Tested after SelectCategory, whose Refit may have changed the arrangement for the new
    // category.
    if (!arrangement_.page) {
        DropDown(categoryMenus_[static_cast<std::size_t>(index)],
                 categoryTabs_[static_cast<std::size_t>(index)]);
    }
}

QMenu* RibbonBar::CategoryMenu(int category) const {
    return category >= 0 && category < CategoryCount()
               ? categoryMenus_[static_cast<std::size_t>(category)]
               : nullptr;
}

QSize RibbonBar::minimumSizeHint() const {
    // Parts give way down to nothing (see Arrange), so the window may narrow freely.
    return {0, tabRow_->minimumSizeHint().height()};
}

// Collects the sizes that Arrange decides by. Each part is asked for its own hint whether it is
// hidden or not, so a part that has given way still counts and can return when there is room.
RibbonWidths RibbonBar::Measure() const {
    RibbonWidths widths;
    const auto* row = tabRow_->layout();
    const int spacing = row->spacing();
    const auto width = [spacing](const QWidget* part) {
        return part->sizeHint().width() + spacing;
    };
    const QMargins margins = row->contentsMargins();
    // The stretch before the Style button counts as a part, spacing included.
    widths.tabRow = margins.left() + margins.right() + width(applicationButton_) + spacing;
    for (const QToolButton* tab : categoryTabs_) {
        widths.tabRow += width(tab);
    }
    widths.help = helpButton_ != nullptr ? width(helpButton_) : 0;
    widths.quickAccess = width(quickAccessBar_);
    widths.styleText = width(styleButton_);
    widths.styleIcon = width(styleIconButton_);
    widths.fullHeight = tabRow_->sizeHint().height() + kPageHeight;
    if (QWidget* page = pages_->currentWidget()) {
        const QMargins pageMargins = page->layout()->contentsMargins();
        widths.pageMargins = pageMargins.left() + pageMargins.right();
    }
    // Only the active category's panels are measured, each in the order Full, Compact, Collapsed.
    // WidthFor keeps its results, so a run of resizes does not measure them again each time.
    if (activeCategory_ < CategoryCount()) {
        for (PanelView* panel : panels_[static_cast<std::size_t>(activeCategory_)]) {
            widths.panels.push_back({panel->WidthFor(PanelSize::Full),
                                     panel->WidthFor(PanelSize::Compact),
                                     panel->WidthFor(PanelSize::Collapsed)});
        }
    }
    return widths;
}

// Keeps the room for Refit, then applies what Arrange chose for it. Panels of the other categories
// keep their old sizes until SelectCategory makes their page the active one and fits again.
void RibbonBar::Fit(QSize room) {
    room_ = room;
    arrangement_ = Arrange(Measure(), room);
    quickAccessBar_->setVisible(arrangement_.quickAccess);
    styleButton_->setVisible(arrangement_.styleText);
    styleIconButton_->setVisible(!arrangement_.styleText);
    if (helpButton_ != nullptr) {
        helpButton_->setVisible(arrangement_.help);
    }
    pages_->setVisible(arrangement_.page);
    if (activeCategory_ < CategoryCount()) {
        const auto& panels = panels_[static_cast<std::size_t>(activeCategory_)];
        for (std::size_t i = 0; i < panels.size(); ++i) {
            // Counts on Arrange giving one size for each panel measured, in the same order, since
            // the index is not checked.
            panels[i]->SetSize(arrangement_.panels[i]);
        }
    }
    setVisible(arrangement_.shown);
}

void RibbonBar::Refit() {
    // An invalid room_ means that there is no size to fit to.
    if (room_.isValid()) {
        Fit(room_);
    }
}

bool RibbonBar::eventFilter(QObject* watched, QEvent* event) {
    // The filter runs before the parent handles the event, but the parent's size is already the
    // new one. The event is not consumed, so the parent still gets it.
    if (watched == parent() && event->type() == QEvent::Resize) {
        Fit(static_cast<QWidget*>(watched)->size());
    }
    return QWidget::eventFilter(watched, event);
}

void RibbonBar::changeEvent(QEvent* event) {
    // A new look or font measures anew, once every part has taken it.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The panels of every category are cleared, not just the visible ones, since
                // hidden pages take the new look too and would otherwise be fitted by old widths.
                // With the bar as context, the queued call is dropped if the bar is destroyed
                // first.
                for (const auto& category : panels_) {
                    for (PanelView* panel : category) {
                        panel->ForgetWidths();
                    }
                }
                Refit();
            },
            Qt::QueuedConnection);
    }
    QWidget::changeEvent(event);
}

// Lists the targets of the tab row. The list is made from the current arrangement and holds
// pointers to the current buttons, so it has to be fetched again after a Fit or a rebuild of the
// quick access toolbar.
std::vector<KeyTipTarget> RibbonBar::TopLevelKeyTips() const {
    std::vector<KeyTipTarget> tips;
    QToolButton* app = applicationButton_;
    tips.push_back({definition_.mainButtonKeyTip, app, [app] { app->showMenu(); }});
    // The quick access toolbar's buttons are numbered.
    const QList<QToolButton*> quick =
        quickAccessBar_->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    int number = 1;
    for (QToolButton* button : quick) {
        if (button->defaultAction() == nullptr) {
            continue;
        }
        // The number only advances for buttons with a command, so three of them get 1, 2 and 3.
        // The click goes through the button, which does nothing while its command is disabled.
        tips.push_back({QString::number(number++), button, [button] { button->click(); }});
    }
    for (std::size_t i = 0; i < definition_.categories.size(); ++i) {
        const QString& tip = definition_.categories[i].keyTip;
        if (arrangement_.page) {
            // With the page in place the target has no action of its own and carries the
            // category's index instead.
            tips.push_back({tip, categoryTabs_[i], {}, static_cast<int>(i)});
            continue;
        }
        // The page has given way: the tab drops its commands down, with their tips as mnemonics.
        QMenu* menu = categoryMenus_[i];
        QToolButton* tab = categoryTabs_[i];
        tips.push_back({tip, tab, [menu, tab] { DropDown(menu, tab); }});
    }
    // Takes the one of the two that Fit left visible, so the menu opens under a button that is on
    // screen.
    QToolButton* style = arrangement_.styleText ? styleButton_ : styleIconButton_;
    tips.push_back({definition_.styleKeyTip, style, [style] { style->showMenu(); }});
    if (helpButton_ != nullptr) {
        QToolButton* help = helpButton_;
        tips.push_back({definition_.helpKeyTip, help, [help] { help->click(); }});
    }
    return tips;
}

// Lists the targets of one page: the recorded tips of the elements for an open panel, and a single
// tip that opens the menu for a collapsed one. An index without a category gives an empty list.
std::vector<KeyTipTarget> RibbonBar::CategoryKeyTips(int category) const {
    if (category < 0 || category >= CategoryCount()) {
        return {};
    }
    const auto at = static_cast<std::size_t>(category);
    const RibbonCategory& definition = definition_.categories[at];
    std::vector<KeyTipTarget> tips;
    // A collapsed panel without a key tip of its own takes the first letter of
    // its name that no other tip uses; those are chosen once the others are known.
    std::vector<std::size_t> unlettered;
    for (std::size_t i = 0; i < panels_[at].size(); ++i) {
        PanelView* panel = panels_[at][i];
        if (panel->Size() != PanelSize::Collapsed) {
            tips.insert(tips.end(), panelTips_[at][i].begin(), panelTips_[at][i].end());
            continue;
        }
        QToolButton* button = panel->DropDown();
        QMenu* menu = panel->Menu();
        tips.push_back(
            {definition.panels[i].keyTip, button, [menu, button] { DropDown(menu, button); }});
        if (definition.panels[i].keyTip.isEmpty()) {
            // An index is kept rather than a pointer, because tips may still grow and move its
            // storage.
            unlettered.push_back(tips.size() - 1);
        }
    }
    // When D is taken, a panel called Draw gets R. A letter given to an earlier panel is already
    // in tips and counts as taken for the next. If no letter is free, the tip stays empty.
    for (std::size_t index : unlettered) {
        KeyTipTarget& target = tips[index];
        // The cast holds because unlettered only has indices of targets made from a panel's
        // DropDown button, whose text is the panel's title.
        const QString name = static_cast<QToolButton*>(target.widget)->text().toUpper();
        for (const QChar letter : name) {
            const QString tip(letter);
            const bool taken = std::any_of(tips.begin(), tips.end(), [&tip](const auto& other) {
                return other.tip.compare(tip, Qt::CaseInsensitive) == 0;
            });
            if (letter.isLetter() && !taken) {
                target.tip = tip;
                break;
            }
        }
    }
    return tips;
}

}  // namespace app::ribbon

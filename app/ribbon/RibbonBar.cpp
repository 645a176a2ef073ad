#include "app/ribbon/RibbonBar.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/CommandManager.h"
#include "app/Icons.h"

namespace app::ribbon {

namespace {

constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;
// Small buttons stand in columns of this many.
constexpr int kSmallButtonsPerColumn = 3;
constexpr int kPanelHeight = 86;

// Mirrors a command's enablement and check state onto something that shows it.
template <typename Show>
void Follow(QAction* command, QObject* context, Show show) {
    show(command);
    QObject::connect(command, &QAction::changed, context, [command, show] { show(command); });
}

}  // namespace

RibbonBar::RibbonBar(RibbonDefinition definition, CommandManager& commands, QWidget* parent)
    : QWidget(parent), definition_(std::move(definition)), commands_(commands) {
    setObjectName(QStringLiteral("Ribbon"));
    setAttribute(Qt::WA_StyledBackground);
    quickAccess_ = definition_.quickAccess;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* tabRowWidget = new QWidget(this);
    tabRowWidget->setObjectName(QStringLiteral("RibbonTabRow"));
    tabRowWidget->setAttribute(Qt::WA_StyledBackground);
    auto* tabRow = new QHBoxLayout(tabRowWidget);
    tabRow->setContentsMargins(2, 2, 2, 0);
    tabRow->setSpacing(2);
    BuildTabRow(tabRow);
    layout->addWidget(tabRowWidget);

    pages_ = new QStackedWidget(this);
    pages_->setFixedHeight(kPanelHeight + 8);
    categoryTips_.resize(definition_.categories.size());
    for (std::size_t i = 0; i < definition_.categories.size(); ++i) {
        pages_->addWidget(BuildPage(definition_.categories[i], static_cast<int>(i)));
    }
    layout->addWidget(pages_);
    SelectCategory(0);
}

QAction* RibbonBar::Proxy(uint32_t id, const QString& text, const QString& icon, QObject* parent) {
    auto* proxy = new QAction(CommandIcon(icon), text, parent);
    proxy->setData(id);
    QAction* command = commands_.Action(id);
    if (command == nullptr) {
        proxy->setEnabled(false);
        return proxy;
    }
    proxy->setStatusTip(command->statusTip());
    proxy->setToolTip(command->toolTip());
    proxy->setWhatsThis(command->statusTip());
    Follow(command, proxy, [proxy](QAction* source) {
        proxy->setEnabled(source->isEnabled());
        proxy->setCheckable(source->isCheckable());
        proxy->setChecked(source->isChecked());
    });
    connect(proxy, &QAction::triggered, this, [this, id] { commands_.Run(id); });
    return proxy;
}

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
        connect(tab, &QToolButton::clicked, this, [this, index] { SelectCategory(index); });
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

void RibbonBar::AddMenuElements(QMenu* menu, const std::vector<RibbonElement>& elements) {
    for (const RibbonElement& element : elements) {
        if (element.kind == RibbonElement::Kind::Separator) {
            menu->addSeparator();
            continue;
        }
        QString text = element.text;
        // In a menu the key tip is the item's mnemonic.
        if (!element.keyTip.isEmpty() && !text.contains(QLatin1Char('&'))) {
            const int at = text.indexOf(element.keyTip, 0, Qt::CaseInsensitive);
            text = at >= 0 ? text.insert(at, QLatin1Char('&')) : text;
        }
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
        submenu->addAction(action);
        AddMenuElements(submenu, element.items);
        menu->addMenu(submenu);
    }
}

void RibbonBar::BuildApplicationMenu() {
    AddMenuElements(applicationMenu_, definition_.mainItems);
    applicationMenu_->addSeparator();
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
    recentMenu_->setEnabled(definition_.recentFilesEnabled && !recentFiles_.isEmpty());
}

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
    return id == definition_.helpCommand ? QStringLiteral("help") : QString();
}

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
}

void RibbonBar::RebuildQuickAccessToolbar() {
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

QWidget* RibbonBar::BuildElement(const RibbonElement& element, QWidget* parent, int category) {
    QAction* command = commands_.Action(element.command);
    QWidget* widget = nullptr;
    if (element.kind == RibbonElement::Kind::Check) {
        auto* box = new QCheckBox(element.text, parent);
        box->setFocusPolicy(Qt::NoFocus);
        if (command != nullptr) {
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
            button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        } else {
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setIconSize(QSize(kSmallIcon, kSmallIcon));
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        }
        if (!element.items.empty()) {
            auto* menu = new QMenu(button);
            for (const RibbonElement& item : element.items) {
                QAction* itemCommand = commands_.Action(item.command);
                const QString text = itemCommand != nullptr
                                         ? itemCommand->text().section(QLatin1Char('\t'), 0, 0)
                                         : item.text;
                menu->addAction(Proxy(item.command, text, item.icon, menu));
            }
            button->setMenu(menu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
        widget = button;
    }
    if (!element.keyTip.isEmpty() && category >= 0) {
        const uint32_t id = element.command;
        auto* button = qobject_cast<QToolButton*>(widget);
        categoryTips_[static_cast<std::size_t>(category)].push_back(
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

QWidget* RibbonBar::BuildPage(const RibbonCategory& category, int index) {
    auto* page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("RibbonPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(0);
    for (const RibbonPanel& panel : category.panels) {
        auto* panelWidget = new QWidget(page);
        panelWidget->setObjectName(QStringLiteral("RibbonPanel"));
        panelWidget->setAttribute(Qt::WA_StyledBackground);
        panelWidget->setFixedHeight(kPanelHeight);
        auto* column = new QVBoxLayout(panelWidget);
        column->setContentsMargins(4, 2, 4, 1);
        column->setSpacing(1);
        auto* body = new QGridLayout;
        body->setSpacing(1);
        int gridColumn = 0;
        int smallRow = 0;
        for (const RibbonElement& element : panel.elements) {
            QWidget* widget = BuildElement(element, panelWidget, index);
            if (element.large) {
                if (smallRow > 0) {
                    ++gridColumn;
                    smallRow = 0;
                }
                body->addWidget(widget, 0, gridColumn++, kSmallButtonsPerColumn, 1);
                continue;
            }
            body->addWidget(widget, smallRow, gridColumn);
            if (++smallRow == kSmallButtonsPerColumn) {
                smallRow = 0;
                ++gridColumn;
            }
        }
        column->addLayout(body);
        // Titles line up at the panels' feet whatever the panels hold.
        column->addStretch(1);
        auto* title = new QLabel(panel.text, panelWidget);
        title->setObjectName(QStringLiteral("RibbonPanelTitle"));
        title->setAlignment(Qt::AlignHCenter);
        column->addWidget(title);
        row->addWidget(panelWidget);
    }
    row->addStretch(1);
    return page;
}

void RibbonBar::SelectCategory(int index) {
    if (index < 0 || index >= CategoryCount()) {
        return;
    }
    activeCategory_ = index;
    pages_->setCurrentIndex(index);
    for (std::size_t i = 0; i < categoryTabs_.size(); ++i) {
        categoryTabs_[i]->setChecked(static_cast<int>(i) == index);
    }
}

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
        tips.push_back({QString::number(number++), button, [button] { button->click(); }});
    }
    for (std::size_t i = 0; i < definition_.categories.size(); ++i) {
        const int index = static_cast<int>(i);
        tips.push_back({definition_.categories[i].keyTip, categoryTabs_[i], {}, index});
    }
    QToolButton* style = styleButton_;
    tips.push_back({definition_.styleKeyTip, style, [style] { style->showMenu(); }});
    if (helpButton_ != nullptr) {
        QToolButton* help = helpButton_;
        tips.push_back({definition_.helpKeyTip, help, [help] { help->click(); }});
    }
    return tips;
}

std::vector<KeyTipTarget> RibbonBar::CategoryKeyTips(int category) const {
    if (category < 0 || category >= CategoryCount()) {
        return {};
    }
    return categoryTips_[static_cast<std::size_t>(category)];
}

}  // namespace app::ribbon

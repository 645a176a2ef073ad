/*
 * Keeps a row of tabs and a stack of frames in step. The tab's data holds the frame's pointer, and
 * this is the only link between the two: frames are looked up through it and raised in the stack
 * by widget, so tabs may change places freely. Switching goes through the tab bar, whose
 * currentChanged signal leads to Show(), which raises the frame and tells onActiveChanged. Where
 * the bar would send no signal, Show() is called directly.
 */
#include "app/DocumentArea.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ChildFrame.h"
#include "app/DocumentTabBar.h"

namespace app {

DocumentArea::DocumentArea(QWidget* parent)
    : QWidget(parent),
      tabs_(new DocumentTabBar(this)),
      menuButton_(new QToolButton(this)),
      menu_(new QMenu(this)),
      stack_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("DocumentArea"));
    tabs_->setObjectName(QStringLiteral("DocumentTabs"));
    tabs_->setTabsClosable(true);
    tabs_->setDocumentMode(true);
    tabs_->setExpanding(false);
    tabs_->setElideMode(Qt::ElideRight);
    // Without a focus policy of their own, the tabs and the menu button leave the keyboard focus
    // where it was when clicked.
    tabs_->setFocusPolicy(Qt::NoFocus);
    menuButton_->setObjectName(QStringLiteral("DocumentMenuButton"));
    menuButton_->setArrowType(Qt::DownArrow);
    menuButton_->setAutoRaise(true);
    menuButton_->setToolTip(tr("Open windows"));
    menuButton_->setAccessibleName(tr("Open Windows"));
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    menuButton_->setMenu(menu_);
    menuButton_->setFocusPolicy(Qt::NoFocus);
    // The menu is filled anew each time it opens, so it needs no upkeep when tabs are added,
    // renamed or moved.
    connect(menu_, &QMenu::aboutToShow, this, [this] { FillDocumentMenu(); });

    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(0);
    tabRow->addWidget(tabs_, 1);
    tabRow->addWidget(menuButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(tabRow);
    layout->addWidget(stack_, 1);

    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { Show(index); });
    connect(tabs_, &QTabBar::tabCloseRequested, this, [this](int index) {
        auto* frame = static_cast<ChildFrame*>(tabs_->tabData(index).value<QObject*>());
        // A close click only passes the request on. The tab and its frame stay until RemoveFrame()
        // is called, which leaves room to ask about unsaved changes first.
        if (onCloseRequested) {
            onCloseRequested(frame);
        }
    });
}

// Searches the tabs in order and gives -1 for a frame without a tab. An index found here is good
// only until tabs are moved, added or removed.
int DocumentArea::IndexOf(ChildFrame* frame) const {
    for (int i = 0; i < tabs_->count(); ++i) {
        if (tabs_->tabData(i).value<QObject*>() == frame) {
            return i;
        }
    }
    return -1;
}

void DocumentArea::AddFrame(ChildFrame* frame, const QString& title) {
    stack_->addWidget(frame);
    int index = -1;
    {
        // The tab is announced only once it knows its frame.
        const QSignalBlocker quiet(tabs_);
        index = tabs_->addTab(title);
        tabs_->setTabData(index, QVariant::fromValue<QObject*>(frame));
        tabs_->setTabToolTip(index, title);
    }
    // The bar makes its first tab current by itself, but that signal was blocked above, so Show()
    // has to be called by hand. For a second tab, current is 0 and index is 1, and
    // setCurrentIndex(1) reaches Show() through the signal.
    if (tabs_->currentIndex() == index) {
        Show(index);
    } else {
        tabs_->setCurrentIndex(index);
    }
}

void DocumentArea::Show(int index) {
    ShowCloseButtonOnActiveTabOnly();
    // The frame stays null for index -1, when no tab is left, and for a tab whose data was
    // cleared. Listeners are told null then.
    ChildFrame* frame = nullptr;
    if (index >= 0) {
        frame = static_cast<ChildFrame*>(tabs_->tabData(index).value<QObject*>());
    }
    if (frame != nullptr) {
        frame->Adopt();
        stack_->setCurrentWidget(frame);
    }
    if (onActiveChanged) {
        onActiveChanged(frame);
    }
}

void DocumentArea::RemoveFrame(ChildFrame* frame) {
    const int index = IndexOf(frame);
    if (index < 0) {
        return;
    }
    // This takes the frame out of the stack but does not destroy it; the delete below does.
    stack_->removeWidget(frame);
    // The frame leaves the list before the next one is shown, so nobody
    // activates a frame on its way out.
    tabs_->setTabData(index, QVariant());
    delete frame;
    tabs_->removeTab(index);
    // An emptied bar may also report index -1 to Show(), so listeners can hear null more than once
    // for the last tab.
    if (tabs_->count() == 0 && onActiveChanged) {
        onActiveChanged(nullptr);
    }
    // Removing an inactive tab need not lead to Show(), so the close buttons are brought up to
    // date here too.
    ShowCloseButtonOnActiveTabOnly();
}

void DocumentArea::SetTitle(ChildFrame* frame, const QString& title) {
    const int index = IndexOf(frame);
    // An unchanged title is left alone, which spares the tab row a new layout.
    if (index >= 0 && tabs_->tabText(index) != title) {
        tabs_->setTabText(index, title);
        tabs_->setTabToolTip(index, title);
    }
}

QString DocumentArea::Title(ChildFrame* frame) const {
    const int index = IndexOf(frame);
    return index >= 0 ? tabs_->tabText(index) : QString();
}

void DocumentArea::Activate(ChildFrame* frame) {
    const int index = IndexOf(frame);
    if (index < 0) {
        return;
    }
    // Setting the index that is already current sends no signal, so Show() is called directly and
    // onActiveChanged is told again.
    if (tabs_->currentIndex() == index) {
        Show(index);
        return;
    }
    tabs_->setCurrentIndex(index);
}

void DocumentArea::ActivateNeighbour(bool forward) {
    const int count = tabs_->count();
    if (count < 2) {
        return;
    }
    // A step back is written as count - 1 because % can give a negative result in C++. With four
    // tabs, going back from 0 gives (0 + 3) % 4 = 3, and going forward from 3 gives 4 % 4 = 0.
    const int step = forward ? 1 : count - 1;
    tabs_->setCurrentIndex((tabs_->currentIndex() + step) % count);
}

ChildFrame* DocumentArea::ActiveFrame() const {
    const int index = tabs_->currentIndex();
    return index >= 0 ? static_cast<ChildFrame*>(tabs_->tabData(index).value<QObject*>()) : nullptr;
}

// The frames come in tab order, which changes when the user drags a tab.
QList<ChildFrame*> DocumentArea::Frames() const {
    QList<ChildFrame*> frames;
    for (int i = 0; i < tabs_->count(); ++i) {
        frames.push_back(static_cast<ChildFrame*>(tabs_->tabData(i).value<QObject*>()));
    }
    return frames;
}

void DocumentArea::ShowCloseButtonOnActiveTabOnly() {
    const int current = tabs_->currentIndex();
    for (int i = 0; i < tabs_->count(); ++i) {
        // The style decides on which side the close button sits, so both are tried; tabButton()
        // gives null for a side without one.
        for (QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide}) {
            if (QWidget* button = tabs_->tabButton(i, side)) {
                button->setVisible(i == current);
            }
        }
    }
}

void DocumentArea::FillDocumentMenu() {
    menu_->clear();
    const int current = tabs_->currentIndex();
    for (int i = 0; i < tabs_->count(); ++i) {
        QAction* action = menu_->addAction(tabs_->tabText(i));
        action->setCheckable(true);
        action->setChecked(i == current);
        // The captured index matches the tabs as they stood when the menu was filled, which is
        // just before it is shown.
        connect(action, &QAction::triggered, this, [this, i] { tabs_->setCurrentIndex(i); });
    }
}

}  // namespace app

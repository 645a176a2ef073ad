/*
 * Paints the tabs in colours of its own and lets the user drag them to a new place. The list
 * tabColours_ runs parallel to the tabs, and the insert, remove and move hooks must keep the two
 * aligned. The mouse handlers remember the pressed tab, with -1 for none, and once the pointer has
 * gone far enough FollowDrag() moves that tab. Each move comes back through the tabMoved signal,
 * which moves the colour along.
 */
#include "app/DocumentTabBar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <array>

namespace app {

namespace {

// Pastels light enough for black text in every look.
const std::array<QColor, 8> kTabColours = {
    QColor(148, 175, 235), QColor(255, 219, 117), QColor(189, 205, 159), QColor(240, 158, 159),
    QColor(186, 166, 225), QColor(154, 191, 180), QColor(247, 182, 131), QColor(216, 171, 192),
};
constexpr int kTextMargin = 10;
// Inactive tabs are drawn paler than the active one.
constexpr int kInactiveLighter = 118;

}  // namespace

DocumentTabBar::DocumentTabBar(QWidget* parent) : QTabBar(parent), border_(Qt::gray) {
    // The colours travel with their tabs.
    connect(this, &QTabBar::tabMoved, this, [this](int from, int to) {
        if (from >= 0 && from < tabColours_.size() && to >= 0 && to < tabColours_.size()) {
            tabColours_.move(from, to);
        }
    });
}

void DocumentTabBar::mousePressEvent(QMouseEvent* event) {
    // The base class goes first because it may switch tabs and so set off other code; the pressed
    // tab is looked up in the row as it is afterwards. A press beside the tabs gives -1, which
    // turns dragging off.
    QTabBar::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        pressedTab_ = tabAt(event->position().toPoint());
        pressedAt_ = event->position().toPoint();
        dragging_ = false;
    }
}

void DocumentTabBar::mouseMoveEvent(QMouseEvent* event) {
    QTabBar::mouseMoveEvent(event);
    if (pressedTab_ < 0 || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const QPoint at = event->position().toPoint();
    // The distance counts only until the drag has begun; after that even small moves are followed,
    // also back towards the start.
    if (!dragging_ && (at - pressedAt_).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    dragging_ = true;
    FollowDrag(at.x());
}

void DocumentTabBar::mouseReleaseEvent(QMouseEvent* event) {
    QTabBar::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        pressedTab_ = -1;
        dragging_ = false;
    }
}

// Take a tab 60 wide at 0 and its neighbour 100 wide at 60. At x = 80 the pointer is over the
// neighbour, but a swap would leave it there still, so the tab waits for x = 100. Once moved it
// starts at 100 and goes back only below x = 60. Each turn moves one place and reads the
// rectangles again, so a fast pointer can pass several tabs in one event.
void DocumentTabBar::FollowDrag(int x) {
    // A tab moves once the pointer would still be on it in its new place, so
    // that tabs of different widths do not swap back and forth.
    while (pressedTab_ >= 0 && pressedTab_ < count()) {
        const QRect dragged = tabRect(pressedTab_);
        int to = -1;
        if (pressedTab_ + 1 < count()) {
            const QRect next = tabRect(pressedTab_ + 1);
            if (x >= next.left() && x >= dragged.left() + next.width()) {
                to = pressedTab_ + 1;
            }
        }
        if (to < 0 && pressedTab_ > 0) {
            const QRect previous = tabRect(pressedTab_ - 1);
            if (x <= previous.right() && x < previous.left() + dragged.width()) {
                to = pressedTab_ - 1;
            }
        }
        if (to < 0) {
            return;
        }
        moveTab(pressedTab_, to);
        // The tab now has a new index, and the next turn and later mouse events must go on with
        // that one.
        pressedTab_ = to;
    }
}

void DocumentTabBar::SetBorderColour(const QColor& colour) {
    border_ = colour;
    update();
}

void DocumentTabBar::tabInserted(int index) {
    // A tab keeps the colour it opened with while others come and go.
    tabColours_.insert(index, kTabColours[static_cast<std::size_t>(nextColour_)]);
    // A tab that comes or goes during a drag would shift the dragged one.
    pressedTab_ = -1;
    // The counter runs on whatever tabs are closed: after colour 7 comes (7 + 1) % 8 = 0, so the
    // ninth tab opened gets the first colour again.
    nextColour_ = (nextColour_ + 1) % static_cast<int>(kTabColours.size());
    QTabBar::tabInserted(index);
}

void DocumentTabBar::tabRemoved(int index) {
    if (index >= 0 && index < tabColours_.size()) {
        tabColours_.removeAt(index);
    }
    pressedTab_ = -1;
    QTabBar::tabRemoved(index);
}

QColor DocumentTabBar::TabColour(int index) const {
    // An index out of range gives an invalid QColor.
    return index >= 0 && index < tabColours_.size() ? tabColours_[index] : QColor();
}

// Replaces the base class's painting entirely. The close buttons are child widgets and draw
// themselves.
void DocumentTabBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const int current = currentIndex();
    for (int i = 0; i < count(); ++i) {
        // Giving up the last pixel column leaves a gap between the borders of neighbouring tabs.
        const QRect rect = tabRect(i).adjusted(0, 0, -1, 0);
        const QColor colour = i == current ? TabColour(i) : TabColour(i).lighter(kInactiveLighter);
        painter.fillRect(rect, colour);
        painter.setPen(border_);
        painter.drawLine(rect.bottomLeft(), rect.topLeft());
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topRight(), rect.bottomRight());
        // The active tab gets no bottom line, so it looks open towards the page below.
        if (i != current) {
            painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        }
        QRect textArea = rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
        if (const QWidget* button = tabButton(i, QTabBar::RightSide);
            button != nullptr && button->isVisible()) {
            // The title ends short of a visible close button and may use the room of a hidden one.
            // For a tab 120 wide at 0 the text runs from 10 to 108; with a button starting at 98
            // it ends at 96.
            textArea.setRight(button->geometry().left() - 2);
        }
        painter.setPen(Qt::black);
        painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(tabText(i), Qt::ElideRight, textArea.width()));
    }
}

}  // namespace app

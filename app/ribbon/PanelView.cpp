/*
 * Shows one titled group of controls that can shrink in steps, and tells how wide it would be at
 * each step without switching to it. AddElement fills a grid column by column and notes the
 * buttons whose labels can go. WidthFor measures a size on demand and keeps the result in widths_
 * until a style or font change clears it, while SetSize makes the real switch through Apply. Both
 * paths go through ShowLabels, and size_ says which labels to put back after measuring.
 */
#include "app/ribbon/PanelView.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace app::ribbon {

namespace {

constexpr int kPanelHeight = 86;
constexpr int kLargeIcon = 32;
// Small buttons stand in columns of this many.
constexpr int kSmallButtonsPerColumn = 3;

// The enumerators' values are the indices into widths_: Full is 0, Compact 1 and Collapsed 2.
std::size_t Index(PanelSize size) {
    return static_cast<std::size_t>(size);
}

// A layout caches its hints until told otherwise, nested layouts included.
void Invalidate(QLayout* layout) {
    // Only nested layouts are reached: a widget's item gives no layout here, so the layout inside
    // a child widget needs a call of its own, as in Apply.
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout* inner = layout->itemAt(i)->layout()) {
            Invalidate(inner);
        }
    }
    layout->invalidate();
}

}  // namespace

PanelView::PanelView(const QString& title, const QIcon& icon, QWidget* parent)
    : QWidget(parent),
      full_(new QWidget(this)),
      body_(new QGridLayout),
      dropDown_(new QToolButton(this)) {
    setObjectName(QStringLiteral("RibbonPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(kPanelHeight);
    auto* frame = new QHBoxLayout(this);
    frame->setContentsMargins(4, 2, 4, 1);
    frame->setSpacing(0);

    auto* column = new QVBoxLayout(full_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    body_->setSpacing(1);
    column->addLayout(body_);
    // Titles line up at the panels' feet whatever the panels hold.
    column->addStretch(1);
    auto* label = new QLabel(title, full_);
    label->setObjectName(QStringLiteral("RibbonPanelTitle"));
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(label);
    frame->addWidget(full_);

    dropDown_->setObjectName(QStringLiteral("RibbonPanelDropDown"));
    dropDown_->setText(title);
    dropDown_->setIcon(icon);
    dropDown_->setIconSize(QSize(kLargeIcon, kLargeIcon));
    dropDown_->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly
                                                : Qt::ToolButtonTextUnderIcon);
    dropDown_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    dropDown_->setPopupMode(QToolButton::InstantPopup);
    dropDown_->setFocusPolicy(Qt::NoFocus);
    dropDown_->setToolTip(title);
    dropDown_->setMenu(new QMenu(title, dropDown_));
    // Matches the initial size_ of Full, for which SetSize(PanelSize::Full) does nothing.
    dropDown_->hide();
    frame->addWidget(dropDown_);
}

void PanelView::AddElement(QWidget* element, bool large) {
    element->setParent(full_);
    if (large) {
        // A part-filled small column is closed first: after two small elements in column 0, a
        // large one goes to column 1 and the next element to column 2.
        if (smallRow_ > 0) {
            ++gridColumn_;
            smallRow_ = 0;
        }
        body_->addWidget(element, 0, gridColumn_++, kSmallButtonsPerColumn, 1);
        return;
    }
    // Check boxes and buttons without an icon stay off this list, so ShowLabels leaves them as
    // they are.
    if (auto* button = qobject_cast<QToolButton*>(element); button && !button->icon().isNull()) {
        smallButtons_.push_back(button);
    }
    body_->addWidget(element, smallRow_, gridColumn_);
    if (++smallRow_ == kSmallButtonsPerColumn) {
        smallRow_ = 0;
        ++gridColumn_;
    }
    widths_ = {};
}

QMenu* PanelView::Menu() const {
    return dropDown_->menu();
}

void PanelView::SetSize(PanelSize size) {
    if (size != size_) {
        Apply(size);
    }
}

void PanelView::ShowLabels(bool shown) {
    const Qt::ToolButtonStyle style = shown ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
    for (QToolButton* button : smallButtons_) {
        button->setToolButtonStyle(style);
    }
}

void PanelView::Apply(PanelSize size) {
    size_ = size;
    ShowLabels(size == PanelSize::Full);
    full_->setVisible(size != PanelSize::Collapsed);
    dropDown_->setVisible(size == PanelSize::Collapsed);
    // Layouts keep their parts' hints until told; the page must see the new
    // width now, not after the posted relayouts have run.
    Invalidate(full_->layout());
    full_->updateGeometry();
    Invalidate(layout());
    updateGeometry();
}

int PanelView::WidthFor(PanelSize size) {
    // A reference into the cache, so the assignment below stores the result. The side margins of 4
    // and 4 keep a measured width above 0: an inner width of 100 gives 108.
    int& width = widths_[Index(size)];
    if (width == 0) {
        // Measured without showing or hiding anything, so that measuring
        // leaves no trace in the layouts.
        const QMargins margins = layout()->contentsMargins();
        int inner = 0;
        if (size == PanelSize::Collapsed) {
            dropDown_->ensurePolished();
            inner = dropDown_->sizeHint().width();
        } else {
            ShowLabels(size == PanelSize::Full);
            Invalidate(full_->layout());
            inner = full_->layout()->sizeHint().width();
            // Puts back the labels of the size in force, then drops the hints just measured: a
            // compact panel asked for its Full width ends with icons only again.
            ShowLabels(size_ == PanelSize::Full);
            Invalidate(full_->layout());
        }
        width = margins.left() + margins.right() + inner;
    }
    return width;
}

void PanelView::ForgetWidths() {
    widths_ = {};
}

void PanelView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        ForgetWidths();
    }
    QWidget::changeEvent(event);
}

}  // namespace app::ribbon

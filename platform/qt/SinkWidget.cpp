#include "platform/qt/SinkWidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <limits>

#include "platform/InputFlags.h"
#include "platform/VirtualKeys.h"
#include "platform/qt/BackBuffer.h"
#include "platform/qt/CachedScrollBar.h"
#include "platform/qt/InputState.h"
#include "platform/qt/KeyMapping.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/SinkForwarding.h"

namespace platform::qt {

namespace {

uint32_t MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    uint32_t flags = 0;
    if ((buttons & Qt::LeftButton) != 0) {
        flags |= MK_LBUTTON;
    }
    if ((buttons & Qt::RightButton) != 0) {
        flags |= MK_RBUTTON;
    }
    if ((buttons & Qt::MiddleButton) != 0) {
        flags |= MK_MBUTTON;
    }
    if ((modifiers & Qt::ShiftModifier) != 0) {
        flags |= MK_SHIFT;
    }
    if ((modifiers & Qt::ControlModifier) != 0) {
        flags |= MK_CONTROL;
    }
    return flags;
}

// The scroll request each scroll-bar action stands for; other actions send none.
struct BarActionCode {
    int action;
    uint32_t code;
};
constexpr std::array kBarActionCodes{
    BarActionCode{QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN},
    BarActionCode{QAbstractSlider::SliderSingleStepSub, SB_LINEUP},
    BarActionCode{QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},
    BarActionCode{QAbstractSlider::SliderPageStepSub, SB_PAGEUP},
    BarActionCode{QAbstractSlider::SliderToMinimum, SB_TOP},
    BarActionCode{QAbstractSlider::SliderToMaximum, SB_BOTTOM},
    BarActionCode{QAbstractSlider::SliderMove, SB_THUMBTRACK},
};

// Makes the widget remember the event it is delivering, for RunDefault.
class Delivering {
  public:
    Delivering(QEvent*& slot, QEvent* event) : slot_(slot), previous_(slot) { slot_ = event; }
    ~Delivering() { slot_ = previous_; }
    Delivering(const Delivering&) = delete;
    Delivering& operator=(const Delivering&) = delete;

  private:
    QEvent*& slot_;
    QEvent* previous_;
};

}  // namespace

SinkWidget::SinkWidget(QWidget* parent, uint32_t style) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy((style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
    // Context-menu requests come from the default handling of a right-button
    // release or of a menu key, which pass them to the parent window; Qt's own
    // requests would come a second time.
    setContextMenuPolicy(Qt::PreventContextMenu);
    for (ScrollBarKind bar : {ScrollBarKind::Horizontal, ScrollBarKind::Vertical}) {
        auto* scrollBar = new CachedScrollBar(
            bar == ScrollBarKind::Horizontal ? Qt::Horizontal : Qt::Vertical, this);
        scrollBar->setRange(0, 0);
        scrollBar->hide();
        scrollBar->setFocusPolicy(Qt::NoFocus);
        connect(scrollBar, &QAbstractSlider::actionTriggered, this,
                [this, bar](int action) { OnBarAction(bar, action); });
        connect(scrollBar, &QAbstractSlider::sliderReleased, this, [this, bar] {
            if (sink_ == nullptr) {
                return;
            }
            const int32_t position = Bar(bar).value();
            track_[Index(bar)] = position;
            if (bar == ScrollBarKind::Vertical) {
                sink_->OnVScroll(SB_THUMBPOSITION, position);
                sink_->OnVScroll(SB_ENDSCROLL, 0);
            } else {
                sink_->OnHScroll(SB_THUMBPOSITION, position);
                sink_->OnHScroll(SB_ENDSCROLL, 0);
            }
        });
        bars_[Index(bar)] = scrollBar;
    }
}

SinkWidget::~SinkWidget() {
    painter_.reset();
}

void SinkWidget::Attach(WindowSink* sink, Window* window) {
    sink_ = sink;
    window_ = window;
}

void SinkWidget::Detach() {
    sink_ = nullptr;
    window_ = nullptr;
}

Window* SinkWidget::WindowOf(QWidget* widget) {
    auto* sinkWidget = dynamic_cast<SinkWidget*>(widget);
    return sinkWidget != nullptr ? sinkWidget->window_ : nullptr;
}

int SinkWidget::BarThickness(ScrollBarKind bar) const {
    // A bar's size hint asks the style each time, and the client area is asked
    // for at every cell a grid repaints: kept until the style or font changes.
    int& thickness = barThickness_[Index(bar)];
    if (thickness == kUnknownThickness) {
        const QSize hint = bars_[Index(bar)]->sizeHint();
        thickness = bar == ScrollBarKind::Vertical ? hint.width() : hint.height();
    }
    return thickness;
}

QRect SinkWidget::ClientRect() const {
    int width = this->width();
    int height = this->height();
    if (barShown_[Index(ScrollBarKind::Vertical)]) {
        width -= BarThickness(ScrollBarKind::Vertical);
    }
    if (barShown_[Index(ScrollBarKind::Horizontal)]) {
        height -= BarThickness(ScrollBarKind::Horizontal);
    }
    return QRect(0, 0, std::max(width, 0), std::max(height, 0));
}

void SinkWidget::LayOutBars() {
    const QRect client = ClientRect();
    QScrollBar* vertical = bars_[Index(ScrollBarKind::Vertical)];
    QScrollBar* horizontal = bars_[Index(ScrollBarKind::Horizontal)];
    vertical->setGeometry(client.width(), 0, width() - client.width(), client.height());
    horizontal->setGeometry(0, client.height(), client.width(), height() - client.height());
    vertical->setVisible(barShown_[Index(ScrollBarKind::Vertical)]);
    horizontal->setVisible(barShown_[Index(ScrollBarKind::Horizontal)]);
}

void SinkWidget::ShowBar(ScrollBarKind bar, bool show) {
    if (barShown_[Index(bar)] == show) {
        return;
    }
    barShown_[Index(bar)] = show;
    LayOutBars();
    TellClientSizeLater();
}

void SinkWidget::TellClientSizeLater() {
    // After the current call, as a desktop would, so the caller finishes with
    // the sizes it started with.
    QPointer<SinkWidget> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->sink_ != nullptr) {
                const QRect client = self->ClientRect();
                self->sink_->OnSize(0, client.width(), client.height());
            }
        },
        Qt::QueuedConnection);
}

void SinkWidget::OnBarAction(ScrollBarKind bar, int action) {
    QScrollBar& scrollBar = Bar(bar);
    const int32_t wanted = scrollBar.sliderPosition();
    // The grid decides where the bar goes: undo Qt's own step.
    scrollBar.setSliderPosition(scrollBar.value());
    if (sink_ == nullptr) {
        return;
    }
    const auto known =
        std::find_if(kBarActionCodes.begin(), kBarActionCodes.end(),
                     [action](const BarActionCode& entry) { return entry.action == action; });
    if (known == kBarActionCodes.end()) {
        return;
    }
    const uint32_t code = known->code;
    track_[Index(bar)] = wanted;
    if (bar == ScrollBarKind::Vertical) {
        sink_->OnVScroll(code, wanted);
    } else {
        sink_->OnHScroll(code, wanted);
    }
}

QPainter& SinkWidget::AcquirePainter() {
    if (painterUsers_++ == 0) {
        ResizeBuffer();
        painter_ = std::make_unique<QPainter>(&buffer_);
    }
    return *painter_;
}

void SinkWidget::ReleasePainter() {
    if (painterUsers_ > 0 && --painterUsers_ == 0) {
        painter_.reset();
    }
}

void SinkWidget::Invalidate(const QRect& area) {
    const QRect inside = area.intersected(rect());
    if (inside.isEmpty()) {
        return;
    }
    invalid_ += inside;
    update(inside);
}

void SinkWidget::ResizeBuffer() {
    const QSize wanted = size().expandedTo(QSize(1, 1));
    // The buffer holds device pixels, so text and lines stay sharp on a
    // scaled screen; everything drawn into it uses the widget's coordinates.
    const qreal ratio = devicePixelRatioF();
    if ((buffer_.deviceIndependentSize().toSize() == wanted &&
         buffer_.devicePixelRatio() == ratio) ||
        painterUsers_ > 1) {
        return;
    }
    QImage resized = MakeBackBuffer(wanted * ratio, QImage::Format_RGB32);
    resized.setDevicePixelRatio(ratio);
    {
        QPainter copy(&resized);
        // A sink erases or paints every invalid pixel of its client area
        // before that pixel is shown; filling it here too would cost a pass
        // over the whole buffer at every first frame.
        const QRegion unpainted = sink_ != nullptr
                                      ? QRegion(QRect(QPoint(0, 0), wanted)) - QRegion(ClientRect())
                                      : QRegion(QRect(QPoint(0, 0), wanted));
        for (const QRect& part : unpainted) {
            copy.fillRect(part, palette().color(QPalette::Window));
        }
        if (!buffer_.isNull()) {
            copy.drawImage(QPoint(0, 0), buffer_);
        }
    }
    buffer_ = std::move(resized);
    invalid_ += QRect(QPoint(0, 0), wanted);
}

void SinkWidget::paintEvent(QPaintEvent* event) {
    const Delivering delivering(current_, event);
    ResizeBuffer();
    // A paint asked for by the toolkit (an expose, a child window closing) or
    // by drawing outside painting shows the buffer as it is; only invalidated
    // areas are drawn again, so feedback drawn straight into the window (the
    // inverted sizing line) stays until it is drawn away.
    paintArea_ = invalid_.intersected(event->rect()).boundingRect().intersected(ClientRect());
    invalid_ -= event->rect();
    if (sink_ != nullptr && !paintArea_.isEmpty()) {
        {
            QtSurface erase(AcquirePainter(), FromQRect(paintArea_), {},
                            [this](const QRect&) { ReleasePainter(); });
            if (!sink_->OnEraseBkgnd(erase)) {
                erase.FillSolidRect(FromQRect(paintArea_),
                                    FromQColor(palette().color(QPalette::Window)));
            }
        }
        sink_->OnPaint();
    }
    QPainter screen(this);
    const qreal ratio = buffer_.devicePixelRatio();
    const QRectF source(QPointF(event->rect().topLeft()) * ratio,
                        QSizeF(event->rect().size()) * ratio);
    screen.drawImage(QRectF(event->rect()), buffer_, source);
}

void SinkWidget::resizeEvent(QResizeEvent* event) {
    const Delivering delivering(current_, event);
    // The buffer follows at the next paint or drawing: a window laid out
    // several times before it shows would otherwise make and fill a buffer
    // at every step.
    LayOutBars();
    if (sink_ != nullptr) {
        const QRect client = ClientRect();
        sink_->OnSize(0, client.width(), client.height());
    }
}

Point SinkWidget::ClientPoint(const QPointF& position) const {
    QPoint point = position.toPoint();
    if (confinement_) {
        point.setX(std::clamp(point.x(), confinement_->left(), confinement_->right()));
        point.setY(std::clamp(point.y(), confinement_->top(), confinement_->bottom()));
    }
    return FromQPoint(point);
}

void SinkWidget::mousePressEvent(QMouseEvent* event) {
    const Delivering delivering(current_, event);
    const DeliveringInput input(event->modifiers());
    if (sink_ == nullptr) {
        return;
    }
    const uint32_t flags = MouseFlags(event->buttons(), event->modifiers());
    const Point point = ClientPoint(event->position());
    if (event->button() == Qt::LeftButton) {
        sink_->OnLButtonDown(flags, point);
    } else if (event->button() == Qt::RightButton) {
        sink_->OnRButtonDown(flags, point);
    }
}

void SinkWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const Delivering delivering(current_, event);
    const DeliveringInput input(event->modifiers());
    if (sink_ != nullptr && event->button() == Qt::LeftButton) {
        sink_->OnLButtonDblClk(MouseFlags(event->buttons(), event->modifiers()),
                               ClientPoint(event->position()));
    }
}

void SinkWidget::mouseReleaseEvent(QMouseEvent* event) {
    const Delivering delivering(current_, event);
    const DeliveringInput input(event->modifiers());
    if (sink_ == nullptr) {
        return;
    }
    const uint32_t flags = MouseFlags(event->buttons(), event->modifiers());
    const Point point = ClientPoint(event->position());
    const QPointer<SinkWidget> self(this);
    if (event->button() == Qt::LeftButton) {
        sink_->OnLButtonUp(flags, point);
    } else if (event->button() == Qt::RightButton) {
        sink_->OnRButtonUp(flags, point);
    }
    // The pointer now hovers where the button was released (over a border, say),
    // as a desktop reports with a move after the release.
    if (self && sink_ != nullptr && event->buttons() == Qt::NoButton) {
        sink_->OnMouseMove(MouseFlags(event->buttons(), event->modifiers()), point);
    }
}

void SinkWidget::mouseMoveEvent(QMouseEvent* event) {
    const Delivering delivering(current_, event);
    const DeliveringInput input(event->modifiers());
    if (sink_ != nullptr) {
        sink_->OnMouseMove(MouseFlags(event->buttons(), event->modifiers()),
                           ClientPoint(event->position()));
    }
}

void SinkWidget::wheelEvent(QWheelEvent* event) {
    const Delivering delivering(current_, event);
    const DeliveringInput input(event->modifiers());
    if (sink_ == nullptr) {
        return;
    }
    const int delta =
        std::clamp(event->angleDelta().y(), static_cast<int>(std::numeric_limits<int16_t>::min()),
                   static_cast<int>(std::numeric_limits<int16_t>::max()));
    sink_->OnMouseWheel(MouseFlags(event->buttons(), event->modifiers()),
                        static_cast<int16_t>(delta), FromQPoint(event->globalPosition().toPoint()));
}

namespace {

// A key that reached no handler stays with the grid.
KeyRules GridKeys() {
    KeyRules rules;
    rules.defaultForUnheard = false;
    return rules;
}

}  // namespace

bool SinkWidget::event(QEvent* event) {
    // Qt lets a shortcut of the main keyboard's plus take the keypad's as
    // well; the keypad's plus is the window's own key (Ctrl with it fits the columns).
    if (event->type() == QEvent::ShortcutOverride &&
        VirtualKeyOf(*static_cast<QKeyEvent*>(event)) == VK_ADD) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void SinkWidget::keyPressEvent(QKeyEvent* event) {
    const Delivering delivering(current_, event);
    if (sink_ == nullptr) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The key goes on to the parent only when no handler took it: a parent
    // given a Tab the grid has moved by would move the focus out of the grid.
    event->setAccepted(!ForwardKeyPress(*this, *event, GridKeys()));
}

void SinkWidget::keyReleaseEvent(QKeyEvent* event) {
    const Delivering delivering(current_, event);
    if (sink_ == nullptr) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->setAccepted(!ForwardKeyRelease(*this, *event));
}

void SinkWidget::focusInEvent(QFocusEvent* event) {
    const Delivering delivering(current_, event);
    if (sink_ != nullptr) {
        sink_->OnSetFocus(nullptr);
    }
}

void SinkWidget::focusOutEvent(QFocusEvent* event) {
    const Delivering delivering(current_, event);
    ForwardKillFocus(*this);
}

void SinkWidget::contextMenuEvent(QContextMenuEvent* event) {
    const Delivering delivering(current_, event);
    if (sink_ != nullptr) {
        sink_->OnContextMenu(window_, ContextMenuPoint(*event));
    }
}

Point SinkWidget::ContextMenuPoint(const QContextMenuEvent& event) {
    return event.reason() == QContextMenuEvent::Keyboard ? kContextMenuFromKeyboard
                                                         : FromQPoint(event.globalPos());
}

bool SinkWidget::focusNextPrevChild(bool next) {
    // A window that wants Tab keeps it instead of passing the focus on.
    if (sink_ != nullptr && (sink_->OnGetDlgCode() & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) != 0) {
        return false;
    }
    return QWidget::focusNextPrevChild(next);
}

void SinkWidget::changeEvent(QEvent* event) {
    const Delivering delivering(current_, event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        // The bars may take another thickness: the client area follows.
        const QRect before = ClientRect();
        barThickness_.fill(kUnknownThickness);
        if (ClientRect() != before) {
            LayOutBars();
            TellClientSizeLater();
        }
    }
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        InvalidateAll();
        if (sink_ != nullptr) {
            sink_->OnSysColorChange();
        }
    }
    QWidget::changeEvent(event);
}

void SinkWidget::RunDefault() {
    // Events the sink did not take go on to the parent widget, as a desktop's
    // default handling would pass them up.
    if (current_ == nullptr) {
        return;
    }
    switch (current_->type()) {
        case QEvent::KeyPress:
            // A menu key nobody took asks this window for its context menu.
            if (IsContextMenuKey(*static_cast<QKeyEvent*>(current_))) {
                QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                          mapToGlobal(QPoint(0, 0)));
                contextMenuEvent(&request);
                break;
            }
            defaults_.Request();
            break;
        case QEvent::KeyRelease:
            defaults_.Request();
            break;
        case QEvent::Wheel:
            current_->ignore();
            break;
        case QEvent::ContextMenu: {
            Window* parent = window_ != nullptr ? window_->GetParent() : nullptr;
            if (parent != nullptr && parent->GetSink() != nullptr) {
                parent->GetSink()->OnContextMenu(
                    window_, ContextMenuPoint(*static_cast<QContextMenuEvent*>(current_)));
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            // A right-button release nobody took asks the parent window for a context menu.
            const auto* mouse = static_cast<QMouseEvent*>(current_);
            Window* parent = window_ != nullptr ? window_->GetParent() : nullptr;
            if (mouse->button() == Qt::RightButton && parent != nullptr &&
                parent->GetSink() != nullptr) {
                parent->GetSink()->OnContextMenu(window_,
                                                 FromQPoint(mouse->globalPosition().toPoint()));
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace platform::qt

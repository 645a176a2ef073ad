#include "platform/qt/QtSurface.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "platform/TextFormat.h"
#include "platform/qt/QtConvert.h"

namespace platform::qt {

namespace {

QColor PaletteColour(QPalette::ColorRole role) {
    return QApplication::palette().color(role);
}

// Owns the image and its painter; a base of the off-screen surface so that it
// is made before the surface and outlives it.
struct OffscreenStorage {
    std::unique_ptr<QImage> image;
    std::unique_ptr<QPainter> painter;
};

// The off-screen kind: an image of the area, copied onto its target in one block.
class QtOffscreen final : private OffscreenStorage, public QtSurface {
  public:
    QtOffscreen(QtSurface& target, const Rect& area, OffscreenStorage storage)
        : OffscreenStorage(std::move(storage)),
          QtSurface(*painter, area, {-area.left, -area.top}),
          target_(target),
          area_(area) {}

    void CopyToTarget() override {
        Painter().restore();
        painter->end();
        target_.DrawImage(area_.TopLeft(), *image);
    }

  private:
    QtSurface& target_;
    Rect area_;
};

int AlignmentFlags(uint32_t format) {
    int flags = 0;
    if ((format & DT_CENTER) != 0) {
        flags |= Qt::AlignHCenter;
    } else if ((format & DT_RIGHT) != 0) {
        flags |= Qt::AlignRight;
    } else {
        flags |= Qt::AlignLeft;
    }
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    if (singleLine && (format & DT_VCENTER) != 0) {
        flags |= Qt::AlignVCenter;
    } else if (singleLine && (format & DT_BOTTOM) != 0) {
        flags |= Qt::AlignBottom;
    } else {
        flags |= Qt::AlignTop;
    }
    if (!singleLine && (format & DT_WORDBREAK) != 0) {
        flags |= Qt::TextWordWrap;
    }
    if ((format & DT_NOPREFIX) == 0) {
        flags |= Qt::TextShowMnemonic;
    }
    if ((format & DT_EXPANDTABS) != 0) {
        flags |= Qt::TextExpandTabs;
    }
    return flags;
}

// A single line shows line breaks as spaces rather than breaking.
QString SingleLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

}  // namespace

QtSurface::QtSurface(QPainter& painter, Rect clip, Point origin,
                     std::function<void(const QRect&)> done)
    : painter_(painter), clip_(clip), origin_(origin), done_(std::move(done)) {
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setClipRect(Device(clip_));
    qfont_ = QApplication::font();
    metrics_.emplace(qfont_, painter_.device());
    painter_.setFont(qfont_);
}

QtSurface::~QtSurface() {
    if (painter_.isActive()) {
        painter_.restore();
    }
    if (done_) {
        done_(touched_);
    }
}

QRect QtSurface::Device(const Rect& rect) const {
    return QRect(rect.left + origin_.x, rect.top + origin_.y, rect.Width(), rect.Height());
}

void QtSurface::Touch(const QRect& area) {
    touched_ = touched_.united(area);
}

int QtSurface::SaveState() {
    saved_.push_back({pen_, font_, textColour_});
    return static_cast<int>(saved_.size());
}

void QtSurface::RestoreState(int saved) {
    if (saved <= 0 || static_cast<std::size_t>(saved) > saved_.size()) {
        return;
    }
    const State state = saved_[static_cast<std::size_t>(saved) - 1];
    saved_.resize(static_cast<std::size_t>(saved) - 1);
    pen_ = state.pen;
    textColour_ = state.textColour;
    SelectFont(state.font);
}

COLORREF QtSurface::SetTextColor(COLORREF colour) {
    const COLORREF previous = textColour_;
    textColour_ = colour;
    return previous;
}

COLORREF QtSurface::GetBackgroundColor() const {
    return FromQColor(PaletteColour(QPalette::Base));
}

void QtSurface::FillSolidRect(const Rect& rect, COLORREF colour) {
    if (rect.IsEmpty()) {
        return;
    }
    painter_.fillRect(Device(rect), ToQColor(colour));
    Touch(ToQRect(rect));
}

void QtSurface::FrameRect(const Rect& rect, COLORREF colour) {
    if (rect.IsEmpty()) {
        return;
    }
    const QColor qcolour = ToQColor(colour);
    const QRect area = Device(rect);
    painter_.fillRect(QRect(area.left(), area.top(), area.width(), 1), qcolour);
    painter_.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), qcolour);
    painter_.fillRect(QRect(area.left(), area.top(), 1, area.height()), qcolour);
    painter_.fillRect(QRect(area.right(), area.top(), 1, area.height()), qcolour);
    Touch(ToQRect(rect));
}

void QtSurface::DrawSunkenEdge(const Rect& rect) {
    if (rect.IsEmpty()) {
        return;
    }
    const QRect area = Device(rect);
    const QColor dark = PaletteColour(QPalette::Dark);
    const QColor light = PaletteColour(QPalette::Light);
    painter_.fillRect(QRect(area.left(), area.top(), area.width(), 1), dark);
    painter_.fillRect(QRect(area.left(), area.top(), 1, area.height()), dark);
    painter_.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), light);
    painter_.fillRect(QRect(area.right(), area.top(), 1, area.height()), light);
    Touch(ToQRect(rect));
}

void QtSurface::InvertRect(const Rect& rect) {
    if (rect.IsEmpty()) {
        return;
    }
    painter_.save();
    painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter_.fillRect(Device(rect), Qt::white);
    painter_.restore();
    Touch(ToQRect(rect));
}

Pen QtSurface::SelectPen(Pen pen) {
    const Pen previous = pen_;
    pen_ = pen;
    return previous;
}

void QtSurface::LineTo(Point point) {
    if (!pen_.null && point != current_) {
        // The end point is not drawn: stop one pixel short along each axis.
        const int dx = (point.x > current_.x) - (point.x < current_.x);
        const int dy = (point.y > current_.y) - (point.y < current_.y);
        const QPoint from(current_.x + origin_.x, current_.y + origin_.y);
        const QPoint to(point.x - dx + origin_.x, point.y - dy + origin_.y);
        painter_.setPen(QPen(ToQColor(pen_.colour), 1));
        painter_.drawLine(from, to);
        Touch(QRect(QPoint(std::min(current_.x, point.x), std::min(current_.y, point.y)),
                    QPoint(std::max(current_.x, point.x), std::max(current_.y, point.y))));
    }
    current_ = point;
}

void QtSurface::ApplyFont() {
    metrics_.emplace(qfont_, painter_.device());
    painter_.setFont(qfont_);
}

const FontObject* QtSurface::SelectFont(const FontObject* font) {
    const FontObject* previous = font_;
    const bool changed = font != font_ || (font != nullptr && font->Serial() != fontSerial_);
    font_ = font;
    if (changed) {
        fontSerial_ = font != nullptr ? font->Serial() : 0;
        qfont_ = font != nullptr && font->IsValid() ? ToQFont(font->Description())
                                                    : QApplication::font();
        ApplyFont();
    }
    return previous;
}

Size QtSurface::GetTextExtent(std::u16string_view text) {
    const QString line = ToQString(text);
    return {metrics_->horizontalAdvance(line), metrics_->height()};
}

int QtSurface::DrawText(std::u16string_view text, Rect& rect, uint32_t format) {
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    QString qtext = ToQString(text);
    if (singleLine) {
        qtext = SingleLine(qtext);
    }
    const int flags = AlignmentFlags(format);
    if ((format & DT_CALCRECT) != 0) {
        if (singleLine || (format & DT_WORDBREAK) == 0) {
            rect.right = rect.left + metrics_->horizontalAdvance(qtext);
            const int lines = singleLine ? 1 : static_cast<int>(qtext.count(QLatin1Char('\n'))) + 1;
            rect.bottom = rect.top + lines * metrics_->height();
        } else {
            constexpr int kUnboundedHeight = 1 << 20;
            const QRect bounds = metrics_->boundingRect(
                QRect(rect.left, rect.top, std::max(rect.Width(), 1), kUnboundedHeight), flags,
                qtext);
            rect.right = rect.left + bounds.width();
            rect.bottom = rect.top + bounds.height();
        }
        return rect.Height();
    }
    if (rect.IsEmpty()) {
        return 0;
    }
    if (singleLine && (format & DT_END_ELLIPSIS) != 0) {
        qtext = metrics_->elidedText(qtext, Qt::ElideRight, rect.Width());
    }
    painter_.setPen(ToQColor(textColour_));
    const QRect area = Device(rect);
    painter_.save();
    painter_.setClipRect(area, Qt::IntersectClip);
    painter_.drawText(area, flags, qtext);
    painter_.restore();
    Touch(ToQRect(rect));
    return metrics_->height();
}

void QtSurface::DrawCheckBox(const Rect& rect, bool checked) {
    QStyleOptionButton option;
    option.rect = Device(rect);
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    option.palette = QApplication::palette();
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter_);
    Touch(ToQRect(rect));
}

void QtSurface::DrawDropDownButton(const Rect& rect) {
    QStyleOptionButton button;
    button.rect = Device(rect);
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    button.palette = QApplication::palette();
    QApplication::style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter_);
    QStyleOption arrow = button;
    constexpr int kArrowInset = 3;
    arrow.rect = button.rect.adjusted(kArrowInset, kArrowInset, -kArrowInset, -kArrowInset);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter_);
    Touch(ToQRect(rect));
}

bool QtSurface::GetClipBox(Rect& box) const {
    box = clip_;
    return true;
}

std::unique_ptr<OffscreenSurface> QtSurface::CreateOffscreen(const Rect& area) {
    if (area.IsEmpty()) {
        return nullptr;
    }
    auto image = std::make_unique<QImage>(area.Width(), area.Height(), QImage::Format_RGB32);
    if (image->isNull()) {
        return nullptr;
    }
    auto painter = std::make_unique<QPainter>(image.get());
    return std::make_unique<QtOffscreen>(*this, area,
                                         OffscreenStorage{std::move(image), std::move(painter)});
}

void QtSurface::DrawImage(Point at, const QImage& image) {
    painter_.drawImage(QPoint(at.x + origin_.x, at.y + origin_.y), image);
    Touch(QRect(at.x, at.y, image.width(), image.height()));
}

}  // namespace platform::qt

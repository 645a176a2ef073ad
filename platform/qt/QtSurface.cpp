/*
 * Draws through a QPainter that the surface does not own. Callers work in client coordinates:
 * Device adds the origin for painting, while Touch gathers the unshifted areas, and the destructor
 * passes their union to the `done` callback. Selecting a pen, colour or font only records it;
 * EnsureFont puts the font on the painter when text is next measured or drawn. Fonts and text
 * widths come from static caches with fixed limits, and a surface that finds one full uses metrics
 * of its own. The caches take no lock, so surfaces must stay on one thread.
 */
#include "platform/qt/QtSurface.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <deque>

#include "platform/TextFormat.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/TextWidthCache.h"

namespace platform::qt {

namespace {

QColor PaletteColour(QPalette::ColorRole role) {
    return QApplication::palette().color(role);
}

// Fonts realised for drawing, shared by all surfaces: building a QFont and
// its metrics costs far more than drawing a cell's text. A grid uses a handful.
struct CachedFont {
    LOGFONT description;
    QFont font;
    // Its metrics are those the surfaces measure and draw with.
    std::unique_ptr<TextWidthCache> widths;
};
constexpr std::size_t kFontCacheLimit = 64;

const CachedFont* CachedFontFor(const LOGFONT& description) {
    // Entries never move or go away, so surfaces may keep pointers to them.
    static std::deque<CachedFont> cache;
    for (const CachedFont& entry : cache) {
        if (entry.description == description) {
            return &entry;
        }
    }
    // Nothing is evicted when the cache is full, since surfaces may hold pointers to its entries;
    // EnsureFont then builds a font for that surface alone.
    if (cache.size() >= kFontCacheLimit) {
        return nullptr;
    }
    // Measured against an image, like every surface's device, whatever the screen's resolution.
    static const QImage reference(1, 1, QImage::Format_RGB32);
    const QFont font = ToQFont(description);
    cache.push_back({description, font, std::make_unique<TextWidthCache>(font, &reference)});
    return &cache.back();
}

// Widths of the application font on a kind of device (its resolution), shared
// by all surfaces that draw with it.
TextWidthCache* DefaultFontWidths(const QFont& font, const QPaintDevice* device) {
    struct Entry {
        QFont font;
        int dpiX;
        int dpiY;
        std::unique_ptr<TextWidthCache> widths;
    };
    constexpr std::size_t kLimit = 8;
    static std::deque<Entry> entries;
    const int dpiX = device->logicalDpiX();
    const int dpiY = device->logicalDpiY();
    for (Entry& entry : entries) {
        // The same font measures differently at another resolution, so both dpi values are part of
        // the key.
        if (entry.dpiX == dpiX && entry.dpiY == dpiY && entry.font == font) {
            return entry.widths.get();
        }
    }
    // On null, EnsureFont falls back to the surface's own default metrics.
    if (entries.size() >= kLimit) {
        return nullptr;
    }
    entries.push_back({font, dpiX, dpiY, std::make_unique<TextWidthCache>(font, device)});
    return entries.back().widths.get();
}

// Draws straight into its target's painter, clipped to the area: the window
// already paints through a back buffer, so a second buffer would only copy.
class InPlaceOffscreen final : public QtSurface {
  public:
    // Shares the target's painter and origin, so drawing lands at once. The base constructor saves
    // the painter's state and its destructor restores it, which also brings back the font the
    // target believes is applied. This surface must therefore go before the target draws again.
    InPlaceOffscreen(QtSurface& target, QPainter& painter, const Rect& area, Point origin)
        : QtSurface(painter, area, origin), target_(target), area_(area) {}
    // The pixels are already in place; what is left is to add the area to what the target reports
    // as drawn.
    void CopyToTarget() override { target_.MarkDrawn(area_); }

  private:
    QtSurface& target_;
    Rect area_;
};

// Translates DT_ text flags to Qt ones. Left and top are the defaults; centre wins over right, and
// vertical centre over bottom, when both are set. Vertical centring and bottom alignment count
// only for a single line, wrapping only for multi-line text.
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
    // The DT_ flag switches the ampersand prefix off while the Qt flag switches it on, so the test
    // is inverted.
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
    // Each character is replaced on its own, so a carriage return followed by a line feed becomes
    // two spaces.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

}  // namespace

QtSurface::QtSurface(QPainter& painter, Rect clip, Point origin,
                     std::function<void(const QRect&)> done)
    : painter_(painter), clip_(clip), origin_(origin), done_(std::move(done)) {
    // Paired with the restore in the destructor, so the clip, hints, font and pen set by this
    // surface do not leak to the painter's next user.
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setClipRect(Device(clip_));
    defaultFont_ = QApplication::font();
    defaultMetrics_.emplace(defaultFont_, painter_.device());
}

QtSurface::~QtSurface() {
    // A painter that has already ended has no state left to restore.
    if (painter_.isActive()) {
        painter_.restore();
    }
    // Runs even when nothing was drawn; the area is then empty.
    if (done_) {
        done_(touched_);
    }
}

// Moves a client rectangle onto the painter's device, keeping its size: with origin (10, 20),
// client point (3, 4) lands on (13, 24).
QRect QtSurface::Device(const Rect& rect) const {
    return QRect(rect.left + origin_.x, rect.top + origin_.y, rect.Width(), rect.Height());
}

void QtSurface::Touch(const QRect& area) {
    // Uniting with a null rectangle gives the other one, so the first area needs no special case.
    touched_ = touched_.united(area);
}

// Returns the depth after the push, so handles start at 1 and 0 is never valid. The line position
// is not part of the saved state.
int QtSurface::SaveState() {
    saved_.push_back({pen_, font_, textColour_});
    return static_cast<int>(saved_.size());
}

void QtSurface::RestoreState(int saved) {
    if (saved <= 0 || static_cast<std::size_t>(saved) > saved_.size()) {
        return;
    }
    // Handle n is entry n - 1. Cutting the list to n - 1 drops that state and those saved after
    // it: with three saved, restoring handle 2 leaves one.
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
    // QRect's right() and bottom() are the last pixels inside, so the frame stays within the
    // rectangle: 10 pixels wide from 0 puts the right edge at 9.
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
    // Drawn after the dark edges, so the light colour takes the bottom-left and top-right corner
    // pixels.
    painter_.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), light);
    painter_.fillRect(QRect(area.right(), area.top(), 1, area.height()), light);
    Touch(ToQRect(rect));
}

void QtSurface::InvertRect(const Rect& rect) {
    if (rect.IsEmpty()) {
        return;
    }
    painter_.save();
    // XOR with white flips each colour channel, red (255, 0, 0) becoming cyan (0, 255, 255), so
    // inverting the same area twice brings it back.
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
        // From (2, 5) to (6, 5) dx is 1 and dy is 0, so the end becomes (5, 5) and the line covers
        // x 2 to 5.
        const QPoint to(point.x - dx + origin_.x, point.y - dy + origin_.y);
        if (dx == 0 || dy == 0) {
            // Straight lines are one-pixel fills: the same pixels, far cheaper.
            painter_.fillRect(QRect(from, to).normalized(), ToQColor(pen_.colour));
        } else {
            painter_.setPen(QPen(ToQColor(pen_.colour), 1));
            painter_.drawLine(from, to);
        }
        // Spans both end points, so the counted area includes the pixel left undrawn.
        Touch(QRect(QPoint(std::min(current_.x, point.x), std::min(current_.y, point.y)),
                    QPoint(std::max(current_.x, point.x), std::max(current_.y, point.y))));
    }
    // The position advances even when the pen is null, because the next line starts from here.
    current_ = point;
}

void QtSurface::EnsureFont() {
    const uint64_t serial = font_ != nullptr ? font_->Serial() : 0;
    // The serial is compared along with the pointer, so a font at the same address but with a new
    // serial is applied again.
    if (fontApplied_ && appliedFont_ == font_ && appliedSerial_ == serial) {
        return;
    }
    const QFont* previous = qfont_;
    if (font_ != nullptr && font_->IsValid()) {
        if (const CachedFont* cached = CachedFontFor(font_->Description())) {
            qfont_ = &cached->font;
            widths_ = cached->widths.get();
            metrics_ = &widths_->Metrics();
        } else {
            uncachedFont_ = ToQFont(font_->Description());
            uncachedMetrics_.emplace(*uncachedFont_, painter_.device());
            qfont_ = &*uncachedFont_;
            widths_ = nullptr;
            metrics_ = &*uncachedMetrics_;
            // uncachedFont_ is rebuilt in place, so its address can equal the previous one
            // although the font differs; clearing `previous` forces the setFont below.
            previous = nullptr;
        }
    } else {
        // Looked up once per surface; the flag remembers that even when the answer was null.
        if (!defaultWidthsLooked_) {
            defaultWidths_ = DefaultFontWidths(defaultFont_, painter_.device());
            defaultWidthsLooked_ = true;
        }
        qfont_ = &defaultFont_;
        widths_ = defaultWidths_;
        metrics_ = defaultWidths_ != nullptr ? &defaultWidths_->Metrics() : &*defaultMetrics_;
    }
    if (qfont_ != previous || !fontApplied_) {
        painter_.setFont(*qfont_);
    }
    // Asking the metrics goes through the font engine cache under a lock:
    // kept here, since a surface asks them for every cell it measures or draws.
    lineHeight_ = metrics_->height();
    ascent_ = metrics_->ascent();
    fontApplied_ = true;
    appliedFont_ = font_;
    appliedSerial_ = serial;
}

const FontObject* QtSurface::SelectFont(const FontObject* font) {
    const FontObject* previous = font_;
    font_ = font;
    return previous;
}

// EnsureFont must have run first: metrics_ is null until then, and widths_ may belong to another
// font.
int QtSurface::Advance(const QString& line) const {
    return widths_ != nullptr ? widths_->HorizontalAdvance(QStringView(line))
                              : metrics_->horizontalAdvance(line);
}

Size QtSurface::GetTextExtent(std::u16string_view text) {
    EnsureFont();
    const int width = widths_ != nullptr ? widths_->HorizontalAdvance(text)
                                         : metrics_->horizontalAdvance(ToQString(text));
    return {width, lineHeight_};
}

// With DT_CALCRECT this only measures: `rect` is resized from its top-left corner, nothing is
// drawn and the new height is returned. Otherwise `rect` is left alone, and an empty rectangle or
// text gives 0.
int QtSurface::DrawText(std::u16string_view text, Rect& rect, uint32_t format) {
    EnsureFont();
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    QString qtext = ToQString(text);
    if (singleLine) {
        qtext = SingleLine(qtext);
    }
    const int flags = AlignmentFlags(format);
    if ((format & DT_CALCRECT) != 0) {
        if (singleLine || (format & DT_WORDBREAK) == 0) {
            rect.right = rect.left + Advance(qtext);
            // Text with one line feed counts as two lines: at a line height of 16 the bottom
            // becomes top + 32.
            const int lines = singleLine ? 1 : static_cast<int>(qtext.count(QLatin1Char('\n'))) + 1;
            rect.bottom = rect.top + lines * lineHeight_;
        } else {
            // The height is made large enough not to limit the wrapped text, and the width is kept
            // at 1 or more.
            constexpr int kUnboundedHeight = 1 << 20;
            const QRect bounds = metrics_->boundingRect(
                QRect(rect.left, rect.top, std::max(rect.Width(), 1), kUnboundedHeight), flags,
                qtext);
            rect.right = rect.left + bounds.width();
            rect.bottom = rect.top + bounds.height();
        }
        return rect.Height();
    }
    if (rect.IsEmpty() || qtext.isEmpty()) {
        return 0;
    }
    painter_.setPen(ToQColor(textColour_));
    const QRect area = Device(rect);
    if (singleLine) {
        int advance = Advance(qtext);
        if ((format & DT_END_ELLIPSIS) != 0 && advance > rect.Width()) {
            qtext = metrics_->elidedText(qtext, Qt::ElideRight, rect.Width());
            // Measured again because the fit test and the placement below depend on the shortened
            // text's width.
            advance = Advance(qtext);
        }
        // Plain text that fits is placed by hand and drawn at its baseline:
        // the general layout and the clip cost more than the drawing itself.
        const bool plain = (flags & Qt::TextShowMnemonic) == 0 || !qtext.contains(QLatin1Char('&'));
        if (plain && advance <= rect.Width() && lineHeight_ <= rect.Height()) {
            int x = area.left();
            if ((format & DT_CENTER) != 0) {
                x += (area.width() - advance) / 2;
            } else if ((format & DT_RIGHT) != 0) {
                x = area.left() + area.width() - advance;
            }
            int top = area.top();
            if ((format & DT_VCENTER) != 0) {
                top += (area.height() - lineHeight_) / 2;
            } else if ((format & DT_BOTTOM) != 0) {
                top = area.top() + area.height() - lineHeight_;
            }
            // This drawText overload takes the baseline rather than the top, hence the ascent.
            painter_.drawText(QPoint(x, top + ascent_), qtext);
            Touch(ToQRect(rect));
            return lineHeight_;
        }
    }
    // Multi-line text, text with an ampersand to interpret and text too large for the rectangle
    // end up here. Intersecting keeps the surface's own clip in force as well.
    painter_.save();
    painter_.setClipRect(area, Qt::IntersectClip);
    painter_.drawText(area, flags, qtext);
    painter_.restore();
    Touch(ToQRect(rect));
    return lineHeight_;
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
    // Some styles draw arrows in the window-text colour; this one sits on a button.
    arrow.palette.setColor(QPalette::WindowText, arrow.palette.color(QPalette::ButtonText));
    // The inset applies on each side, so a 16 by 16 button leaves 10 by 10 for the arrow.
    constexpr int kArrowInset = 3;
    arrow.rect = button.rect.adjusted(kArrowInset, kArrowInset, -kArrowInset, -kArrowInset);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter_);
    Touch(ToQRect(rect));
}

// Reports the clip given at construction, in client coordinates; the narrower clip DrawText sets
// for a while does not show here.
bool QtSurface::GetClipBox(Rect& box) const {
    box = clip_;
    return true;
}

// Returns null for an empty area. The result keeps references to this surface and its painter, so
// it must be destroyed first.
std::unique_ptr<OffscreenSurface> QtSurface::CreateOffscreen(const Rect& area) {
    if (area.IsEmpty()) {
        return nullptr;
    }
    return std::make_unique<InPlaceOffscreen>(*this, painter_, area, origin_);
}

void QtSurface::MarkDrawn(const Rect& area) {
    Touch(ToQRect(area));
}

void QtSurface::DrawImage(Point at, const QImage& image) {
    painter_.drawImage(QPoint(at.x + origin_.x, at.y + origin_.y), image);
    // The origin is left out here because touched areas are kept in client coordinates.
    Touch(QRect(at.x, at.y, image.width(), image.height()));
}

}  // namespace platform::qt

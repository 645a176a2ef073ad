/*
 * Records drawing calls as entries in a log instead of painting, and answers text measurements by
 * simple arithmetic. Pen, font, text colour and current point are kept as state, and the drawing
 * calls use them to fill in their entries. An offscreen surface writes to the log of the surface
 * that made it, so all drawing stays in one sequence, with a Copy entry where the result is
 * transferred.
 */
#include "tests/support/FakeSurface.h"

#include <algorithm>

#include "platform/TextFormat.h"

namespace fake {

FakeSurface::FakeSurface(std::shared_ptr<std::vector<DrawOp>> log, const FakeTextMetrics& metrics,
                         platform::Rect clip, bool offscreen)
    : log_(std::move(log)), metrics_(metrics), clip_(clip), offscreen_(offscreen) {}

int FakeSurface::SaveState() {
    saved_.push_back({pen_, font_, textColour_});
    // The returned number is the new depth, counted from 1, so 0 is never a valid state.
    return static_cast<int>(saved_.size());
}

void FakeSurface::RestoreState(int saved) {
    // Restoring an earlier state also drops the later ones. With states 1 and 2 saved,
    // RestoreState(1) takes entry 0 and empties the list, after which RestoreState(2) is out of
    // range and ignored. The current point is not part of the state.
    if (saved <= 0 || static_cast<std::size_t>(saved) > saved_.size()) {
        return;
    }
    // Must be a copy, since the resize below removes the entry.
    const State state = saved_[static_cast<std::size_t>(saved) - 1];
    saved_.resize(static_cast<std::size_t>(saved) - 1);
    pen_ = state.pen;
    font_ = state.font;
    textColour_ = state.textColour;
}

platform::COLORREF FakeSurface::SetTextColor(platform::COLORREF colour) {
    const platform::COLORREF previous = textColour_;
    textColour_ = colour;
    return previous;
}

void FakeSurface::FillSolidRect(const platform::Rect& rect, platform::COLORREF colour) {
    log_->push_back({DrawOp::Kind::Fill, rect, colour});
}

void FakeSurface::FrameRect(const platform::Rect& rect, platform::COLORREF colour) {
    log_->push_back({DrawOp::Kind::Frame, rect, colour});
}

void FakeSurface::DrawSunkenEdge(const platform::Rect& rect) {
    log_->push_back({DrawOp::Kind::SunkenEdge, rect});
}

void FakeSurface::InvertRect(const platform::Rect& rect) {
    log_->push_back({DrawOp::Kind::Invert, rect});
}

platform::Pen FakeSurface::SelectPen(platform::Pen pen) {
    const platform::Pen previous = pen_;
    pen_ = pen;
    return previous;
}

void FakeSurface::LineTo(platform::Point point) {
    if (!pen_.null) {
        log_->push_back(
            {DrawOp::Kind::Line, {current_.x, current_.y, point.x, point.y}, pen_.colour});
    }
    // Moves even with a null pen, so the next line starts at the right place although nothing was
    // logged.
    current_ = point;
}

const platform::FontObject* FakeSurface::SelectFont(const platform::FontObject* font) {
    const platform::FontObject* previous = font_;
    font_ = font;
    return previous;
}

int32_t FakeSurface::Weight() const {
    return font_ != nullptr && font_->IsValid() ? font_->Description().lfWeight : 0;
}

platform::Size FakeSurface::GetTextExtent(std::u16string_view text) {
    // Only a match of the entire string uses a fixed size. Otherwise, with the default metrics,
    // "abc" measures 3 * 7 = 21 by 15.
    const auto fixed = metrics_.fixedExtents.find(std::u16string(text));
    if (fixed != metrics_.fixedExtents.end()) {
        return fixed->second;
    }
    return {static_cast<int32_t>(text.size()) * metrics_.charWidth, metrics_.lineHeight};
}

int FakeSurface::DrawText(std::u16string_view text, platform::Rect& rect, uint32_t format) {
    // Measuring changes the rectangle and logs nothing; drawing logs the text and leaves the
    // rectangle alone.
    if ((format & platform::DT_CALCRECT) != 0) {
        int32_t width = 0;
        int32_t lines = 0;
        const bool wrap =
            (format & platform::DT_WORDBREAK) != 0 && (format & platform::DT_SINGLELINE) == 0;
        std::u16string_view rest = text;
        while (true) {
            // Line feeds split the text only when wrapping; otherwise everything is measured as
            // one line. An empty text counts as one line, and a trailing line feed adds an empty
            // one.
            const std::size_t lineFeed = wrap ? rest.find(u'\n') : std::u16string_view::npos;
            const int32_t lineWidth = GetTextExtent(rest.substr(0, lineFeed)).cx;
            // A line wider than the rectangle wraps onto as many lines as it needs.
            const int32_t available = std::max(rect.Width(), 1);
            // Rounds up: ten characters of 7 are 70 wide, and in a rectangle 50 wide give (70 +
            // 49) / 50 = 2 lines, so the result is 50 by 30. Word boundaries play no part.
            const int32_t wrapped =
                wrap && lineWidth > available ? (lineWidth + available - 1) / available : 1;
            width = std::max(width, wrap ? std::min(lineWidth, available) : lineWidth);
            lines += wrapped;
            if (lineFeed == std::u16string_view::npos) {
                break;
            }
            rest = rest.substr(lineFeed + 1);
        }
        rect.right = rect.left + width;
        rect.bottom = rect.top + lines * metrics_.lineHeight;
        return lines * metrics_.lineHeight;
    }
    DrawOp op{DrawOp::Kind::Text, rect, textColour_};
    op.text = std::u16string(text);
    op.format = format;
    op.fontWeight = Weight();
    log_->push_back(op);
    return metrics_.lineHeight;
}

void FakeSurface::DrawCheckBox(const platform::Rect& rect, bool checked) {
    DrawOp op{DrawOp::Kind::CheckBox, rect};
    op.checked = checked;
    log_->push_back(op);
}

void FakeSurface::DrawDropDownButton(const platform::Rect& rect) {
    log_->push_back({DrawOp::Kind::DropDown, rect});
}

bool FakeSurface::GetClipBox(platform::Rect& box) const {
    box = clip_;
    return true;
}

std::unique_ptr<platform::OffscreenSurface> FakeSurface::CreateOffscreen(
    const platform::Rect& area) {
    // The new surface shares the log and metrics, takes the area as its clip box and starts with
    // default pen, font and colour.
    return std::make_unique<FakeSurface>(log_, metrics_, area, true);
}

void FakeSurface::CopyToTarget() {
    // On a surface that is not offscreen this does nothing.
    if (offscreen_) {
        log_->push_back({DrawOp::Kind::Copy, clip_});
    }
}

}  // namespace fake

/*
 * Runs the popup that shows a cell's full text. Show measures the padded text and, only if it is
 * wider than the text area, stores what OnPaint needs, shows the popup and captures the mouse.
 * From then on a move outside the hover rectangle, a button press, a key or the loss of capture
 * hides the tip; moves and presses are passed on through the popup, keys go to the parent's sink.
 * The popup object outlives each hiding and is reused by the next Show.
 */
#include "grid/interact/TitleTip.h"

#include "platform/Platform.h"
#include "platform/TextFormat.h"

namespace grid {

namespace {

constexpr char16_t kPadding = u' ';
// DT_NOPREFIX keeps an ampersand in the cell's text as a plain character instead of underlining
// the letter after it.
constexpr uint32_t kTextFormat =
    platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_NOPREFIX | platform::DT_NOCLIP;

platform::System& System() {
    return platform::CurrentPlatform().GetSystem();
}

}  // namespace

// The double-click time is read once, so a later change of the system setting does not reach this
// object.
CTitleTip::CTitleTip() : doubleClickTime_(System().GetDoubleClickTime()) {}

CTitleTip::~CTitleTip() {
    DestroyWindow();
}

bool CTitleTip::Create(platform::Window* parent) {
    // An existing popup is kept and the parent passed in is then ignored.
    if (popup_) {
        return true;
    }
    parent_ = parent;
    popup_ = platform::CurrentPlatform().CreatePopup(*this, parent);
    return popup_ != nullptr;
}

void CTitleTip::DestroyWindow() {
    if (!popup_) {
        return;
    }
    // Emptying popup_ first makes handlers called during the destruction, such as
    // OnCaptureChanged, find no popup and return early.
    std::unique_ptr<platform::PopupWindow> popup = std::move(popup_);
    popup->DestroyWindow();
    popup.reset();
    AttachWindow(nullptr);
}

void CTitleTip::PostNcDestroy() {
    // The toolkit destroyed the window under us (with the application, say);
    // Show makes a new one when next needed.
}

bool CTitleTip::ApplicationActive() const {
    return System().IsApplicationActive();
}

void CTitleTip::Show(const platform::Rect& textRect, std::u16string_view text,
                     const platform::Rect* hoverRect, const platform::LOGFONT* font,
                     platform::COLORREF textColour, platform::COLORREF backColour) {
    // The popup object can outlast its window; a dead one is dropped so that Create builds
    // another.
    if (popup_ && !popup_->IsWindow()) {
        popup_.reset();
        AttachWindow(nullptr);
    }
    if (!popup_ && !Create(parent_)) {
        return;
    }
    // A tip already visible is left as it is, even for another text: it must be hidden before a
    // new one can show.
    if (textRect.IsEmpty() || popup_->IsVisible() || parent_ == nullptr || !parent_->IsWindow()) {
        return;
    }
    // Kept relative to where the tip will stand, at the text rectangle's corner.
    hoverRect_ = hoverRect != nullptr ? *hoverRect : textRect;
    // With a text area starting at x = 104 and a hover rectangle from 100 to 180, the right edge
    // grows to 181 and the offset gives -4 to 77 in the tip's coordinates.
    ++hoverRect_.right;
    ++hoverRect_.bottom;
    hoverRect_.Offset(-textRect.left, -textRect.top);

    if (!ApplicationActive()) {
        return;
    }
    const platform::Point screen = parent_->ClientToScreen(textRect.TopLeft());

    std::u16string display;
    display.reserve(text.size() + 2);
    display.push_back(kPadding);
    display.append(text);
    display.push_back(kPadding);

    std::optional<platform::FontObject> cellFont;
    if (font != nullptr) {
        cellFont.emplace(*font);
    }
    // The cell's own font comes first, then the parent's; the result may still be null.
    const platform::FontObject* measuringFont =
        cellFont ? &*cellFont
                 : (parent_->GetSink() != nullptr ? parent_->GetSink()->OnGetFont() : nullptr);
    std::unique_ptr<platform::Surface> surface = popup_->GetSurface();
    if (!surface) {
        return;
    }
    surface->SelectFont(measuringFont);
    const int32_t width = surface->GetTextExtent(display).cx + surface->GetTextOverhang();
    surface.reset();
    // The width includes both padding spaces and the overhang. For an area from 10 to 60, a width
    // of 50 counts as fitting and shows nothing, while 51 brings up the tip.
    if (textRect.left + width <= textRect.right) {
        return;
    }

    displayText_ = std::move(display);
    ownFont_ = cellFont;
    // The parent's font is copied by its description, so later paints do not depend on the pointer
    // obtained here.
    if (!ownFont_ && measuringFont != nullptr) {
        ownFont_.emplace(measuringFont->Description());
    }
    textColour_ = textColour;
    backColour_ = backColour;
    popup_->ShowAt({screen.x, screen.y, screen.x + width, screen.y + textRect.Height()});
    popup_->Invalidate(nullptr, true);
    // With the capture, moves beyond the popup's edges also arrive in OnMouseMove, which is how
    // leaving the cell is noticed.
    popup_->SetCapture();
}

void CTitleTip::Hide() {
    if (!popup_ || !popup_->IsWindow() || hiding_) {
        return;
    }
    // Giving up the capture can call OnCaptureChanged, which calls Hide again; the flag makes that
    // inner call return at once.
    hiding_ = true;
    if (popup_->HasCapture()) {
        popup_->ReleaseCapture();
    }
    popup_->ShowWindow(false);
    hiding_ = false;
}

void CTitleTip::OnPaint() {
    if (!popup_) {
        return;
    }
    std::unique_ptr<platform::Surface> surface = popup_->BeginPaint();
    if (!surface) {
        return;
    }
    platform::Rect client = popup_->GetClientRect();
    const platform::COLORREF back =
        backColour_ != platform::kDefaultColor
            ? backColour_
            : System().GetSysColor(platform::SystemColor::InfoBackground);
    const platform::COLORREF text = textColour_ != platform::kDefaultColor
                                        ? textColour_
                                        : System().GetSysColor(platform::SystemColor::InfoText);
    surface->FillSolidRect(client, back);
    surface->FrameRect(client, text);
    surface->SetBackgroundTransparent();
    surface->SetTextColor(text);
    surface->SelectFont(ownFont_ ? &*ownFont_ : nullptr);
    surface->DrawText(displayText_, client, kTextFormat);
}

void CTitleTip::OnMouseMove(uint32_t flags, platform::Point point) {
    if (!popup_) {
        return;
    }
    // When the application is no longer active the tip goes and the move is not passed on.
    if (!ApplicationActive()) {
        Hide();
        return;
    }
    if (hoverRect_.Contains(point)) {
        return;
    }
    // The point is turned into screen coordinates while the tip still stands, then the tip is
    // hidden so that it does not lie in the way of the passed move.
    const platform::Point screen = popup_->ClientToScreen(point);
    Hide();
    popup_->PassMouseThrough(platform::PassedMouse::Move, flags, screen);
}

void CTitleTip::PressThrough(platform::PassedMouse event, uint32_t flags, platform::Point point) {
    if (!popup_) {
        return;
    }
    const platform::Point screen = popup_->ClientToScreen(point);
    Hide();
    popup_->PassMouseThrough(event, flags, screen);
}

void CTitleTip::OnLButtonDown(uint32_t flags, platform::Point point) {
    const uint32_t now = System().GetTickCount();
    // A second press soon after the first reaches the cell as a double click.
    const bool doubleClick = lastLeftPress_ && now - *lastLeftPress_ <= doubleClickTime_;
    lastLeftPress_ = now;
    PressThrough(
        doubleClick ? platform::PassedMouse::LeftDoubleClick : platform::PassedMouse::LeftDown,
        flags, point);
}

void CTitleTip::OnLButtonDblClk(uint32_t flags, platform::Point point) {
    // The toolkit's own double click on the tip is a second press on it.
    OnLButtonDown(flags, point);
}

void CTitleTip::OnRButtonDown(uint32_t flags, platform::Point point) {
    PressThrough(platform::PassedMouse::RightDown, flags, point);
}

void CTitleTip::OnMButtonDown(uint32_t flags, platform::Point point) {
    PressThrough(platform::PassedMouse::MiddleDown, flags, point);
}

void CTitleTip::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    Hide();
    if (parent_ != nullptr && parent_->IsWindow() && parent_->GetSink() != nullptr) {
        platform::WindowSink* sink = parent_->GetSink();
        // The key is posted through the parent window, not handled inside this call; it is dropped
        // when the parent has no window or sink.
        parent_->Post([sink, key, repeat, flags] { sink->OnKeyDown(key, repeat, flags); });
    }
}

void CTitleTip::OnSysKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    Hide();
    if (parent_ != nullptr && parent_->IsWindow() && parent_->GetSink() != nullptr) {
        platform::WindowSink* sink = parent_->GetSink();
        parent_->Post([sink, key, repeat, flags] { sink->OnSysKeyDown(key, repeat, flags); });
    }
}

void CTitleTip::OnCaptureChanged(platform::Window* gaining) {
    // Without the mouse the tip would not hear the pointer leave: it goes.
    if (gaining != popup_.get()) {
        Hide();
    }
}

}  // namespace grid

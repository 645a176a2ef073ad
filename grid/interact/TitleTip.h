#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Color.h"
#include "platform/FontObject.h"
#include "platform/Geometry.h"
#include "platform/LogFont.h"
#include "platform/Popup.h"
#include "platform/Window.h"

namespace grid {

// The whole text of a cell that does not fit, shown in a popup over the
// cell's text area and widened to the text. While shown it holds the mouse;
// leaving the cell or pressing a button hides it and lets that move or press
// through to the window beneath, so the grid behaves as if it were not there.
class CTitleTip final : public platform::WindowSink {
  public:
    CTitleTip();
    ~CTitleTip() override;
    CTitleTip(const CTitleTip&) = delete;
    CTitleTip& operator=(const CTitleTip&) = delete;

    // The grid window: clicks fall back to it, and its font serves cells without one.
    void SetParentWnd(platform::Window* parent) { parent_ = parent; }
    bool Create(platform::Window* parent);
    // Rectangles in the parent's client coordinates; a null hover rectangle
    // means the text rectangle. Shows nothing when the text fits.
    void Show(const platform::Rect& textRect, std::u16string_view text,
              const platform::Rect* hoverRect, const platform::LOGFONT* font,
              platform::COLORREF textColour, platform::COLORREF backColour);
    void Hide();
    void DestroyWindow();
    bool IsCreated() const { return popup_ != nullptr; }
    bool IsShown() const { return popup_ && popup_->IsVisible(); }
    platform::PopupWindow* GetPopup() const { return popup_.get(); }
    // Where the tip stays up, in its own client coordinates.
    const platform::Rect& HoverRect() const { return hoverRect_; }

    void OnPaint() override;
    void OnMouseMove(uint32_t flags, platform::Point point) override;
    void OnLButtonDown(uint32_t flags, platform::Point point) override;
    void OnLButtonDblClk(uint32_t flags, platform::Point point) override;
    void OnRButtonDown(uint32_t flags, platform::Point point) override;
    void OnMButtonDown(uint32_t flags, platform::Point point) override;
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    void OnSysKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    void OnCaptureChanged(platform::Window* gaining) override;
    void PostNcDestroy() override;

  private:
    // Hides the tip and hands a press to what lies beneath the point.
    void PressThrough(platform::PassedMouse event, uint32_t flags, platform::Point point);
    bool ApplicationActive() const;

    platform::Window* parent_ = nullptr;  // not owned: the grid window
    std::unique_ptr<platform::PopupWindow> popup_;
    platform::Rect hoverRect_{};
    std::optional<uint32_t> lastLeftPress_;
    uint32_t doubleClickTime_;
    bool hiding_ = false;

    // What the shown tip draws.
    std::u16string displayText_;
    std::optional<platform::FontObject> ownFont_;
    platform::COLORREF textColour_ = platform::kDefaultColor;
    platform::COLORREF backColour_ = platform::kDefaultColor;
};

}  // namespace grid

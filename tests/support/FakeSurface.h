#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Surface.h"

namespace fake {

// One drawing operation, as recorded.
struct DrawOp {
    enum class Kind { Fill, Frame, SunkenEdge, Invert, Line, Text, CheckBox, DropDown, Copy };
    DrawOp(Kind k, platform::Rect r = {}, platform::COLORREF c = 0) : kind(k), rect(r), colour(c) {}
    Kind kind;
    platform::Rect
        rect{};  // fills, frames, text, controls; a line's ends in left/top, right/bottom
    platform::COLORREF colour = 0;  // fill, frame, line and text colour
    std::u16string text;
    uint32_t format = 0;
    int32_t fontWeight = 0;
    bool checked = false;
};

// Text metrics every fake surface shares: a fixed width per code unit and a
// fixed line height, unless a text is given a size of its own.
struct FakeTextMetrics {
    int32_t charWidth = 7;
    int32_t lineHeight = 15;
    std::map<std::u16string, platform::Size> fixedExtents;
};

// A surface that records what is drawn into a shared log.
class FakeSurface : public platform::OffscreenSurface {
  public:
    FakeSurface(std::shared_ptr<std::vector<DrawOp>> log, const FakeTextMetrics& metrics,
                platform::Rect clip, bool offscreen = false);

    std::vector<DrawOp>& Log() { return *log_; }

    int SaveState() override;
    void RestoreState(int saved) override;
    void SetBackgroundTransparent() override {}
    platform::COLORREF SetTextColor(platform::COLORREF colour) override;
    platform::COLORREF GetBackgroundColor() const override { return 0x00FFFFFF; }
    void FillSolidRect(const platform::Rect& rect, platform::COLORREF colour) override;
    void FrameRect(const platform::Rect& rect, platform::COLORREF colour) override;
    void DrawSunkenEdge(const platform::Rect& rect) override;
    void InvertRect(const platform::Rect& rect) override;
    platform::Pen SelectPen(platform::Pen pen) override;
    void MoveTo(platform::Point point) override { current_ = point; }
    void LineTo(platform::Point point) override;
    const platform::FontObject* SelectFont(const platform::FontObject* font) override;
    platform::Size GetTextExtent(std::u16string_view text) override;
    int GetTextOverhang() override { return 0; }
    int DrawText(std::u16string_view text, platform::Rect& rect, uint32_t format) override;
    void DrawCheckBox(const platform::Rect& rect, bool checked) override;
    void DrawDropDownButton(const platform::Rect& rect) override;
    bool GetClipBox(platform::Rect& box) const override;
    std::unique_ptr<platform::OffscreenSurface> CreateOffscreen(
        const platform::Rect& area) override;
    void CopyToTarget() override;

    const platform::FontObject* SelectedFont() const { return font_; }

  private:
    struct State {
        platform::Pen pen;
        const platform::FontObject* font;
        platform::COLORREF textColour;
    };
    int32_t Weight() const;

    std::shared_ptr<std::vector<DrawOp>> log_;
    const FakeTextMetrics& metrics_;
    platform::Rect clip_;
    bool offscreen_;
    platform::Pen pen_{};
    const platform::FontObject* font_ = nullptr;
    platform::COLORREF textColour_ = 0;
    platform::Point current_{};
    std::vector<State> saved_;
};

}  // namespace fake

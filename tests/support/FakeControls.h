#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Popup.h"
#include "tests/support/FakeWindow.h"

namespace fake {

class FakePlatform;

// Forwards the window part of a control to a FakeWindow, so a control records
// like any other fake window.
template <class Interface>
class FakeControlWindow : public Interface {
  public:
    FakeControlWindow(FakePlatform& platform, platform::WindowSink& sink, platform::Window* parent,
                      const platform::Rect& rect, uint32_t id)
        : window_(platform, &sink, parent, rect, id), sink_(&sink) {}
    ~FakeControlWindow() override { *alive_ = false; }
    FakeControlWindow(const FakeControlWindow&) = delete;
    FakeControlWindow& operator=(const FakeControlWindow&) = delete;

    FakeWindow& Window() { return window_; }
    // Expires with this control, so a caller can tell that a handler deleted it.
    std::weak_ptr<bool> Life() const { return alive_; }

    platform::WindowSink* GetSink() const override { return window_.GetSink(); }
    uint32_t GetId() const override { return window_.GetId(); }
    platform::Window* GetParent() const override { return window_.GetParent(); }
    bool IsWindow() const override { return window_.IsWindow(); }
    platform::Rect GetClientRect() const override { return window_.GetClientRect(); }
    platform::Rect GetRectInParent() const override { return window_.GetRectInParent(); }
    void MoveWindow(const platform::Rect& rect, bool repaint) override {
        window_.MoveWindow(rect, repaint);
    }
    void ShowWindow(bool show) override { window_.ShowWindow(show); }
    bool IsVisible() const override { return window_.IsVisible(); }
    // The sink hears of the destruction last: it may delete this control.
    void DestroyWindow() override {
        if (!window_.IsWindow()) {
            return;
        }
        window_.DestroyWindow();
        platform::WindowSink* sink = sink_;
        sink_ = nullptr;
        window_.Detach();
        if (sink != nullptr) {
            sink->PostNcDestroy();
        }
    }
    void Invalidate(const platform::Rect* area, bool erase) override {
        window_.Invalidate(area, erase);
    }
    std::unique_ptr<platform::Surface> BeginPaint() override { return window_.BeginPaint(); }
    std::unique_ptr<platform::Surface> GetSurface() override { return window_.GetSurface(); }
    void SetCapture() override { window_.SetCapture(); }
    void ReleaseCapture() override { window_.ReleaseCapture(); }
    bool HasCapture() const override { return window_.HasCapture(); }
    void SetFocus() override;
    bool HasFocus() const override;
    platform::TimerId SetTimer(platform::TimerId id, uint32_t ms) override {
        return window_.SetTimer(id, ms);
    }
    void KillTimer(platform::TimerId id) override { window_.KillTimer(id); }
    void SetScrollRange(platform::ScrollBarKind bar, int32_t maximum, int32_t page,
                        bool disable) override {
        window_.SetScrollRange(bar, maximum, page, disable);
    }
    void ShowScrollBar(platform::ScrollBarKind bar, bool show) override {
        window_.ShowScrollBar(bar, show);
    }
    bool GetScrollPos(platform::ScrollBarKind bar, int32_t& position) const override {
        return window_.GetScrollPos(bar, position);
    }
    bool GetScrollTrackPos(platform::ScrollBarKind bar, int32_t& position) const override {
        return window_.GetScrollTrackPos(bar, position);
    }
    void SetScrollPos(platform::ScrollBarKind bar, int32_t position) override {
        window_.SetScrollPos(bar, position);
    }
    void SetCursor(platform::CursorShape shape) override { window_.SetCursor(shape); }
    bool GetCursorPos(platform::Point& client) const override {
        return window_.GetCursorPos(client);
    }
    void ConfineCursor(const platform::Rect* area) override { window_.ConfineCursor(area); }
    platform::Point ClientToScreen(platform::Point client) const override {
        return window_.ClientToScreen(client);
    }
    platform::Point ScreenToClient(platform::Point screen) const override {
        return window_.ScreenToClient(screen);
    }
    // Queued on the parent window, so a test pumps the grid window's posted
    // calls; dropped once this control's window is gone.
    void Post(std::function<void()> call) override;
    void Default() override { defaultRequested_ = true; }

  protected:
    // Runs a sink handler and says whether it asked for the default handling;
    // false when the handler destroyed this control (an editor ending deletes it).
    template <class Call>
    bool Deliver(Call call) {
        const std::shared_ptr<bool> alive = alive_;
        const bool outer = defaultRequested_;
        defaultRequested_ = false;
        call();
        if (!*alive) {
            return false;
        }
        const bool requested = defaultRequested_;
        defaultRequested_ = outer;
        return requested;
    }
    platform::WindowSink* Sink() const { return sink_; }

  private:
    FakeWindow window_;
    platform::WindowSink* sink_;
    bool defaultRequested_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A single-line edit with a text, a selection and a caret; typing goes through
// the sink first, as from a real keyboard.
class FakeEditControl final : public FakeControlWindow<platform::EditControl> {
  public:
    using FakeControlWindow::FakeControlWindow;
    ~FakeEditControl() override;

    void SetText(const std::u16string& text) override;
    std::u16string GetText() const override { return text_; }
    void SetSelection(int32_t start, int32_t end) override;
    void ScrollCaretIntoView() override {}
    void SetFont(const platform::FontObject* font) override { font_ = font; }
    const platform::FontObject* GetFont() const override { return font_; }
    void Paste() override;
    bool HasSelectedText() const override { return selectionStart_ != selectionEnd_; }
    void Copy() override;
    void Cut() override;
    platform::Size MeasureText(std::u16string_view text) const override;
    void SendChar(uint32_t character) override;

    // --- for tests ---
    // A key press: key down, then the characters it types.
    void PressKey(uint32_t key, std::vector<uint32_t> characters = {});
    void Type(const std::u16string& text);
    int32_t SelectionStart() const { return selectionStart_; }
    int32_t SelectionEnd() const { return selectionEnd_; }

  private:
    void Insert(std::u16string_view text);

    std::u16string text_;
    int32_t selectionStart_ = 0;
    int32_t selectionEnd_ = 0;
    const platform::FontObject* font_ = nullptr;
};

// A drop-down list of items with a current selection.
class FakeComboControl final : public FakeControlWindow<platform::ComboControl> {
  public:
    using FakeControlWindow::FakeControlWindow;
    ~FakeComboControl() override;

    void AddString(const std::u16string& text) override { items_.push_back(text); }
    int32_t GetCount() const override { return static_cast<int32_t>(items_.size()); }
    std::u16string GetItemText(int32_t index) const override;
    int32_t SelectStringPrefix(const std::u16string& prefix) override;
    int32_t GetCurSel() const override { return current_; }
    void SetCurSel(int32_t index) override;
    std::u16string GetWindowText() const override { return text_; }
    void SetWindowText(const std::u16string& text) override { text_ = text; }
    void SetFont(const platform::FontObject* font) override { font_ = font; }
    void SetSelectionFieldHeight(int32_t height) override { fieldHeight_ = height; }
    void SetDroppedWidth(int32_t width) override { droppedWidth_ = width; }
    void ShowDropDown(bool show) override { dropped_ = show; }
    bool IsDroppedDown() const override { return dropped_; }
    int32_t MeasureText(std::u16string_view text) const override;

    // --- for tests ---
    // Picks an item from the open list, as a click on it would.
    void Pick(int32_t index);
    void PressKey(uint32_t key);
    void ReleaseKey(uint32_t key);
    int32_t DroppedWidth() const { return droppedWidth_; }
    int32_t FieldHeight() const { return fieldHeight_; }
    const std::vector<std::u16string>& Items() const { return items_; }

  private:
    std::vector<std::u16string> items_;
    int32_t current_ = -1;
    std::u16string text_;
    const platform::FontObject* font_ = nullptr;
    int32_t fieldHeight_ = 0;
    int32_t droppedWidth_ = 0;
    bool dropped_ = false;
};

}  // namespace fake

/*
 * One object plays three roles: it is the platform, and it hands itself out as the system and the
 * clipboard. Requests for windows, controls, popups and surfaces are answered with null, so
 * callers have to cope without them, while colours, metrics and the font come from the Classic
 * functions. Clipboard text goes in through SetData and comes back out through AttachReader,
 * within this object only.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Platform.h"

namespace platform {

// The desktop colours and metrics a program sees when no toolkit says otherwise.
COLORREF ClassicSysColor(SystemColor index);
int32_t ClassicSystemMetric(SystemMetric index);
LOGFONT ClassicMessageFont();

// A platform without a display: it makes no windows and no surfaces, keeps
// clipboard text in memory and prints messages to standard error.
class HeadlessPlatform final : public Platform, private System, private Clipboard {
  public:
    // System and Clipboard are private bases, so outside code reaches them only through these two
    // getters. The references are to this object and must not outlive it.
    System& GetSystem() override { return *this; }
    Clipboard& GetClipboard() override { return *this; }

    std::unique_ptr<Window> CreateChildWindow(WindowSink&, Window*, const Rect&, uint32_t,
                                              uint32_t) override {
        return nullptr;
    }
    std::unique_ptr<EditControl> CreateEdit(WindowSink&, Window*, const Rect&, uint32_t,
                                            uint32_t) override {
        return nullptr;
    }
    std::unique_ptr<ComboControl> CreateCombo(WindowSink&, Window*, const Rect&, uint32_t,
                                              uint32_t) override {
        return nullptr;
    }
    std::unique_ptr<PopupWindow> CreatePopup(WindowSink&, Window*) override { return nullptr; }

  private:
    COLORREF GetSysColor(SystemColor index) const override { return ClassicSysColor(index); }
    int32_t GetSystemMetric(SystemMetric index) const override {
        return ClassicSystemMetric(index);
    }
    LOGFONT GetMessageFont() const override { return ClassicMessageFont(); }
    std::unique_ptr<Surface> CreateScreenSurface() override { return nullptr; }
    KeyModifiers GetKeyModifiers() const override { return {}; }
    uint32_t GetTickCount() const override;
    uint32_t GetDoubleClickTime() const override;
    // No value, as distinct from zero lines: the caller has to choose its own default.
    std::optional<uint32_t> GetWheelScrollLines() const override { return std::nullopt; }
    void PushWaitCursor() override {}
    void PopWaitCursor() override {}
    void ShowMessage(const std::u16string& text) override;

    // False both before the first SetData and when the held source has no cached text.
    bool HasText() const override { return clipboard_ && clipboard_->HasText(); }
    // The previous source is destroyed here, which ends any reference to its text block.
    void SetData(std::unique_ptr<DataSource> source) override { clipboard_ = std::move(source); }
    std::unique_ptr<DataObject> AttachReader() override {
        // The reader gets its own copy of the text, so a later SetData neither changes nor
        // invalidates it. HasText is asked first because TextBlock returns an empty string when
        // nothing was cached, which would otherwise look like offered but empty text.
        return std::make_unique<TextDataObject>(
            HasText() ? std::optional<std::string>(clipboard_->TextBlock()) : std::nullopt);
    }

    // Null until SetData is first called.
    std::unique_ptr<DataSource> clipboard_;
};

}  // namespace platform

#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

#include "platform/Platform.h"
#include "platform/qt/QtClipboard.h"

namespace platform::qt {

// The platform over Qt Widgets. Needs a QApplication; install it with a
// ScopedPlatform for the program's run.
class QtPlatform final : public Platform, private System {
  public:
    QtPlatform();
    ~QtPlatform() override;

    System& GetSystem() override { return *this; }
    Clipboard& GetClipboard() override { return clipboard_; }

    std::unique_ptr<Window> CreateChildWindow(WindowSink& sink, Window* parent, const Rect& rect,
                                              uint32_t style, uint32_t id) override;
    std::unique_ptr<EditControl> CreateEdit(WindowSink& sink, Window* parent, const Rect& rect,
                                            uint32_t style, uint32_t id) override;
    std::unique_ptr<ComboControl> CreateCombo(WindowSink& sink, Window* parent, const Rect& rect,
                                              uint32_t style, uint32_t id) override;
    std::unique_ptr<PopupWindow> CreatePopup(WindowSink& sink, Window* parent) override;
    bool RegisterDropTarget(Window& window, DropTargetSink& target) override;
    void RevokeDropTarget(Window& window) override;
    uint32_t TrackPopupMenu(const std::vector<MenuItem>& items, Point screen,
                            Window* owner) override;

    // The widget of one of our windows, for placing it in a Qt layout.
    static QWidget* WidgetOf(Window* window);

    // The font windows made from now on take as their default (the grid's
    // cells); without one, the application's font.
    void SetMessageFont(const QFont& font) { messageFont_ = font; }
    // The frame of selected cells; without one, the palette's highlight
    // (no frame). The palette holds no role for it.
    void SetSelectionFrame(std::optional<QColor> colour) { selectionFrame_ = std::move(colour); }

  private:
    COLORREF GetSysColor(SystemColor index) const override;
    int32_t GetSystemMetric(SystemMetric index) const override;
    LOGFONT GetMessageFont() const override;
    std::unique_ptr<Surface> CreateScreenSurface() override;
    bool IsApplicationActive() const override;
    KeyModifiers GetKeyModifiers() const override;
    uint32_t GetTickCount() const override;
    uint32_t GetDoubleClickTime() const override;
    std::optional<uint32_t> GetWheelScrollLines() const override;
    void PushWaitCursor() override;
    void PopWaitCursor() override;
    void ShowMessage(const std::u16string& text) override;

    QElapsedTimer clock_;
    QtClipboard clipboard_;
    std::optional<QFont> messageFont_;
    std::optional<QColor> selectionFrame_;
};

}  // namespace platform::qt

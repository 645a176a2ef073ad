/*
 * Declares the window that stands between a sink and its widget. Drawing and scroll calls go down
 * through it to the widget, while events go from the widget straight to the sink, which can call
 * Default to get the widget's own handling.
 */
#pragma once

#include "platform/qt/QtWidgetWindow.h"
#include "platform/qt/SinkWidget.h"

namespace platform::qt {

// A window of ours over a SinkWidget: the generic window with a back buffer
// to draw into and two scroll bars.
class QtWindow final : public QtWidgetWindow<Window> {
  public:
    QtWindow(SinkWidget* widget, WindowSink* sink, Window* parent, uint32_t id);

    SinkWidget* Widget() const { return widget_; }

    Rect GetClientRect() const override;
    void Invalidate(const Rect* area, bool erase) override;
    std::unique_ptr<Surface> BeginPaint() override;
    std::unique_ptr<Surface> GetSurface() override;
    void SetScrollRange(ScrollBarKind bar, int32_t maximum, int32_t page,
                        bool disableWhenUnneeded) override;
    void ShowScrollBar(ScrollBarKind bar, bool show) override;
    bool GetScrollPos(ScrollBarKind bar, int32_t& position) const override;
    bool GetScrollTrackPos(ScrollBarKind bar, int32_t& position) const override;
    void SetScrollPos(ScrollBarKind bar, int32_t position) override;
    void ConfineCursor(const Rect* clientArea) override;
    void Default() override;
    void NotifyAccessibility(AccessibilityEvent event, int32_t row, int32_t column) override;

  private:
    void BeforeWidgetGoes() override;

    // Turns null by itself when Qt destroys the widget, so methods check it or IsWindow before
    // use, and callers of Widget must allow for null.
    QPointer<SinkWidget> widget_;
};

}  // namespace platform::qt

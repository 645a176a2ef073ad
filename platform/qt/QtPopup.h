#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/Popup.h"
#include "platform/qt/QtWidgetWindow.h"

class QPainter;

namespace platform::qt {

// The widget of a popup: a tooltip-kind top-level window that never takes
// the focus and hands its paint, mouse and key events to the sink.
class PopupWidget final : public QWidget {
  public:
    explicit PopupWidget(WindowSink* sink);

    void Detach() { sink_ = nullptr; }
    // The painter of the paint being delivered; null outside painting.
    QPainter* Painter() const { return painter_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    WindowSink* sink_;
    QPainter* painter_ = nullptr;
};

class QtPopupWindow final : public QtWidgetWindow<PopupWindow> {
  public:
    QtPopupWindow(PopupWidget* widget, WindowSink* sink, Window* parent);

    std::unique_ptr<Surface> BeginPaint() override;
    std::unique_ptr<Surface> GetSurface() override;
    void ShowAt(const Rect& screenRect) override;
    bool PassMouseThrough(PassedMouse event, uint32_t flags, Point screen) override;
    // The popup's events need no handling beyond the sink's.
    void Default() override {}

  private:
    void BeforeWidgetGoes() override;

    QPointer<PopupWidget> widget_;
};

}  // namespace platform::qt

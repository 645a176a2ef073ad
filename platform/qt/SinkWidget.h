#pragma once

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "platform/Window.h"
#include "platform/qt/DefaultRequests.h"

namespace platform::qt {

// The Qt widget of a window: it forwards every event to the window's sink and
// keeps a persistent back buffer that all drawing goes into. Painting copies
// the buffer to the screen.
class SinkWidget final : public QWidget {
  public:
    SinkWidget(QWidget* parent, uint32_t style);
    ~SinkWidget() override;

    void Attach(WindowSink* sink, Window* window);
    void Detach();
    WindowSink* Sink() const { return sink_; }
    DefaultRequests& Defaults() { return defaults_; }
    Window* OwnerWindow() const { return window_; }
    static Window* WindowOf(QWidget* widget);

    // The area left of and above the shown scroll bars.
    QRect ClientRect() const;
    QScrollBar& Bar(ScrollBarKind bar) { return *bars_[Index(bar)]; }
    void ShowBar(ScrollBarKind bar, bool show);
    int32_t TrackPosition(ScrollBarKind bar) const { return track_[Index(bar)]; }

    // Marks an area whose pixels the sink must draw again at the next paint.
    // Drawing through a window surface outside painting does not: those
    // pixels are already in the buffer and only need to reach the screen.
    void Invalidate(const QRect& area);
    void InvalidateAll() { Invalidate(rect()); }

    // One painter over the back buffer, shared by the surfaces open at once.
    QPainter& AcquirePainter();
    void ReleasePainter();
    const QImage& Buffer() const { return buffer_; }
    // The area the paint being delivered covers, in client coordinates.
    QRect PaintArea() const { return paintArea_; }

    void SetConfinement(std::optional<QRect> area) { confinement_ = area; }
    // Runs the widget's own handling of the event being delivered.
    void RunDefault();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;

  private:
    static std::size_t Index(ScrollBarKind bar) { return static_cast<std::size_t>(bar); }
    static Point ContextMenuPoint(const QContextMenuEvent& event);
    void LayOutBars();
    // Width of the vertical bar, height of the horizontal one.
    int BarThickness(ScrollBarKind bar) const;
    // The client area changed: the sink hears its size once the current call is done.
    void TellClientSizeLater();
    void OnBarAction(ScrollBarKind bar, int action);
    Point ClientPoint(const QPointF& position) const;
    void ResizeBuffer();

    WindowSink* sink_ = nullptr;
    Window* window_ = nullptr;
    std::array<QScrollBar*, 2> bars_{};
    std::array<bool, 2> barShown_{};
    static constexpr int kUnknownThickness = -1;
    mutable std::array<int, 2> barThickness_{kUnknownThickness, kUnknownThickness};
    std::array<int32_t, 2> track_{};
    QImage buffer_;
    std::unique_ptr<QPainter> painter_;
    int painterUsers_ = 0;
    QRect paintArea_;
    // What the sink has yet to draw into the buffer.
    QRegion invalid_;
    std::optional<QRect> confinement_;
    QEvent* current_ = nullptr;
    // Whether the sink passed the key being delivered on to the parent.
    DefaultRequests defaults_;
};

}  // namespace platform::qt

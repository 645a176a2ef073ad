#pragma once

#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <optional>

namespace platform::qt {

// A scroll bar that keeps the picture of its last paint and shows it again
// while nothing it is drawn from has changed. A window's full repaint takes
// its bars along, and a styled bar costs more to draw than a screenful of
// cells. While the pointer is over the bar or a button is down, the bar shows
// hover and press feedback that its style option does not describe, so it is
// drawn afresh then.
class CachedScrollBar final : public QScrollBar {
  public:
    CachedScrollBar(Qt::Orientation orientation, QWidget* parent);

    // Whether the last paint showed the kept picture (for tests).
    bool LastPaintReused() const { return lastPaintReused_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Everything a style draws a quiet bar from.
    struct Look {
        QSize size;
        qreal pixelRatio = 1;
        int state = 0;
        int direction = 0;
        qint64 palette = 0;
        const QStyle* style = nullptr;
        int minimum = 0;
        int maximum = 0;
        int position = 0;
        int value = 0;
        int singleStep = 0;
        int pageStep = 0;
        bool upsideDown = false;
        bool operator==(const Look&) const = default;
    };
    Look CurrentLook() const;
    bool IsQuiet() const;
    void DrawInto(QPainter& painter);

    std::optional<Look> kept_;
    QImage picture_;
    bool lastPaintReused_ = false;
};

}  // namespace platform::qt

#pragma once

#include <QColor>
#include <QProxyStyle>

namespace app {

// The look's style with a focus ring that shows: buttons, fields, lists and
// check boxes with the keyboard focus get a two-pixel ring just inside their
// edge, in the look's focus colour or, where that would not stand out from
// what the ring lies on, in the text colour drawn there.
class FocusRingStyle final : public QProxyStyle {
  public:
    // Takes ownership of the base style.
    explicit FocusRingStyle(QStyle* base);

    void SetRingColour(const QColor& colour) { ring_ = colour; }
    QColor RingColour() const { return ring_; }
    // The name of the look's style underneath.
    QString BaseName() const;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

  private:
    // The ring inside `area`, on a surface of colour `surface` whose text is `text`.
    void DrawRing(QPainter* painter, const QRect& area, const QColor& surface,
                  const QColor& text) const;

    QColor ring_;
};

}  // namespace app

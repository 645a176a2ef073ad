#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Surface.h"

namespace platform::qt {

// A drawing surface over a QPainter. Coordinates are the window's client
// coordinates; `origin` is where client (0, 0) lies on the painter's device.
class TextWidthCache;

class QtSurface : public OffscreenSurface {
  public:
    // `done` runs when the surface goes away, told the client area drawn into.
    QtSurface(QPainter& painter, Rect clip, Point origin = {},
              std::function<void(const QRect&)> done = {});
    ~QtSurface() override;
    QtSurface(const QtSurface&) = delete;
    QtSurface& operator=(const QtSurface&) = delete;

    int SaveState() override;
    void RestoreState(int saved) override;
    void SetBackgroundTransparent() override {}
    COLORREF SetTextColor(COLORREF colour) override;
    COLORREF GetBackgroundColor() const override;
    void FillSolidRect(const Rect& rect, COLORREF colour) override;
    void FrameRect(const Rect& rect, COLORREF colour) override;
    void DrawSunkenEdge(const Rect& rect) override;
    void InvertRect(const Rect& rect) override;
    Pen SelectPen(Pen pen) override;
    void MoveTo(Point point) override { current_ = point; }
    void LineTo(Point point) override;
    const FontObject* SelectFont(const FontObject* font) override;
    Size GetTextExtent(std::u16string_view text) override;
    int GetTextOverhang() override { return 0; }
    int DrawText(std::u16string_view text, Rect& rect, uint32_t format) override;
    void DrawCheckBox(const Rect& rect, bool checked) override;
    void DrawDropDownButton(const Rect& rect) override;
    bool GetClipBox(Rect& box) const override;
    std::unique_ptr<OffscreenSurface> CreateOffscreen(const Rect& area) override;
    // Only the off-screen kind copies anywhere; a plain surface draws in place.
    void CopyToTarget() override {}

    // Draws an image with its top-left corner at a client point.
    void DrawImage(Point at, const QImage& image);
    // Counts a client area as drawn, for the update that follows.
    void MarkDrawn(const Rect& area);

  protected:
    QPainter& Painter() { return painter_; }

  private:
    struct State {
        Pen pen;
        const FontObject* font;
        COLORREF textColour;
    };
    void Touch(const QRect& area);
    // Puts the selected font on the painter, if it is not there yet.
    void EnsureFont();
    QRect Device(const Rect& rect) const;
    // Width of a single line in the applied font.
    int Advance(const QString& line) const;

    QPainter& painter_;
    Rect clip_;
    Point origin_;
    std::function<void(const QRect&)> done_;
    QRect touched_;
    Pen pen_{};
    const FontObject* font_ = nullptr;
    // What is on the painter now; fonts are applied only when text needs them,
    // since a surface selects and restores a font around every cell.
    bool fontApplied_ = false;
    const FontObject* appliedFont_ = nullptr;
    uint64_t appliedSerial_ = 0;
    const QFont* qfont_ = nullptr;
    const QFontMetrics* metrics_ = nullptr;
    // The applied font's line height and ascent.
    int lineHeight_ = 0;
    int ascent_ = 0;
    // Widths of the applied font, when it has a shared cache of them.
    TextWidthCache* widths_ = nullptr;
    TextWidthCache* defaultWidths_ = nullptr;
    bool defaultWidthsLooked_ = false;
    QFont defaultFont_;
    std::optional<QFontMetrics> defaultMetrics_;
    std::optional<QFont> uncachedFont_;
    std::optional<QFontMetrics> uncachedMetrics_;
    COLORREF textColour_ = 0;
    Point current_{};
    std::vector<State> saved_;
};

namespace detail {
struct MeasuringStorage {
    QImage image{1, 1, QImage::Format_RGB32};
    QPainter painter{&image};
};
}  // namespace detail

// A surface with its own small image, for measuring text outside any window:
// into an image, as the grid's own drawing does, so both measure alike.
class MeasuringSurface final : private detail::MeasuringStorage, public QtSurface {
  public:
    MeasuringSurface() : QtSurface(painter, Rect{0, 0, 1, 1}) {}
};

}  // namespace platform::qt

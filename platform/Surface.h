#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/Color.h"
#include "platform/FontObject.h"
#include "platform/Geometry.h"

namespace platform {

// A one-pixel solid pen, or no pen at all.
struct Pen {
    bool null = true;
    COLORREF colour = 0;
    friend bool operator==(const Pen&, const Pen&) = default;
};

class OffscreenSurface;

// A drawing context. Filled and framed rectangles exclude their right and
// bottom edges; lines exclude their end point.
class Surface {
  public:
    virtual ~Surface() = default;

    // Saves pen, font, text colour and background mode; RestoreState takes the
    // value SaveState returned.
    virtual int SaveState() = 0;
    virtual void RestoreState(int saved) = 0;

    virtual void SetBackgroundTransparent() = 0;
    virtual COLORREF SetTextColor(COLORREF colour) = 0;
    virtual COLORREF GetBackgroundColor() const = 0;

    virtual void FillSolidRect(const Rect& rect, COLORREF colour) = 0;
    virtual void FrameRect(const Rect& rect, COLORREF colour) = 0;
    // A sunken inner edge on all four sides (a pressed button).
    virtual void DrawSunkenEdge(const Rect& rect) = 0;
    virtual void InvertRect(const Rect& rect) = 0;

    virtual Pen SelectPen(Pen pen) = 0;  // returns the previous pen
    virtual void MoveTo(Point point) = 0;
    virtual void LineTo(Point point) = 0;

    // Null selects the surface's own default font. Returns the previous font.
    virtual const FontObject* SelectFont(const FontObject* font) = 0;
    // Extent of one line of text in the selected font.
    virtual Size GetTextExtent(std::u16string_view text) = 0;
    // Extra width some fonts need beyond the measured extent.
    virtual int GetTextOverhang() = 0;
    // Draws text with DT_* flags. With DT_CALCRECT nothing is drawn and the
    // rectangle is set to the size the text needs. Returns the text height.
    virtual int DrawText(std::u16string_view text, Rect& rect, uint32_t format) = 0;

    virtual void DrawCheckBox(const Rect& rect, bool checked) = 0;
    virtual void DrawDropDownButton(const Rect& rect) = 0;

    // The area that needs drawing, in the surface's (client) coordinates.
    virtual bool GetClipBox(Rect& box) const = 0;

    // An off-screen buffer of the given area (client coordinates) that copies
    // itself onto this surface in one block. Null when none can be made.
    virtual std::unique_ptr<OffscreenSurface> CreateOffscreen(const Rect& area) = 0;
};

class OffscreenSurface : public Surface {
  public:
    virtual void CopyToTarget() = 0;
};

}  // namespace platform

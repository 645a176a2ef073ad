/*
 * Builds the template cell, whose sizes follow from its font. The constructor sets format and
 * colours, then passes the system's message font to SetFont, which realises it and measures
 * margin, width and height on a screen surface. Each later SetFont with a font replaces these
 * three, so sizes chosen by hand must be set after it.
 */
#include "grid/cells/GridDefaultCell.h"

#include "platform/Platform.h"

namespace grid {

namespace {

constexpr int32_t kInitialWidth = 30;
constexpr int32_t kInitialHeight = 10;
// Sizes used when the screen cannot be measured.
constexpr uint32_t kFallbackMargin = 3;
constexpr int32_t kFallbackWidth = 40;
constexpr int32_t kFallbackHeight = 16;
// A default row is one and a half text lines high.
constexpr int32_t kHeightNumerator = 3;
constexpr int32_t kHeightDenominator = 2;

constexpr std::u16string_view kMarginSample = u" ";
constexpr std::u16string_view kWidthSample = u" XXXXXXXXXXXX ";

std::unique_ptr<platform::CObject> MakeDefaultCell() {
    return std::make_unique<CGridDefaultCell>();
}

}  // namespace

const platform::CRuntimeClass* CGridDefaultCell::RuntimeClass() {
    static const platform::CRuntimeClass descriptor{"CGridDefaultCell", sizeof(CGridDefaultCell),
                                                    &MakeDefaultCell, CGridCell::RuntimeClass()};
    return &descriptor;
}

// Both initial sizes are replaced before the constructor ends, by measured or by fallback values.
CGridDefaultCell::CGridDefaultCell() : width_(kInitialWidth), height_(kInitialHeight) {
    SetFormat(kDefaultCellFormat);
    SetTextColor(platform::kDefaultColor);
    SetBackColor(platform::kDefaultColor);
    const platform::LOGFONT messageFont = platform::CurrentPlatform().GetSystem().GetMessageFont();
    CGridDefaultCell::SetFont(&messageFont);
}

CGridDefaultCell::~CGridDefaultCell() = default;

void CGridDefaultCell::SetFont(const platform::LOGFONT* font) {
    // Null keeps the present font and sizes.
    if (font == nullptr) {
        return;
    }
    fontObject_.Delete();
    fontObject_.Create(*font);
    CGridCell::SetFont(font);

    std::unique_ptr<platform::Surface> screen =
        platform::CurrentPlatform().GetSystem().CreateScreenSurface();
    if (!screen) {
        SetMargin(kFallbackMargin);
        width_ = kFallbackWidth;
        height_ = kFallbackHeight;
        return;
    }
    const platform::FontObject* previous = screen->SelectFont(&fontObject_);
    SetMargin(static_cast<uint32_t>(screen->GetTextExtent(kMarginSample).cx));
    const platform::Size sample = screen->GetTextExtent(kWidthSample);
    width_ = sample.cx;
    // Multiplying first keeps the half: a sample 15 high gives 45 / 2 = 22, while 3 / 2 alone
    // would be 1.
    height_ = sample.cy * kHeightNumerator / kHeightDenominator;
    // The surface lets go of fontObject_ before it is destroyed on return.
    screen->SelectFont(previous);
}

const platform::LOGFONT* CGridDefaultCell::GetFont() const {
    // Null here does not mean that no font is realised: GetRealizedFont can still return one.
    return UsesDefaultFont() ? nullptr : CGridCell::GetFont();
}

const platform::FontObject* CGridDefaultCell::GetRealizedFont() const {
    return fontObject_.IsValid() ? &fontObject_ : nullptr;
}

}  // namespace grid

/*
 * Holds what cell kinds share: finding the default cell, copying and cloning, and measuring text.
 * The work goes through the virtual getters and setters, so it serves a kind whatever way that
 * kind stores its attributes. Cloning creates an object through the runtime class and then fills
 * it with CopyFrom; measuring runs from MeasureCell through GetTextExtent to WithBorders, which
 * adds the pixels for the lines.
 */
#include "grid/cells/GridCellBase.h"

#include "grid/GridCtrl.h"
#include "grid/cells/GridDefaultCell.h"
#include "platform/TextFormat.h"

namespace grid {

namespace {
// Escapements of text turned by a quarter turn, in tenths of a degree.
constexpr int32_t kQuarterTurn = 900;
}  // namespace

// The null creator marks a class that cannot be instantiated itself; concrete kinds such as
// CGridCell supply a function there.
const platform::CRuntimeClass* CGridCellBase::RuntimeClass() {
    static const platform::CRuntimeClass descriptor{"CGridCellBase", sizeof(CGridCellBase), nullptr,
                                                    platform::CObject::RuntimeClass()};
    return &descriptor;
}

CGridDefaultCell* CGridCellBase::GetDefaultCell() const {
    CGridCtrl* grid = GetGrid();
    if (grid == nullptr) {
        return nullptr;
    }
    return grid->GetDefaultCell(IsFixedRow(), IsFixedColumn());
}

void CGridCellBase::CopyFrom(const CGridCellBase& source) {
    if (&source == this) {
        return;
    }
    SetGrid(source.GetGrid());
    SetText(source.GetText());
    SetImage(source.GetImage());
    SetData(source.GetData());
    SetState(source.GetState());
    // The getter gives the effective value, not the marker: a CGridCell holding kDefaultFormat
    // whose default cell has 0x8824 yields a copy that stores 0x8824 and no longer follows its
    // default cell. The margin behaves the same way; CGridCell::CloneInto copies the stored values
    // instead.
    SetFormat(source.GetFormat());
    SetTextColor(source.GetTextColor());
    SetBackColor(source.GetBackColor());
    // Null keeps the copy on its default cell's font instead of pinning the font in use now.
    SetFont(source.UsesDefaultFont() ? nullptr : source.GetFont());
    SetMargin(source.GetMargin());
}

std::unique_ptr<CGridCellBase> CGridCellBase::MakeSameKind() const {
    std::unique_ptr<platform::CObject> object = GetRuntimeClass()->CreateObject();
    auto* cell = dynamic_cast<CGridCellBase*>(object.get());
    if (cell == nullptr) {
        return nullptr;
    }
    // Ownership moves only after the cast has succeeded; until then object still deletes an
    // instance of the wrong type.
    object.release();
    return std::unique_ptr<CGridCellBase>(cell);
}

// Kinds known only by this interface keep what CopyFrom carries.
std::unique_ptr<CGridCellBase> CGridCellBase::Clone() const {
    std::unique_ptr<CGridCellBase> copy = MakeSameKind();
    if (copy) {
        copy->CopyFrom(*this);
    }
    return copy;
}

platform::Size CGridCellBase::GetTextExtent(std::optional<std::u16string_view> text,
                                            platform::Surface* surface) const {
    CGridCtrl* grid = GetGrid();
    const CGridDefaultCell* defaultCell = GetDefaultCell();

    // Declared at function level because surface may point into it until the last measurement.
    std::unique_ptr<platform::Surface> ownSurface;
    if (surface == nullptr && text.has_value() && grid != nullptr) {
        ownSurface = grid->GetWindowSurface();
        surface = ownSurface.get();
    }
    if (!text.has_value() || surface == nullptr) {
        // No text, or nothing to measure on, gives the default cell's size as it stands, without
        // margins. An empty text is not "no text" and is measured.
        if (defaultCell == nullptr) {
            return {};
        }
        return {defaultCell->GetWidth(), defaultCell->GetHeight()};
    }

    const platform::FontObject* previousFont = nullptr;
    const platform::FontObject* font = GetRealizedFont();
    if (font != nullptr) {
        previousFont = surface->SelectFont(font);
    }

    const uint32_t format = GetFormat();
    platform::Size size;
    if ((format & platform::DT_WORDBREAK) != 0 && (format & platform::DT_SINGLELINE) == 0) {
        int32_t widest = 0;
        std::u16string_view rest = *text;
        while (true) {
            const std::size_t lineFeed = rest.find(u'\n');
            // On the last line lineFeed is npos and substr takes all that remains. The widest line
            // sets the width, so wrapping text is measured with its own line breaks.
            widest = std::max(widest, surface->GetTextExtent(rest.substr(0, lineFeed)).cx);
            if (lineFeed == std::u16string_view::npos) {
                break;
            }
            rest = rest.substr(lineFeed + 1);
        }
        platform::Rect rect{0, 0, widest + 1, 0};
        // DT_CALCRECT sizes rect without drawing; the spare pixel in its width leaves the widest
        // line room to stay whole.
        surface->DrawText(*text, rect, format | platform::DT_CALCRECT);
        size = {rect.Width(), rect.Height()};
    } else {
        size = surface->GetTextExtent(*text);
    }

    const auto margin = static_cast<int32_t>(GetMargin());
    size.cx += 2 * margin;
    size.cy += 2 * margin;

    const platform::LOGFONT* description = GetFont();
    if (description != nullptr &&
        (description->lfEscapement == kQuarterTurn || description->lfEscapement == -kQuarterTurn)) {
        // Turned text swaps its sides and gains length: 50 by 12 with margin 3 is 56 by 18 after
        // margins, then 18 wide and 68 high. Other angles keep the unturned size.
        size = {size.cy, size.cx + 4 * margin};
    }

    // The font may be the single object CGridCell rebuilds for the next cell that asks, so it must
    // not stay selected.
    if (font != nullptr) {
        surface->SelectFont(previousFont);
    }
    return size;
}

platform::Size CGridCellBase::MeasureCell(platform::Surface* surface) const {
    // The string from GetText is a temporary that lives until the whole expression ends, long
    // enough for the view passed on.
    return WithBorders(GetTextExtent(GetText(), surface));
}

platform::Size CGridCellBase::WithBorders(platform::Size size) const {
    // One pixel for the grid line, one more for a heading's raised border.
    const int32_t extra = IsFixed() ? 2 : 1;
    size.cx += extra;
    size.cy += extra;
    return size;
}

}  // namespace grid

/*
 * Draws a single cell: its fill, the frames for selection and focus, the raised or sunken edge of
 * a heading, and last the text. The rectangle comes in with its right and bottom pixels included,
 * while fills and frames take them as excluded, hence the growing and shrinking by one between
 * steps. Colours are settled first, selection going before the cell's own colour and that before
 * the default cell's. The surface gets its former state back when drawing ends.
 */
#include "grid/GridCtrl.h"
#include "grid/cells/GridCellBase.h"
#include "grid/cells/GridDefaultCell.h"
#include "grid/layout/Coordinates.h"
#include "grid/render/FocusFrame.h"
#include "platform/TextFormat.h"

namespace grid {

namespace {

// Restores the surface's drawing state when drawing leaves, however it leaves.
class SavedState {
  public:
    explicit SavedState(platform::Surface& surface)
        : surface_(surface), saved_(surface.SaveState()) {}
    ~SavedState() { surface_.RestoreState(saved_); }
    // A copy would restore the same saved state a second time.
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

  private:
    platform::Surface& surface_;
    int saved_;
};

void GrowRightBottom(platform::Rect& rect, int32_t by) {
    rect.right += by;
    rect.bottom += by;
}

}  // namespace

platform::COLORREF DrawnTextColour(const CGridCellBase& cell, int32_t row, int32_t column) {
    const CGridCtrl* grid = cell.GetGrid();
    // Selection is tested first, so a selected cell loses even a text colour set on the cell
    // itself.
    if (grid != nullptr && grid->HasSelectedBit(row, column)) {
        return grid->GetSysColor(platform::SystemColor::HighlightText);
    }
    const CGridDefaultCell* defaultCell = cell.GetDefaultCell();
    const platform::COLORREF own = cell.GetTextColor();
    return own == platform::kDefaultColor && defaultCell != nullptr ? defaultCell->GetTextColor()
                                                                    : own;
}

void DrawStateFrames(const CGridCellBase& cell, platform::Surface& surface, platform::Rect rect,
                     int32_t row, int32_t column, std::optional<platform::COLORREF> fill) {
    const CGridCtrl* grid = cell.GetGrid();
    if (grid == nullptr) {
        return;
    }
    // The last pixel row and column belong to the grid lines.
    if (grid->GetGridLines() == GVL_NONE) {
        // The rectangle is passed by value, so growing and insetting it here does not move the
        // caller's text. For a cell over pixels 10 to 29, the frame ends at 28 with grid lines and
        // at 29 without.
        GrowRightBottom(rect, 1);
    }
    if (grid->HasSelectedBit(row, column)) {
        // A light highlight on a light cell shows by its frame; the focus
        // frame then goes inside it, so the focus cell still stands apart.
        const platform::COLORREF selectionFrame =
            grid->GetSysColor(platform::SystemColor::HighlightFrame);
        if (fill && selectionFrame != *fill) {
            surface.FrameRect(rect, selectionFrame);
            // Moves the focus frame one pixel inwards, or it would paint over the selection frame.
            rect.Inflate(-1, -1);
        }
    }
    if (cell.IsFocused() && grid->GetFrameFocusCell()) {
        surface.FrameRect(rect, DrawnTextColour(cell, row, column));
    }
}

std::optional<platform::COLORREF> CGridCellBase::BackgroundFill(int32_t row, int32_t column,
                                                                bool eraseBackground) const {
    const CGridCtrl* grid = GetGrid();
    if (grid == nullptr) {
        return std::nullopt;
    }
    // The highlight replaces any colour of the cell's own, to go with the text colour that
    // DrawnTextColour picks.
    if (grid->HasSelectedBit(row, column)) {
        return grid->GetSysColor(platform::SystemColor::Highlight);
    }
    platform::COLORREF backColour = GetBackColor();
    if (backColour != platform::kDefaultColor) {
        return backColour;
    }
    const CGridDefaultCell* defaultCell = GetDefaultCell();
    // Without erasing, an empty result leaves whatever the caller has already painted behind the
    // cell.
    if (eraseBackground && defaultCell != nullptr &&
        defaultCell->GetBackColor() != platform::kDefaultColor) {
        return defaultCell->GetBackColor();
    }
    return std::nullopt;
}

bool CGridCellBase::Draw(platform::Surface* surface, int32_t row, int32_t column,
                         platform::Rect rect, bool eraseBackground) {
    CGridCtrl* grid = GetGrid();
    // With both edges included, a cell one pixel wide has left equal to right and is not drawn at
    // all.
    if (grid == nullptr || surface == nullptr || rect.right - rect.left <= 0 ||
        rect.bottom - rect.top <= 0) {
        return false;
    }
    SavedState saved(*surface);
    surface->SetBackgroundTransparent();

    const platform::COLORREF textColour = DrawnTextColour(*this, row, column);
    const std::optional<platform::COLORREF> fill = BackgroundFill(row, column, eraseBackground);

    const bool linesDrawn = grid->GetGridLines() != GVL_NONE;
    // The fill covers the cell's last pixel row and column too.
    GrowRightBottom(rect, 1);
    if (fill) {
        // For a cell over pixels 10 to 29, right is now 30, so the fill reaches 29. Grid lines
        // have to be drawn after it to remain visible.
        surface->FillSolidRect(rect, *fill);
    }
    GrowRightBottom(rect, -1);
    DrawStateFrames(*this, *surface, rect, row, column, fill);
    // Without grid lines the last pixel row and column are the cell's own.
    if (IsFocused() && !linesDrawn) {
        GrowRightBottom(rect, 1);
    }

    if (IsFixed() && linesDrawn) {
        const CCellID focus = grid->GetFocusedCell();
        const bool inFocusLine = grid->GetTrackFocusCell() && grid->IsValid(focus) &&
                                 (focus.row == row || focus.col == column);
        // A heading in the focus cell's row or column looks pressed in; the others look raised,
        // light at the top and left and dark at the right and bottom.
        if (inFocusLine) {
            GrowRightBottom(rect, 1);
            surface->DrawSunkenEdge(rect);
            rect.Inflate(-1, -1);
        } else {
            const platform::Pen light{false,
                                      grid->GetSysColor(platform::SystemColor::ButtonHighlight)};
            const platform::Pen dark{false, grid->GetSysColor(platform::SystemColor::DarkShadow3D)};
            const platform::Pen previous = surface->SelectPen(light);
            surface->MoveTo({rect.right, rect.top});
            surface->LineTo({rect.left, rect.top});
            surface->LineTo({rect.left, rect.bottom});
            // The dark lines come second, so the top right corner, where both pens start, ends up
            // dark.
            surface->SelectPen(dark);
            surface->MoveTo({rect.right, rect.top});
            surface->LineTo({rect.right, rect.bottom});
            surface->LineTo({rect.left, rect.bottom});
            surface->SelectPen(previous);
            // Keeps the text off the edge just drawn.
            rect.Inflate(-1, -1);
        }
    }

    // Without a font of its own the cell uses the one already selected on the surface.
    if (const platform::FontObject* font = GetRealizedFont()) {
        surface->SelectFont(font);
    }
    // Any margin is accepted; past the coordinate bound it hides the text all the same.
    const auto margin =
        static_cast<int32_t>(std::min(GetMargin(), static_cast<uint32_t>(kMaxCoordinate)));
    // The bound is applied before the cast, since a margin above the int32 limit would turn
    // negative here and widen the text area.
    rect.Inflate(-margin, -margin);
    GrowRightBottom(rect, 1);
    GetTextArea(rect);
    GrowRightBottom(rect, 1);
    surface->SetTextColor(textColour);
    // DT_NOPREFIX shows an ampersand in the text as it is, instead of underlining the character
    // after it.
    surface->DrawText(GetText(), rect, GetFormat() | platform::DT_NOPREFIX);
    return true;
}

}  // namespace grid

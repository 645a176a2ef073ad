#pragma once

#include <optional>
#include <string_view>

#include "grid/cells/GridCell.h"

namespace grid {

// A cell with a check box at its left edge, followed by its text.
class CGridCellCheck : public CGridCell {
  public:
    static const platform::CRuntimeClass* RuntimeClass();
    const platform::CRuntimeClass* GetRuntimeClass() const override { return RuntimeClass(); }

    // Once the cell has been drawn, also asks for the box to be repainted.
    void SetCheck(bool checked);
    bool GetCheck() const { return checked_; }

    // The mark as the clipboard carries it: "1" checked, "0" not.
    std::u16string_view MarkText() const;
    // A pasted text, trimmed, read as a mark: 1 or true checks, 0 or false
    // clears, the words in any case; none for any other text.
    static std::optional<bool> ReadMark(std::u16string_view text);

    // The box, from where the cell was last drawn.
    platform::Rect GetBoxRect() const;
    platform::Size MeasureCell(platform::Surface* surface) const override;
    bool GetTextArea(platform::Rect& rect) const override;
    bool Draw(platform::Surface* surface, int32_t row, int32_t column, platform::Rect rect,
              bool eraseBackground) override;
    // Toggles the box when the click (relative to the cell) hit it.
    void OnClick(platform::Point pointInCell) override;

    // Where the cell was last drawn, in grid client coordinates; empty before the first draw.
    const platform::Rect& LastDrawnRect() const { return lastDrawnRect_; }

  protected:
    void CloneInto(CGridCell& copy) const override;

  private:
    // Side of the box and the room around it.
    int32_t BoxSide() const;
    int32_t BoxMargin() const { return static_cast<int32_t>(GetMargin()); }

    bool checked_ = false;
    platform::Rect lastDrawnRect_{};
};

}  // namespace grid

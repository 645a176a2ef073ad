/*
 * Decides whether a cell gets a title tip and supplies its text, font and rectangles. The tip
 * itself still declines text that fits.
 */
#include "grid/GridCtrl.h"

namespace grid {

void CGridCtrl::ShowTitleTipFor(const CCellID& cell) {
    if (!titleTips_ || pointer_.Mode() != ModeIdle) {
        return;
    }
    CGridCellBase* object = GetCell(cell.row, cell.col);
    if (object == nullptr) {
        return;
    }
    const std::u16string text = object->GetTipText();
    platform::Rect textRect;
    if (text.empty() || object->IsEditing() || !GetCellRect(cell.row, cell.col, textRect) ||
        !object->GetTipTextArea(textRect)) {
        return;
    }
    // GetTipTextArea was given textRect to work on, so the cell's rectangle is fetched afresh: the
    // tip stays up over the whole cell.
    platform::Rect hoverRect;
    if (!GetCellRect(cell.row, cell.col, hoverRect)) {
        return;
    }
    titleTip_.Show(textRect, text, &hoverRect, object->GetFont(), kTitleTipTextColour,
                   kTitleTipBackColour);
}

void CGridCtrl::HideTitleTip() {
    if (titleTip_.IsCreated()) {
        titleTip_.Hide();
    }
}

}  // namespace grid

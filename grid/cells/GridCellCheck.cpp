/*
 * Handles the check cell's mark: setting it, turning it into text and back, and copying it.
 * SetCheck stores the mark and uses the rectangle of the last draw to ask the grid for a repaint.
 * MarkText writes the short form that ReadMark accepts, so a copied mark survives a paste.
 */
#include "grid/cells/GridCellCheck.h"

#include "grid/GridCtrl.h"

namespace grid {

namespace {
std::unique_ptr<platform::CObject> MakeCheckCell() {
    return std::make_unique<CGridCellCheck>();
}
}  // namespace

const platform::CRuntimeClass* CGridCellCheck::RuntimeClass() {
    static const platform::CRuntimeClass descriptor{"CGridCellCheck", sizeof(CGridCellCheck),
                                                    &MakeCheckCell, CGridCell::RuntimeClass()};
    return &descriptor;
}

void CGridCellCheck::SetCheck(bool checked) {
    checked_ = checked;
    CGridCtrl* grid = GetGrid();
    if (!lastDrawnRect_.IsEmpty() && grid != nullptr) {
        platform::Rect area = lastDrawnRect_;
        // The drawn rectangle includes its right and bottom edges, so both grow by one: a right
        // edge of 29 becomes 30.
        area.right += 1;
        area.bottom += 1;
        grid->InvalidateClientRect(area);
    }
}

namespace {

constexpr std::u16string_view kCheckedMark = u"1";
constexpr std::u16string_view kClearedMark = u"0";
// Spreadsheets write their truth values so.
constexpr std::u16string_view kCheckedWord = u"true";
constexpr std::u16string_view kClearedWord = u"false";

// Folds only A to Z in text, so lowerWord must already be lower case: "TRUE" matches "true".
bool SameIgnoringAsciiCase(std::u16string_view text, std::u16string_view lowerWord) {
    if (text.size() != lowerWord.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        if (unit >= u'A' && unit <= u'Z') {
            unit = static_cast<char16_t>(unit - u'A' + u'a');
        }
        if (unit != lowerWord[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::u16string_view CGridCellCheck::MarkText() const {
    return checked_ ? kCheckedMark : kClearedMark;
}

std::optional<bool> CGridCellCheck::ReadMark(std::u16string_view text) {
    if (text == kCheckedMark || SameIgnoringAsciiCase(text, kCheckedWord)) {
        return true;
    }
    if (text == kClearedMark || SameIgnoringAsciiCase(text, kClearedWord)) {
        return false;
    }
    return std::nullopt;
}

void CGridCellCheck::CloneInto(CGridCell& copy) const {
    CGridCell::CloneInto(copy);
    // The parameter admits other cell kinds; only a check cell has these fields to fill.
    if (auto* check = dynamic_cast<CGridCellCheck*>(&copy)) {
        check->checked_ = checked_;
        check->lastDrawnRect_ = lastDrawnRect_;
    }
}

}  // namespace grid

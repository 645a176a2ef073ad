#include "sheet/TabulaGrid.h"

#include <optional>

#include "grid/GridNotify.h"
#include "grid/cells/GridCell.h"
#include "grid/cells/GridCellCombo.h"
#include "grid/model/UndoStep.h"
#include "platform/VirtualKeys.h"
#include "sheet/ContextHeadings.h"
#include "sheet/RowRules.h"
#include "sheet/SheetLayout.h"

namespace sheet {

namespace {

// The key an edit ends with when it ends by losing the focus.
constexpr uint32_t kEndedByFocusLoss = 0;

void MakeList(CTabulaGrid& grid, int32_t row, int32_t column,
              const std::vector<std::u16string_view>& options) {
    grid.SetCellType(row, column, grid::CGridCellCombo::RuntimeClass());
    if (auto* list = dynamic_cast<grid::CGridCellCombo*>(grid.GetCell(row, column))) {
        list->SetChoiceList(ToStrings(options));
    }
}

// The first statement line, below the heading row.
constexpr int32_t kFirstStatementRow = kHeadingRow + 1;

// Keys that move the current cell; without one they only make the first current.
bool IsNavigationKey(uint32_t key) {
    switch (key) {
        case platform::VK_UP:
        case platform::VK_DOWN:
        case platform::VK_LEFT:
        case platform::VK_RIGHT:
        case platform::VK_TAB:
        case platform::VK_HOME:
        case platform::VK_END:
        case platform::VK_PRIOR:
        case platform::VK_NEXT:
            return true;
        default:
            return false;
    }
}

// Characters the grid starts an edit with (Escape and Tab never do).
bool StartsEdit(uint32_t character) {
    return character != platform::VK_ESCAPE && character != platform::VK_TAB;
}

}  // namespace

bool CTabulaGrid::TakeFirstStatementCell() {
    const grid::CCellID first(kFirstStatementRow, kLabelColumn);
    if (IsValid(GetFocusedCell()) || !IsValid(first) || first.row < GetFixedRowCount() ||
        first.col < GetFixedColumnCount()) {
        return false;
    }
    NotifyParent(first.row, first.col, grid::NotifySelChanging);
    SetSelectionStartCell(first);
    SelectCellRange({first.row, first.col, first.row, first.col});
    SetFocusedCell(first.row, first.col);
    NotifyParent(first.row, first.col, grid::NotifySelChanged);
    ScrollCellIntoView(first.row, first.col);
    return true;
}

void CTabulaGrid::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (IsNavigationKey(key) && TakeFirstStatementCell()) {
        return;
    }
    // F2 goes on to open the editor of the cell it made current.
    if (key == platform::VK_F2) {
        TakeFirstStatementCell();
    }
    CGridCtrl::OnKeyDown(key, repeat, flags);
}

void CTabulaGrid::OnChar(uint32_t character, uint32_t repeat, uint32_t flags) {
    if (StartsEdit(character) && !GetPlatform().GetSystem().GetKeyModifiers().control) {
        TakeFirstStatementCell();
    }
    CGridCtrl::OnChar(character, repeat, flags);
}

uint32_t CTabulaGrid::OnInputMethodChar(uint32_t character, uint32_t flags) {
    if (StartsEdit(character) && !GetPlatform().GetSystem().GetKeyModifiers().control) {
        TakeFirstStatementCell();
    }
    return CGridCtrl::OnInputMethodChar(character, flags);
}

void CTabulaGrid::OnCellEditEnded(int32_t row, int32_t column, std::u16string text) {
    const std::u16string before = GetItemText(row, column);
    const bool unchanged = text == before;
    const bool list = dynamic_cast<const grid::CGridCellCombo*>(GetCell(row, column)) != nullptr;
    // The pick and the row rules it applies are one step.
    const grid::UndoStep step(*this, list ? grid::kStepPick : grid::kStepTyping);
    CGridCtrl::OnCellEditEnded(row, column, text);
    // A cancelled edit, or one that lost the focus without a change, must not
    // reset the row: that would throw away the user's type and parameters.
    if (const std::optional<uint32_t> key = GetEditEndKey();
        key && (*key == platform::VK_ESCAPE || (*key == kEndedByFocusLoss && unchanged))) {
        return;
    }
    if (column == kCategoryColumn) {
        ApplyCategory(row, text);
        NoteContentChanged();
    } else if (column == kTypeColumn) {
        ApplyType(row, text);
        NoteContentChanged();
    }
    KeepHeadingsCurrent();
}

void CTabulaGrid::ClearSelectedText() {
    const grid::UndoStep step(*this, grid::kStepDelete);
    CGridCtrl::ClearSelectedText();
    KeepHeadingsCurrent();
}

bool CTabulaGrid::ApplyClipboardText(int32_t row, int32_t column,
                                     const platform::DataObject& data) {
    const grid::UndoStep step(*this, grid::kStepPaste);
    const bool applied = CGridCtrl::ApplyClipboardText(row, column, data);
    KeepHeadingsCurrent();
    return applied;
}

// Every parameter cell from firstColumn up to the one before the comment goes
// back to an empty plain cell; the replaced cells keep their colours.
void CTabulaGrid::ResetCells(int32_t row, int32_t firstColumn) {
    for (int32_t column = firstColumn; column <= GetColumnCount() - 2; ++column) {
        SetCellType(row, column, grid::CGridCell::RuntimeClass());
        SetItemText(row, column, u"");
    }
}

void CTabulaGrid::ApplyCategory(int32_t row, const std::u16string& category) {
    // The rules change colours and choice lists straight on the cells.
    JournalRow(row);
    ResetCells(row, kTypeColumn);
    const CategoryRule* rule = FindCategoryRule(category);
    if (rule != nullptr) {
        if (rule->types.empty()) {
            SetCellType(row, kTypeColumn, grid::CGridCell::RuntimeClass());
        } else {
            MakeList(*this, row, kTypeColumn, rule->types);
        }
        if (rule->seedsVariableValues) {
            for (int column : kVariableValueColumns) {
                SetItemText(row, column, kVariableSeed);
            }
        }
    }
    const platform::COLORREF colour = rule != nullptr ? rule->colour : kUncategorisedColour;
    for (int32_t column = 1; column < GetColumnCount(); ++column) {
        if (grid::CGridCellBase* cell = GetCell(row, column)) {
            cell->SetBackColor(colour);
        }
    }
    RepaintRow(row);
    RepaintRow(kHeadingRow);
}

void CTabulaGrid::ApplyType(int32_t row, const std::u16string& type) {
    const std::u16string category = GetItemText(row, kCategoryColumn);
    if (!CategoryHasTypeRules(category)) {
        return;
    }
    JournalRow(row);
    ResetCells(row, kFirstParameterColumn);
    if (const auto* variants = FindTypeVariants(category, type)) {
        MakeList(*this, row, kVariantColumn, *variants);
    }
    RepaintRow(row);
}

CTabulaGrid::StatementKey CTabulaGrid::ReadStatementKey(int32_t row) const {
    return {GetItemText(row, kCategoryColumn), GetItemText(row, kTypeColumn),
            GetItemText(row, kVariantColumn)};
}

// Headings naming the parameters of another statement than the one shown
// mislead; they follow the described row's category, type and variant.
void CTabulaGrid::KeepHeadingsCurrent() {
    const bool statementRow = headingsRow_ >= GetFixedRowCount() && headingsRow_ < GetRowCount();
    if (statementRow && ReadStatementKey(headingsRow_) != headingsKey_) {
        SetContextHeadings(headingsRow_);
    }
}

void CTabulaGrid::SetContextHeadings(int32_t row) {
    headingsRow_ = row;
    headingsKey_ = ReadStatementKey(row);
    const auto& [category, type, variant] = headingsKey_;
    const ContextHeadingTexts headings = ContextHeadingsFor(category, type, variant);
    // A heading that already reads right is left alone: relabelling for the
    // same statement changes nothing.
    for (int32_t column = kTypeColumn; column <= GetColumnCount() - 2; ++column) {
        const auto index = static_cast<std::size_t>(column - kTypeColumn);
        const std::u16string_view wanted = index < headings.size() ? headings[index] : u"";
        if (GetItemText(kHeadingRow, column) != wanted) {
            SetItemText(kHeadingRow, column, wanted);
        }
    }
    RepaintRow(kHeadingRow);
}

}  // namespace sheet

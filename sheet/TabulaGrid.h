#pragma once

#include <array>
#include <string>

#include "grid/GridCtrl.h"

namespace sheet {

// The statement sheet: a grid whose rows follow the category and type picked
// in them, and whose heading row names the selected row's parameters.
class CTabulaGrid : public grid::CGridCtrl {
  public:
    CTabulaGrid() = default;
    ~CTabulaGrid() override = default;

    // Commits the edit, then lays the row out again for its category or type.
    void OnCellEditEnded(int32_t row, int32_t column, std::u16string text) override;
    // Relabels the context headings for the row; any row, valid or not.
    void SetContextHeadings(int32_t row);

    // Makes the first statement's Label cell current, as a click on it would,
    // when no cell is; false when a cell already was (or the sheet has none).
    bool TakeFirstStatementCell();
    // Without a current cell the grid ignores keys; the sheet gives itself
    // one on the first navigation key or typed character instead.
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    void OnChar(uint32_t character, uint32_t repeat, uint32_t flags) override;
    uint32_t OnInputMethodChar(uint32_t character, uint32_t flags) override;

    // Pastes and clears can change the statement the headings describe.
    void ClearSelectedText() override;
    bool ApplyClipboardText(int32_t row, int32_t column, const platform::DataObject& data) override;

  private:
    // The category, type and variant texts of a row.
    using StatementKey = std::array<std::u16string, 3>;
    StatementKey ReadStatementKey(int32_t row) const;
    // Relabels when the statement the headings describe has changed since.
    void KeepHeadingsCurrent();

    void ApplyCategory(int32_t row, const std::u16string& category);
    void ApplyType(int32_t row, const std::u16string& type);
    void ResetCells(int32_t row, int32_t firstColumn);

    // The row the headings describe and what it held when they were written.
    int32_t headingsRow_ = -1;
    StatementKey headingsKey_;
};

}  // namespace sheet

#pragma once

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

  private:
    void ApplyCategory(int32_t row, const std::u16string& category);
    void ApplyType(int32_t row, const std::u16string& type);
    void ResetCells(int32_t row, int32_t firstColumn);
};

}  // namespace sheet

#pragma once

#include "platform/Accessibility.h"

namespace grid {

class CGridCtrl;

// The grid as a screen reader sees it, answered from the grid's public
// operations only. The grid owns it and outlives it.
class GridAccessTable final : public platform::AccessibleTable {
  public:
    explicit GridAccessTable(CGridCtrl& grid) : grid_(grid) {}

    int32_t RowCount() const override;
    int32_t ColumnCount() const override;
    int32_t HeadingRowCount() const override;
    int32_t HeadingColumnCount() const override;
    platform::AccessibleCell Cell(int32_t row, int32_t column) const override;
    int32_t FocusRow() const override;
    int32_t FocusColumn() const override;
    bool IsSelected(int32_t row, int32_t column) const override;
    int64_t SelectedCount() const override;
    std::vector<platform::AccessibleBlock> SelectedBlocks() const override;
    bool CellRect(int32_t row, int32_t column, platform::Rect& rect) const override;
    bool CellAt(platform::Point point, int32_t& row, int32_t& column) const override;
    bool Select(int32_t minRow, int32_t minColumn, int32_t maxRow, int32_t maxColumn) override;
    bool ClearSelection() override;
    bool Toggle(int32_t row, int32_t column) override;
    bool OpenList(int32_t row, int32_t column) override;

  private:
    CGridCtrl& grid_;
};

}  // namespace grid

#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "grid/CellId.h"

namespace grid {

// The positions inside the grid that hold no cell (a destroyed cell, or one
// the cell factory could not make). Such a place has nothing to select, so
// the selection leaves them out. Most grids have none, and then asking costs
// nothing.
class EmptySlots {
  public:
    void Note(int32_t row, int32_t column, bool empty);
    // Forgets every position outside the first `rows` rows and `columns` columns.
    void ClipTo(int32_t rows, int32_t columns);
    void Clear() { slots_.clear(); }
    bool Empty() const { return slots_.empty(); }
    // The empty positions inside a range, in reading order.
    std::vector<CCellID> Within(const CellRange& range) const;

  private:
    std::set<std::pair<int32_t, int32_t>> slots_;
};

}  // namespace grid

#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "grid/CellId.h"

namespace grid {

// The selected cells, kept as what the user selected: disjoint blocks (a
// range, whole rows or columns, everything) plus the odd single cell a
// Ctrl+click or a host adds. Selecting or clearing a million rows costs a
// handful of entries, not one per cell.
class CellSelection {
  public:
    // A key unique for every row and column a grid can have.
    static uint64_t Key(int32_t row, int32_t column) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(column)) << 32) |
               static_cast<uint32_t>(row);
    }

    // Ranges must be valid (non-negative and ordered); others change nothing.
    void Add(const CellRange& block);
    void Remove(const CellRange& block);
    void Add(int32_t row, int32_t column);
    void Remove(int32_t row, int32_t column);
    // Drops every cell outside the first `rows` rows and `columns` columns.
    void ClipTo(int32_t rows, int32_t columns);
    void Clear();

    bool Contains(int32_t row, int32_t column) const;
    bool Empty() const { return blocks_.empty() && singles_.empty(); }
    int64_t Size() const;
    // The smallest range holding every selected cell; invalid when empty.
    CellRange Bounds() const;
    // The selection as disjoint blocks (single cells as one-cell blocks), in
    // the order the walks visit them; a copy, for walks that change the grid.
    std::vector<CellRange> Blocks() const;
    // Bytes the selection keeps alive beyond its object, roughly.
    size_t Bytes() const;

  private:
    static int64_t Area(const CellRange& block);
    // Takes `cut` out of every block, splitting those it overlaps.
    void CutBlocks(const CellRange& cut);
    void EraseSingles(const CellRange& cut);

    std::vector<CellRange> blocks_;
    std::unordered_set<uint64_t> singles_;
};

}  // namespace grid

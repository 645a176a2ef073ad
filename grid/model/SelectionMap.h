#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "grid/CellId.h"

namespace grid {

// A set of cells keyed by a 64-bit key that is unique for every row and column
// a grid can have.
class SelectionMap {
  public:
    static uint64_t Key(int32_t row, int32_t column) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(column)) << 32) |
               static_cast<uint32_t>(row);
    }

    void Add(int32_t row, int32_t column) { cells_[Key(row, column)] = CCellID(row, column); }
    void Remove(int32_t row, int32_t column) { cells_.erase(Key(row, column)); }
    bool Contains(int32_t row, int32_t column) const {
        return cells_.find(Key(row, column)) != cells_.end();
    }
    std::size_t Size() const { return cells_.size(); }
    bool Empty() const { return cells_.empty(); }
    void Clear() { cells_.clear(); }
    // A copy of the entries, for walks that change the map as they go.
    std::vector<CCellID> Cells() const {
        std::vector<CCellID> cells;
        cells.reserve(cells_.size());
        for (const auto& entry : cells_) {
            cells.push_back(entry.second);
        }
        return cells;
    }
    // Visits the entries in the map's own order; the visit must not change the map.
    template <class Visit>
    void ForEach(Visit visit) const {
        for (const auto& entry : cells_) {
            visit(entry.second);
        }
    }
    void CopyFrom(const SelectionMap& other) { cells_ = other.cells_; }

  private:
    std::unordered_map<uint64_t, CCellID> cells_;
};

}  // namespace grid

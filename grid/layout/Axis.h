#pragma once

#include <cstdint>
#include <vector>

namespace grid {

// The sizes along one direction of the grid (row heights or column widths)
// with running sums kept in a Fenwick tree, so that origins, totals and "which
// index covers this offset" cost O(log n) however many rows a grid has.
class Axis {
  public:
    int32_t Count() const { return static_cast<int32_t>(sizes_.size()); }
    bool Contains(int32_t index) const { return index >= 0 && index < Count(); }

    // Growing appends entries of the given size; shrinking drops the last ones.
    void Resize(int32_t count, int32_t sizeForNew);
    void Clear();

    // -1 outside the axis.
    int32_t Size(int32_t index) const { return Contains(index) ? sizes_[Index(index)] : -1; }
    // False outside the axis or for a negative size.
    bool SetSize(int32_t index, int32_t size);

    // Sum of the sizes of [0, index); index is clamped to [0, Count()].
    int64_t SumBefore(int32_t index) const;
    // Sum of the sizes of [first, last).
    int64_t SumRange(int32_t first, int32_t last) const {
        return SumBefore(last) - SumBefore(first);
    }
    int64_t Total() const { return SumBefore(Count()); }

    // The first index i >= first for which SumRange(first, i + 1) >= amount;
    // Count() when the entries end first. amount must be positive.
    int32_t FindReaching(int32_t first, int64_t amount) const;
    // The first index i >= first for which SumRange(first, i + 1) > offset, for
    // offset >= 0; Count() when the entries end first.
    int32_t FindCovering(int32_t first, int64_t offset) const {
        return FindReaching(first, offset + 1);
    }

  private:
    static std::size_t Index(int32_t index) { return static_cast<std::size_t>(index); }
    // Smallest count k with SumBefore(k) >= target, or Count() + 1 when none.
    int32_t LowerBoundCount(int64_t target) const;

    std::vector<int32_t> sizes_;
    std::vector<int64_t> tree_;  // 1-based Fenwick tree over sizes_
};

}  // namespace grid

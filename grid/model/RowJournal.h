#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "grid/cells/GridCellBase.h"
#include "grid/model/UndoHistory.h"

namespace grid {

class CellStore;

// What a whole-row change asks of the grid when it is made or put back: row
// heights follow the cells, and only the rows touched repaint.
class RowTarget {
  public:
    // Rows [first, last) were rotated so that `middle` came first: heights follow.
    virtual void RowsRotated(int32_t first, int32_t middle, int32_t last) = 0;
    // The cells of rows [first, last) changed.
    virtual void RowsPutBack(int32_t first, int32_t last) = 0;

  protected:
    RowTarget() = default;
    RowTarget(const RowTarget&) = default;
    RowTarget& operator=(const RowTarget&) = default;
    ~RowTarget() = default;
};

// A rotation of rows made: exchanging rotates them back, and the next time on again.
// Holds no cells, so a move of any block costs the same few bytes.
class RowRotation final : public UndoChange {
  public:
    RowRotation(CellStore& store, RowTarget& target, int32_t first, int32_t middle, int32_t last,
                int32_t firstColumn)
        : store_(store),
          target_(target),
          first_(first),
          middle_(middle),
          last_(last),
          firstColumn_(firstColumn) {}
    void Exchange() override;
    size_t Bytes() const override { return sizeof(*this); }

  private:
    CellStore& store_;
    RowTarget& target_;
    int32_t first_;
    int32_t middle_;
    int32_t last_;
    int32_t firstColumn_;
};

// The cell objects a row held before they were replaced: exchanged with those in place.
class RowCellsChange final : public UndoChange {
  public:
    RowCellsChange(CellStore& store, RowTarget& target, int32_t row, int32_t firstColumn,
                   std::vector<std::unique_ptr<CGridCellBase>> cells)
        : store_(store),
          target_(target),
          row_(row),
          firstColumn_(firstColumn),
          cells_(std::move(cells)) {}
    void Exchange() override;
    size_t Bytes() const override;

  private:
    CellStore& store_;
    RowTarget& target_;
    int32_t row_;
    int32_t firstColumn_;
    std::vector<std::unique_ptr<CGridCellBase>> cells_;
};

}  // namespace grid

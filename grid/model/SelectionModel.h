#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "grid/CellId.h"
#include "grid/model/CellSelection.h"
#include "grid/model/CellStore.h"

namespace grid {

// The shape a selection takes as it is extended from the anchor to a cell.
enum class SelectionShape { None, All, Columns, Rows, Cells };

// The focus cell, the anchor a selection is extended from, the selected
// blocks and the snapshot a Ctrl+press keeps while a drag adds to it. Asks
// the cell store for the counts and the places that hold no cell; the grid
// repaints and notifies.
class SelectionModel {
  public:
    explicit SelectionModel(const CellStore& store) : store_(store) {}

    const CCellID& Focus() const { return focus_; }
    void SetFocus(const CCellID& cell) { focus_ = cell; }
    const CCellID& Anchor() const { return anchor_; }
    void SetAnchor(const CCellID& cell) { anchor_ = cell; }

    const CellSelection& Cells() const { return selected_; }
    bool Contains(int32_t row, int32_t column) const { return selected_.Contains(row, column); }
    void Add(int32_t row, int32_t column) { selected_.Add(row, column); }
    void Remove(int32_t row, int32_t column) { selected_.Remove(row, column); }
    // Puts a selection kept earlier back in place, for taking a step back.
    void Replace(CellSelection selected) { selected_ = std::move(selected); }
    int64_t Size() const { return selected_.Size(); }
    // The smallest range holding the selection; (rows, columns, -1, -1) when empty.
    CellRange Bounds() const;

    // Keeps the selection as it is, for a Ctrl+drag to add to.
    void TakeSnapshot() { snapshot_ = selected_; }
    void DropSnapshot() { snapshot_.Clear(); }
    // Forgets the selection and the snapshot.
    void Clear();
    // Drops every cell outside the first `rows` rows and `columns` columns.
    void ClipTo(int32_t rows, int32_t columns);

    // The block from the anchor to `current` in a shape; empty when the shape
    // selects nothing or `current` lies where it may not reach.
    std::optional<CellRange> Extent(const CCellID& current, SelectionShape shape) const;
    // Applies a range, raised past the headings: selecting replaces the
    // selection by the snapshot plus the range, deselecting takes the range
    // out. Returns the selection as it was, for repainting.
    CellSelection Apply(const CellRange& requested, bool selectCells);

  private:
    // Takes the places that hold no cell out of the selection.
    void LeaveOutHoles();

    const CellStore& store_;
    CCellID focus_;
    CCellID anchor_;
    CellSelection selected_;
    CellSelection snapshot_;
};

}  // namespace grid

#include "grid/model/RowJournal.h"

#include "grid/model/CellStore.h"

namespace grid {

namespace {
// Roughly what a cell object and its attributes take; the kinds differ.
constexpr size_t kCellEstimateBytes = 128;
}  // namespace

void RowRotation::Exchange() {
    // Rotating by the rest of the range undoes a rotation; the change then
    // holds the inverse, so the next exchange brings it on again.
    const int32_t inverse = first_ + (last_ - middle_);
    store_.RotateRowCells(first_, inverse, last_, firstColumn_);
    target_.RowsRotated(first_, inverse, last_);
    middle_ = inverse;
}

void RowCellsChange::Exchange() {
    store_.ExchangeRowCells(row_, firstColumn_, cells_);
    target_.RowsPutBack(row_, row_ + 1);
}

size_t RowCellsChange::Bytes() const {
    size_t bytes = sizeof(*this) + cells_.capacity() * sizeof(cells_.front());
    for (const auto& cell : cells_) {
        if (cell) {
            bytes += kCellEstimateBytes + cell->GetText().size() * sizeof(char16_t);
        }
    }
    return bytes;
}

}  // namespace grid

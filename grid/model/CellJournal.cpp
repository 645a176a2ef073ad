#include "grid/model/CellJournal.h"

#include <utility>

#include "grid/cells/CellState.h"
#include "grid/model/CellStore.h"

namespace grid {

namespace {
// Roughly what a cell object and its attributes take; the kinds differ.
constexpr size_t kCellEstimateBytes = 128;
}  // namespace

void TextChange::Exchange() {
    CGridCellBase* cell = store_.Cell(row_, column_);
    if (cell == nullptr) {
        return;
    }
    const CellText inPlace(cell->GetText());
    const bool wasModified = (cell->GetState() & StateModified) != 0;
    cell->SetText(text_.View());
    cell->SetState(modified_ ? cell->GetState() | StateModified
                             : cell->GetState() & ~StateModified);
    text_ = inPlace;
    modified_ = wasModified;
    target_.CellPutBack(row_, column_);
}

size_t TextChange::Bytes() const {
    // Texts past the inline room take a heap block of their own.
    return sizeof(*this) + text_.Size() * sizeof(char16_t);
}

void CellChange::Exchange() {
    if (!store_.IsValid(row_, column_)) {
        return;
    }
    // Focus is where the user is, not content: the mark stays with the place.
    if (const CGridCellBase* inPlace = store_.Cell(row_, column_); inPlace && cell_) {
        const uint32_t focus = inPlace->GetState() & StateFocused;
        cell_->SetState((cell_->GetState() & ~StateFocused) | focus);
    }
    store_.Exchange(row_, column_, cell_);
    target_.CellPutBack(row_, column_);
}

size_t CellChange::Bytes() const {
    if (!cell_) {
        return sizeof(*this);
    }
    return sizeof(*this) + kCellEstimateBytes + cell_->GetText().size() * sizeof(char16_t);
}

}  // namespace grid

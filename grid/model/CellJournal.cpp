#include "grid/model/CellJournal.h"

#include <algorithm>
#include <utility>

#include "grid/cells/CellState.h"
#include "grid/model/CellStore.h"

namespace grid {

namespace {
// Roughly what a cell object and its attributes take; the kinds differ.
constexpr size_t kCellEstimateBytes = 128;
}  // namespace

void TextBatch::Add(int32_t row, int32_t column, std::u16string_view text, bool modified) {
    entries_.push_back(
        {row, column, static_cast<uint32_t>(text.size()) | (modified ? kModifiedFlag : 0u)});
    texts_.insert(texts_.end(), text.begin(), text.end());
}

void TextBatch::Exchange() {
    std::vector<char16_t> replaced;
    replaced.reserve(texts_.size());
    size_t end = texts_.size();
    const auto exchange = [&](Entry& entry) {
        const size_t length = entry.lengthAndModified & kLengthMask;
        end -= length;
        const std::u16string_view kept(texts_.data() + end, length);
        CGridCellBase* cell = store_.Cell(entry.row, entry.column);
        if (cell == nullptr) {
            replaced.insert(replaced.end(), kept.begin(), kept.end());
            return;
        }
        const std::u16string inPlace = cell->GetText();
        const bool wasModified = (cell->GetState() & StateModified) != 0;
        cell->SetText(kept);
        const bool modified = (entry.lengthAndModified & kModifiedFlag) != 0;
        cell->SetState(modified ? cell->GetState() | StateModified
                                : cell->GetState() & ~StateModified);
        replaced.insert(replaced.end(), inPlace.begin(), inPlace.end());
        entry.lengthAndModified =
            static_cast<uint32_t>(inPlace.size()) | (wasModified ? kModifiedFlag : 0u);
        target_.CellPutBack(entry.row, entry.column);
    };
    if (forward_) {
        std::for_each(entries_.begin(), entries_.end(), exchange);
    } else {
        std::for_each(entries_.rbegin(), entries_.rend(), exchange);
    }
    forward_ = !forward_;
    texts_ = std::move(replaced);
    texts_.shrink_to_fit();
}

size_t TextBatch::Bytes() const {
    return sizeof(*this) + entries_.capacity() * sizeof(Entry) +
           texts_.capacity() * sizeof(char16_t);
}

void TextBatch::Compact() {
    entries_.shrink_to_fit();
    texts_.shrink_to_fit();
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

#include "grid/model/CellJournal.h"

#include <algorithm>
#include <utility>

#include "grid/cells/CellState.h"
#include "grid/cells/GridCell.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"
#include "grid/model/CellStore.h"

namespace grid {

namespace {
// Roughly what a cell object and its attributes take; the kinds differ.
constexpr size_t kCellEstimateBytes = 128;

// Where the user is says nothing of a cell's content; the modified mark is
// not shown, and an edit the host refused leaves it set.
constexpr uint32_t kUnseenStateBits = StateFocused | StateSelected | StateModified;

bool SameFont(const CGridCellBase& a, const CGridCellBase& b) {
    if (a.UsesDefaultFont() || b.UsesDefaultFont()) {
        return a.UsesDefaultFont() == b.UsesDefaultFont();
    }
    return a.GetFont() != nullptr && b.GetFont() != nullptr && *a.GetFont() == *b.GetFont();
}

// Whether two cells show the same; false for kinds whose whole content this
// cannot read, so that a change of theirs is never taken for none.
bool LookAlike(const CGridCellBase& a, const CGridCellBase& b) {
    const platform::CRuntimeClass* kind = a.GetRuntimeClass();
    if (kind != b.GetRuntimeClass()) {
        return false;
    }
    const bool same = a.GetText() == b.GetText() && a.GetImage() == b.GetImage() &&
                      a.GetData() == b.GetData() &&
                      (a.GetState() & ~kUnseenStateBits) == (b.GetState() & ~kUnseenStateBits) &&
                      a.GetFormat() == b.GetFormat() && a.GetMargin() == b.GetMargin() &&
                      a.GetTextColor() == b.GetTextColor() &&
                      a.GetBackColor() == b.GetBackColor() && SameFont(a, b);
    if (!same) {
        return false;
    }
    if (kind == CGridCell::RuntimeClass()) {
        return true;
    }
    if (kind == CGridCellCheck::RuntimeClass()) {
        return dynamic_cast<const CGridCellCheck&>(a).GetCheck() ==
               dynamic_cast<const CGridCellCheck&>(b).GetCheck();
    }
    if (kind == CGridCellCombo::RuntimeClass()) {
        const auto& listA = dynamic_cast<const CGridCellCombo&>(a);
        const auto& listB = dynamic_cast<const CGridCellCombo&>(b);
        return listA.GetChoiceList() == listB.GetChoiceList() &&
               listA.GetListStyle() == listB.GetListStyle();
    }
    return false;
}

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

bool TextBatch::ChangesNothing(std::unordered_set<uint64_t>& earlier) const {
    // Once exchanged, the batch no longer holds the texts from before its step.
    if (forward_) {
        return false;
    }
    // In the order of recording, the texts lie front to back; the first entry
    // of a cell holds its text from before the step.
    size_t start = 0;
    return std::all_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        const size_t length = entry.lengthAndModified & kLengthMask;
        const std::u16string_view kept(texts_.data() + start, length);
        start += length;
        if (!earlier.insert(UndoPlaceKey(entry.row, entry.column)).second) {
            return true;
        }
        const CGridCellBase* cell = store_.Cell(entry.row, entry.column);
        return cell != nullptr && cell->GetText() == kept;
    });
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

bool CellChange::ChangesNothing(std::unordered_set<uint64_t>& earlier) const {
    if (!store_.IsValid(row_, column_)) {
        return false;
    }
    if (!earlier.insert(UndoPlaceKey(row_, column_)).second) {
        return true;
    }
    const CGridCellBase* inPlace = store_.Cell(row_, column_);
    if (inPlace == nullptr || cell_ == nullptr) {
        return inPlace == cell_.get();
    }
    return LookAlike(*cell_, *inPlace);
}

size_t CellChange::Bytes() const {
    if (!cell_) {
        return sizeof(*this);
    }
    return sizeof(*this) + kCellEstimateBytes + cell_->GetText().size() * sizeof(char16_t);
}

}  // namespace grid

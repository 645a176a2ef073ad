/*
 * Keeps a set of selected cells as disjoint rectangular blocks plus a hash set of single cells, so
 * a large range costs one entry. The size is a plain sum over both containers, which works because
 * no cell is ever held twice: adding a block first cuts its area out of the old blocks and
 * singles, and adding one cell first asks whether it is already held. Removal uses the same two
 * cutting steps without the final insert. Single cells travel as 64-bit keys that are turned back
 * into row and column when a walk, a clip or the bounds need them.
 */
#include "grid/model/CellSelection.h"

#include <algorithm>

namespace grid {

namespace {

// Inverse of Key: the low 32 bits are the row and the high 32 bits the column. Row 3, column 2 is
// stored as 0x0000000200000003 and comes back as (3, 2).
CCellID FromKey(uint64_t key) {
    constexpr int kColumnShift = 32;
    return CCellID(static_cast<int32_t>(static_cast<uint32_t>(key)),
                   static_cast<int32_t>(static_cast<uint32_t>(key >> kColumnShift)));
}

// Both ends of a range are inclusive, hence <=: ranges that share just one row and one column
// already overlap.
bool Overlap(const CellRange& a, const CellRange& b) {
    return a.minRow <= b.maxRow && b.minRow <= a.maxRow && a.minCol <= b.maxCol &&
           b.minCol <= a.maxCol;
}

}  // namespace

// Widened to 64 bits before subtracting and multiplying, because a range over many rows and
// columns can exceed 32 bits. Rows 2 to 4 and columns 1 to 5 give 3 * 5 = 15.
int64_t CellSelection::Area(const CellRange& block) {
    return (static_cast<int64_t>(block.maxRow) - block.minRow + 1) *
           (static_cast<int64_t>(block.maxCol) - block.minCol + 1);
}

void CellSelection::Add(const CellRange& block) {
    if (!block.IsValid()) {
        return;
    }
    // A one-cell range goes to the hash set, so that many separate clicks do not lengthen the
    // block list that Contains scans from front to back.
    if (block.minRow == block.maxRow && block.minCol == block.maxCol) {
        Add(block.minRow, block.minCol);
        return;
    }
    // The area must be free in both containers before the block goes in, or Size would count the
    // shared cells twice. With rows 0 to 9 held and rows 5 to 14 added over the same columns, the
    // old block shrinks to rows 0 to 4.
    CutBlocks(block);
    EraseSingles(block);
    blocks_.push_back(block);
}

void CellSelection::Remove(const CellRange& block) {
    if (!block.IsValid()) {
        return;
    }
    CutBlocks(block);
    EraseSingles(block);
}

void CellSelection::Add(int32_t row, int32_t column) {
    // Negative numbers are turned away before Key, whose unsigned casts would make them look like
    // huge coordinates.
    if (row < 0 || column < 0 || Contains(row, column)) {
        return;
    }
    singles_.insert(Key(row, column));
}

void CellSelection::Remove(int32_t row, int32_t column) {
    // A cell found among the singles cannot also lie in a block, so the erase finishes the job.
    // Otherwise a one-cell cut is made, which may split a block into as many as four.
    if (row < 0 || column < 0 || singles_.erase(Key(row, column)) != 0) {
        return;
    }
    CutBlocks(CellRange(row, column, row, column));
}

void CellSelection::ClipTo(int32_t rows, int32_t columns) {
    std::vector<CellRange> kept;
    kept.reserve(blocks_.size());
    for (CellRange block : blocks_) {
        // Only the far edges move, so blocks that were disjoint stay disjoint. A block starting
        // past the limit ends up with its maximum below its minimum and is dropped: rows 8 to 12
        // clipped to 5 rows become 8 to 4.
        block.maxRow = std::min(block.maxRow, rows - 1);
        block.maxCol = std::min(block.maxCol, columns - 1);
        if (block.IsValid()) {
            kept.push_back(block);
        }
    }
    blocks_ = std::move(kept);
    std::erase_if(singles_, [rows, columns](uint64_t key) {
        const CCellID cell = FromKey(key);
        return cell.row >= rows || cell.col >= columns;
    });
}

void CellSelection::Clear() {
    blocks_.clear();
    singles_.clear();
}

bool CellSelection::Contains(int32_t row, int32_t column) const {
    for (const CellRange& block : blocks_) {
        if (row >= block.minRow && row <= block.maxRow && column >= block.minCol &&
            column <= block.maxCol) {
            return true;
        }
    }
    return !singles_.empty() && row >= 0 && column >= 0 &&
           singles_.find(Key(row, column)) != singles_.end();
}

int64_t CellSelection::Size() const {
    auto size = static_cast<int64_t>(singles_.size());
    for (const CellRange& block : blocks_) {
        size += Area(block);
    }
    return size;
}

CellRange CellSelection::Bounds() const {
    CellRange bounds;
    // The flag is needed because the default range is no real block; merging with its values would
    // distort the minimum and maximum.
    bool any = false;
    const auto take = [&bounds, &any](const CellRange& block) {
        if (!any) {
            bounds = block;
            any = true;
            return;
        }
        bounds.minRow = std::min(bounds.minRow, block.minRow);
        bounds.minCol = std::min(bounds.minCol, block.minCol);
        bounds.maxRow = std::max(bounds.maxRow, block.maxRow);
        bounds.maxCol = std::max(bounds.maxCol, block.maxCol);
    };
    for (const CellRange& block : blocks_) {
        take(block);
    }
    for (const uint64_t key : singles_) {
        const CCellID cell = FromKey(key);
        take(CellRange(cell.row, cell.col, cell.row, cell.col));
    }
    return bounds;
}

std::vector<CellRange> CellSelection::Blocks() const {
    std::vector<CellRange> blocks = blocks_;
    std::vector<CCellID> singles;
    singles.reserve(singles_.size());
    for (const uint64_t key : singles_) {
        singles.push_back(FromKey(key));
    }
    // Single cells in reading order, so walks do not depend on hashing.
    std::sort(singles.begin(), singles.end(), [](const CCellID& a, const CCellID& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    blocks.reserve(blocks.size() + singles.size());
    for (const CCellID& cell : singles) {
        blocks.emplace_back(cell.row, cell.col, cell.row, cell.col);
    }
    return blocks;
}

void CellSelection::CutBlocks(const CellRange& cut) {
    // Most cuts miss every block: those cost no allocation.
    if (std::none_of(blocks_.begin(), blocks_.end(),
                     [&cut](const CellRange& block) { return Overlap(block, cut); })) {
        return;
    }
    std::vector<CellRange> pieces;
    // One block leaves at most four pieces, a net gain of three. This is a starting size only,
    // since a cut across several blocks may need more.
    pieces.reserve(blocks_.size() + 3);
    for (const CellRange& block : blocks_) {
        if (!Overlap(block, cut)) {
            pieces.push_back(block);
            continue;
        }
        // Pieces above and below keep the block's full width, while those left and right span only
        // the rows shared with the cut, so none overlap. Cutting rows 3 to 5, columns 4 to 6 out
        // of a 10 by 10 block leaves 30 cells above, 12 left, 9 right and 40 below: 91, which is
        // 100 less the 9 cut.
        if (block.minRow < cut.minRow) {
            pieces.emplace_back(block.minRow, block.minCol, cut.minRow - 1, block.maxCol);
        }
        const int32_t top = std::max(block.minRow, cut.minRow);
        const int32_t bottom = std::min(block.maxRow, cut.maxRow);
        if (block.minCol < cut.minCol) {
            pieces.emplace_back(top, block.minCol, bottom, cut.minCol - 1);
        }
        if (block.maxCol > cut.maxCol) {
            pieces.emplace_back(top, cut.maxCol + 1, bottom, block.maxCol);
        }
        if (block.maxRow > cut.maxRow) {
            pieces.emplace_back(cut.maxRow + 1, block.minCol, block.maxRow, block.maxCol);
        }
    }
    blocks_ = std::move(pieces);
}

void CellSelection::EraseSingles(const CellRange& cut) {
    if (singles_.empty()) {
        return;
    }
    // Walks whichever is smaller, the singles or the cut. With 1000 singles and a cut of 10 cells
    // it does 10 lookups; with a cut of a million cells it scans the 1000 singles instead.
    if (static_cast<int64_t>(singles_.size()) <= Area(cut)) {
        std::erase_if(singles_, [&cut](uint64_t key) {
            const CCellID cell = FromKey(key);
            return cut.InRange(cell.row, cell.col);
        });
        return;
    }
    for (int32_t row = cut.minRow; row <= cut.maxRow; ++row) {
        for (int32_t column = cut.minCol; column <= cut.maxCol; ++column) {
            singles_.erase(Key(row, column));
        }
    }
}

size_t CellSelection::Bytes() const {
    // A hash set entry costs its key, a link and a bucket.
    constexpr size_t kSingleBytes = 3 * sizeof(uint64_t);
    return blocks_.capacity() * sizeof(CellRange) + singles_.size() * kSingleBytes;
}

}  // namespace grid

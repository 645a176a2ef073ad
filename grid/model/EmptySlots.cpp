/*
 * Holds the positions without a cell in a set ordered by row, then column, so that cutting it down
 * and listing a range need no walk over the table.
 */
#include "grid/model/EmptySlots.h"

namespace grid {

void EmptySlots::Note(int32_t row, int32_t column, bool empty) {
    if (empty) {
        slots_.emplace(row, column);
    } else if (!slots_.empty()) {
        slots_.erase({row, column});
    }
}

void EmptySlots::ClipTo(int32_t rows, int32_t columns) {
    std::erase_if(slots_, [rows, columns](const std::pair<int32_t, int32_t>& slot) {
        return slot.first >= rows || slot.second >= columns;
    });
}

std::vector<CCellID> EmptySlots::Within(const CellRange& range) const {
    std::vector<CCellID> found;
    if (!range.IsValid()) {
        return found;
    }
    // Ordered by row first: only the rows of the range are visited.
    for (auto it = slots_.lower_bound({range.minRow, range.minCol});
         it != slots_.end() && it->first <= range.maxRow; ++it) {
        // The walk passes through whole rows, so columns are tested here: for rows 1-2, columns
        // 2-3, slot (2,0) is visited but left out.
        if (it->second >= range.minCol && it->second <= range.maxCol) {
            found.emplace_back(it->first, it->second);
        }
    }
    return found;
}

}  // namespace grid

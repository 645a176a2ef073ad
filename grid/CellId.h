#pragma once

#include <cstdint>

namespace grid {

// A cell's address; -1 in either part means no cell.
struct CCellID {
    int32_t row = -1;
    int32_t col = -1;

    CCellID() = default;
    CCellID(int32_t r, int32_t c) : row(r), col(c) {}
    bool IsValid() const { return row >= 0 && col >= 0; }
    friend bool operator==(const CCellID&, const CCellID&) = default;
};

// A block of cells, all bounds inclusive; (-1, -1, -1, -1) is the empty range.
struct CellRange {
    int32_t minRow = -1;
    int32_t minCol = -1;
    int32_t maxRow = -1;
    int32_t maxCol = -1;

    CellRange() = default;
    CellRange(int32_t r0, int32_t c0, int32_t r1, int32_t c1)
        : minRow(r0), minCol(c0), maxRow(r1), maxCol(c1) {}
    bool IsValid() const {
        return minRow >= 0 && minCol >= 0 && maxRow >= 0 && maxCol >= 0 && minRow <= maxRow &&
               minCol <= maxCol;
    }
    bool InRange(int32_t row, int32_t col) const {
        return IsValid() && row >= minRow && row <= maxRow && col >= minCol && col <= maxCol;
    }
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

}  // namespace grid

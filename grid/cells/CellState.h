#pragma once

#include <cstdint>

namespace grid {

// Bits of a cell's state word.
inline constexpr uint32_t StateFocused = 0x01;
inline constexpr uint32_t StateSelected = 0x02;
inline constexpr uint32_t StateReadOnly = 0x08;
inline constexpr uint32_t StateFixed = 0x10;
inline constexpr uint32_t StateFixedRow = 0x20;
inline constexpr uint32_t StateFixedColumn = 0x40;
inline constexpr uint32_t StateModified = 0x80;

// Markers meaning "take the default cell's value".
inline constexpr uint32_t kDefaultFormat = 0xFFFFFFFFu;
inline constexpr uint32_t kDefaultMargin = 0xFFFFFFFFu;
inline constexpr int32_t kNoImage = -1;

// The format every default cell starts with: left, vertically centred, one
// line, no prefix, ellipsis at the end.
inline constexpr uint32_t kDefaultCellFormat = 0x8824;

}  // namespace grid

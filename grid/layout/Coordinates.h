#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace grid {

// Row heights and column widths may each be as large as int32 allows, so their
// sums are taken in 64 bits. A window coordinate worked out from them is held
// within this bound: far beyond any screen, and far enough from the int32
// limits that adding another such coordinate, a margin or a line width cannot
// overflow. Anything past it lies outside the window anyway.
inline constexpr int32_t kMaxCoordinate = std::numeric_limits<int32_t>::max() / 4;

inline int32_t ClampCoordinate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, -kMaxCoordinate, kMaxCoordinate));
}

}  // namespace grid

/*
 * Packs three 8-bit channels into one integer, red lowest, and takes them apart again.
 */
#pragma once

#include <cstdint>

namespace platform {

// 0x00BBGGRR.
using COLORREF = uint32_t;

// Never a real colour: "use the default cell's colour".
inline constexpr COLORREF kDefaultColor = 0xFF000000u;

// RGB(1, 2, 3) gives 0x00030201. The top byte stays zero, so no result can equal kDefaultColor.
constexpr COLORREF RGB(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
           (static_cast<COLORREF>(blue) << 16);
}
constexpr uint8_t GetRValue(COLORREF c) {
    return static_cast<uint8_t>(c & 0xFF);
}
constexpr uint8_t GetGValue(COLORREF c) {
    return static_cast<uint8_t>((c >> 8) & 0xFF);
}
constexpr uint8_t GetBValue(COLORREF c) {
    return static_cast<uint8_t>((c >> 16) & 0xFF);
}

}  // namespace platform

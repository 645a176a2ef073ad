/*
 * Gives flags to be joined with bitwise OR, so one word holds alignment, wrapping and measuring
 * together. DT_LEFT is zero and cannot be tested with a mask: left means neither DT_CENTER nor
 * DT_RIGHT is set.
 */
#pragma once

#include <cstdint>

namespace platform {

// Text-drawing flags, combined in a cell's format word.
inline constexpr uint32_t DT_LEFT = 0x0000;
inline constexpr uint32_t DT_CENTER = 0x0001;
inline constexpr uint32_t DT_RIGHT = 0x0002;
inline constexpr uint32_t DT_VCENTER = 0x0004;
inline constexpr uint32_t DT_BOTTOM = 0x0008;
inline constexpr uint32_t DT_WORDBREAK = 0x0010;
inline constexpr uint32_t DT_SINGLELINE = 0x0020;
inline constexpr uint32_t DT_EXPANDTABS = 0x0040;
inline constexpr uint32_t DT_NOCLIP = 0x0100;
inline constexpr uint32_t DT_CALCRECT = 0x0400;
inline constexpr uint32_t DT_NOPREFIX = 0x0800;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;

}  // namespace platform

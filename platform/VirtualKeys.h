/*
 * Names keys by number for comparison with the key argument of key-down and key-up handlers. The
 * codes identify keys, not characters, so they don't apply to the character handler.
 */
#pragma once

#include <cstdint>

namespace platform {

// Virtual-key codes of the keys the grid and its editors react to.
inline constexpr uint32_t VK_LBUTTON = 0x01;
inline constexpr uint32_t VK_BACK = 0x08;
inline constexpr uint32_t VK_TAB = 0x09;
inline constexpr uint32_t VK_RETURN = 0x0D;
inline constexpr uint32_t VK_SHIFT = 0x10;
inline constexpr uint32_t VK_CONTROL = 0x11;
// The Alt key; the key that opens a context menu is VK_APPS.
inline constexpr uint32_t VK_MENU = 0x12;
inline constexpr uint32_t VK_ESCAPE = 0x1B;
inline constexpr uint32_t VK_SPACE = 0x20;
// Page Up; VK_NEXT is Page Down.
inline constexpr uint32_t VK_PRIOR = 0x21;
inline constexpr uint32_t VK_NEXT = 0x22;
inline constexpr uint32_t VK_END = 0x23;
inline constexpr uint32_t VK_HOME = 0x24;
inline constexpr uint32_t VK_LEFT = 0x25;
inline constexpr uint32_t VK_UP = 0x26;
inline constexpr uint32_t VK_RIGHT = 0x27;
inline constexpr uint32_t VK_DOWN = 0x28;
inline constexpr uint32_t VK_INSERT = 0x2D;
inline constexpr uint32_t VK_DELETE = 0x2E;
// Letter keys use their uppercase ASCII code, whether or not Shift is held.
inline constexpr uint32_t VK_A = 0x41;
inline constexpr uint32_t VK_C = 0x43;
inline constexpr uint32_t VK_V = 0x56;
inline constexpr uint32_t VK_X = 0x58;
inline constexpr uint32_t VK_Y = 0x59;
inline constexpr uint32_t VK_Z = 0x5A;
// The context-menu ("application") key.
inline constexpr uint32_t VK_APPS = 0x5D;
inline constexpr uint32_t VK_ADD = 0x6B;
// Function keys run consecutively: key n is 0x6F + n, so F10 is 0x79.
inline constexpr uint32_t VK_F2 = 0x71;
inline constexpr uint32_t VK_F4 = 0x73;
inline constexpr uint32_t VK_F10 = 0x79;

}  // namespace platform

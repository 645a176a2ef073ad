#pragma once

#include <QKeyEvent>
#include <cstdint>
#include <vector>

namespace platform::qt {

// The virtual-key code of a Qt key event; 0 for keys the grid has no code for.
uint32_t VirtualKeyOf(const QKeyEvent& event);

// The character codes a key press yields, one per UTF-16 unit: Tab 9, Enter
// 13, Escape 27, Backspace 8, and the control code for Ctrl with a letter.
std::vector<uint32_t> CharactersOf(const QKeyEvent& event);

// Whether the key asks for a context menu: the Menu key, or Shift+F10.
bool IsContextMenuKey(const QKeyEvent& event);

}  // namespace platform::qt

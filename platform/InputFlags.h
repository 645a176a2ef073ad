#pragma once

#include <cstdint>

namespace platform {

// Key-state flags that come with mouse messages.
inline constexpr uint32_t MK_LBUTTON = 0x0001;
inline constexpr uint32_t MK_RBUTTON = 0x0002;
inline constexpr uint32_t MK_SHIFT = 0x0004;
inline constexpr uint32_t MK_CONTROL = 0x0008;
inline constexpr uint32_t MK_MBUTTON = 0x0010;

// Modifier keys held while a key message is handled.
struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// Answers of the dialog-code query.
inline constexpr uint32_t DLGC_WANTARROWS = 0x0001;
inline constexpr uint32_t DLGC_WANTTAB = 0x0002;
inline constexpr uint32_t DLGC_WANTALLKEYS = 0x0004;
inline constexpr uint32_t DLGC_WANTCHARS = 0x0080;

// Hit-test code of a window's client area.
inline constexpr uint32_t HTCLIENT = 1;

}  // namespace platform

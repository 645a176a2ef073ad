/*
 * Translates mouse buttons and modifier keys from Qt's flags into one word of MK_* bits, and back
 * again through one function for the buttons and one for the modifiers.
 */
#pragma once

#include <Qt>
#include <cstdint>

#include "platform/InputFlags.h"

namespace platform::qt {

// The MK_* key state of Qt's buttons and modifiers.
inline uint32_t ToMouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    // Alt, Meta and the extra buttons have no bit here, so a round trip loses them: left button
    // with Ctrl+Alt comes back as left button with Ctrl.
    uint32_t flags = 0;
    flags |= (buttons & Qt::LeftButton) != 0 ? MK_LBUTTON : 0;
    flags |= (buttons & Qt::RightButton) != 0 ? MK_RBUTTON : 0;
    flags |= (buttons & Qt::MiddleButton) != 0 ? MK_MBUTTON : 0;
    flags |= (modifiers & Qt::ShiftModifier) != 0 ? MK_SHIFT : 0;
    flags |= (modifiers & Qt::ControlModifier) != 0 ? MK_CONTROL : 0;
    return flags;
}

inline Qt::MouseButtons ToQtButtons(uint32_t flags) {
    Qt::MouseButtons buttons;
    buttons.setFlag(Qt::LeftButton, (flags & MK_LBUTTON) != 0);
    buttons.setFlag(Qt::RightButton, (flags & MK_RBUTTON) != 0);
    buttons.setFlag(Qt::MiddleButton, (flags & MK_MBUTTON) != 0);
    return buttons;
}

inline Qt::KeyboardModifiers ToQtModifiers(uint32_t flags) {
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, (flags & MK_SHIFT) != 0);
    modifiers.setFlag(Qt::ControlModifier, (flags & MK_CONTROL) != 0);
    return modifiers;
}

}  // namespace platform::qt

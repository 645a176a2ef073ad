/*
 * Pointer shapes with explicit values that are not consecutive.
 */
#pragma once

namespace platform {

enum class CursorShape {
    Arrow = 0x7F00,
    Wait = 0x7F02,
    SizeWestEast = 0x7F84,
    SizeNorthSouth = 0x7F85,
};

}  // namespace platform

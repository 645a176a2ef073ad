#pragma once

#include <cstdint>

namespace grid {

// Notification codes the grid sends its host.
inline constexpr int32_t NotifyClick = -2;
inline constexpr int32_t NotifyDoubleClick = -3;
inline constexpr int32_t NotifyRightClick = -5;
inline constexpr int32_t NotifySelChanging = -100;
inline constexpr int32_t NotifySelChanged = -101;
inline constexpr int32_t NotifyBeginEdit = -175;
inline constexpr int32_t NotifyEndEdit = -176;

// Control identifier of the in-place editors.
inline constexpr uint32_t kInPlaceEditorId = 8;

}  // namespace grid

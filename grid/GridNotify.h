#pragma once

#include <cstdint>

#include "platform/Notifications.h"

namespace grid {

// Notification codes the grid sends its host.
inline constexpr int32_t NotifyClick = -2;
inline constexpr int32_t NotifyDoubleClick = -3;
inline constexpr int32_t NotifyRightClick = -5;
inline constexpr int32_t NotifySelChanging = -100;
inline constexpr int32_t NotifySelChanged = -101;
inline constexpr int32_t NotifyBeginEdit = -175;
inline constexpr int32_t NotifyEndEdit = -176;
// After a paste whose text reached past the last row or column: the record
// is a PasteCutOff.
inline constexpr int32_t NotifyPasteCutOff = -190;

// How much of a pasted text was left out. It begins as a GridNotification
// does, with the paste's top-left cell, so a host that reads every
// notification as one reads this one safely.
struct PasteCutOff {
    platform::NMHDR hdr;
    int32_t row = -1;
    int32_t column = -1;
    // Lines of text below the last row; empty lines after the last text are
    // no rows.
    int32_t rowsLeftOut = 0;
    // Fields of the widest line right of the last column.
    int32_t columnsLeftOut = 0;
};

// Control identifier of the in-place editors.
inline constexpr uint32_t kInPlaceEditorId = 8;

}  // namespace grid

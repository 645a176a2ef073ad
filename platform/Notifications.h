#pragma once

#include <cstdint>
#include <string>

#include "platform/Color.h"
#include "platform/LogFont.h"

namespace platform {

class Window;

// Header common to every notification record.
struct NMHDR {
    const Window* hwndFrom = nullptr;
    uint32_t idFrom = 0;
    int32_t code = 0;
};

// Sent by the grid to its host.
struct GridNotification {
    NMHDR hdr;
    int32_t row = -1;
    int32_t column = -1;
};

inline constexpr uint32_t kCellItemText = 0x01;
inline constexpr uint32_t kCellItemData = 0x04;

// Cell attributes carried by an editor's end-of-edit record; the mask says
// which fields are meaningful.
struct CellItem {
    int32_t row = -1;
    int32_t column = -1;
    uint32_t mask = 0;
    uint32_t state = 0;
    uint32_t format = 0;
    int32_t image = -1;
    COLORREF backColour = kDefaultColor;
    COLORREF textColour = kDefaultColor;
    intptr_t data = 0;
    LOGFONT font{};
    uint32_t margin = 0;
    std::u16string text;
};

// Sent by an in-place editor to the grid when editing ends.
struct DisplayInfoRequest {
    NMHDR hdr;
    CellItem item;
};

}  // namespace platform

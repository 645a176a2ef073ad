#pragma once

namespace platform {

// Indices of the system metrics the grid reads.
enum class SystemMetric {
    VerticalScrollBarWidth = 2,       // SM_CXVSCROLL
    HorizontalScrollBarHeight = 3,    // SM_CYHSCROLL
    BorderWidth = 5,                  // SM_CXBORDER
    BorderHeight = 6,                 // SM_CYBORDER
    HorizontalScrollArrowWidth = 21,  // SM_CXHSCROLL
};

}  // namespace platform

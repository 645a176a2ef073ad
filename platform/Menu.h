#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One entry of a popup menu; "&" marks the mnemonic, a tab the shortcut text.
struct MenuItem {
    uint32_t command = 0;
    std::u16string text;
    bool enabled = true;
    bool separator = false;
};

}  // namespace platform

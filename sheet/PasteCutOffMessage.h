#pragma once

#include <cstdint>
#include <string>

namespace sheet {

// Told in the status bar after a paste that reached past the sheet's last
// line or column: how many rows and columns of the text were left out.
std::u16string PasteCutOffMessage(int32_t rowsLeftOut, int32_t columnsLeftOut);

}  // namespace sheet

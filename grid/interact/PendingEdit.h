#pragma once

#include <cstdint>

#include "grid/CellId.h"
#include "platform/Geometry.h"
#include "platform/VirtualKeys.h"

namespace grid {

// The character an editor opened by a click or by F2 starts with: the caret
// goes after the text.
inline constexpr uint32_t kOpenWithCaretAtEnd = platform::VK_LBUTTON;

class CGridCtrl;

// A press on the focus cell's text: the release opens the cell's editor,
// unless the pointer moved in between, when the release clears the selection.
class PendingEdit {
  public:
    explicit PendingEdit(CGridCtrl& grid) : grid_(grid) {}

    // Whether a press without Ctrl at `point` on `cell` waits to edit it.
    bool Begins(const CCellID& cell, const CCellID& focus, platform::Point point) const;
    // The release; `moved` when the pointer moved after the press.
    void Release(bool moved, const CCellID& pressed, platform::Point point);

  private:
    CGridCtrl& grid_;
};

}  // namespace grid

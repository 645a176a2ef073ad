#pragma once

#include "grid/cells/GridCell.h"

namespace grid {

// A cell with a check box at its left edge, followed by its text.
class CGridCellCheck : public CGridCell {
public:
    static const platform::CRuntimeClass* RuntimeClass();
    const platform::CRuntimeClass* GetRuntimeClass() const override { return RuntimeClass(); }

    // Once the cell has been drawn, also asks for the box to be repainted.
    void SetCheck(bool checked);
    bool GetCheck() const { return checked_; }

    // Where the cell was last drawn, in grid client coordinates; empty before the first draw.
    const platform::Rect& LastDrawnRect() const { return lastDrawnRect_; }

private:
    bool checked_ = false;
    platform::Rect lastDrawnRect_{};
};

}  // namespace grid

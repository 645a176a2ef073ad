#include "grid/cells/GridCellCheck.h"

#include "grid/GridCtrl.h"

namespace grid {

namespace {
std::unique_ptr<platform::CObject> MakeCheckCell() {
    return std::make_unique<CGridCellCheck>();
}
}  // namespace

const platform::CRuntimeClass* CGridCellCheck::RuntimeClass() {
    static const platform::CRuntimeClass descriptor{"CGridCellCheck", sizeof(CGridCellCheck),
                                                    &MakeCheckCell, CGridCell::RuntimeClass()};
    return &descriptor;
}

void CGridCellCheck::SetCheck(bool checked) {
    checked_ = checked;
    CGridCtrl* grid = GetGrid();
    if (!lastDrawnRect_.IsEmpty() && grid != nullptr) {
        platform::Rect area = lastDrawnRect_;
        area.right += 1;
        area.bottom += 1;
        grid->InvalidateClientRect(area);
    }
}

void CGridCellCheck::CloneInto(CGridCell& copy) const {
    CGridCell::CloneInto(copy);
    if (auto* check = dynamic_cast<CGridCellCheck*>(&copy)) {
        check->checked_ = checked_;
        check->lastDrawnRect_ = lastDrawnRect_;
    }
}

}  // namespace grid

#include "grid/cells/GridCellCombo.h"

namespace grid {

namespace {
std::unique_ptr<platform::CObject> MakeComboCell() {
    return std::make_unique<CGridCellCombo>();
}
}  // namespace

const platform::CRuntimeClass* CGridCellCombo::RuntimeClass() {
    static const platform::CRuntimeClass descriptor{"CGridCellCombo", sizeof(CGridCellCombo),
                                                    &MakeComboCell, CGridCell::RuntimeClass()};
    return &descriptor;
}

}  // namespace grid

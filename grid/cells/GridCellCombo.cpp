/*
 * Registers the combo cell's runtime class, with a factory for bare cells, and copies its options
 * and list style into a clone.
 */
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

void CGridCellCombo::CloneInto(CGridCell& copy) const {
    CGridCell::CloneInto(copy);
    // list_ is left out, as an open list belongs to this cell's editing.
    if (auto* list = dynamic_cast<CGridCellCombo*>(&copy)) {
        list->options_ = options_;
        list->listStyle_ = listStyle_;
    }
}

}  // namespace grid

#pragma once

#include <string>
#include <vector>

#include "grid/cells/GridCell.h"
#include "platform/Controls.h"

namespace grid {

// A cell whose value is picked from a list of options.
class CGridCellCombo : public CGridCell {
public:
    static const platform::CRuntimeClass* RuntimeClass();
    const platform::CRuntimeClass* GetRuntimeClass() const override { return RuntimeClass(); }

    void SetChoiceList(const std::vector<std::u16string>& options) { options_ = options; }
    const std::vector<std::u16string>& GetChoiceList() const { return options_; }
    void SetListStyle(uint32_t style) { listStyle_ = style; }
    uint32_t GetListStyle() const { return listStyle_; }

private:
    std::vector<std::u16string> options_;
    uint32_t listStyle_ = platform::CBS_DROPDOWNLIST;
};

}  // namespace grid

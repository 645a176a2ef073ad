#pragma once

#include <string>
#include <vector>

#include "grid/cells/GridCell.h"
#include "platform/Controls.h"

namespace grid {

class CInPlaceList;

// A cell whose value is picked from a list of options.
class CGridCellCombo : public CGridCell {
  public:
    static const platform::CRuntimeClass* RuntimeClass();
    const platform::CRuntimeClass* GetRuntimeClass() const override { return RuntimeClass(); }

    void SetChoiceList(const std::vector<std::u16string>& options) { options_ = options; }
    const std::vector<std::u16string>& GetChoiceList() const { return options_; }
    void SetListStyle(uint32_t style) { listStyle_ = style; }
    uint32_t GetListStyle() const { return listStyle_; }

    // Opens the drop-down list; a cell already being edited keeps its one editor.
    bool Edit(int32_t row, int32_t column, const platform::Rect& rect, platform::Point point,
              uint32_t id, uint32_t character) override;
    void EndEdit() override;
    void LeaveEditState() override;
    // The list has no text field to hand out.
    platform::Window* GetEditorWindow() const override { return nullptr; }
    platform::Size MeasureCell(platform::Surface* surface) const override;
    bool Draw(platform::Surface* surface, int32_t row, int32_t column, platform::Rect rect,
              bool eraseBackground) override;
    // Opens the list when the click (relative to the cell) hit the button.
    void OnClick(platform::Point pointInCell) override;
    // The list open over this cell, if any.
    const CInPlaceList* ListEditor() const { return list_; }

  protected:
    void CloneInto(CGridCell& copy) const override;

  private:
    std::vector<std::u16string> options_;
    CInPlaceList* list_ = nullptr;  // not owned: the list deletes itself
    uint32_t listStyle_ = platform::CBS_DROPDOWNLIST;
};

}  // namespace grid

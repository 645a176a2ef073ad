#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "grid/interact/InPlaceEditor.h"
#include "platform/Controls.h"

namespace grid {

class CGridCtrl;

// The drop-down list laid over a list cell while it is edited, already
// dropped open. It owns its combo control and deletes itself when the
// control's window is destroyed; the cell only borrows it.
class CInPlaceList final : public CInPlaceEditor {
  public:
    // Opens a list over the rectangle (grid client coordinates, right and
    // bottom included). Null when the toolkit makes no combo control.
    static CInPlaceList* Create(CGridCtrl& grid, const platform::Rect& rect, uint32_t style,
                                uint32_t id, int32_t row, int32_t column,
                                const std::vector<std::u16string>& options,
                                const std::u16string& text);

    void EndEdit() override;
    platform::ComboControl& Control() { return *control_; }
    int32_t MeasureDropWidth() const;

    uint32_t OnGetDlgCode() override;
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    void OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags) override;
    void OnKillFocus(platform::Window* gaining) override;
    bool OnCommand(uint32_t id, uint32_t code, platform::Window* source) override;

  private:
    CInPlaceList(CGridCtrl& grid, int32_t row, int32_t column, const std::u16string& text);
    ~CInPlaceList() override;
    void Open(const platform::Rect& cellRect, const std::vector<std::u16string>& options);

    std::unique_ptr<platform::ComboControl> control_;
    std::u16string initialText_;
    bool ended_ = false;
};

}  // namespace grid

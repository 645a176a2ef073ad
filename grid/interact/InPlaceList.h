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
    // Makes a list over the rectangle (grid client coordinates, right and
    // bottom included). Null when the toolkit makes no combo control.
    static CInPlaceList* Create(CGridCtrl& grid, const platform::Rect& rect, uint32_t style,
                                uint32_t id, int32_t row, int32_t column,
                                const std::vector<std::u16string>& options,
                                const std::u16string& text);

    // Drops the list open and takes the keyboard focus, which can end another
    // editor and so run any host code: the cell must be done with before. A
    // letter that opened the list chooses the first item beginning with it.
    void Open(uint32_t firstCharacter);
    void EndEdit() override;
    platform::ComboControl& Control() { return *control_; }
    int32_t MeasureDropWidth() const;

    uint32_t OnGetDlgCode() override;
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    void OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags) override;
    void OnKillFocus(platform::Window* gaining) override;
    bool OnCommand(uint32_t id, uint32_t code, platform::Window* source) override;

  private:
    CInPlaceList(CGridCtrl& grid, int32_t row, int32_t column, const std::u16string& text,
                 const platform::Rect& cellRect);
    ~CInPlaceList() override;
    void Fill(const std::vector<std::u16string>& options);

    std::unique_ptr<platform::ComboControl> control_;
    std::u16string initialText_;
    platform::Rect cellRect_;
    bool ended_ = false;
};

}  // namespace grid

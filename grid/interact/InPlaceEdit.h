#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "grid/interact/InPlaceEditor.h"
#include "platform/Controls.h"

namespace grid {

class CGridCtrl;

// The text editor laid over a cell while it is edited. It owns its edit
// control and deletes itself when the control's window is destroyed; the cell
// only borrows it.
class CInPlaceEdit final : public CInPlaceEditor {
  public:
    // Makes an editor over the rectangle (grid client coordinates, right and
    // bottom included). Null when the toolkit makes no edit control.
    static CInPlaceEdit* Create(CGridCtrl& grid, const platform::Rect& rect, uint32_t alignment,
                                uint32_t id, int32_t row, int32_t column,
                                const std::u16string& text, uint32_t firstCharacter);
    // Takes the keyboard focus and types the opening character. Taking the
    // focus can end another editor and so run any host code, which may
    // replace the cell: the cell must be done with before this is called.
    void Open();

    void EndEdit() override;
    // Types a character behind any that are still waiting to be typed, so
    // the two halves of a surrogate pair keep their order.
    void TypeCharacter(uint32_t character);
    platform::EditControl& Control() { return *control_; }

    uint32_t OnGetDlgCode() override;
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    void OnChar(uint32_t character, uint32_t repeat, uint32_t flags) override;
    uint32_t OnInputMethodChar(uint32_t character, uint32_t flags) override;
    void OnSysKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    void OnKillFocus(platform::Window* gaining) override;

  private:
    CInPlaceEdit(CGridCtrl& grid, int32_t row, int32_t column, const std::u16string& text,
                 uint32_t firstCharacter, const platform::Rect& rect);
    ~CInPlaceEdit() override;
    void TypeWaiting();
    void GrowToText();

    std::unique_ptr<platform::EditControl> control_;
    std::u16string initialText_;
    uint32_t firstCharacter_;
    bool exitOnArrows_;
    platform::Rect rect_;
    bool ended_ = false;
    // The opening character and those typed before it arrived.
    std::vector<uint32_t> waiting_;
    // Expires with this editor, which a typed key may end and delete.
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

}  // namespace grid

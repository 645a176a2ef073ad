#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Window.h"

namespace grid {

class CGridCtrl;

// What the text editor and the drop-down list share: the cell they edit, the
// grid they report to (held weakly, so a grid that is gone is never touched),
// the key that ended the edit, and the end-of-edit record. An editor deletes
// itself when its window is destroyed.
class CInPlaceEditor : public platform::WindowSink {
  public:
    // Reports the final text to the grid, once, then closes the editor.
    virtual void EndEdit() = 0;
    void PostNcDestroy() override { delete this; }

  protected:
    CInPlaceEditor(CGridCtrl& grid, int32_t row, int32_t column);
    ~CInPlaceEditor() override = default;

    CGridCtrl* Grid() const;
    // Remembers the key and hands the focus back to the grid, which ends the
    // edit; ends it directly when there is no grid window to take the focus.
    void LeaveWithKey(uint32_t key);
    // Sends the end-of-edit record with the text and the last key from the
    // editor's control to its owner, else its parent: the grid.
    void ReportEnd(const platform::Window& control, const std::u16string& text);
    // An editor that goes away while it holds the keyboard focus hands it to
    // the grid; otherwise the toolkit would pass it on to an unrelated window
    // and keys would stop reaching the grid.
    void HandFocusToGrid(const platform::Window& control);

    int32_t row_;
    int32_t column_;
    uint32_t lastKey_ = 0;

  private:
    std::weak_ptr<CGridCtrl*> grid_;
};

}  // namespace grid

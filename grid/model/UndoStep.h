#pragma once

#include <string>
#include <string_view>

#include "grid/GridCtrl.h"

namespace grid {

// The names steps go by, as the Undo and Redo items show them.
inline constexpr std::u16string_view kStepTyping = u"Typing";
inline constexpr std::u16string_view kStepPick = u"Pick";
inline constexpr std::u16string_view kStepPaste = u"Paste";
inline constexpr std::u16string_view kStepCut = u"Cut";
inline constexpr std::u16string_view kStepDelete = u"Delete";
inline constexpr std::u16string_view kStepCheck = u"Check";
inline constexpr std::u16string_view kStepResize = u"Resize";
inline constexpr std::u16string_view kStepFit = u"Fit";

// One user action as one undo step, for as long as the scope lives. Scopes
// nest: the outermost names the step. Costs nothing without a history.
class UndoStep {
  public:
    UndoStep(CGridCtrl& grid, std::u16string_view name) : grid_(grid) {
        grid_.BeginUndoStep(std::u16string(name));
    }
    ~UndoStep() { grid_.EndUndoStep(); }
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

  private:
    CGridCtrl& grid_;
};

}  // namespace grid

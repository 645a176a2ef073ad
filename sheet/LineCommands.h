#pragma once

#include <cstdint>
#include <string_view>

#include "sheet/TabulaGrid.h"

namespace sheet {

// Commands on whole statement lines. Line numbers stay where they are; the
// statements (every cell right of them, and the row's height) move.
enum class LineCommand { Insert, Delete, MoveUp, MoveDown, Duplicate };

enum class LineResult {
    Done,
    // Not possible here: no line to act on, an open editor, or no room.
    Unavailable,
    // Statements at the end of the sheet would be pushed off it.
    WouldLoseLines,
};

// The names of the commands, which their undo steps go by.
inline constexpr std::u16string_view kInsertLineName = u"Insert Line";
inline constexpr std::u16string_view kDeleteLineName = u"Delete Line";
inline constexpr std::u16string_view kMoveLineUpName = u"Move Line Up";
inline constexpr std::u16string_view kMoveLineDownName = u"Move Line Down";
inline constexpr std::u16string_view kDuplicateLineName = u"Duplicate Line";
std::u16string_view LineCommandName(LineCommand command);

// Told in the status bar when an insert or duplicate is refused.
inline constexpr std::u16string_view kLinesWouldBeLostMessage =
    u"No room: the last lines of the sheet hold statements that would be pushed off it.";

// Whether the command can act: a focus or selection in the statement lines,
// no editor open (its keys are its own) and room for the move. An insert or
// duplicate that would push statements off the sheet is available, and refused
// when run.
bool CanRunLineCommand(const CTabulaGrid& grid, LineCommand command);

// Runs the command as one undo step named after it; the selection and focus
// follow the statements, the headings follow the focus row and the document
// gets unsaved work. Changes nothing unless it returns Done.
LineResult RunLineCommand(CTabulaGrid& grid, LineCommand command);

}  // namespace sheet

#include "sheet/LineCommands.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "grid/model/RowMoves.h"
#include "grid/model/UndoStep.h"
#include "sheet/FreshLine.h"
#include "sheet/RowRules.h"
#include "sheet/SheetLines.h"

namespace sheet {

namespace {

// Rows [first, last] of the sheet, both included.
struct LineSpan {
    int32_t first;
    int32_t last;
    int32_t Count() const { return last - first + 1; }
};

int32_t FirstLine(const CTabulaGrid& grid) {
    return grid.GetFixedRowCount();
}

int32_t LastLine(const CTabulaGrid& grid) {
    return grid.GetRowCount() - 1;
}

// The statement lines holding a selected cell, as disjoint spans in order;
// the focus line when nothing is selected there.
std::vector<LineSpan> ChosenLines(const CTabulaGrid& grid) {
    std::vector<LineSpan> spans;
    const int32_t first = FirstLine(grid);
    const int32_t last = LastLine(grid);
    for (const grid::CellRange& block : grid.GetSelectedCellMap().Blocks()) {
        const int32_t top = std::max(block.minRow, first);
        const int32_t bottom = std::min(block.maxRow, last);
        if (top <= bottom) {
            spans.push_back({top, bottom});
        }
    }
    if (spans.empty()) {
        const grid::CCellID focus = grid.GetFocusedCell();
        if (focus.row >= first && focus.row <= last) {
            spans.push_back({focus.row, focus.row});
        }
        return spans;
    }
    std::sort(spans.begin(), spans.end(),
              [](const LineSpan& a, const LineSpan& b) { return a.first < b.first; });
    std::vector<LineSpan> merged;
    for (const LineSpan& span : spans) {
        if (!merged.empty() && span.first <= merged.back().last + 1) {
            merged.back().last = std::max(merged.back().last, span.last);
        } else {
            merged.push_back(span);
        }
    }
    return merged;
}

int32_t LineCount(const std::vector<LineSpan>& spans) {
    int32_t count = 0;
    for (const LineSpan& span : spans) {
        count += span.Count();
    }
    return count;
}

// The block a command moves: from the first chosen line to the last.
LineSpan Whole(const std::vector<LineSpan>& spans) {
    return {spans.front().first, spans.back().last};
}

bool EditorOpen(const CTabulaGrid& grid) {
    const grid::CCellID focus = grid.GetFocusedCell();
    const grid::CGridCellBase* cell = grid.GetCell(focus.row, focus.col);
    return cell != nullptr && cell->IsEditing();
}

// Whether any of the last `count` lines holds a statement.
bool EndHoldsStatements(const CTabulaGrid& grid, int32_t count) {
    for (int32_t row = LastLine(grid) - count + 1; row <= LastLine(grid); ++row) {
        if (IsUsedLine(grid, row)) {
            return true;
        }
    }
    return false;
}

// How many lines Insert and Duplicate push off the end, and whether there is room.
int32_t PushedCount(LineCommand command, const std::vector<LineSpan>& spans) {
    return command == LineCommand::Insert ? LineCount(spans) : Whole(spans).Count();
}

bool HasRoom(const CTabulaGrid& grid, LineCommand command, const std::vector<LineSpan>& spans) {
    const LineSpan whole = Whole(spans);
    switch (command) {
        case LineCommand::Insert:
            return whole.first + LineCount(spans) - 1 <= LastLine(grid);
        case LineCommand::Delete:
            return true;
        case LineCommand::MoveUp:
            return whole.first > FirstLine(grid);
        case LineCommand::MoveDown:
            return whole.last < LastLine(grid);
        case LineCommand::Duplicate:
            return whole.last + whole.Count() <= LastLine(grid);
    }
    return false;
}

void LayOutFreshLines(CTabulaGrid& grid, int32_t first, int32_t count) {
    const std::vector<std::u16string> categories = CategoryNames();
    for (int32_t row = first; row < first + count; ++row) {
        LayOutFreshLine(grid, row, categories);
    }
}

// Puts the focus and a selection of the given rows (in the columns the
// selection had) in place, and keeps the focus in sight.
void PlaceOn(CTabulaGrid& grid, int32_t focusRow, int32_t firstRow, int32_t lastRow) {
    const grid::CellRange bounds = grid.GetSelectionBounds();
    const grid::CCellID focus = grid.GetFocusedCell();
    const int32_t column =
        focus.col >= grid.GetFixedColumnCount() ? focus.col : grid.GetFixedColumnCount();
    int32_t minColumn = column;
    int32_t maxColumn = column;
    if (bounds.IsValid()) {
        minColumn = std::max(bounds.minCol, grid.GetFixedColumnCount());
        maxColumn = std::max(bounds.maxCol, minColumn);
    }
    grid.SetFocusedCell(focusRow, column);
    grid.SetSelectionStartCell({firstRow, minColumn});
    grid.SelectCellRange({firstRow, minColumn, lastRow, maxColumn});
    grid.ScrollCellIntoView(focusRow, column);
}

void Apply(CTabulaGrid& grid, LineCommand command, const std::vector<LineSpan>& spans) {
    const LineSpan whole = Whole(spans);
    const int32_t focusRow = grid.GetFocusedCell().row;
    const int32_t focusOffset = std::clamp(focusRow, whole.first, whole.last) - whole.first;
    switch (command) {
        case LineCommand::Insert: {
            // The new lines open where the user is, and stay chosen.
            const int32_t count = LineCount(spans);
            grid::PushRowsDown(grid, whole.first, count);
            LayOutFreshLines(grid, whole.first, count);
            PlaceOn(grid, whole.first + std::min(focusOffset, count - 1), whole.first,
                    whole.first + count - 1);
            break;
        }
        case LineCommand::Delete: {
            // From the bottom up, so the spans above keep their places.
            for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
                grid::PullRowsUp(grid, span->first, span->Count());
            }
            const int32_t count = LineCount(spans);
            LayOutFreshLines(grid, LastLine(grid) - count + 1, count);
            const int32_t row = std::min(whole.first, LastLine(grid));
            PlaceOn(grid, row, row, row);
            break;
        }
        case LineCommand::MoveUp:
        case LineCommand::MoveDown: {
            const int32_t offset = command == LineCommand::MoveUp ? -1 : 1;
            grid::MoveRowBlock(grid, whole.first, whole.Count(), offset);
            PlaceOn(grid, whole.first + focusOffset + offset, whole.first + offset,
                    whole.last + offset);
            break;
        }
        case LineCommand::Duplicate: {
            // The copies are chosen, so another Duplicate copies on downward.
            const int32_t count = whole.Count();
            grid::CopyRowsBelow(grid, whole.first, count);
            PlaceOn(grid, whole.first + count + focusOffset, whole.first + count,
                    whole.last + count);
            break;
        }
    }
}

}  // namespace

std::u16string_view LineCommandName(LineCommand command) {
    switch (command) {
        case LineCommand::Insert:
            return kInsertLineName;
        case LineCommand::Delete:
            return kDeleteLineName;
        case LineCommand::MoveUp:
            return kMoveLineUpName;
        case LineCommand::MoveDown:
            return kMoveLineDownName;
        case LineCommand::Duplicate:
            return kDuplicateLineName;
    }
    return {};
}

bool CanRunLineCommand(const CTabulaGrid& grid, LineCommand command) {
    if (EditorOpen(grid)) {
        return false;
    }
    const std::vector<LineSpan> spans = ChosenLines(grid);
    return !spans.empty() && HasRoom(grid, command, spans);
}

LineResult RunLineCommand(CTabulaGrid& grid, LineCommand command) {
    if (!CanRunLineCommand(grid, command)) {
        return LineResult::Unavailable;
    }
    const std::vector<LineSpan> spans = ChosenLines(grid);
    const bool pushes = command == LineCommand::Insert || command == LineCommand::Duplicate;
    if (pushes && EndHoldsStatements(grid, PushedCount(command, spans))) {
        return LineResult::WouldLoseLines;
    }
    {
        const grid::UndoStep step(grid, LineCommandName(command));
        Apply(grid, command, spans);
        // In the step like a pick's relabelling, so that undo puts back the
        // headings of the line it focuses again.
        grid.SetContextHeadings(grid.GetFocusedCell().row);
        // Inside the step, so that undoing it clears the unsaved mark again.
        grid.NoteContentChanged();
    }
    return LineResult::Done;
}

}  // namespace sheet

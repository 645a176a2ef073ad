// Statement lines inserted, deleted, moved and duplicated on a sheet laid out
// as a new document shows it: the result equals a sheet on which the same
// statements were laid out straight in their new lines, and one undo takes
// the command back exactly.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "grid/cells/GridCellCombo.h"
#include "grid/model/UndoHistory.h"
#include "sheet/LineCommands.h"
#include "sheet/SheetLayout.h"
#include "sheet/TabulaView.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GridDump.h"

namespace {

using sheet::LineCommand;
using sheet::LineResult;

// Row 0 is the heading row, so statement lines run from 1 to this number.
constexpr int32_t kLastLine = sheet::kSheetRowCount - 1;

// A statement as the user lays it out: category, type, label and comment.
struct Statement {
    std::u16string category;
    std::u16string type;
    std::u16string label;
};

// Statements by name, each a different category, type or label.
const std::map<char, Statement>& Statements() {
    // Built on the first call and then shared, so the returned reference stays good for the whole
    // run. LineSheet looks names up with at(), which throws for a letter that is not in this
    // table.
    static const std::map<char, Statement> statements = {
        {'a', {u"Control", u"Repeat", u"a"}}, {'b', {u"Math", u"1 Var Math", u"b"}},
        {'c', {u"Pin I/O", u"Float", u"c"}},  {'x', {u"Variables", u"", u"x"}},
        {'y', {u"Objects", u"Serial", u"y"}}, {'z', {u"Constants", u"", u"z"}},
    };
    return statements;
}

// Lines by number and the statement each holds; every other line is fresh.
using Lines = std::vector<std::pair<int32_t, char>>;

class LineSheet {
  public:
    // Lays the statements out through the grid's own edit handler, the way finished typing
    // arrives. The undo history is attached last, so none of this set-up is recorded: CanUndo() is
    // false at the start, and the first undo belongs to the command under test.
    explicit LineSheet(const Lines& lines) {
        EXPECT_TRUE(document.OnNewDocument());
        view = std::make_unique<sheet::CTabulaView>(document);
        EXPECT_TRUE(view->Create(nullptr, {0, 0, 1200, 600}, 1));
        view->OnInitialUpdate();
        grid = view->Grid();
        for (const auto& [row, name] : lines) {
            const Statement& statement = Statements().at(name);
            grid->OnCellEditEnded(row, sheet::kCategoryColumn, statement.category);
            // Two of the categories here, Variables and Constants, come without a type, and for
            // them the type cell is not edited.
            if (!statement.type.empty()) {
                grid->OnCellEditEnded(row, sheet::kTypeColumn, statement.type);
            }
            grid->OnCellEditEnded(row, sheet::kLabelColumn, statement.label);
            // The height depends on the statement's letter, so heights have to travel with their
            // lines: 'a' is 97 and gives 36, 'b' gives 30, 'c' gives 31. A command that moved
            // texts but left heights behind would not restore or reproduce the sheet.
            grid->SetRowHeight(row, 30 + name % 7);
        }
        grid->SetUndoHistory(&history);
    }
    // Runs before the members are destroyed, while the view and its grid still exist, so the grid
    // lets go of the history before either of them ends.
    ~LineSheet() { grid->SetUndoHistory(nullptr); }

    // Chooses lines [first, last] across the label and category columns, the
    // focus on `focus`.
    void Choose(int32_t first, int32_t last, int32_t focus) {
        grid->SetFocusedCell(focus, sheet::kLabelColumn);
        grid->SetSelectionStartCell({first, sheet::kLabelColumn});
        grid->SelectCellRange({first, sheet::kLabelColumn, last, sheet::kCategoryColumn});
    }

    // Check uses this to compare two different sheets, and Dump to compare one sheet with itself
    // at different times.
    std::string Content() const { return fake::DumpGrid(*grid, false); }
    // The whole grid but the heading row: the headings follow the focus row,
    // not the steps of the history.
    std::string Dump() const {
        const std::string dump = fake::DumpGrid(*grid);
        // Cuts through the first line break. If the dump had none, find() would give npos, npos +
        // 1 wraps to 0 and the whole text would be kept.
        return dump.substr(dump.find('\n') + 1);
    }

    // Members are destroyed from the bottom up: the view goes before the document it was built on,
    // and the platform goes last. Keep this order when adding members.
    fake::FakePlatform platform;
    grid::UndoHistory history;
    sheet::CTabulaDoc document;
    std::unique_ptr<sheet::CTabulaView> view;
    // Borrowed from the view and usable as long as the view lives; not deleted here.
    sheet::CTabulaGrid* grid = nullptr;
};

// One command on one sheet. When result is not Done, Check stops after comparing with the start,
// so such cases fill the fields from after onwards with empty lists and zeros that are not read.
struct LineCase {
    const char* name;
    LineCommand command;
    Lines before;
    // The lines chosen, first to last, and the focus line.
    int32_t first;
    int32_t last;
    int32_t focus;
    LineResult result;
    // The pairs may come in any order, since each names its own line; "a block down to the end"
    // lists line kLastLine - 2 last.
    Lines after;
    // Where the focus and the chosen lines are afterwards.
    int32_t focusAfter;
    int32_t firstAfter;
    int32_t lastAfter;
};

const Lines kThree = {{1, 'a'}, {2, 'b'}, {3, 'c'}};
// With the last line taken, anything that pushes lines down by one would drop 'z'.
const Lines kThreeAndLast = {{1, 'a'}, {2, 'b'}, {3, 'c'}, {kLastLine, 'z'}};
const Lines kEnd = {{kLastLine - 2, 'x'}, {kLastLine - 1, 'y'}, {kLastLine, 'z'}};

// Runs one case on a fresh sheet. A refused command must leave no trace at all; a finished one
// must match a second sheet built directly from c.after, and then survive an undo and a redo.
void Check(const LineCase& c) {
    SCOPED_TRACE(c.name);
    LineSheet sheet(c.before);
    sheet.Choose(c.first, c.last, c.focus);
    const std::string start = sheet.Dump();
    // Taken after Choose, so that choosing lines cannot count as a change made by the command.
    const uint64_t changes = sheet.grid->GetContentChanges();

    EXPECT_EQ(sheet::RunLineCommand(*sheet.grid, c.command), c.result);
    // A refusal must come before anything is touched: same dump, no undo step and the same change
    // count, so the document would not look modified.
    if (c.result != LineResult::Done) {
        EXPECT_EQ(sheet.Dump(), start);
        EXPECT_FALSE(sheet.grid->CanUndo());
        EXPECT_EQ(sheet.grid->GetContentChanges(), changes);
        return;
    }
    // The same statements laid out straight where they should now be, the
    // headings describing the focus line.
    LineSheet expected(c.after);
    expected.grid->SetContextHeadings(c.focusAfter);
    EXPECT_EQ(sheet.Content(), expected.Content());
    EXPECT_EQ(sheet.grid->GetFocusedCell().row, c.focusAfter);
    const grid::CellRange chosen = sheet.grid->GetSelectionBounds();
    EXPECT_EQ(chosen.minRow, c.firstAfter);
    EXPECT_EQ(chosen.maxRow, c.lastAfter);
    // Only a rise is asked for, because one command may count several changes.
    EXPECT_GT(sheet.grid->GetContentChanges(), changes);
    EXPECT_EQ(sheet.grid->GetUndoName(), sheet::LineCommandName(c.command));

    // Round trip: one undo back to the start, one redo forward again.
    const std::string done = sheet.Dump();
    // Asserted, since comparing the dump after a failed undo would just repeat the same failure.
    ASSERT_TRUE(sheet.grid->Undo());
    EXPECT_EQ(sheet.Dump(), start);
    ASSERT_TRUE(sheet.grid->Redo());
    EXPECT_EQ(sheet.Dump(), done);
}

TEST(LineCommandsTest, InsertOpensFreshLinesAboveTheChosenOnes) {
    // In the block case two lines are chosen, so two fresh ones open at 2 and 3: 'b' goes from 2
    // to 4 and 'c' from 3 to 5, while focus and selection keep their line numbers. Inserting on an
    // empty last line pushes off a fresh line and still counts as Done; with a statement there it
    // is refused.
    const LineCase cases[] = {
        {"first line",
         LineCommand::Insert,
         kThree,
         1,
         1,
         1,
         LineResult::Done,
         {{2, 'a'}, {3, 'b'}, {4, 'c'}},
         1,
         1,
         1},
        {"a block opens as many lines",
         LineCommand::Insert,
         kThree,
         2,
         3,
         3,
         LineResult::Done,
         {{1, 'a'}, {4, 'b'}, {5, 'c'}},
         3,
         2,
         3},
        {"last line, which is empty", LineCommand::Insert, kThree, kLastLine, kLastLine, kLastLine,
         LineResult::Done, kThree, kLastLine, kLastLine, kLastLine},
        {"refused when a statement would be pushed off",
         LineCommand::Insert,
         kThreeAndLast,
         1,
         1,
         1,
         LineResult::WouldLoseLines,
         {},
         0,
         0,
         0},
        {"refused on the last line itself",
         LineCommand::Insert,
         kEnd,
         kLastLine,
         kLastLine,
         kLastLine,
         LineResult::WouldLoseLines,
         {},
         0,
         0,
         0},
    };
    for (const LineCase& c : cases) {
        Check(c);
    }
}

TEST(LineCommandsTest, DeletePullsLinesUpAndFillsTheEndWithFreshOnes) {
    // The lines below close the gap and the selection shrinks to one line, the first deleted.
    // Deleting 1 to 2 brings 'c' from 3 to 1 and the focus from 2 to 1. Deleting the last two
    // lines leaves the focus on kLastLine - 1, now a fresh line.
    const LineCase cases[] = {
        {"first line",
         LineCommand::Delete,
         kThree,
         1,
         1,
         1,
         LineResult::Done,
         {{1, 'b'}, {2, 'c'}},
         1,
         1,
         1},
        {"last line", LineCommand::Delete, kThreeAndLast, kLastLine, kLastLine, kLastLine,
         LineResult::Done, kThree, kLastLine, kLastLine, kLastLine},
        {"a block", LineCommand::Delete, kThree, 1, 2, 2, LineResult::Done, {{1, 'c'}}, 1, 1, 1},
        {"a block touching the end",
         LineCommand::Delete,
         kEnd,
         kLastLine - 1,
         kLastLine,
         kLastLine,
         LineResult::Done,
         {{kLastLine - 2, 'x'}},
         kLastLine - 1,
         kLastLine - 1,
         kLastLine - 1},
    };
    for (const LineCase& c : cases) {
        Check(c);
    }
}

TEST(LineCommandsTest, MovesSwapTheBlockWithTheLineBeyondIt) {
    const LineCase cases[] = {
        {"first line down",
         LineCommand::MoveDown,
         kThree,
         1,
         1,
         1,
         LineResult::Done,
         {{1, 'b'}, {2, 'a'}, {3, 'c'}},
         2,
         2,
         2},
        {"a block up",
         LineCommand::MoveUp,
         kThree,
         2,
         3,
         2,
         LineResult::Done,
         {{1, 'b'}, {2, 'c'}, {3, 'a'}},
         1,
         1,
         2},
        {"a block down to the end",
         LineCommand::MoveDown,
         kEnd,
         kLastLine - 2,
         kLastLine - 1,
         kLastLine - 1,
         LineResult::Done,
         {{kLastLine - 1, 'x'}, {kLastLine, 'y'}, {kLastLine - 2, 'z'}},
         kLastLine,
         kLastLine - 1,
         kLastLine},
        {"first line up: top edge",
         LineCommand::MoveUp,
         kThree,
         1,
         1,
         1,
         LineResult::Unavailable,
         {},
         0,
         0,
         0},
        {"last line down: bottom edge",
         LineCommand::MoveDown,
         kEnd,
         kLastLine,
         kLastLine,
         kLastLine,
         LineResult::Unavailable,
         {},
         0,
         0,
         0},
        {"a block touching the end, down",
         LineCommand::MoveDown,
         kEnd,
         kLastLine - 1,
         kLastLine,
         kLastLine,
         LineResult::Unavailable,
         {},
         0,
         0,
         0},
    };
    for (const LineCase& c : cases) {
        Check(c);
    }
}

TEST(LineCommandsTest, DuplicateCopiesTheChosenLinesJustBelowThem) {
    const LineCase cases[] = {
        {"first line",
         LineCommand::Duplicate,
         kThree,
         1,
         1,
         1,
         LineResult::Done,
         {{1, 'a'}, {2, 'a'}, {3, 'b'}, {4, 'c'}},
         2,
         2,
         2},
        {"a block",
         LineCommand::Duplicate,
         kThree,
         1,
         2,
         2,
         LineResult::Done,
         {{1, 'a'}, {2, 'b'}, {3, 'a'}, {4, 'b'}, {5, 'c'}},
         4,
         3,
         4},
        {"refused when a statement would be pushed off",
         LineCommand::Duplicate,
         kThreeAndLast,
         1,
         1,
         1,
         LineResult::WouldLoseLines,
         {},
         0,
         0,
         0},
        {"a block touching the end has no room",
         LineCommand::Duplicate,
         kEnd,
         kLastLine - 1,
         kLastLine,
         kLastLine,
         LineResult::Unavailable,
         {},
         0,
         0,
         0},
        {"last line has no room",
         LineCommand::Duplicate,
         kThree,
         kLastLine,
         kLastLine,
         kLastLine,
         LineResult::Unavailable,
         {},
         0,
         0,
         0},
    };
    for (const LineCase& c : cases) {
        Check(c);
    }
}

TEST(LineCommandsTest, DeleteTakesEveryLineWithASelectedCell) {
    LineSheet sheet(kThreeAndLast);
    sheet.grid->SetFocusedCell(1, sheet::kLabelColumn);
    sheet.grid->SelectCellRange({1, sheet::kLabelColumn, 1, sheet::kLabelColumn});
    // A Ctrl+click adds line 3 apart from line 1.
    sheet.grid->SetItemState(
        3, sheet::kCommentColumn,
        sheet.grid->GetItemState(3, sheet::kCommentColumn) | grid::StateSelected);
    ASSERT_EQ(sheet::RunLineCommand(*sheet.grid, LineCommand::Delete), LineResult::Done);
    LineSheet expected({{1, 'b'}, {kLastLine - 2, 'z'}});
    expected.grid->SetContextHeadings(1);
    EXPECT_EQ(sheet.Content(), expected.Content());
}

TEST(LineCommandsTest, NothingRunsWithoutALineOrWhileAnEditorIsOpen) {
    LineSheet sheet(kThree);
    // The focus on the heading row only: no line is chosen.
    sheet.grid->SetFocusedCell(-1, -1);
    for (LineCommand command : {LineCommand::Insert, LineCommand::Delete, LineCommand::MoveUp,
                                LineCommand::MoveDown, LineCommand::Duplicate}) {
        EXPECT_FALSE(sheet::CanRunLineCommand(*sheet.grid, command));
    }
    // An open list keeps its keys.
    sheet.grid->SetFocusedCell(2, sheet::kCategoryColumn);
    // A focus on a statement line is enough here, without choosing a block first. It also shows
    // that the refusal below comes from the open editor and not from the line.
    EXPECT_TRUE(sheet::CanRunLineCommand(*sheet.grid, LineCommand::MoveDown));
    sheet.grid->OpenCellEditor(2, sheet::kCategoryColumn, {0, 0}, 0);
    ASSERT_TRUE(sheet.grid->GetCell(2, sheet::kCategoryColumn)->IsEditing());
    EXPECT_FALSE(sheet::CanRunLineCommand(*sheet.grid, LineCommand::MoveDown));
    // Running the command makes the same check itself, so a caller that skips CanRunLineCommand is
    // refused as well.
    EXPECT_EQ(sheet::RunLineCommand(*sheet.grid, LineCommand::MoveDown), LineResult::Unavailable);
}

}  // namespace

// Undo and redo over a statement sheet: each user action is one step that
// brings the whole grid back exactly, row rules, lists and sizes included.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "grid/cells/GridCell.h"
#include "grid/cells/GridCellCheck.h"
#include "grid/cells/GridCellCombo.h"
#include "grid/model/CellJournal.h"
#include "grid/model/UndoHistory.h"
#include "grid/model/UndoStep.h"
#include "platform/InputFlags.h"
#include "platform/TextConversion.h"
#include "platform/VirtualKeys.h"
#include "sheet/LineCommands.h"
#include "sheet/SheetContent.h"
#include "sheet/TabulaView.h"
#include "tests/support/FakeControls.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GridDump.h"

namespace {

using platform::Point;

constexpr uint32_t kNoButtons = 0;
constexpr int32_t kRow = 7;
constexpr int32_t kCheckColumn = 1;
constexpr int32_t kLabelColumn = 2;
constexpr int32_t kCategoryColumn = 3;
constexpr int32_t kTypeColumn = 4;
constexpr int32_t kCommentColumn = 12;

// A sheet laid out as a new document shows it, recording into the document's history.
class UndoSheet {
  public:
    UndoSheet() {
        EXPECT_TRUE(document.OnNewDocument());
        view = std::make_unique<sheet::CTabulaView>(document);
        EXPECT_TRUE(view->Create(nullptr, {0, 0, 1200, 600}, 1));
        view->OnInitialUpdate();
        grid = view->Grid();
    }

    std::string Dump() const { return fake::DumpGrid(*grid); }
    std::string Content() const { return fake::DumpGrid(*grid, false); }
    // The content below the heading row, whose headings name the focused line
    // rather than anything a step holds.
    std::string Statements() const {
        const std::string content = Content();
        return content.substr(content.find('\n') + 1);
    }
    // The heading row's texts over the parameter columns.
    std::vector<std::u16string> ContextHeadings() const {
        std::vector<std::u16string> texts;
        for (int32_t column = kTypeColumn; column < kCommentColumn; ++column) {
            texts.push_back(grid->GetItemText(0, column));
        }
        return texts;
    }
    // What a save writes, but for those headings.
    sheet::SheetContent SavedStatements() const {
        sheet::SheetContent content = sheet::CaptureSheet(*grid);
        for (int32_t column = kTypeColumn; column < kCommentColumn; ++column) {
            content.cells[static_cast<std::size_t>(column)] = {};
        }
        return content;
    }

    // A row a category and type laid out, with a label, a comment and parameters.
    void FillRow(int32_t row) {
        grid->OnCellEditEnded(row, kCategoryColumn, u"Control");
        grid->OnCellEditEnded(row, kTypeColumn, u"Repeat");
        grid->OnCellEditEnded(row, kLabelColumn, u"loop" + platform::ToDecimal(row));
        grid->OnCellEditEnded(row, kCommentColumn, u"note");
        for (int32_t column = 6; column <= 11; ++column) {
            grid->OnCellEditEnded(row, column, u"p" + platform::ToDecimal(column));
        }
    }

    // As a click and Shift+click select: the headings then name the focused line.
    void Select(int32_t minRow, int32_t minColumn, int32_t maxRow, int32_t maxColumn) {
        grid->SetFocusedCell(minRow, minColumn);
        grid->SetSelectionStartCell({minRow, minColumn});
        grid->SelectCellRange({minRow, minColumn, maxRow, maxColumn});
        grid->SetContextHeadings(minRow);
    }

    void Paste(const std::string& text) {
        platform.clipboard = text + std::string(1, '\0');
        grid->OnEditPaste();
    }

    void PressKey(uint32_t key, bool control = false) {
        platform.modifiers.control = control;
        grid->OnKeyDown(key, 1, 0);
        platform.modifiers = {};
    }

    // The border right of a column, in the heading row.
    Point ColumnBorder(int32_t column) {
        Point origin;
        EXPECT_TRUE(grid->GetCellTopLeft(0, column, origin));
        return {origin.x + grid->GetColumnWidth(column) - 1, origin.y + 2};
    }

    void DragColumnBorder(int32_t column, int32_t by) {
        const Point from = ColumnBorder(column);
        const Point to{from.x + by, from.y};
        grid->OnMouseMove(kNoButtons, from);
        grid->OnLButtonDown(platform::MK_LBUTTON, from);
        grid->OnMouseMove(platform::MK_LBUTTON, to);
        grid->OnLButtonUp(kNoButtons, to);
    }

    void DoubleClickColumnBorder(int32_t column) {
        const Point at = ColumnBorder(column);
        grid->OnMouseMove(kNoButtons, at);
        grid->OnLButtonDown(platform::MK_LBUTTON, at);
        grid->OnLButtonUp(kNoButtons, at);
        grid->OnLButtonDblClk(platform::MK_LBUTTON, at);
        grid->OnLButtonUp(kNoButtons, at);
    }

    // The bytes a save would write.
    std::vector<uint8_t> Saved() {
        platform::CArchive archive = platform::CArchive::ForStoring();
        document.Serialize(archive);
        return archive.Bytes();
    }

    fake::FakePlatform platform;
    sheet::CTabulaDoc document;
    grid::UndoHistory& history = document.History();
    std::unique_ptr<sheet::CTabulaView> view;
    sheet::CTabulaGrid* grid = nullptr;
};

// The lines where two dumps differ, so a failure reads as a short diff.
std::string Diff(const std::string& expected, const std::string& actual) {
    const auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            out.push_back(text.substr(start, end - start));
        }
        return out;
    };
    const std::vector<std::string> a = lines(expected);
    const std::vector<std::string> b = lines(actual);
    std::string out;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string left = i < a.size() ? a[i] : "";
        const std::string right = i < b.size() ? b[i] : "";
        if (left != right) {
            out += "- " + left + "\n+ " + right + "\n";
        }
    }
    return out;
}

struct ActionCase {
    const char* name;
    std::function<void(UndoSheet&)> prepare;  // not recorded: the history is cleared after
    std::function<void(UndoSheet&)> act;      // one user action
    std::u16string step;
};

std::ostream& operator<<(std::ostream& out, const ActionCase& c) {
    return out << c.name;
}

const std::vector<ActionCase>& ActionCases() {
    static const std::vector<ActionCase> cases = {
        {.name = "typing into a cell",
         .prepare = [](UndoSheet& s) { s.grid->SetFocusedCell(kRow, kLabelColumn); },
         .act = [](UndoSheet& s) { s.grid->OnCellEditEnded(kRow, kLabelColumn, u"start"); },
         .step = u"Typing"},
        {.name = "paste over filled rows",
         .prepare =
             [](UndoSheet& s) {
                 s.FillRow(kRow);
                 s.Select(kRow, 6, kRow, 6);
             },
         .act = [](UndoSheet& s) { s.Paste("a\tb\tc\r\nd\te\tf\r\n"); },
         .step = u"Paste"},
        {.name = "paste that changes a category text",
         .prepare =
             [](UndoSheet& s) {
                 s.FillRow(kRow);
                 s.Select(kRow, kCategoryColumn, kRow, kCategoryColumn);
             },
         .act = [](UndoSheet& s) { s.Paste("Math\tx\r\n"); },
         .step = u"Paste"},
        {.name = "marks pasted over enable cells",
         .prepare =
             [](UndoSheet& s) {
                 s.grid->ToggleCheck(kRow, kCheckColumn);
                 s.Select(kRow - 1, kCheckColumn, kRow - 1, kCheckColumn);
             },
         .act = [](UndoSheet& s) { s.Paste("0\r\nTRUE\r\n1\r\n"); },
         .step = u"Paste"},
        {.name = "cut a block",
         .prepare =
             [](UndoSheet& s) {
                 s.FillRow(kRow);
                 s.FillRow(kRow + 1);
                 s.Select(kRow, 2, kRow + 1, 12);
             },
         .act = [](UndoSheet& s) { s.PressKey(platform::VK_X, true); },
         .step = u"Cut"},
        {.name = "Delete over a block",
         .prepare =
             [](UndoSheet& s) {
                 s.FillRow(kRow);
                 s.Select(kRow, 2, kRow, 12);
             },
         .act = [](UndoSheet& s) { s.PressKey(platform::VK_DELETE); },
         .step = u"Delete"},
        {.name = "check toggled by a call",
         .prepare = [](UndoSheet&) {},
         .act = [](UndoSheet& s) { s.grid->ToggleCheck(kRow, kCheckColumn); },
         .step = u"Check"},
        {.name = "check toggled by Space",
         .prepare = [](UndoSheet& s) { s.grid->SetFocusedCell(kRow, kCheckColumn); },
         .act = [](UndoSheet& s) { s.grid->OnChar(platform::VK_SPACE, 1, 0); },
         .step = u"Check"},
        {.name = "category pick over a laid-out row",
         .prepare =
             [](UndoSheet& s) {
                 s.FillRow(kRow);
                 s.grid->SetFocusedCell(kRow, kCategoryColumn);
                 s.grid->SetContextHeadings(kRow);
             },
         .act = [](UndoSheet& s) { s.grid->OnCellEditEnded(kRow, kCategoryColumn, u"Math"); },
         .step = u"Pick"},
        {.name = "first category pick on an empty row",
         .prepare = [](UndoSheet& s) { s.Select(kRow, kCategoryColumn, kRow, kCategoryColumn); },
         .act = [](UndoSheet& s) { s.grid->OnCellEditEnded(kRow, kCategoryColumn, u"Pin I/O"); },
         .step = u"Pick"},
        {.name = "type pick",
         .prepare =
             [](UndoSheet& s) {
                 s.FillRow(kRow);
                 s.Select(kRow, kTypeColumn, kRow, kTypeColumn);
             },
         .act = [](UndoSheet& s) { s.grid->OnCellEditEnded(kRow, kTypeColumn, u"Wait"); },
         .step = u"Pick"},
        {.name = "column resized by drag",
         .prepare = [](UndoSheet&) {},
         .act = [](UndoSheet& s) { s.DragColumnBorder(kLabelColumn, 40); },
         .step = u"Resize"},
        {.name = "column fitted by a double click",
         .prepare =
             [](UndoSheet& s) {
                 s.grid->SetItemText(kRow, kCommentColumn,
                                     u"a comment far wider than its column is");
                 // The click relabels the headings, which is no step of its own.
                 s.grid->SetContextHeadings(1);
             },
         .act = [](UndoSheet& s) { s.DoubleClickColumnBorder(kCommentColumn); },
         .step = u"Fit"},
        {.name = "all columns fitted",
         .prepare =
             [](UndoSheet& s) {
                 s.FillRow(kRow);
                 s.Select(kRow, kLabelColumn, kRow, kLabelColumn);
             },
         .act = [](UndoSheet& s) { s.PressKey(platform::VK_ADD, true); },
         .step = u"Fit"},
    };
    return cases;
}

class UndoAction : public ::testing::TestWithParam<ActionCase> {};

TEST_P(UndoAction, UndoBringsBackTheSheetBeforeAndRedoTheSheetAfter) {
    const ActionCase& c = GetParam();
    UndoSheet s;
    c.prepare(s);
    s.history.Clear();
    const std::string before = s.Dump();

    c.act(s);
    const std::string after = s.Dump();
    ASSERT_NE(Diff(before, after), "") << "the action changed nothing";
    EXPECT_EQ(s.history.UndoCount(), 1u);
    EXPECT_EQ(s.grid->GetUndoName(), c.step);

    ASSERT_TRUE(s.grid->Undo());
    EXPECT_EQ(Diff(before, s.Dump()), "");
    EXPECT_FALSE(s.grid->CanUndo());
    EXPECT_EQ(s.grid->GetRedoName(), c.step);

    ASSERT_TRUE(s.grid->Redo());
    EXPECT_EQ(Diff(after, s.Dump()), "");
    // The same step goes back and forth more than once.
    ASSERT_TRUE(s.grid->Undo());
    EXPECT_EQ(Diff(before, s.Dump()), "");
    ASSERT_TRUE(s.grid->Redo());
    EXPECT_EQ(Diff(after, s.Dump()), "");
}

INSTANTIATE_TEST_SUITE_P(Actions, UndoAction, ::testing::ValuesIn(ActionCases()));

TEST(Undo, StepsRestoreFocusAndSelectionAndScrollTheFocusIntoView) {
    UndoSheet s;
    s.FillRow(kRow);
    s.history.Clear();
    s.Select(kRow, 6, kRow, 8);
    s.PressKey(platform::VK_DELETE);
    const int32_t farRow = s.grid->GetRowCount() - 1;
    s.grid->SetFocusedCell(farRow, kLabelColumn);
    s.grid->ScrollCellIntoView(farRow, kLabelColumn);
    s.grid->ClearSelection();
    ASSERT_FALSE(s.grid->IsCellShown(kRow, 6));

    ASSERT_TRUE(s.grid->Undo());
    EXPECT_EQ(s.grid->GetFocusedCell(), grid::CCellID(kRow, 6));
    EXPECT_TRUE(s.grid->IsCellShown(kRow, 6));
    EXPECT_EQ(s.grid->GetSelectionBounds(), grid::CellRange(kRow, 6, kRow, 8));
    EXPECT_EQ(s.grid->GetItemText(kRow, 7), u"p7");
}

TEST(Undo, AnOpenEditorIsCommittedAsAStepBeforeUndo) {
    UndoSheet s;
    s.grid->SetFocusedCell(kRow, kLabelColumn);
    s.grid->OnChar('x', 1, 0);
    fake::FakeEditControl* edit = s.platform.LastEdit();
    ASSERT_NE(edit, nullptr);
    edit->SetText(u"xyz");

    ASSERT_TRUE(s.grid->Undo());
    EXPECT_EQ(s.grid->GetItemText(kRow, kLabelColumn), u"");
    EXPECT_EQ(s.grid->GetRedoName(), u"Typing");
    ASSERT_TRUE(s.grid->Redo());
    EXPECT_EQ(s.grid->GetItemText(kRow, kLabelColumn), u"xyz");
}

TEST(Undo, NothingIsRecordedWithoutAStepOrAfterDetaching) {
    UndoSheet s;
    s.grid->SetItemText(kRow, kLabelColumn, u"outside any step");
    s.grid->SetColumnWidth(kLabelColumn, 99);
    EXPECT_FALSE(s.grid->CanUndo());
    s.grid->SetUndoHistory(nullptr);
    s.grid->OnCellEditEnded(kRow, kLabelColumn, u"detached");
    EXPECT_EQ(s.history.UndoCount(), 0u);
    EXPECT_FALSE(s.grid->Undo());
}

// The history may outlive the grid (the document owns it); its steps may not.
TEST(Undo, AGridGoneTakesItsStepsWithIt) {
    grid::UndoHistory history;
    {
        UndoSheet s;
        s.grid->SetUndoHistory(&history);
        s.grid->OnCellEditEnded(kRow, kLabelColumn, u"gone");
        ASSERT_TRUE(history.CanUndo());
    }
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.Undo());
}

TEST(Undo, AnEditThatChangesNothingLeavesNoStep) {
    UndoSheet s;
    s.grid->OnCellEditEnded(kRow, kLabelColumn, u"");
    EXPECT_FALSE(s.grid->CanUndo());
}

// The row rules run again on a pick that keeps the category; on a row that
// is already as the rules lay it out, that changes nothing to undo.
TEST(Undo, ARowLaidOutAgainAsItWasLeavesNoStep) {
    UndoSheet s;
    s.grid->OnCellEditEnded(kRow, kCategoryColumn, u"Control");
    const std::string laidOut = s.Content();
    s.grid->OnCellEditEnded(kRow, kCategoryColumn, u"Control");
    EXPECT_EQ(s.history.UndoCount(), 1u);
    EXPECT_FALSE(s.history.IsAtSavedState());
    // With a type chosen, the same pick clears it: a step to undo.
    s.grid->OnCellEditEnded(kRow, kTypeColumn, u"Repeat");
    const std::string typed = s.Content();
    s.grid->OnCellEditEnded(kRow, kCategoryColumn, u"Control");
    ASSERT_EQ(s.history.UndoCount(), 3u);
    EXPECT_EQ(Diff(laidOut, s.Content()), "");
    ASSERT_TRUE(s.grid->Undo());
    EXPECT_EQ(Diff(typed, s.Content()), "");
}

// A paste keeps the texts it replaced, not copies of the cells, at little
// more than twice their bytes; undo and redo take them back and forth.
TEST(Undo, ALargePasteKeepsOnlyTheReplacedTexts) {
    UndoSheet s;
    const int32_t rows = s.grid->GetRowCount() - 1;
    size_t replacedBytes = 0;
    std::string text;
    for (int32_t row = 1; row <= rows; ++row) {
        for (int32_t column = 2; column <= kCommentColumn; ++column) {
            const std::u16string old = u"old" + platform::ToDecimal(row * 100 + column);
            s.grid->SetItemText(row, column, old);
            replacedBytes += old.size() * sizeof(char16_t);
            text += "v" + std::to_string(column) + (column < kCommentColumn ? "\t" : "\r\n");
        }
    }
    const std::string before = s.Content();
    s.Select(1, 2, 1, 2);
    s.Paste(text);
    const std::string after = s.Content();
    ASSERT_EQ(s.history.UndoCount(), 1u);
    constexpr size_t kStepOverhead = 4096;
    constexpr size_t kTwice = 2;
    // Six-character texts: twelve bytes each, and twelve for where they were.
    EXPECT_LE(s.history.Bytes(), kTwice * replacedBytes + kStepOverhead);
    ASSERT_TRUE(s.grid->Undo());
    EXPECT_EQ(Diff(before, s.Content()), "");
    ASSERT_TRUE(s.grid->Redo());
    EXPECT_EQ(Diff(after, s.Content()), "");
    ASSERT_TRUE(s.grid->Undo());
    EXPECT_EQ(Diff(before, s.Content()), "");
}

// One cell changed twice within a step (a row rule resetting what the pick
// set, say) comes back as it was before the first change.
TEST(Undo, ACellChangedTwiceInOneStepComesBackAsItWas) {
    UndoSheet s;
    s.grid->SetItemText(kRow, kLabelColumn, u"first");
    {
        const grid::UndoStep step(*s.grid, grid::kStepTyping);
        s.grid->SetItemText(kRow, kLabelColumn, u"second");
        s.grid->SetItemText(kRow, kCommentColumn, u"beside");
        s.grid->SetItemText(kRow, kLabelColumn, u"third, and longer");
    }
    ASSERT_TRUE(s.grid->Undo());
    EXPECT_EQ(s.grid->GetItemText(kRow, kLabelColumn), u"first");
    EXPECT_EQ(s.grid->GetItemText(kRow, kCommentColumn), u"");
    ASSERT_TRUE(s.grid->Redo());
    EXPECT_EQ(s.grid->GetItemText(kRow, kLabelColumn), u"third, and longer");
    EXPECT_EQ(s.grid->GetItemText(kRow, kCommentColumn), u"beside");
    ASSERT_TRUE(s.grid->Undo());
    EXPECT_EQ(s.grid->GetItemText(kRow, kLabelColumn), u"first");
}

// Random actions from the table, on random rows: undoing each step gives the
// sheet as it was before that step, and redoing all gives the last one back.
// The actions do not follow the focus, so the headings naming the focused
// line are left out here.
TEST(Undo, ARandomRunUndoesToTheFirstSheetAndRedoesToTheLast) {
    UndoSheet s;
    std::mt19937 random(20261215);
    const std::vector<std::u16string> categories = {u"Constants", u"Variables", u"Math", u"Pin I/O",
                                                    u"Objects",   u"Control",   u""};
    const auto pick = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    std::vector<std::string> dumps{s.Statements()};
    const sheet::SheetContent first = s.SavedStatements();
    constexpr int kActions = 120;
    // Saved halfway: from then on only that step is free of unsaved work.
    constexpr int kSaveAfter = kActions / 2;
    size_t savedStep = 0;
    sheet::SheetContent savedContent = first;
    for (int i = 0; i < kActions; ++i) {
        if (i == kSaveAfter) {
            s.document.MarkSaved();
            savedStep = dumps.size() - 1;
            savedContent = s.SavedStatements();
        }
        const int32_t row = pick(1, 12);
        switch (pick(0, 8)) {
            case 0:
                s.grid->OnCellEditEnded(row, pick(2, kCommentColumn),
                                        u"t" + platform::ToDecimal(i));
                break;
            case 1:
                s.grid->OnCellEditEnded(row, kCategoryColumn,
                                        categories[static_cast<size_t>(pick(0, 6))]);
                break;
            case 2:
                s.grid->OnCellEditEnded(row, kTypeColumn, pick(0, 1) == 0 ? u"Repeat" : u"If");
                break;
            case 3:
                s.Select(row, pick(2, 6), row, pick(2, 6));
                s.Paste("a\tb\r\nc\td\r\n");
                break;
            case 4:
                s.Select(row, 2, row + pick(0, 2), pick(3, kCommentColumn));
                s.PressKey(platform::VK_DELETE);
                break;
            case 5:
                s.Select(row, 2, row + pick(0, 2), pick(3, kCommentColumn));
                s.PressKey(platform::VK_X, true);
                break;
            case 6:
                s.grid->ToggleCheck(row, kCheckColumn);
                break;
            case 7:
                s.DragColumnBorder(pick(2, 11), pick(-20, 40));
                break;
            default:
                s.PressKey(platform::VK_ADD, true);
                break;
        }
        // Only actions that changed something leave a step.
        if (s.history.UndoCount() + 1 > dumps.size()) {
            dumps.push_back(s.Statements());
        } else {
            ASSERT_EQ(Diff(dumps.back(), s.Statements()), "")
                << "a change left no step, action " << i;
        }
        ASSERT_EQ(s.document.HasUnsavedChanges(), dumps.size() - 1 != savedStep) << "action " << i;
    }
    ASSERT_GT(dumps.size(), static_cast<size_t>(kActions / 2));
    ASSERT_GT(savedStep, 0u);
    const sheet::SheetContent last = s.SavedStatements();
    for (size_t step = dumps.size() - 1; step > 0; --step) {
        ASSERT_TRUE(s.grid->Undo());
        ASSERT_EQ(Diff(dumps[step - 1], s.Statements()), "") << "undoing step " << step;
        ASSERT_EQ(s.document.HasUnsavedChanges(), step - 1 != savedStep) << "undoing step " << step;
        if (step - 1 == savedStep) {
            EXPECT_EQ(s.SavedStatements(), savedContent);
        }
    }
    EXPECT_FALSE(s.grid->CanUndo());
    EXPECT_EQ(s.SavedStatements(), first);
    while (s.grid->Redo()) {
    }
    EXPECT_EQ(Diff(dumps.back(), s.Statements()), "");
    EXPECT_EQ(s.SavedStatements(), last);
    EXPECT_TRUE(s.document.HasUnsavedChanges());
}

// The unsaved mark follows the history: back at the state saved it clears,
// past it it is set again, and a save moves it.
TEST(UndoDocument, TheUnsavedMarkFollowsTheHistory) {
    UndoSheet s;
    EXPECT_FALSE(s.document.HasUnsavedChanges());
    s.grid->OnCellEditEnded(kRow, kLabelColumn, u"one");
    EXPECT_TRUE(s.document.HasUnsavedChanges());
    ASSERT_TRUE(s.grid->Undo());
    EXPECT_FALSE(s.document.HasUnsavedChanges());
    ASSERT_TRUE(s.grid->Redo());
    EXPECT_TRUE(s.document.HasUnsavedChanges());

    s.document.MarkSaved();
    s.grid->OnCellEditEnded(kRow, kLabelColumn, u"two");
    EXPECT_TRUE(s.document.HasUnsavedChanges());
    ASSERT_TRUE(s.grid->Undo());
    EXPECT_FALSE(s.document.HasUnsavedChanges());
    ASSERT_TRUE(s.grid->Undo());
    EXPECT_TRUE(s.document.HasUnsavedChanges());
    ASSERT_TRUE(s.grid->Redo());
    EXPECT_FALSE(s.document.HasUnsavedChanges());

    // A new step after undoing past the save throws the saved state's way back away.
    ASSERT_TRUE(s.grid->Undo());
    s.grid->OnCellEditEnded(kRow, kLabelColumn, u"three");
    ASSERT_TRUE(s.grid->Undo());
    EXPECT_TRUE(s.document.HasUnsavedChanges());
}

// A change no step recorded cannot be undone, so undoing never claims the
// file's state again; only a save clears the mark.
TEST(UndoDocument, AChangeOutsideAnyStepKeepsTheWorkUnsavedUntilASave) {
    UndoSheet s;
    s.grid->OnCellEditEnded(kRow, kLabelColumn, u"one");
    s.grid->SetItemText(kRow, kCommentColumn, u"unrecorded");
    s.grid->NoteContentChanged();
    ASSERT_TRUE(s.grid->Undo());
    EXPECT_TRUE(s.document.HasUnsavedChanges());
    s.document.MarkSaved();
    EXPECT_FALSE(s.document.HasUnsavedChanges());
}

// A new or newly read sheet starts with no way back, and as saved.
TEST(UndoDocument, ReplacingTheSheetClearsTheHistory) {
    UndoSheet s;
    s.grid->OnCellEditEnded(kRow, kLabelColumn, u"one");
    const std::vector<uint8_t> bytes = s.Saved();
    ASSERT_TRUE(s.history.CanUndo());

    sheet::CTabulaDoc reread;
    reread.History().BeginStep(u"stale", nullptr);
    platform::CArchive archive = platform::CArchive::ForLoading(bytes);
    reread.Serialize(archive);
    EXPECT_FALSE(reread.History().CanUndo());
    EXPECT_FALSE(reread.History().IsRecording());
    EXPECT_FALSE(reread.HasUnsavedChanges());

    // A new document on the same object: the old sheet and its steps go.
    ASSERT_TRUE(s.document.OnNewDocument());
    EXPECT_FALSE(s.history.CanUndo());
    EXPECT_FALSE(s.document.HasUnsavedChanges());
}

// A line command is a step like any other: taking it back returns to the
// state saved, and the headings name the statement focused again.
TEST(UndoDocument, AnUndoneLineCommandLeavesTheSheetAsSavedWithItsHeadings) {
    UndoSheet s;
    s.FillRow(kRow);
    s.document.MarkSaved();
    s.Select(kRow, kLabelColumn, kRow, kLabelColumn);
    s.grid->SetContextHeadings(kRow);
    const auto headings = [&s] { return s.ContextHeadings(); };
    const std::vector<std::u16string> statementHeadings = headings();

    ASSERT_EQ(sheet::RunLineCommand(*s.grid, sheet::LineCommand::Insert), sheet::LineResult::Done);
    EXPECT_TRUE(s.document.HasUnsavedChanges());
    const std::vector<std::u16string> emptyLineHeadings = headings();
    ASSERT_NE(emptyLineHeadings, statementHeadings);

    ASSERT_TRUE(s.grid->Undo());
    EXPECT_FALSE(s.document.HasUnsavedChanges());
    EXPECT_EQ(s.grid->GetFocusedCell().row, kRow);
    EXPECT_EQ(headings(), statementHeadings);
    ASSERT_TRUE(s.grid->Redo());
    EXPECT_TRUE(s.document.HasUnsavedChanges());
    EXPECT_EQ(headings(), emptyLineHeadings);
}

// The headings describe the focused line: after an undo or a redo they name
// the line the focus comes back to, not what they named when the step was taken.
TEST(UndoDocument, HeadingsFollowTheFocusAnUndoOrRedoBringsBack) {
    UndoSheet s;
    s.FillRow(kRow);
    s.grid->OnCellEditEnded(kRow + 1, kCategoryColumn, u"Variables");
    s.Select(kRow, kLabelColumn, kRow, kLabelColumn);
    const auto headings = [&s] { return s.ContextHeadings(); };
    const std::vector<std::u16string> statementHeadings = headings();
    ASSERT_EQ(sheet::RunLineCommand(*s.grid, sheet::LineCommand::Insert), sheet::LineResult::Done);
    const std::vector<std::u16string> emptyLineHeadings = headings();

    // Down twice: over the pushed statement to the Variables line, outside any step.
    s.PressKey(platform::VK_DOWN);
    s.PressKey(platform::VK_DOWN);
    ASSERT_EQ(s.grid->GetFocusedCell().row, kRow + 2);
    const std::vector<std::u16string> variablesHeadings = headings();
    ASSERT_NE(variablesHeadings, statementHeadings);
    ASSERT_NE(variablesHeadings, emptyLineHeadings);

    ASSERT_TRUE(s.grid->Undo());
    EXPECT_EQ(s.grid->GetFocusedCell().row, kRow);
    EXPECT_EQ(headings(), statementHeadings);
    ASSERT_TRUE(s.grid->Redo());
    EXPECT_EQ(s.grid->GetFocusedCell().row, kRow);
    EXPECT_EQ(headings(), emptyLineHeadings);
}

}  // namespace

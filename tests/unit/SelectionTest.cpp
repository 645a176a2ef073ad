/*
 * Drives the grid control through direct calls and simulated mouse and key input, then checks
 * which cells are selected, focused, repainted and reported to the host. Results are reduced to
 * sorted lists of "row,column" names, so a selection, the invalidated areas and the drawn texts
 * can all be compared in one form. The fixture builds a small labelled grid on a fake platform
 * whose window logs its drawing and invalidations, while a sink logs the notifications. Those logs
 * grow until they are cleared, so a test sets up its state, calls Restart, acts, and only then
 * reads them. Two tests build larger grids of their own, and one checks gestures against a simple
 * model.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "grid/GridCtrl.h"
#include "grid/GridNotify.h"
#include "grid/cells/GridCell.h"
#include "platform/InputFlags.h"
#include "platform/VirtualKeys.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GridDump.h"
#include "tests/support/HostedGrid.h"

namespace grid {
// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads have to live in the
// namespace of the types they print. Elsewhere a failed comparison would not use them.
[[maybe_unused]] static void PrintTo(const CellRange& range, std::ostream* out) {
    *out << "(" << range.minRow << "," << range.minCol << " .. " << range.maxRow << ","
         << range.maxCol << ")";
}
[[maybe_unused]] static void PrintTo(const CCellID& cell, std::ostream* out) {
    *out << "(" << cell.row << "," << cell.col << ")";
}
}  // namespace grid

namespace {

using grid::CCellID;
using grid::CellRange;
using grid::CGridCtrl;
using Cells = std::vector<std::pair<int32_t, int32_t>>;

// Both counts include the heading row and column, so data cells run from 1 to 5 in each direction.
// Keep them below 10: Names sorts numbers while Drawn and Invalidated sort text, and the two
// orders agree only for single digits.
constexpr int32_t kRows = 6;
constexpr int32_t kColumns = 6;
// Six columns of 50 and six rows of 20 take 300 by 120, which fits inside kGridRect. Centre relies
// on these uniform sizes to turn a cell into a mouse position.
constexpr int32_t kColumnWidth = 50;
constexpr int32_t kRowHeight = 20;
constexpr platform::Rect kHostRect{0, 0, 800, 600};
// Roomy enough to show every cell.
constexpr platform::Rect kGridRect{0, 0, 400, 300};
// Has to be the id that the grid handles as select all, since it is passed both to OnCommand and
// to OnQueryCommandEnabled.
constexpr uint32_t kSelectAllCommand = 57642;

// One notification cut down to what the tests compare. The defaulted equality lets whole vectors
// of notices be matched, which also checks their order and number.
struct Notice {
    int32_t code;
    int32_t row;
    int32_t column;
    friend bool operator==(const Notice&, const Notice&) = default;
    friend void PrintTo(const Notice& n, std::ostream* out) {
        *out << "{" << n.code << " at " << n.row << "," << n.column << "}";
    }
};

class HostSink : public platform::WindowSink {
  public:
    intptr_t OnNotify(uint32_t /*id*/, const platform::NMHDR& header) override {
        // The cast relies on each header received here being the start of a GridNotification. A
        // sender that passes a bare NMHDR would have its row and column read from beyond the
        // structure.
        const auto& record = reinterpret_cast<const platform::GridNotification&>(header);
        notices.push_back({header.code, record.row, record.column});
        // Every notification gets the same answer. The Delete checks expect texts to be emptied
        // under it, so returning something else may change their outcome.
        return 0;
    }
    // Kept in order of arrival and emptied by Restart.
    std::vector<Notice> notices;
};

// The shared spelling of a cell: Name(2, 3) gives "2,3". Cell texts are built from it too, so
// drawn text can be compared with these names directly.
std::string Name(int32_t row, int32_t column) {
    return std::to_string(row) + "," + std::to_string(column);
}

// Widens the name character by character, which is correct because it holds only ASCII digits, a
// comma and perhaps a minus sign.
std::u16string Label(int32_t row, int32_t column) {
    const std::string name = Name(row, column);
    return {name.begin(), name.end()};
}

// Takes its argument by value, so sorting leaves the caller's list alone. Duplicates are kept on
// purpose: a cell repainted twice then yields a longer list than expected and fails the
// comparison.
std::vector<std::string> Names(Cells cells) {
    std::sort(cells.begin(), cells.end());
    std::vector<std::string> names;
    for (const auto& [row, column] : cells) {
        names.push_back(Name(row, column));
    }
    return names;
}

// Both ends are included, so {2, 2, 3, 3} gives four cells. An inverted range gives none, because
// a loop condition fails at once.
Cells Block(const CellRange& range) {
    Cells cells;
    for (int32_t row = range.minRow; row <= range.maxRow; ++row) {
        for (int32_t column = range.minCol; column <= range.maxCol; ++column) {
            cells.emplace_back(row, column);
        }
    }
    return cells;
}

// A hosted grid of kRows x kColumns with one heading row and column; every
// cell's text names it, so a drawn text tells which cell was drawn.
class SelectionTest : public ::testing::Test, public fake::FakeGridHost<HostSink> {
  public:
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow. Restart comes last so that the repaints caused by filling the grid are not
    // charged to the test.
    SelectionTest() {
        EXPECT_TRUE(grid.Create(kGridRect, host.get()));
        Populate();
        Restart();
    }

    // Lays out the cells afresh over whatever the grid held.
    void Populate() {
        // Some cases leave places without a cell, and the loop below dereferences GetCell
        // unchecked. Emptying the grid and setting the counts again gives each place a cell before
        // it is labelled.
        grid.RemoveAllCells();
        EXPECT_TRUE(grid.SetRowCount(kRows));
        EXPECT_TRUE(grid.SetColumnCount(kColumns));
        EXPECT_TRUE(grid.SetFixedRowCount(1));
        EXPECT_TRUE(grid.SetFixedColumnCount(1));
        for (int32_t row = 0; row < kRows; ++row) {
            grid.SetRowHeight(row, kRowHeight);
            for (int32_t column = 0; column < kColumns; ++column) {
                // Heading cells are labelled as well, which lets the focus test recognise them
                // among the drawn texts.
                grid.GetCell(row, column)->SetText(Label(row, column));
            }
        }
        for (int32_t column = 0; column < kColumns; ++column) {
            grid.SetColumnWidth(column, kColumnWidth);
        }
    }

    // The downcast holds because the grid's window comes from the fake platform. The grid has to
    // be created before this is called.
    fake::FakeWindow& Window() { return *static_cast<fake::FakeWindow*>(grid.GetGridWindow()); }
    // Call it between preparing a state and the action under test; otherwise the logs also contain
    // the effects of the preparation.
    void Restart() {
        Window().ClearRecords();
        sink.notices.clear();
    }
    // The column gives x and the row gives y: Centre(3, 2) is {2 * 50 + 25, 3 * 20 + 10}, or {125,
    // 70}. This is right only while the grid is not scrolled and its sizes are those set by
    // Populate.
    platform::Point Centre(int32_t row, int32_t column) {
        return {column * kColumnWidth + kColumnWidth / 2, row * kRowHeight + kRowHeight / 2};
    }

    // Asks the grid about each place, headings included, so a heading selected by mistake shows up
    // too. The bounds come from the grid because some tests shrink it.
    std::vector<std::string> Selected() {
        Cells cells;
        for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
            for (int32_t column = 0; column < grid.GetColumnCount(); ++column) {
                if (grid.IsCellSelected(row, column)) {
                    cells.emplace_back(row, column);
                }
            }
        }
        return Names(cells);
    }
    // The cells whose rectangles were invalidated, once per invalidation.
    std::vector<std::string> Invalidated() {
        std::vector<std::string> names;
        for (const fake::Invalidation& invalidation : Window().Invalidations()) {
            // This name stays when the invalidation has no area or its area matches no single
            // cell, so a broad repaint cannot pass for a cell's own.
            std::string name = "whole window";
            for (const auto& [row, column] : Block({0, 0, kRows - 1, kColumns - 1})) {
                platform::Rect rect;
                // GetCellRect is taken to give the last pixel inside the cell, while an
                // invalidated area ends one past it. A cell whose right edge is 99 therefore
                // matches an area whose right edge is 100.
                if (invalidation.area && grid.GetCellRect(row, column, rect) &&
                    *invalidation.area ==
                        platform::Rect{rect.left, rect.top, rect.right + 1, rect.bottom + 1}) {
                    name = Name(row, column);
                }
            }
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // The cells drawn straight into the window, once per drawing.
    std::vector<std::string> Drawn() {
        // Reads only text operations and relies on each text being the cell's name. A cell drawn
        // twice is listed twice.
        std::vector<std::string> names;
        for (const fake::DrawOp& op : Window().Log()) {
            if (op.kind == fake::DrawOp::Kind::Text) {
                names.push_back(fake::Utf8(op.text));
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared in the derived class, so it is destroyed before the FakeGridHost base that supplies
    // the host window, sink and platform it works with.
    CGridCtrl grid;
};

// --- SelectCellRange -------------------------------------------------------------------

TEST_F(SelectionTest, AnOverlappingRangeLeavesItsCellsSelectedAndRepaintsEachChangeOnce) {
    // The old range has six cells and the new one four, with (2,2) and (3,2) in both, so eight
    // names are expected. Repainting the shared cells in both passes would give ten.
    const CellRange old{1, 1, 3, 2};
    const CellRange next{2, 2, 3, 3};
    // Every cell that changed, once: cells in both ranges are repainted when
    // they are selected again, not in the clearing pass as well.
    const std::vector<std::string> changed =
        Names({{1, 1}, {1, 2}, {2, 1}, {3, 1}, {2, 2}, {3, 2}, {2, 3}, {3, 3}});
    for (bool repaintNow : {false, true}) {
        SCOPED_TRACE(repaintNow ? "repaint now" : "invalidate");
        // On the second round this replaces what the first round left selected, so both ways of
        // repainting start from the same state.
        grid.SelectCellRange(old);
        Restart();
        grid.SelectCellRange(next, repaintNow);
        EXPECT_EQ(Selected(), Names(Block(next)));
        EXPECT_EQ(repaintNow ? Drawn() : Invalidated(), changed);
        // The path that was not asked for has to stay silent: drawing at once leaves no
        // invalidations, and invalidating draws nothing yet.
        EXPECT_TRUE(repaintNow ? Window().Invalidations().empty() : Drawn().empty());
    }
}

// The two limits are treated differently. A minimum of 0 is raised to the first data cell, so {0,
// 2, 0, 3} becomes row 1, columns 2 to 3. A maximum past the end or a negative minimum refuses the
// whole range instead of trimming it.
TEST_F(SelectionTest, RangesAreClampedToTheDataCellsAndRefusedBeyondThem) {
    struct Case {
        const char* name;
        CellRange range;
        Cells selected;
        Cells repainted;
    };
    // Selected before each case to show what becomes of an earlier selection. Even a refused range
    // clears it, which is why (4,4) is repainted in those cases while nothing ends up selected.
    const CellRange before{4, 4, 4, 4};
    const Case cases[] = {
        {"the heading corner clamps to the first data cell",
         {0, 0, 0, 0},
         {{1, 1}},
         {{1, 1}, {4, 4}}},
        {"the heading row clamps to the first data row",
         {0, 2, 0, 3},
         {{1, 2}, {1, 3}},
         {{1, 2}, {1, 3}, {4, 4}}},
        {"the same cell again repaints it once", before, {{4, 4}}, {{4, 4}}},
        {"a maximum row one past the last", {3, 3, kRows, 4}, {}, {{4, 4}}},
        {"a maximum column one past the last", {3, 3, 4, kColumns}, {}, {{4, 4}}},
        {"an inverted range", {5, 4, 4, 4}, {}, {{4, 4}}},
        {"the empty range", {}, {}, {{4, 4}}},
        {"a negative minimum column", {1, -1, 5, 5}, {}, {{4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SelectCellRange(before);
        Restart();
        grid.SelectCellRange(c.range);
        EXPECT_EQ(Selected(), Names(c.selected));
        EXPECT_EQ(Invalidated(), Names(c.repainted));
        EXPECT_EQ(grid.CountSelectedCells(), static_cast<int32_t>(c.selected.size()));
    }
}

TEST_F(SelectionTest, DeselectingARangeLeavesTheRestOfTheSelectionAlone) {
    grid.SelectCellRange({1, 1, 3, 3});
    Restart();
    // The first flag asks for invalidation rather than immediate drawing, and the second turns
    // selecting into deselecting. Of row 2, columns 2 to 5, only columns 2 and 3 were selected, so
    // seven of the nine cells remain.
    grid.SelectCellRange({2, 2, 2, 5}, false, false);
    Cells rest = Block({1, 1, 3, 3});
    std::erase(rest, std::pair<int32_t, int32_t>{2, 2});
    std::erase(rest, std::pair<int32_t, int32_t>{2, 3});
    EXPECT_EQ(Selected(), Names(rest));
    EXPECT_EQ(Invalidated(), Names({{2, 2}, {2, 3}}));  // unselected cells do not change
}

TEST_F(SelectionTest, ACtrlDragKeepsTheEarlierSelectionAndClearSelectionDropsIt) {
    grid.OnLButtonDown(0, Centre(1, 1));
    grid.OnLButtonUp(0, Centre(1, 1));
    // The button is deliberately not released yet. The range applied below depends on the drag
    // still being in progress.
    grid.OnLButtonDown(platform::MK_CONTROL, Centre(3, 3));
    EXPECT_EQ(Selected(), Names({{1, 1}, {3, 3}}));
    EXPECT_EQ(grid.GetSelectionBounds(), CellRange(1, 1, 3, 3));
    EXPECT_EQ(grid.CountSelectedCells(), 2);

    // Every range applied while the drag lasts keeps the earlier selection.
    grid.SelectCellRange({2, 2, 2, 2});
    // (3,3) was selected by the drag itself and gives way to (2,2), whereas (1,1) was there before
    // the press and stays.
    EXPECT_EQ(Selected(), Names({{1, 1}, {2, 2}}));
    grid.OnLButtonUp(platform::MK_CONTROL, Centre(3, 3));

    Restart();
    grid.ClearSelection();
    EXPECT_EQ(Selected(), std::vector<std::string>{});
    EXPECT_EQ(grid.GetFocusedCell(), CCellID());
    EXPECT_EQ(grid.GetItemState(3, 3) & grid::StateFocused, 0u);
    // Only the cells that were selected are expected here. Focus changes show up in the drawn log
    // instead, as the focus test further down checks.
    EXPECT_EQ(Invalidated(), Names({{1, 1}, {2, 2}}));
    // With the button up and the selection cleared, the cells kept for the drag must be forgotten,
    // so (1,1) does not come back.
    grid.SelectCellRange({2, 2, 2, 2});
    EXPECT_EQ(Selected(), Names({{2, 2}}));
}

TEST_F(SelectionTest, NothingSelectedHasNoBounds) {
    // The empty value has minimums at the counts and maximums at -1. Folding a first cell into it
    // with min and max gives exactly that cell, and until then the range is invalid.
    EXPECT_EQ(grid.GetSelectionBounds(), CellRange(kRows, kColumns, -1, -1));
    EXPECT_FALSE(grid.GetSelectionBounds().IsValid());
    EXPECT_EQ(grid.CountSelectedCells(), 0);
}

// A place whose cell was destroyed has nothing to select: the count, the
// bounds, the copied text (its cells named "row,column", so quoted) and
// Delete's walk all leave it out, as the marks do.
TEST_F(SelectionTest, APlaceWithoutACellIsLeftOutOfEveryAnswerAboutTheSelection) {
    // Each act starts from a freshly filled grid, and marked lists the cells it should leave
    // selected. An empty copied means the clipboard is not checked for that case.
    struct Case {
        const char* name;
        std::function<void(CGridCtrl&)> act;
        Cells marked;
        std::string copied;
    };
    // Returns a callable holding its own copy of the list, so the cells named in a case are still
    // there when the callable runs.
    const auto destroy = [](Cells cells) {
        return [cells](CGridCtrl& target) {
            for (const auto& [row, column] : cells) {
                target.DestroyCell(row, column);
            }
        };
    };
    Cells blockWithHole = Block({1, 1, 4, 3});
    std::erase(blockWithHole, std::pair<int32_t, int32_t>{3, 2});
    const Case cases[] = {
        {"a block over a destroyed cell",
         [&](CGridCtrl& target) {
             // The hole is made before selecting, so (3,2) is never marked. In the copied text it
             // remains as an empty field between two tabs, which keeps (3,3) in its column.
             destroy({{3, 2}})(target);
             target.SelectCellRange({1, 1, 4, 3});
         },
         blockWithHole,
         "\"1,1\"\t\"1,2\"\t\"1,3\"\r\n\"2,1\"\t\"2,2\"\t\"2,3\"\r\n\"3,1\"\t\t\"3,3\"\r\n\"4,"
         "1\"\t\"4,2\"\t\"4,3\""},
        {"a block whose last row was destroyed",
         [&](CGridCtrl& target) {
             // With both its cells gone, row 3 contributes nothing to the bounds. They end at row
             // 2, and so does the copied text, without a trailing line break.
             destroy({{3, 1}, {3, 2}})(target);
             target.SelectCellRange({2, 1, 3, 2});
         },
         {{2, 1}, {2, 2}},
         "\"2,1\"\t\"2,2\""},
        {"a cell destroyed while Ctrl holds the earlier selection",
         [&](CGridCtrl& target) {
             target.OnLButtonDown(0, Centre(1, 1));
             target.OnLButtonUp(0, Centre(1, 1));
             target.OnLButtonDown(platform::MK_CONTROL, Centre(1, 2));
             // (1,1) is among the cells the drag is keeping when it is destroyed. Applying the
             // next range must not bring it back, and (1,2) goes because it belonged to the drag.
             destroy({{1, 1}})(target);
             target.SelectCellRange({2, 2, 2, 2});
             target.OnLButtonUp(platform::MK_CONTROL, Centre(2, 2));
         },
         {{2, 2}},
         "\"2,2\""},
        {"select all after a cell was taken out by the host",
         [&](CGridCtrl& target) {
             std::unique_ptr<grid::CGridCellBase> none;
             // Handing over an empty pointer is a second way to leave a place without a cell,
             // besides DestroyCell.
             target.SetCell(5, 5, none);
             target.SelectAllNonFixed();
         },
         [] {
             // The data area has 25 cells, so 24 remain once (5,5) is left out.
             Cells all = Block({1, 1, kRows - 1, kColumns - 1});
             std::erase(all, std::pair<int32_t, int32_t>{5, 5});
             return all;
         }(),
         ""},
        {"a destroyed place that got a cell again is selectable",
         [&](CGridCtrl& target) {
             destroy({{2, 2}})(target);
             // Gives the place a cell again, which makes it selectable. Its new text has no comma,
             // so it is copied without quotes, unlike its neighbour.
             target.SetCellType(2, 2, grid::CGridCell::RuntimeClass());
             target.SetItemText(2, 2, u"new");
             target.SelectCellRange({2, 2, 2, 3});
         },
         {{2, 2}, {2, 3}},
         "new\t\"2,3\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Populate();
        // Without this, text copied by an earlier case could satisfy the check when the current
        // case copies nothing.
        platform.clipboard.reset();
        c.act(grid);
        EXPECT_EQ(Selected(), Names(c.marked));
        EXPECT_EQ(grid.CountSelectedCells(), static_cast<int32_t>(c.marked.size()));
        // Works out the expected bounds from the listed cells, starting from the same empty value
        // that the grid reports.
        CellRange bounds(kRows, kColumns, -1, -1);
        for (const auto& [row, column] : c.marked) {
            bounds = {std::min(bounds.minRow, row), std::min(bounds.minCol, column),
                      std::max(bounds.maxRow, row), std::max(bounds.maxCol, column)};
        }
        EXPECT_EQ(grid.GetSelectionBounds(), bounds);
        if (!c.copied.empty()) {
            grid.OnEditCopy();
            ASSERT_TRUE(platform.clipboard.has_value());
            // The clipboard text includes its terminating zero. It is appended as a one-character
            // string because adding the literal "\0" would add nothing.
            EXPECT_EQ(*platform.clipboard, c.copied + std::string(1, '\0'));
        }
        // Delete asks the host about every cell it empties, and only about those.
        sink.notices.clear();
        // Runs after the copy check because it empties the texts that copying reads.
        grid.ClearSelectedText();
        Cells asked;
        for (const Notice& notice : sink.notices) {
            if (notice.code == grid::NotifyBeginEdit) {
                asked.emplace_back(notice.row, notice.column);
            }
        }
        // Duplicates survive in Names, so asking twice about one cell fails as surely as skipping
        // one.
        EXPECT_EQ(Names(asked), Names(c.marked));
    }
}

// --- shapes ------------------------------------------------------------------------------

TEST_F(SelectionTest, EachMouseModeSelectsItsShapeFromTheStartCell) {
    struct Case {
        const char* name;
        grid::MouseMode mode;
        CCellID start;
        CCellID current;
        CellRange expected;
    };
    // A lone cell outside the small shapes. A case that ought to be ignored must leave it
    // selected, which differs from clearing the selection.
    const CellRange unchanged{5, 5, 5, 5};
    const CellRange everything{1, 1, kRows - 1, kColumns - 1};
    // The current cell often lies before the start cell, to show that the shape is ordered first:
    // columns from (2,3) to (4,1) give columns 1 to 3 over rows 1 to 5. Select all ignores the
    // current cell, so even (-1,-1) selects everything.
    const Case cases[] = {
        {"all", grid::ModeSelectAll, {2, 2}, {-1, -1}, everything},
        {"columns", grid::ModeSelectColumns, {2, 3}, {4, 1}, {1, 1, kRows - 1, 3}},
        {"columns from a heading column", grid::ModeSelectColumns, {2, 3}, {4, 0}, unchanged},
        {"columns beyond the grid", grid::ModeSelectColumns, {2, 3}, {4, kColumns}, unchanged},
        {"rows", grid::ModeSelectRows, {2, 3}, {4, 1}, {2, 1, 4, kColumns - 1}},
        {"rows from the heading row", grid::ModeSelectRows, {2, 3}, {0, 2}, unchanged},
        {"cells", grid::ModeSelectCells, {2, 3}, {4, 1}, {2, 1, 4, 3}},
        {"cells from the heading row", grid::ModeSelectCells, {2, 3}, {0, 2}, unchanged},
        {"cells from a heading column", grid::ModeSelectCells, {2, 3}, {3, 0}, unchanged},
        {"cells beyond the grid", grid::ModeSelectCells, {2, 3}, {kRows, 1}, unchanged},
        {"idle", grid::ModeIdle, {2, 3}, {4, 1}, unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SelectCellRange(unchanged);
        Restart();
        // The start cell and the mode both have to be in place before ExtendSelectionTo, as it
        // receives only the current cell.
        grid.SetSelectionStartCell(c.start);
        grid.Pointer().SetMode(c.mode);
        grid.ExtendSelectionTo(c.current);
        EXPECT_EQ(Selected(), Names(Block(c.expected)));
        EXPECT_EQ(grid.GetSelectionBounds(), c.expected);
        EXPECT_TRUE(Drawn().empty());  // the mouse shapes invalidate
    }
}

TEST_F(SelectionTest, RowAndBlockShapesPassTheirFlagsOn) {
    grid.SetSelectionStartCell({2, 2});
    // The first flag is seen in the cells being drawn rather than invalidated, the second in their
    // being selected.
    grid.SelectCellBlock({3, 3}, true, true);
    EXPECT_EQ(Drawn(), Names(Block({2, 2, 3, 3})));
    EXPECT_TRUE(Window().Invalidations().empty());

    // Start and current cell are both in row 2, so the span is that row alone. Passing false for
    // selecting removes (2,2) and (2,3) and leaves the block's lower row.
    grid.SelectRowSpan({2, 3}, false, false);
    EXPECT_EQ(Selected(), Names({{3, 2}, {3, 3}}));
}

// --- the selected-cell map -----------------------------------------------------------------

TEST_F(SelectionTest, TheMapFollowsTheSelectionBitThroughEveryChange) {
    // Recounts the selected bits cell by cell and compares the result with the grid's own count
    // and bounds, so the two records cannot drift apart unnoticed.
    const auto expectMapMatchesBits = [this](const char* step) {
        SCOPED_TRACE(step);
        int32_t withBit = 0;
        // Uses the grid's current counts, not kRows and kColumns, because the empty value has to
        // follow the grid as later steps shrink it.
        CellRange bounds(grid.GetRowCount(), grid.GetColumnCount(), -1, -1);
        for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
            for (int32_t column = 0; column < grid.GetColumnCount(); ++column) {
                if ((grid.GetItemState(row, column) & grid::StateSelected) != 0) {
                    ++withBit;
                    bounds = {std::min(bounds.minRow, row), std::min(bounds.minCol, column),
                              std::max(bounds.maxRow, row), std::max(bounds.maxCol, column)};
                }
            }
        }
        EXPECT_EQ(grid.CountSelectedCells(), withBit);
        EXPECT_EQ(grid.GetSelectionBounds(), bounds);
    };
    grid.SelectCellRange({2, 2, 5, 5});
    expectMapMatchesBits("block");
    grid.SetItemState(1, 1, grid.GetItemState(1, 1) | grid::StateSelected);
    // Repeats the line above on purpose: a cell that is already selected must not be counted
    // twice.
    grid.SetItemState(1, 1, grid.GetItemState(1, 1) | grid::StateSelected);
    expectMapMatchesBits("a bit set twice by hand");
    grid.SetItemState(2, 2, grid.GetItemState(2, 2) & ~grid::StateSelected);
    expectMapMatchesBits("a bit cleared by hand");
    // Rows 0 to 3 survive, then columns 0 to 2. The block had already lost (2,2), so only (3,2) of
    // it is left, together with (1,1) set by hand.
    ASSERT_TRUE(grid.SetRowCount(4));
    expectMapMatchesBits("rows destroyed");
    ASSERT_TRUE(grid.SetColumnCount(3));
    expectMapMatchesBits("columns destroyed");
    EXPECT_EQ(Selected(), Names({{1, 1}, {3, 2}}));
    grid.ClearSelection();
    expectMapMatchesBits("cleared");
    EXPECT_EQ(grid.CountSelectedCells(), 0);
}

// Mouse gestures and what each does to a plain per-cell picture of the selection.
enum class Gesture { Click, CtrlClick, ShiftClick, ColumnHeading, CtrlColumnHeading, SelectAll };
// Select all ignores both numbers. For the column headings, row 0 places the click in the heading
// row and the model uses only the column.
struct Step {
    Gesture gesture;
    int32_t row;
    int32_t column;
};

// An independent reference for the grid: one flag per cell and the cell that Shift extends from,
// with no ranges, map or drag state. Apply indexes without checks, so steps must name cells inside
// the grid.
class PerCellModel {
  public:
    void Apply(const Step& step) {
        switch (step.gesture) {
            case Gesture::Click:
                Clear();
                selected_[step.row][step.column] = true;
                start_ = {step.row, step.column};
                break;
            case Gesture::CtrlClick:
                // Ctrl flips just this cell and leaves the others. The start cell moves here even
                // when the click turns the cell off.
                selected_[step.row][step.column] = !selected_[step.row][step.column];
                start_ = {step.row, step.column};
                break;
            case Gesture::ShiftClick:
                // Replaces the selection with the block between the start cell and this one,
                // whichever comes first. The start cell stays put, so a further Shift+click would
                // pivot on the same place.
                Clear();
                for (int32_t r = std::min(start_.row, step.row);
                     r <= std::max(start_.row, step.row); ++r) {
                    for (int32_t c = std::min(start_.col, step.column);
                         c <= std::max(start_.col, step.column); ++c) {
                        selected_[r][c] = true;
                    }
                }
                break;
            case Gesture::ColumnHeading:
            case Gesture::CtrlColumnHeading:
                // The two heading gestures differ only in whether the earlier selection is
                // dropped. Neither moves the start cell, so settle what the grid does there before
                // adding a case with a Shift+click after a heading.
                if (step.gesture == Gesture::ColumnHeading) {
                    Clear();
                }
                // Starts at 1 because the heading cell that was clicked is not itself selected.
                for (int32_t r = 1; r < kRows; ++r) {
                    selected_[r][step.column] = true;
                }
                break;
            case Gesture::SelectAll:
                for (int32_t r = 1; r < kRows; ++r) {
                    for (int32_t c = 1; c < kColumns; ++c) {
                        selected_[r][c] = true;
                    }
                }
                break;
        }
    }
    std::vector<std::string> Selected() const {
        Cells cells;
        for (int32_t r = 0; r < kRows; ++r) {
            for (int32_t c = 0; c < kColumns; ++c) {
                if (selected_[r][c]) {
                    cells.emplace_back(r, c);
                }
            }
        }
        return Names(cells);
    }

  private:
    void Clear() {
        for (auto& row : selected_) {
            row.fill(false);
        }
    }
    // Starts with nothing selected, matching the ClearSelection that the test calls on the grid
    // before each case.
    std::array<std::array<bool, kColumns>, kRows> selected_{};
    CCellID start_{1, 1};
};

TEST_F(SelectionTest, MixedSelectionsAgreeWithAPerCellModel) {
    using G = Gesture;
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a Ctrl+click hole in a block",
         {{G::Click, 1, 1}, {G::ShiftClick, 4, 4}, {G::CtrlClick, 2, 3}}},
        {"a hole filled again",
         {{G::Click, 1, 1}, {G::ShiftClick, 4, 4}, {G::CtrlClick, 2, 3}, {G::CtrlClick, 2, 3}}},
        {"a block then a column",
         {{G::Click, 2, 2}, {G::ShiftClick, 3, 3}, {G::CtrlColumnHeading, 0, 5}}},
        {"a column then a hole in it", {{G::ColumnHeading, 0, 2}, {G::CtrlClick, 3, 2}}},
        {"select all then a Ctrl+click", {{G::SelectAll, 0, 0}, {G::CtrlClick, 4, 1}}},
        {"select all, two holes, one cell far off",
         {{G::SelectAll, 0, 0}, {G::CtrlClick, 1, 1}, {G::CtrlClick, 5, 5}, {G::CtrlClick, 5, 5}}},
        {"single cells gathered by Ctrl",
         {{G::Click, 1, 5}, {G::CtrlClick, 3, 1}, {G::CtrlClick, 5, 3}}},
        {"a plain click ends it all",
         {{G::SelectAll, 0, 0}, {G::CtrlClick, 2, 2}, {G::Click, 4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Selection carries over between cases while the model is new each time, so both have to
        // start empty.
        grid.ClearSelection();
        PerCellModel model;
        for (const Step& step : c.steps) {
            // Select all is not a mouse action and never uses the point; Centre(1, 1) only fills
            // the value.
            const platform::Point at =
                step.gesture == G::SelectAll ? Centre(1, 1) : Centre(step.row, step.column);
            switch (step.gesture) {
                case G::SelectAll:
                    grid.OnEditSelectAll();
                    break;
                case G::CtrlClick:
                case G::CtrlColumnHeading:
                    grid.OnLButtonDown(platform::MK_CONTROL, at);
                    // Each press is released at the same point, so no drag is left running for the
                    // next step.
                    grid.OnLButtonUp(platform::MK_CONTROL, at);
                    break;
                case G::ShiftClick:
                    grid.OnLButtonDown(platform::MK_SHIFT, at);
                    grid.OnLButtonUp(platform::MK_SHIFT, at);
                    break;
                // Covers the plain click and the plain column heading, which differ only in where
                // the point lies.
                default:
                    grid.OnLButtonDown(0, at);
                    grid.OnLButtonUp(0, at);
                    break;
            }
            model.Apply(step);
        }
        const std::vector<std::string> expected = model.Selected();
        EXPECT_EQ(Selected(), expected);
        EXPECT_EQ(grid.CountSelectedCells(), static_cast<int32_t>(expected.size()));

        // Delete clears exactly the selected texts, the holes keep theirs.
        grid.ClearSelectedText();
        for (int32_t row = 0; row < kRows; ++row) {
            for (int32_t column = 0; column < kColumns; ++column) {
                const bool selected = std::find(expected.begin(), expected.end(),
                                                Name(row, column)) != expected.end();
                EXPECT_EQ(grid.GetItemText(row, column),
                          selected ? std::u16string() : Label(row, column))
                    << Name(row, column);
                // Puts the label back once it has been checked, as the next case compares against
                // these texts and the grid is not filled again.
                grid.SetItemText(row, column, Label(row, column));
            }
        }
    }
}

// Selects 99,999 rows by 12 columns, 1,199,988 cells in all, then takes one out. The exact count
// shows that neither the size nor the hole upsets the bookkeeping.
TEST(SelectionOfManyRows, SelectAllAndACtrlClickHoleOnAHundredThousandRows) {
    constexpr int32_t kManyRows = 100'000;
    constexpr int32_t kManyColumns = 13;
    constexpr int32_t kHoleRow = 3;
    // The order of these declarations matters: locals are destroyed in reverse, so the grid goes
    // first, then the host window, its sink and finally the platform.
    fake::FakePlatform platform;
    HostSink sink;
    std::unique_ptr<platform::Window> host =
        platform.CreateChildWindow(sink, nullptr, kHostRect, 0, 1);
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(kGridRect, host.get()));
    ASSERT_TRUE(grid.SetRowCount(kManyRows));
    ASSERT_TRUE(grid.SetColumnCount(kManyColumns));
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    ASSERT_TRUE(grid.SetFixedColumnCount(1));

    grid.OnEditSelectAll();
    const int32_t all = (kManyRows - 1) * (kManyColumns - 1);
    EXPECT_EQ(grid.CountSelectedCells(), all);
    EXPECT_EQ(grid.GetSelectionBounds(), CellRange(1, 1, kManyRows - 1, kManyColumns - 1));
    // Checks the bit at the far corner and on a heading, which the count alone would not tell
    // apart.
    EXPECT_NE(grid.GetItemState(kManyRows - 1, kManyColumns - 1) & grid::StateSelected, 0u);
    EXPECT_EQ(grid.GetItemState(0, 1) & grid::StateSelected, 0u);

    // Ctrl+click on a selected cell in view takes it out of the selection.
    platform::Rect rect;
    // Row heights and column widths are not set here, so the click point is taken from the cell's
    // actual rectangle instead of Centre.
    ASSERT_TRUE(grid.GetCellRect(kHoleRow, 2, rect));
    const platform::Point inHole{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    grid.OnLButtonDown(platform::MK_CONTROL, inHole);
    grid.OnLButtonUp(platform::MK_CONTROL, inHole);
    EXPECT_EQ(grid.CountSelectedCells(), all - 1);
    EXPECT_FALSE(grid.IsCellSelected(kHoleRow, 2));
    // The neighbour in the same row and a far cell in the same column must stay selected, so the
    // hole is one cell and not a row or column.
    EXPECT_TRUE(grid.IsCellSelected(kHoleRow, 3));
    EXPECT_TRUE(grid.IsCellSelected(kManyRows - 1, 2));

    // Removing rows takes their part of the selection with them.
    ASSERT_TRUE(grid.SetRowCount(kHoleRow + 1));
    // Rows 1 to 3 remain with 12 data columns each, which makes 36 cells, less the hole: 35. The
    // bounds still reach row 3 because the rest of that row is selected.
    EXPECT_EQ(grid.CountSelectedCells(), kHoleRow * (kManyColumns - 1) - 1);
    EXPECT_EQ(grid.GetSelectionBounds(), CellRange(1, 1, kHoleRow, kManyColumns - 1));
}

TEST(SelectionMapKey, RowsBeyondSixteenBitsAreCellsOfTheirOwn) {
    // Rows 1 and 65537 share their low sixteen bits.
    constexpr int32_t kFarRow = 65537;
    fake::FakePlatform platform;
    // No window is created: selecting, counting and bounds have to work on the cells alone.
    CGridCtrl grid;
    ASSERT_TRUE(grid.SetRowCount(kFarRow + 1));
    ASSERT_TRUE(grid.SetColumnCount(2));

    grid.SelectCellRange({1, 1, kFarRow, 1});
    // Rows 1 to 65537 are 65,537 separate cells. If rows were told apart by their low sixteen bits
    // only, the last would fall together with row 1 and the count would be one short.
    EXPECT_EQ(grid.CountSelectedCells(), kFarRow);
    EXPECT_EQ(grid.GetSelectionBounds(), CellRange(1, 1, kFarRow, 1));

    grid.ClearSelection();
    EXPECT_EQ(grid.CountSelectedCells(), 0);
    EXPECT_FALSE(grid.IsCellSelected(1, 1));
    EXPECT_FALSE(grid.IsCellSelected(kFarRow, 1));
}

// --- select all and the wait cursor --------------------------------------------------------

TEST_F(SelectionTest, SelectAllTellsTheHostAroundItAndLeavesTheFocus) {
    // The trigger takes the whole fixture because the key case also needs the fake platform's
    // modifier state.
    struct Case {
        const char* name;
        std::function<void(SelectionTest&)> trigger;
    };
    const Case cases[] = {
        {"handler", [](SelectionTest& t) { t.grid.OnEditSelectAll(); }},
        {"command", [](SelectionTest& t) { t.grid.OnCommand(kSelectAllCommand, 0, nullptr); }},
        {"Ctrl+A",
         [](SelectionTest& t) {
             // The modifier has to be down before the key arrives, and is released afterwards so
             // that it does not leak into later input.
             t.platform.modifiers.control = true;
             t.grid.OnKeyDown(platform::VK_A, 1, 0);
             t.platform.modifiers.control = false;
         }},
    };
    EXPECT_EQ(grid.OnQueryCommandEnabled(kSelectAllCommand), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.OnLButtonDown(0, Centre(3, 2));
        grid.OnLButtonUp(0, Centre(3, 2));
        // Moves the focus away from the clicked cell so the notices can be told apart: the first
        // is expected at (3,2), where the click was, and the second at (4,4), where the focus is.
        grid.SetFocusedCell(4, 4);
        Restart();
        c.trigger(*this);
        // Comparing the whole vector also proves the order and that select all sends no other
        // notice.
        EXPECT_EQ(sink.notices, (std::vector<Notice>{{grid::NotifySelChanging, 3, 2},
                                                     {grid::NotifySelChanged, 4, 4}}));
        EXPECT_EQ(Selected(), Names(Block({1, 1, kRows - 1, kColumns - 1})));
        EXPECT_EQ(grid.GetFocusedCell(), CCellID(4, 4));
    }
}

// Ranges that end up selecting nothing are included, since the wait cursor is expected for them as
// well.
TEST_F(SelectionTest, TheWaitCursorShowsWhileARangeIsAppliedAndGoesAfter) {
    struct Case {
        const char* name;
        std::function<void(CGridCtrl&)> operation;
    };
    const Case cases[] = {
        {"a range",
         [](CGridCtrl& g) {
             g.SelectCellRange({1, 1, 2, 2});
         }},
        {"the empty range", [](CGridCtrl& g) { g.SelectCellRange({}); }},
        {"a range beyond the grid",
         [](CGridCtrl& g) {
             g.SelectCellRange({1, 1, kRows, 1});
         }},
        {"clear", [](CGridCtrl& g) { g.ClearSelection(); }},
        {"select all", [](CGridCtrl& g) { g.OnEditSelectAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.maxWaitCursorDepth = 0;
        c.operation(grid);
        // A highest depth of 1 means the cursor was shown and not nested; a current depth of 0
        // means it was taken away again.
        EXPECT_EQ(platform.maxWaitCursorDepth, 1);
        EXPECT_EQ(platform.waitCursorDepth, 0);
    }
}

// --- focus -----------------------------------------------------------------------------------

TEST_F(SelectionTest, MovingTheFocusRedrawsBothCellsAndTheHeadingsOfWhatChanged) {
    // Here to is the cell asked for and focus the one expected afterwards; they differ only where
    // the request is clamped.
    struct Case {
        const char* name;
        CCellID to;
        CCellID focus;
        Cells drawn;
    };
    const CCellID from{3, 4};
    // Two heading rows: the headings of a column are every fixed row's cell.
    const Case cases[] = {
        {"next column", {3, 5}, {3, 5}, {{3, 4}, {0, 4}, {1, 4}, {3, 5}, {0, 5}, {1, 5}}},
        {"next row", {4, 4}, {4, 4}, {{3, 4}, {3, 0}, {4, 4}, {4, 0}}},
        {"both", {4, 5}, {4, 5}, {{3, 4}, {0, 4}, {1, 4}, {3, 0}, {4, 5}, {0, 5}, {1, 5}, {4, 0}}},
        {"into the headings clamps to the first data cell",
         {0, 0},
         {2, 1},
         {{3, 4}, {0, 4}, {1, 4}, {3, 0}, {2, 1}, {0, 1}, {1, 1}, {2, 0}}},
        {"nowhere", {-1, -1}, {-1, -1}, {{3, 4}, {0, 4}, {1, 4}, {3, 0}}},
        {"half a cell is kept as it is", {-1, 3}, {-1, 3}, {{3, 4}, {0, 4}, {1, 4}, {3, 0}}},
        {"the same cell", from, from, {}},
    };
    // With two fixed rows the first data cell is (2,1), which is where a request for (0,0) ends
    // up.
    ASSERT_TRUE(grid.SetFixedRowCount(2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the focus back to the same cell before each case; Restart then discards the
        // drawing this causes.
        grid.SetFocusedCell(from.row, from.col);
        Restart();
        // The call returns the cell that had the focus before, not the new one.
        EXPECT_EQ(grid.SetFocusedCell(c.to.row, c.to.col), from);
        EXPECT_EQ(grid.GetFocusedCell(), c.focus);
        EXPECT_EQ(Drawn(), Names(c.drawn));
        EXPECT_EQ((grid.GetItemState(from.row, from.col) & grid::StateFocused) != 0,
                  c.focus == from);
        // For (-1,-1) and (-1,3) there is no cell whose state could be read, so the bit is checked
        // only for a valid focus.
        if (grid.IsValid(c.focus)) {
            EXPECT_NE(grid.GetItemState(c.focus.row, c.focus.col) & grid::StateFocused, 0u);
        }
    }
}

}  // namespace

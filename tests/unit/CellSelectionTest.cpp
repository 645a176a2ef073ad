/*
 * Checks a rectangle-based cell selection against a reference that stores the selected cells one
 * by one in a set. The random test applies the same edit to both, compares their answers cell by
 * cell, then tests the selection's blocks for overlap; a trace names the seed, step and edit of a
 * failure. The other two tests cover invalid input and a million-row range, where the expected
 * sizes come from arithmetic instead of the set.
 */
#include "grid/model/CellSelection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>

namespace {

using grid::CellRange;
using grid::CellSelection;
using Model = std::set<std::pair<int32_t, int32_t>>;

constexpr int32_t kRows = 9;
constexpr int32_t kColumns = 7;

std::string Describe(const CellRange& r) {
    return "(" + std::to_string(r.minRow) + "," + std::to_string(r.minCol) + ")-(" +
           std::to_string(r.maxRow) + "," + std::to_string(r.maxCol) + ")";
}

// Every question the grid asks of the selection, answered by a plain set of cells.
void ExpectSameAs(const CellSelection& selection, const Model& model) {
    // Goes two rows and columns past the edited area, so cells no edit can reach must be reported
    // as unselected.
    for (int32_t row = 0; row < kRows + 2; ++row) {
        for (int32_t column = 0; column < kColumns + 2; ++column) {
            // A failed ASSERT leaves just this helper, so a caller that must stop has to ask
            // HasFatalFailure() itself.
            ASSERT_EQ(selection.Contains(row, column), model.count({row, column}) == 1)
                << row << "," << column;
        }
    }
    ASSERT_EQ(selection.Size(), static_cast<int64_t>(model.size()));
    ASSERT_EQ(selection.Empty(), model.empty());
    if (model.empty()) {
        EXPECT_FALSE(selection.Bounds().IsValid());
    } else {
        // The set orders cells by row first, so its first cell need not have the lowest column:
        // (1,5) and (2,3) give bounds (1,3)-(2,5).
        CellRange bounds(model.begin()->first, model.begin()->second, model.begin()->first,
                         model.begin()->second);
        for (const auto& [row, column] : model) {
            bounds = {std::min(bounds.minRow, row), std::min(bounds.minCol, column),
                      std::max(bounds.maxRow, row), std::max(bounds.maxCol, column)};
        }
        EXPECT_EQ(selection.Bounds(), bounds);
    }
    // The walk visits each selected cell exactly once.
    Model walked;
    // Inserting a repeated cell leaves the set unchanged, so it is the count that shows it: one
    // shared cell makes visits one larger than the model.
    int64_t visits = 0;
    for (const CellRange& block : selection.Blocks()) {
        for (int32_t row = block.minRow; row <= block.maxRow; ++row) {
            for (int32_t column = block.minCol; column <= block.maxCol; ++column) {
                walked.insert({row, column});
                ++visits;
            }
        }
    }
    EXPECT_EQ(walked, model);
    EXPECT_EQ(visits, static_cast<int64_t>(model.size()));
}

// Sorts two draws per axis, so the range is valid with inclusive bounds; equal draws give a single
// row or column. The draws are separate statements, which fixes their order and lets a seed repeat
// its run.
CellRange RandomRange(std::mt19937& random) {
    std::uniform_int_distribution<int32_t> row(0, kRows - 1);
    std::uniform_int_distribution<int32_t> column(0, kColumns - 1);
    const int32_t r0 = row(random);
    const int32_t r1 = row(random);
    const int32_t c0 = column(random);
    const int32_t c1 = column(random);
    return {std::min(r0, r1), std::min(c0, c1), std::max(r0, r1), std::max(c0, c1)};
}

TEST(CellSelection, RandomEditsAgreeWithAPerCellModel) {
    constexpr int kSeeds = 40;
    constexpr int kSteps = 60;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        std::mt19937 random(static_cast<uint32_t>(seed));
        CellSelection selection;
        Model model;
        for (int step = 0; step < kSteps; ++step) {
            const CellRange range = RandomRange(random);
            // Two of the six outcomes add a range, so the selection tends not to drain under the
            // three kinds that shrink it.
            const int kind = std::uniform_int_distribution<int>(0, 5)(random);
            std::string what;
            switch (kind) {
                case 0:
                case 1:
                    what = "add " + Describe(range);
                    selection.Add(range);
                    for (int32_t r = range.minRow; r <= range.maxRow; ++r) {
                        for (int32_t c = range.minCol; c <= range.maxCol; ++c) {
                            model.insert({r, c});
                        }
                    }
                    break;
                case 2:
                    what = "remove " + Describe(range);
                    selection.Remove(range);
                    std::erase_if(model, [&range](const auto& cell) {
                        return range.InRange(cell.first, cell.second);
                    });
                    break;
                case 3:
                    what = "add cell " + Describe(range);
                    selection.Add(range.minRow, range.minCol);
                    model.insert({range.minRow, range.minCol});
                    break;
                case 4:
                    what = "remove cell " + Describe(range);
                    selection.Remove(range.maxRow, range.maxCol);
                    model.erase({range.maxRow, range.maxCol});
                    break;
                default:
                    what = "clip to " + std::to_string(range.maxRow) + "x" +
                           std::to_string(range.maxCol);
                    // ClipTo takes counts, not last indexes: 4 and 3 keep rows 0 to 3 and columns
                    // 0 to 2, and a 0 empties the selection.
                    selection.ClipTo(range.maxRow, range.maxCol);
                    std::erase_if(model, [&range](const auto& cell) {
                        return cell.first >= range.maxRow || cell.second >= range.maxCol;
                    });
                    break;
            }
            // Set after the switch because the message needs the text built there; it stays active
            // for the checks until the step ends.
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step) + ": " +
                         what);
            ExpectSameAs(selection, model);
            // The blocks it hands out never overlap: walks over them see each cell once.
            const auto blocks = selection.Blocks();
            for (std::size_t i = 0; i < blocks.size(); ++i) {
                ASSERT_TRUE(blocks[i].IsValid());
                for (std::size_t j = i + 1; j < blocks.size(); ++j) {
                    // Bounds are inclusive, hence the strict comparisons: rows 1 to 3 and 3 to 5
                    // share row 3 and are not apart.
                    const bool apart = blocks[i].maxRow < blocks[j].minRow ||
                                       blocks[j].maxRow < blocks[i].minRow ||
                                       blocks[i].maxCol < blocks[j].minCol ||
                                       blocks[j].maxCol < blocks[i].minCol;
                    ASSERT_TRUE(apart) << Describe(blocks[i]) << " and " << Describe(blocks[j]);
                }
            }
            // Stops at the first divergence; later steps would build on it and report it again.
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}

TEST(CellSelection, InvalidRangesAndNegativeCellsChangeNothing) {
    CellSelection selection;
    selection.Add(CellRange(2, 2, 3, 3));
    selection.Add(CellRange(3, 1, 2, 1));  // inside out
    // Dropped whole, not cut to the grid: clipping would have added (0,0) and seven more cells.
    selection.Add(CellRange(-1, 0, 2, 2));
    selection.Add(-1, 0);
    selection.Remove(CellRange(-1, -1, -1, -1));
    selection.Remove(0, -1);
    ExpectSameAs(selection, Model{{2, 2}, {2, 3}, {3, 2}, {3, 3}});
}

TEST(CellSelection, AMillionRowsStayOneBlockWithTheirHoles) {
    constexpr int32_t kManyRows = 1'000'000;
    constexpr int32_t kManyColumns = 13;
    CellSelection selection;
    selection.Add(CellRange(1, 1, kManyRows - 1, kManyColumns - 1));
    const int64_t all = int64_t{kManyRows - 1} * (kManyColumns - 1);
    EXPECT_EQ(selection.Size(), all);
    EXPECT_EQ(selection.Blocks().size(), 1u);

    // A hole splits the block around it; putting the cell back fills it.
    selection.Remove(500'000, 6);
    EXPECT_EQ(selection.Size(), all - 1);
    EXPECT_FALSE(selection.Contains(500'000, 6));
    EXPECT_TRUE(selection.Contains(500'000, 5));
    EXPECT_TRUE(selection.Contains(500'001, 6));
    // A cell taken from inside a rectangle leaves at most the parts above, below, left and right
    // of it.
    EXPECT_LE(selection.Blocks().size(), 4u);
    EXPECT_EQ(selection.Bounds(), CellRange(1, 1, kManyRows - 1, kManyColumns - 1));
    // The size alone is compared afterwards, so the blocks need not merge back into one.
    selection.Add(500'000, 6);
    EXPECT_EQ(selection.Size(), all);

    // Rows 1 to 9 survive, as row 0 was never added: 9 * 12 = 108 cells.
    selection.ClipTo(10, kManyColumns);
    EXPECT_EQ(selection.Size(), int64_t{9} * (kManyColumns - 1));
    selection.Clear();
    EXPECT_TRUE(selection.Empty());
}

}  // namespace

/*
 * Tests Axis, which keeps entry sizes and answers sums and searches over them. Fixed tables pin
 * the edges: empty axes, clamped indexes, refused sizes, hidden entries and exact boundaries. A
 * randomised test then applies the same edits to an Axis and to NaiveAxis, and ExpectSameAs
 * compares them exhaustively after each. The last test uses sums too large for 32 bits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "grid/layout/Axis.h"

namespace {

using grid::Axis;

// The plain reference the Fenwick tree must agree with: a vector and loops.
struct NaiveAxis {
    std::vector<int32_t> sizes;

    int32_t Count() const { return static_cast<int32_t>(sizes.size()); }
    int64_t SumBefore(int32_t index) const {
        index = std::clamp(index, 0, Count());
        int64_t sum = 0;
        for (int32_t i = 0; i < index; ++i) {
            sum += sizes[static_cast<std::size_t>(i)];
        }
        return sum;
    }
    // Gives the first entry at which the running sum from first is at least amount. For {10, 20,
    // 30} from 0, amount 10 gives entry 0.
    int32_t FindReaching(int32_t first, int64_t amount) const {
        first = std::clamp(first, 0, Count());
        int64_t sum = 0;
        for (int32_t i = first; i < Count(); ++i) {
            sum += sizes[static_cast<std::size_t>(i)];
            if (sum >= amount) {
                return i;
            }
        }
        return Count();
    }
    // Differs from FindReaching only in the strict comparison: an offset equal to the running sum
    // belongs to the next entry. For {10, 20, 30} from 0, offset 10 gives entry 1.
    int32_t FindCovering(int32_t first, int64_t offset) const {
        first = std::clamp(first, 0, Count());
        int64_t sum = 0;
        for (int32_t i = first; i < Count(); ++i) {
            sum += sizes[static_cast<std::size_t>(i)];
            if (sum > offset) {
                return i;
            }
        }
        return Count();
    }
};

Axis MakeAxis(const std::vector<int32_t>& sizes) {
    Axis axis;
    // Starts with zero sizes and sets each one singly, so the sums come from the update path and
    // not from a uniform Resize.
    axis.Resize(static_cast<int32_t>(sizes.size()), 0);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_TRUE(axis.SetSize(static_cast<int32_t>(i), sizes[i]));
    }
    return axis;
}

// Compares every query of the axis with the reference, for every start index.
void ExpectSameAs(const Axis& axis, const NaiveAxis& naive) {
    ASSERT_EQ(axis.Count(), naive.Count());
    for (int32_t i = 0; i < naive.Count(); ++i) {
        ASSERT_EQ(axis.Size(i), naive.sizes[static_cast<std::size_t>(i)]) << "index " << i;
    }
    // Runs one step past both ends to cover the clamping of the index.
    for (int32_t i = -1; i <= naive.Count() + 1; ++i) {
        ASSERT_EQ(axis.SumBefore(i), naive.SumBefore(i)) << "SumBefore " << i;
    }
    ASSERT_EQ(axis.Total(), naive.SumBefore(naive.Count()));
    const int64_t total = naive.SumBefore(naive.Count());
    for (int32_t first = 0; first <= naive.Count(); ++first) {
        const int64_t rest = total - naive.SumBefore(first);
        // Starts at 1 because FindReaching needs a positive amount, and goes two past what is left
        // so that the "not found" answer is compared too.
        for (int64_t amount = 1; amount <= rest + 2; ++amount) {
            ASSERT_EQ(axis.FindReaching(first, amount), naive.FindReaching(first, amount))
                << "FindReaching(" << first << ", " << amount << ")";
        }
        for (int64_t offset = 0; offset <= rest + 1; ++offset) {
            ASSERT_EQ(axis.FindCovering(first, offset), naive.FindCovering(first, offset))
                << "FindCovering(" << first << ", " << offset << ")";
        }
    }
}

TEST(Axis, StartsEmpty) {
    Axis axis;
    EXPECT_EQ(axis.Count(), 0);
    EXPECT_EQ(axis.Total(), 0);
    EXPECT_EQ(axis.SumBefore(0), 0);
    EXPECT_EQ(axis.SumBefore(5), 0);
    // Size answers -1 for an index outside the axis, which no stored size can equal because
    // negative sizes are refused.
    EXPECT_EQ(axis.Size(0), -1);
    EXPECT_FALSE(axis.SetSize(0, 10));
    EXPECT_EQ(axis.FindReaching(0, 1), 0);
    EXPECT_EQ(axis.FindCovering(0, 0), 0);
}

TEST(Axis, SumsOfGivenSizes) {
    const Axis axis = MakeAxis({10, 20, 30, 40, 50});
    struct Case {
        int32_t index;
        int64_t sumBefore;
    };
    const Case cases[] = {
        {-3, 0}, {0, 0}, {1, 10}, {2, 30}, {3, 60}, {4, 100}, {5, 150}, {6, 150}, {100, 150},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(axis.SumBefore(c.index), c.sumBefore) << "index " << c.index;
    }
    EXPECT_EQ(axis.Total(), 150);
    // The end is not included: entries 1, 2 and 3 give 20 + 30 + 40 = 90.
    EXPECT_EQ(axis.SumRange(1, 4), 90);
    EXPECT_EQ(axis.SumRange(2, 2), 0);
}

TEST(Axis, SetSizeUpdatesSumsAndRefusesBadInput) {
    Axis axis = MakeAxis({10, 20, 30, 40, 50});
    EXPECT_TRUE(axis.SetSize(2, 5));
    EXPECT_EQ(axis.Size(2), 5);
    // 10 + 20 + 5 = 35, and the total drops by 25, from 150 to 125.
    EXPECT_EQ(axis.SumBefore(3), 35);
    EXPECT_EQ(axis.Total(), 125);
    EXPECT_TRUE(axis.SetSize(4, 0));  // zero is a hidden entry, allowed
    EXPECT_EQ(axis.Size(4), 0);
    EXPECT_EQ(axis.Total(), 75);

    struct Refused {
        int32_t index;
        int32_t size;
    };
    // Three indexes outside 0 to 4, then two negative sizes at valid indexes.
    const Refused refused[] = {{-1, 10}, {5, 10}, {1000, 10}, {0, -1}, {3, -100}};
    for (const Refused& r : refused) {
        EXPECT_FALSE(axis.SetSize(r.index, r.size)) << r.index << ", " << r.size;
    }
    // Refused calls must leave no trace, neither in the sums nor in the sizes.
    EXPECT_EQ(axis.Total(), 75);
    EXPECT_EQ(axis.Size(0), 10);
    EXPECT_EQ(axis.Size(3), 40);
    EXPECT_EQ(axis.Size(-1), -1);
    EXPECT_EQ(axis.Size(5), -1);
}

TEST(Axis, GrowAppendsGivenSizeAndShrinkDropsTheLast) {
    Axis axis;
    axis.Resize(3, 7);
    EXPECT_EQ(axis.Count(), 3);
    EXPECT_EQ(axis.Total(), 21);
    axis.SetSize(1, 100);
    // Growing keeps the old entries, so the sizes are now 7, 100, 7, 2, 2, 2.
    axis.Resize(6, 2);
    EXPECT_EQ(axis.Count(), 6);
    EXPECT_EQ(axis.Size(1), 100);
    EXPECT_EQ(axis.Size(5), 2);
    EXPECT_EQ(axis.Total(), 7 + 100 + 7 + 2 + 2 + 2);
    axis.Resize(2, 999);  // the size for new entries plays no part in shrinking
    EXPECT_EQ(axis.Count(), 2);
    EXPECT_EQ(axis.Total(), 107);
    EXPECT_EQ(axis.Size(2), -1);
    axis.Resize(4, 1);  // regrown entries take the new size, not the dropped ones
    EXPECT_EQ(axis.Size(2), 1);
    EXPECT_EQ(axis.Total(), 109);
    axis.Resize(-5, 1);  // a negative count empties the axis
    EXPECT_EQ(axis.Count(), 0);
    EXPECT_EQ(axis.Total(), 0);
    // An emptied axis must be usable again, with nothing left of its earlier sums; the same is
    // checked after Clear.
    axis.Resize(2, 4);
    EXPECT_EQ(axis.Total(), 8);
    axis.Clear();
    EXPECT_EQ(axis.Count(), 0);
    EXPECT_EQ(axis.Total(), 0);
    axis.Resize(1, 9);
    EXPECT_EQ(axis.Total(), 9);
}

TEST(Axis, FindReachingAndCoveringOverGivenSizes) {
    const Axis axis = MakeAxis({10, 20, 30});
    struct Case {
        int32_t first;
        int64_t value;
        int32_t reaching;  // FindReaching(first, value)
        int32_t covering;  // FindCovering(first, value)
    };
    // Value 30 from entry 0 shows the boundary: 10 + 20 reaches it at entry 1, while offset 30 is
    // where entry 2 begins. Starting at 1, the 20 there falls short of 21, so entry 2 reaches it.
    // A start of -4 counts as 0 and a start of 9 as 3, the count.
    const Case cases[] = {
        {0, 1, 0, 0},  {0, 9, 0, 0},  {0, 10, 0, 1},  {0, 11, 1, 1}, {0, 30, 1, 2},
        {0, 59, 2, 2}, {0, 60, 2, 3}, {0, 61, 3, 3},  {1, 20, 1, 2}, {1, 21, 2, 2},
        {2, 30, 2, 3}, {3, 1, 3, 3},  {-4, 10, 0, 1}, {9, 1, 3, 3},  {1, 1000, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(axis.FindReaching(c.first, c.value), c.reaching)
            << "FindReaching(" << c.first << ", " << c.value << ")";
        EXPECT_EQ(axis.FindCovering(c.first, c.value), c.covering)
            << "FindCovering(" << c.first << ", " << c.value << ")";
    }
    // Offset 0 is covered by the starting entry itself, as long as that entry has a size.
    EXPECT_EQ(axis.FindCovering(0, 0), 0);
    EXPECT_EQ(axis.FindCovering(1, 0), 1);
}

TEST(Axis, ZeroSizesAreSkippedByCoveringAndReaching) {
    const Axis axis = MakeAxis({0, 0, 5, 0, 0, 5, 0});
    struct Case {
        int32_t first;
        int64_t value;
        int32_t reaching;  // -1: not asked (FindReaching needs a positive amount)
        int32_t covering;
    };
    // The visible entries are 2 and 5, each of size 5. Value 5 from entry 0 is reached at 2, but
    // offset 5 skips the hidden 3 and 4 and is covered by 5. Value 10 equals the total, so no
    // entry covers it and the answer is the count, 7.
    const Case cases[] = {
        // A hidden entry never covers an offset; the first visible one does.
        {0, 0, -1, 2},
        {0, 4, 2, 2},
        {0, 5, 2, 5},
        // The amount is reached by the entry that completes it, not by the hidden ones after.
        {0, 6, 5, 5},
        {0, 10, 5, 7},
        {3, 1, 5, 5},
        {6, 1, 7, 7},
        {2, 5, 2, 5},
    };
    for (const Case& c : cases) {
        if (c.reaching >= 0) {
            EXPECT_EQ(axis.FindReaching(c.first, c.value), c.reaching)
                << "FindReaching(" << c.first << ", " << c.value << ")";
        }
        EXPECT_EQ(axis.FindCovering(c.first, c.value), c.covering)
            << "FindCovering(" << c.first << ", " << c.value << ")";
    }
    const Axis hidden = MakeAxis({0, 0, 0});
    EXPECT_EQ(hidden.Total(), 0);
    // With every entry hidden, even offset 0 has no cover, and the count comes back.
    EXPECT_EQ(hidden.FindCovering(0, 0), 3);
    EXPECT_EQ(hidden.FindReaching(0, 1), 3);
}

TEST(Axis, AgreesWithNaiveReferenceOverRandomSizes) {
    // The fixed seed makes a failing round repeatable with the same standard library.
    std::mt19937 random(20240611);
    for (int round = 0; round < 60; ++round) {
        const int32_t count = std::uniform_int_distribution<int32_t>(0, 37)(random);
        // Small sizes with many zeros, so that hidden entries sit everywhere.
        std::uniform_int_distribution<int32_t> size(-3, 6);
        NaiveAxis naive;
        Axis axis;
        // Filling with one size first and then setting each entry covers both ways an axis gets
        // its sizes.
        const int32_t initial = std::max(size(random), 0);
        axis.Resize(count, initial);
        naive.sizes.assign(static_cast<std::size_t>(count), initial);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t s = std::max(size(random), 0);
            axis.SetSize(i, s);
            naive.sizes[static_cast<std::size_t>(i)] = s;
        }
        ExpectSameAs(axis, naive);
        // Stops at the first mismatch; going on would bury it under failures that follow from it.
        if (HasFatalFailure()) {
            return;
        }

        // Random edits, grows and shrinks, checked after each.
        for (int step = 0; step < 12; ++step) {
            const int action = std::uniform_int_distribution<int>(0, 3)(random);
            // Two of the four actions edit a size. On an empty axis there is nothing to edit, and
            // these fall through to the last branch, which keeps it empty.
            if (action <= 1 && naive.Count() > 0) {
                const int32_t index =
                    std::uniform_int_distribution<int32_t>(0, naive.Count() - 1)(random);
                const int32_t s = std::max(size(random), 0);
                ASSERT_TRUE(axis.SetSize(index, s));
                naive.sizes[static_cast<std::size_t>(index)] = s;
            } else if (action == 2) {
                const int32_t grown =
                    naive.Count() + std::uniform_int_distribution<int32_t>(1, 9)(random);
                const int32_t s = std::max(size(random), 0);
                axis.Resize(grown, s);
                naive.sizes.resize(static_cast<std::size_t>(grown), s);
            } else {
                // May equal the current count, so a Resize that changes nothing is tried as well.
                const int32_t shrunk =
                    std::uniform_int_distribution<int32_t>(0, naive.Count())(random);
                axis.Resize(shrunk, 1);
                naive.sizes.resize(static_cast<std::size_t>(shrunk));
            }
            ExpectSameAs(axis, naive);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

TEST(Axis, LargeAxisKeepsExactSumsBeyond32Bits) {
    Axis axis;
    // Above 65536, so the searches below can cross that power of two.
    const int32_t count = 70000;
    axis.Resize(count, 40000);  // 2.8e9: more than a 32-bit signed sum can hold
    // The braces make the product 64-bit; in plain int it would overflow.
    EXPECT_EQ(axis.Total(), int64_t{40000} * count);
    ASSERT_TRUE(axis.SetSize(count - 1, 0));
    EXPECT_EQ(axis.Total(), int64_t{40000} * (count - 1));
    // The offset is exactly the size of the first 65536 entries, so entry 65536 begins there,
    // while entry 65535 completes the same amount.
    EXPECT_EQ(axis.FindCovering(0, int64_t{40000} * 65536), 65536);
    EXPECT_EQ(axis.FindReaching(0, int64_t{40000} * 65536), 65535);
    // The offset equals the total, and the last entry is hidden, so no entry covers it.
    EXPECT_EQ(axis.FindCovering(0, int64_t{40000} * (count - 1)), count);
}

}  // namespace

/*
 * Checks how the swap file's space is handed out and taken back, using offsets alone: freed
 * neighbours merge, the search for a gap resumes where it stopped, and the file grows only if no
 * gap fits.
 */
#include "memory/swap_space.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace corvane {
namespace {

swap_space space_with_blocks_of_100(int count)
{
    swap_space space;
    for (int block = 0; block < count; ++block)
        EXPECT_EQ(space.allocate(100), block * 100);
    return space;
}

TEST(SwapSpace, NeighboursMergeInAnyOrder)
{
    // The offsets must start sorted, because next_permutation stops after the last order; this way
    // all six are tried.
    std::array offsets{100, 200, 300};
    do {
        swap_space space = space_with_blocks_of_100(5);
        for (const int offset : offsets)
            space.release(offset);
        EXPECT_EQ(space.statistics().free_blocks, 1);
        EXPECT_EQ(space.allocate(300), 100);
        EXPECT_EQ(space.statistics().file_size, 500);
    } while (std::next_permutation(offsets.begin(), offsets.end()));
}

TEST(SwapSpace, TheSearchGoesOnFromWhereItStoppedAndWrapsOnce)
{
    swap_space space = space_with_blocks_of_100(5);
    space.release(300);
    space.release(100);
    // The gap at 300 yields 60 and then 30 bytes, leaving 10 at 390. The next 60 wraps to the gap
    // at 100 and leaves 40 at 160, so the last 60 fits nowhere and extends the file at 500.
    EXPECT_EQ(space.allocate(60), 300);
    EXPECT_EQ(space.allocate(30), 360);
    EXPECT_EQ(space.allocate(60), 100);
    EXPECT_EQ(space.allocate(60), 500);

    const swap_statistics figures = space.statistics();
    // Three first blocks and four new ones are in use; 10 + 40 bytes are free, and 60 + 30 + 60
    // were reused.
    EXPECT_EQ(figures.used_blocks, 7);
    EXPECT_EQ(figures.free_bytes, 50);
    EXPECT_EQ(figures.reused_bytes, 150U);
}

TEST(SwapSpace, OffsetsNeverOverflow)
{
    swap_space space;
    EXPECT_EQ(space.allocate(INT32_MAX - 10), 0);
    // The end would be INT32_MAX + 1, one too many.
    EXPECT_EQ(space.allocate(11), std::nullopt);
}

} // namespace
} // namespace corvane

// Starting the values afresh inside one process: the heap from the arena's start, and every record as at program start.
#include "values/allocator.h"
#include "values/array.h"
#include "values/heap_range.h"
#include "values/large_blocks.h"
#include "values/main_loop_jobs.h"
#include "values/mapping.h"
#include "values/reserves.h"
#include "values/small_blocks.h"
#include "values/state_reset.h"
#include "values/value_stack.h"
#include "values/wizlist_entry.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvane {
namespace {

std::vector<std::uint32_t> heap_tallies()
{
    const small_block_statistics small = count_small_blocks();
    return {heap.areas.count,          heap.areas.bytes,
            large_blocks.in_use.count, large_blocks.in_use.bytes,
            large_blocks.free.count,   large_blocks.free.bytes,
            small.chunks.count,        small.chunks.bytes,
            small.in_use.count,        small.in_use.bytes,
            small.free.count,          small.free.bytes,
            small.uncarved_bytes,      large_blocks.tree.root() != nullptr};
}

TEST(ValuesReset, StartsTheHeapAgainAtTheArenasStart)
{
    const auto at_start = heap_tallies();
    // Larger than the areas that the allocator asks for by itself, so it is the first block of an area of its own.
    void* const first = allocate_block(std::size_t{1} << 20);
    for (std::size_t bytes = 1; bytes < 2000; bytes += 7)
        ASSERT_NE(allocate_block(bytes), nullptr);
    // Its payload is poisoned now, and the first area of the next heap ends inside it.
    free_block(first);

    reset_values_state();
    EXPECT_EQ(heap.start, nullptr);
    EXPECT_EQ(heap_tallies(), at_start);
    EXPECT_EQ(allocate_block(400), first);
    EXPECT_EQ(heap.areas.count, 1U);
    EXPECT_EQ(large_blocks.in_use.count, 1U);
}

TEST(ValuesReset, GivesTheRecordsBesideTheHeapTheirFirstValue)
{
    allocate_memory_reserves();
    push_integer(1);
    static_cast<void>(allocate_mapping(0, 1));
    static_cast<void>(allocate(3));
    request_garbage_collection();
    memory.exhausted = true;
    ASSERT_NE(memory.user_reserve.block, nullptr);
    ASSERT_NE(default_wizlist_entry.mapping_bytes, 0);

    reset_values_state();
    EXPECT_EQ(value_stack_top.sp, value_stack);
    EXPECT_EQ(memory.user_reserve.block, nullptr);
    EXPECT_FALSE(memory.exhausted);
    EXPECT_FALSE(main_loop_jobs.extra_pending || main_loop_jobs.gc_requested);
    EXPECT_EQ(all_mappings.count, 0);
    EXPECT_EQ(arrays.count, 0);
    EXPECT_EQ(default_wizlist_entry.mapping_bytes, 0);
}

} // namespace
} // namespace corvane

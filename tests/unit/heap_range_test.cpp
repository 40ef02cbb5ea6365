// A long random run of the allocator, on areas that arrive below, inside and above the heap.
#include "values/block_marks.h"
#include "values/heap_range.h"
#include "values/large_blocks.h"
#include "values/small_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>

namespace corvane {
namespace {

std::mt19937 generator{20240229};

std::size_t below(std::size_t limit)
{
    return generator() % limit;
}

/// The parts of the arena that no area has taken: their ends by their starts.
std::map<std::size_t, std::size_t> holes{{64, std::size_t{100} << 20}};

int areas_below = 0;
int areas_inside = 0;
int areas_above = 0;

/// An area in a random hole: at its start, at its end, or in its middle.
void* scattered_area(std::size_t bytes)
{
    std::vector<std::pair<std::size_t, std::size_t>> roomy;
    for (const auto& [start, end] : holes) {
        if (end - start >= bytes)
            roomy.emplace_back(start, end);
    }
    const auto [start, end] = roomy.at(below(roomy.size()));
    const std::size_t slack = end - start - bytes;
    const bool touches_arena_edge = start == 64 || end == std::size_t{100} << 20;
    const std::size_t place = start + (touches_arena_edge ? 1 : below(3)) * slack / 2 / word_size * word_size;
    holes[start] = place;
    holes[place + bytes] = end;

    auto* const area = reinterpret_cast<heap_block*>(arena().data() + place);
    ++(area < heap.start ? areas_below : area < heap.end ? areas_inside : areas_above);
    return area;
}

/// Returns the height. Appends the sizes in order.
int check_subtree(const free_node* node, const free_node* parent, std::vector<std::uint32_t>& sizes)
{
    if (!node)
        return 0;
    EXPECT_EQ(node->parent.get(), parent);
    const int left = check_subtree(node->children[0].get(), node, sizes);
    sizes.push_back(node->size.get());
    const int right = check_subtree(node->children[1].get(), node, sizes);
    EXPECT_EQ(node->balance.get(), right - left);
    EXPECT_LE(std::abs(right - left), 1);
    return std::max(left, right) + 1;
}

void check_large_blocks()
{
    block_tally used;
    block_tally free;
    std::uint32_t gaps = 0;
    std::vector<std::uint32_t> tree_sized;
    bool below_is_used = true;

    heap_block* block = heap.start;
    for (; block->words() != 0; block = block->above()) {
        ASSERT_LT(block->above(), heap.end);
        ASSERT_EQ(block->has(prev_in_use_bit), below_is_used);
        ASSERT_TRUE(below_is_used || block->has(in_use_bit)) << "two free blocks touch";
        below_is_used = block->has(in_use_bit);
        if (!below_is_used)
            free.add(block->bytes());
        else if (block->has(gc_freeable_bit))
            used.add(block->bytes());
        else
            ++gaps;
        if (!below_is_used && block->words() >= smallest_tree_words)
            tree_sized.push_back(block->words());
    }
    EXPECT_EQ(block, heap.end - 1);
    EXPECT_EQ(used.count, large_blocks.in_use.count);
    EXPECT_EQ(used.bytes, large_blocks.in_use.bytes);
    EXPECT_EQ(free.count, large_blocks.free.count);
    EXPECT_EQ(free.bytes, large_blocks.free.bytes);
    EXPECT_EQ(used.bytes + free.bytes + (gaps + 1) * word_size, heap.areas.bytes);

    std::vector<std::uint32_t> in_tree;
    check_subtree(large_blocks.tree.root(), nullptr, in_tree);
    std::ranges::sort(tree_sized);
    EXPECT_EQ(in_tree, tree_sized);
}

void check_small_blocks()
{
    block_tally walked;
    for (small_chunk* chunk = newest_small_chunk(); chunk; chunk = older_chunk(*chunk)) {
        for (heap_block* block = first_small_block(*chunk); block; block = next_small_block(*chunk, *block))
            walked.add(block->bytes());
    }
    const small_block_statistics small = count_small_blocks();
    EXPECT_EQ(walked.count, small.in_use.count + small.free.count);
    EXPECT_EQ(walked.bytes, small.in_use.bytes + small.free.bytes);

    // A chunk loses its header, its link, and at most one word at its end.
    const std::uint32_t lost = small.chunks.bytes - walked.bytes - small.uncarved_bytes;
    EXPECT_GE(lost, small.chunks.count * 2 * word_size);
    EXPECT_LE(lost, small.chunks.count * 3 * word_size);
}

struct held_block {
    char* payload;
    std::size_t size;
    char filling;

    void fill() const { std::memset(payload, filling, size); }
    bool is_intact() const { return payload[0] == filling && std::memcmp(payload, payload + 1, size - 1) == 0; }
};

std::size_t random_size()
{
    const std::size_t kind = below(1000);
    return 1 + below(kind < 600 ? 32 : kind < 900 ? 200 : kind < 997 ? 6000 : 400000);
}

void take_random_step(std::vector<held_block>& held, bool is_growing)
{
    if (held.empty() || below(100) < (is_growing ? 60U : 30U)) {
        const std::size_t size = random_size();
        held.push_back({static_cast<char*>(allocate_block(size)), size, static_cast<char>(generator())});
        held.back().fill();
        return;
    }
    std::swap(held[below(held.size())], held.back());
    held_block& block = held.back();
    ASSERT_TRUE(block.is_intact());
    if (below(4) != 0) {
        free_block(block.payload);
        held.pop_back();
        return;
    }
    const std::size_t size = block.size + random_size();
    block.payload = static_cast<char*>(reallocate_block(block.payload, size));
    ASSERT_TRUE(block.is_intact());
    block.size = size;
    block.fill();
}

TEST(HeapRange, StaysWholeThroughARandomRunAndASweep)
{
    heap.source_of_areas = scattered_area;
    std::vector<held_block> held;
    for (int round = 0; round < 100 && !HasFailure(); ++round) {
        for (int step = 0; step < 2000; ++step)
            take_random_step(held, round % 20 < 13);
        check_large_blocks();
        check_small_blocks();
    }
    EXPECT_GT(areas_below, 0);
    EXPECT_GT(areas_inside, 0);
    EXPECT_GT(areas_above, 0);

    block_marks.gcollect_outfd = 99;
    gc_clear_block_marks();
    gc_free_unmarked_blocks();
    check_large_blocks();
    EXPECT_EQ(count_small_blocks().in_use.count, 0U);
    EXPECT_EQ(large_blocks.in_use.count, count_small_blocks().chunks.count);
}

} // namespace
} // namespace corvane

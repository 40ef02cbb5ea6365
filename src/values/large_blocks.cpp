#include "values/large_blocks.h"

#include "values/heap_range.h"
#include "values/reserves.h"

#include <algorithm>

namespace corvane {
namespace {

constexpr std::uint32_t default_area_words = 65534;

/// No area is ever this large, so a request cut down to it fails like any other that is too large.
constexpr std::size_t largest_request = (block_size_mask - 1) * word_size;

static_assert(sizeof(free_node) + 2 * word_size <= smallest_tree_words * word_size);

free_node& node_of(heap_block& block)
{
    return *static_cast<free_node*>(block.payload());
}

hidden_word& boundary_tag_below(heap_block* block)
{
    return *reinterpret_cast<hidden_word*>(block - 1);
}

bool is_in_tree(std::uint32_t words)
{
    return words >= smallest_tree_words;
}

/// Makes a free block of memory whose neighbours are both in use; it is not yet in the tree.
void mark_as_free(heap_block& block, std::uint32_t words)
{
    // In a crumb of one word the tag is the header, which therefore comes last.
    boundary_tag_below(&block + words).set(static_cast<std::int32_t>(words));
    block.header = words | prev_in_use_bit;
    block.above()->clear(prev_in_use_bit);
    large_blocks.free.add(block.bytes());
}

void list_as_free(heap_block& block, std::uint32_t words)
{
    mark_as_free(block, words);
    if (is_in_tree(words))
        large_blocks.tree.insert(node_of(block), static_cast<std::int32_t>(words));
}

void unlist(heap_block& block)
{
    large_blocks.free.remove(block.bytes());
    if (is_in_tree(block.words()))
        large_blocks.tree.remove(node_of(block));
}

/// Lets the free block `replacement` of `words` words, which overlaps `old`, take its place in the tree, if it can.
/// Either way `old` is no longer free, and `replacement` is not yet.
bool hand_over_place(heap_block& old, heap_block& replacement, std::uint32_t words)
{
    if (!is_in_tree(old.words()) || !is_in_tree(words) ||
        !large_blocks.tree.replace(node_of(old), node_of(replacement), static_cast<std::int32_t>(words))) {
        unlist(old);
        return false;
    }
    large_blocks.free.remove(old.bytes());
    return true;
}

heap_block& merge_into_free_space(heap_block& block)
{
    heap_block* start = &block;
    heap_block* end = block.above();
    heap_block* const above = end->has(in_use_bit) ? nullptr : end;
    heap_block* below = nullptr;
    if (above)
        end = above->above();
    if (!block.has(prev_in_use_bit))
        start = below = start - (boundary_tag_below(start).get() & block_size_mask);

    // The merged block may stand in the tree where a free neighbour stood, the one below by preference, which is
    // then where it was.
    const auto words = static_cast<std::uint32_t>(end - start);
    heap_block* const kept = below ? below : above;
    if (below && above)
        unlist(*above);
    const bool listed = kept && hand_over_place(*kept, *start, words);

    const std::size_t freed_bytes = payload_size(block.payload());
    if (listed)
        mark_as_free(*start, words);
    else
        list_as_free(*start, words);
    poison(block.payload(), freed_bytes);
    return *start;
}

/// Puts the first `words` of a free block to use.
heap_block* take(heap_block& block, std::uint32_t words)
{
    const std::uint32_t rest = block.words() - words;
    heap_block& above = *(&block + words);
    bool rest_listed = false;
    if (rest > 0)
        rest_listed = hand_over_place(block, above, rest);
    else
        unlist(block);
    unpoison(&block, (words + 1) * word_size);

    block.header = words | in_use_bit | prev_in_use_bit | gc_mark_bit | gc_freeable_bit;
    if (rest_listed)
        mark_as_free(above, rest);
    else if (rest > 0)
        list_as_free(above, rest);
    else
        above.set(prev_in_use_bit);
    large_blocks.in_use.add(block.bytes());
    return &block;
}

heap_block* find_free_block(std::uint32_t words)
{
    free_node* const node = large_blocks.tree.find_at_least(static_cast<std::int32_t>(words));
    return node ? &heap_block::of(node) : nullptr;
}

heap_block* new_free_block(std::uint32_t needed, std::uint32_t wanted)
{
    heap_block* const area = grow_heap(needed, wanted);
    return area ? &merge_into_free_space(*area) : nullptr;
}

/// An exact fit, else a block whose rest is worth keeping, else a new area; one that leaves a crumb comes last.
heap_block* find_room(std::uint32_t words)
{
    heap_block* const tightest = find_free_block(words);
    if (tightest) {
        if (tightest->words() == words || tightest->words() >= words + smallest_tree_words)
            return tightest;
        if (heap_block* const roomy = find_free_block(words + smallest_tree_words))
            return roomy;
    }
    const bool fits_default_area = words + smallest_tree_words <= default_area_words;
    heap_block* const fresh = new_free_block(words, fits_default_area ? default_area_words : words);
    return fresh ? fresh : tightest;
}

} // namespace

heap_block* allocate_large_block(std::size_t bytes)
{
    const std::uint32_t words = words_for(std::min(bytes, largest_request));
    do {
        if (heap_block* const room = find_room(words))
            return take(*room, words);
    } while (give_up_a_reserve());
    return nullptr;
}

heap_block* allocate_chunk(std::uint32_t chunk_bytes_so_far)
{
    do {
        heap_block* room = new_free_block(chunk_words, chunk_words);
        if (!room && chunk_bytes_so_far < allocator.max_small_malloced)
            room = find_room(chunk_words);
        if (room)
            return take(*room, chunk_words);
    } while (give_up_a_reserve());
    return nullptr;
}

heap_block& free_large_block(heap_block& block)
{
    assert(block.has(in_use_bit) && "block freed twice");
    block.clear(in_use_bit);
    large_blocks.in_use.remove(block.bytes());
    return merge_into_free_space(block);
}

} // namespace corvane

// Blocks of more than 32 bytes, and the chunks that small blocks are carved from.
//
// A free block repeats its size in its last word, the boundary tag, and the
// block above it has prev_in_use_bit clear. So a block that is freed finds both
// neighbours without a search and merges with those that are free: no two free
// blocks ever touch. Free blocks are kept in the free tree, but for crumbs too
// small to be of use, which just lie there until a neighbour is freed.
#pragma once

#include "values/free_tree.h"
#include "values/heap_block.h"

namespace corvane {

inline constexpr std::uint32_t chunk_words = 8192;

/// A free block below this size is a crumb.
inline constexpr std::uint32_t smallest_tree_words = 9;

/// The large blocks: the free ones in their tree, and the tallies. reset_values_state() gives it its first value again.
struct large_block_pool {
    free_tree tree;
    block_tally in_use;
    block_tally free;
};
inline large_block_pool large_blocks;

/// Null when memory is short, after the reserves that may be spent have been.
heap_block* allocate_large_block(std::size_t bytes);

/// As allocate_large_block. Chunks are never freed, so they get new areas and leave the free blocks whole.
/// `chunk_bytes_so_far` decides whether a free block may serve when there is no new area.
heap_block* allocate_chunk(std::uint32_t chunk_bytes_so_far);

/// Returns the free block that it has become part of.
heap_block& free_large_block(heap_block& block);

} // namespace corvane

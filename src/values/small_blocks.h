// Blocks of up to 32 bytes, which is nearly all of them.
//
// They are carved one behind the other from chunks, and once freed wait in a
// last-in first-out list of their size, linked through their first payload
// word. They are never merged or given back, so allocating is a pop and freeing
// a push. A free block keeps its header, so a chunk can always be walked.
#pragma once

#include "values/heap_block.h"

namespace corvane {

inline constexpr std::size_t largest_small_request = 32;
inline constexpr std::uint32_t largest_small_words = words_for(largest_small_request);

struct small_block_statistics {
    block_tally chunks;
    block_tally in_use;
    block_tally free;
    std::uint32_t uncarved_bytes = 0;
};

small_block_statistics count_small_blocks();

/// The payload of a chunk; its small blocks follow.
struct small_chunk;

/// The chunks form a chain from the newest to the oldest, which ends in null.
small_chunk* newest_small_chunk();
small_chunk* older_chunk(const small_chunk& chunk);

/// The chunk's blocks, in use or free, in the order of their addresses. Both give null at the end.
heap_block* first_small_block(small_chunk& chunk);
heap_block* next_small_block(small_chunk& chunk, heap_block& block);

/// Calls `visit` for the blocks on the free lists, with the size of the list they are on, and returns how many there
/// were. A list is not followed past the number of blocks that it is known to hold, and one more.
std::uint32_t for_each_free_small_block(void (*visit)(heap_block& block, std::uint32_t listed_words));

/// Sets or clears gc_mark_bit in every free small block, which is the only way to tell them apart in a walk.
void mark_free_small_blocks(bool marked);

/// Forgets every chunk and list, as at program start.
void reset_small_blocks();

} // namespace corvane

// The heap: one range of addresses that covers every raw area, in whatever order they came.
//
// Every word of the range belongs to a large block, so it can be walked from
// its start block by block. Its last word is the sentinel, a header of size 0
// that is in use. Memory between two areas is covered by a gap block, which is
// in use and not freeable, and so is never handed out, merged or collected.
#pragma once

#include "values/heap_block.h"

namespace corvane {

/// Supplies `bytes` of 4-aligned memory inside the arena, or null. Areas are never given back.
using area_source = void* (*)(std::size_t bytes);

/// Hands out the arena from front to back.
void* cut_area_from_arena(std::size_t bytes);

/// The range and where its areas come from.
struct heap_range {
    area_source source_of_areas = cut_area_from_arena;

    /// Both null before the first area.
    heap_block* start = nullptr;
    heap_block* end = nullptr;

    block_tally areas;

    /// The areas are cut from the arena's start onward.
    std::size_t arena_used = 0;
};
inline heap_range heap;

/// Forgets every area and block: the heap starts again at the arena's start, which keeps its mapping.
void reset_heap_range();

/// Adds an area to the range: `wanted` words, or as many as max_malloced leaves, provided those are `needed` or more.
/// Returns it as one block in use (a word or two larger where it touches other areas), or null.
heap_block* grow_heap(std::uint32_t needed, std::uint32_t wanted);

} // namespace corvane

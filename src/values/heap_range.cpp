#include "values/heap_range.h"

#include "values/arena.h"
#include "values/poison.h"

#include <algorithm>

namespace corvane {
namespace {

/// Makes [start, end) one block in use that the collector leaves alone; a sentinel when it is empty.
heap_block* lay_block(heap_block* start, const heap_block* end, block_header below = prev_in_use_bit)
{
    start->header = static_cast<block_header>(end - start) | in_use_bit | below;
    return start;
}

/// Lets a gap, or the old sentinel, reach up to `area`. Returns where the area's block starts, which
/// is the gap's own header when nothing else would be left of it.
heap_block* end_gap_at(heap_block* gap, heap_block* area)
{
    if (area == gap + 1)
        return gap;
    lay_block(gap, area, gap->header & prev_in_use_bit);
    area->header = prev_in_use_bit;
    return area;
}

/// Bridges the way from the area's last word to `next`. Returns where the area's block ends.
heap_block* start_gap_at(heap_block* last_word, heap_block* next)
{
    return last_word + 1 == next ? next : lay_block(last_word, next);
}

heap_block* gap_around(const heap_block* address)
{
    heap_block* block = heap.start;
    while (block->above() <= address)
        block = block->above();
    return block;
}

heap_block* place_area(heap_block* area, heap_block* area_end)
{
    heap_block* const last_word = area_end - 1;
    heap_block* start = area;
    heap_block* end = last_word;
    area->header = prev_in_use_bit;

    if (!heap.start || area >= heap.end) {
        if (heap.start)
            start = end_gap_at(heap.end - 1, area);
        else
            heap.start = area;
        lay_block(last_word, last_word);
        heap.end = area_end;
    } else if (area < heap.start) {
        end = start_gap_at(last_word, heap.start);
        heap.start = area;
    } else {
        heap_block* const gap = gap_around(area);
        end = start_gap_at(last_word, gap->above());
        start = end_gap_at(gap, area);
    }
    return lay_block(start, end, start->header & prev_in_use_bit);
}

} // namespace

void* cut_area_from_arena(std::size_t bytes)
{
    const std::span<std::byte> whole = arena();
    if (bytes > whole.size() - heap.arena_used)
        return nullptr;
    heap.arena_used += bytes;
    return whole.data() + heap.arena_used - bytes;
}

void reset_heap_range()
{
    // The new heap lays its headers wherever the old one had free payloads, which the sanitizer must no longer guard.
    if (heap.start)
        unpoison(heap.start, static_cast<std::size_t>(heap.end - heap.start) * word_size);
    heap = {};
}

heap_block* grow_heap(std::uint32_t needed, std::uint32_t wanted)
{
    // Every area has one word more than its block, for the sentinel or a gap's header.
    const std::int64_t ceiling = std::clamp<std::int64_t>(allocator.max_malloced, 0, largest_arena);
    const std::int64_t words_left = (ceiling - heap.areas.bytes) / std::int64_t{word_size} - 1;
    if (words_left < needed)
        return nullptr;

    const auto area_words = static_cast<std::uint32_t>(std::min<std::int64_t>(wanted, words_left) + 1);
    auto* const area = static_cast<heap_block*>(heap.source_of_areas(area_words * word_size));
    if (!area)
        return nullptr;
    heap.areas.add(area_words * word_size);
    return place_area(area, area + area_words);
}

} // namespace corvane

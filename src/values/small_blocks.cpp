/*
 * Serves small requests from per-size free lists and hands larger ones to the large-block
 * allocator. A request first pops a block of its exact size; if that list is empty, a new block is
 * carved from the newest chunk, and a new chunk is started when too little is left. Freed blocks
 * return to the list that their header's size chooses, so headers must stay intact while a block
 * is in use. The walks and statistics read the same lists, counts and carve position, all held in
 * one struct that a reset replaces as a whole.
 */
#include "values/small_blocks.h"

#include "values/large_blocks.h"
#include "values/poison.h"
#include "values/ptr32.h"
#include "values/runtime_error.h"

#include <array>

namespace corvane {

struct small_chunk {
    ptr32<small_chunk> older;
};

namespace {

// Every block needs a word for its header and, once it is free, payload room for the link to the
// next free block.
constexpr std::uint32_t smallest_words = words_for(1);

/// The blocks of one size. The statistics are derived from these counts, so that the hot paths keep just one.
struct size_class {
    std::int32_t first_free = 0; ///< the arena offset of a payload, or 0
    std::uint32_t free_count = 0;
    // Grows with each carve and does not fall when a block is freed, so the blocks in use are this
    // less free_count.
    std::uint32_t carved_count = 0;
};

/// The lists, and the chunks that their blocks are carved from.
struct small_block_lists {
    /// Indexed by the size in words.
    std::array<size_class, largest_small_words + 1> size_classes{};

    small_chunk* newest_chunk = nullptr;
    block_tally chunks;

    /// The part of the newest chunk that has not been carved yet.
    heap_block* carve_position = nullptr;
    std::uint32_t uncarved_words = 0;
};
small_block_lists small_blocks;

// The caller makes sure that `words` are left uncarved. The memory is still poisoned from
// start_new_chunk(), so it has to be unpoisoned before the header is written.
heap_block& carve(std::uint32_t words)
{
    heap_block& block = *small_blocks.carve_position;
    unpoison(&block, words * word_size);
    block.header = words | gc_freeable_bit | gc_mark_bit;
    small_blocks.carve_position += words;
    small_blocks.uncarved_words -= words;
    ++small_blocks.size_classes[words].carved_count;
    return block;
}

void push_free(heap_block& block)
{
    size_class& list = small_blocks.size_classes[block.words()];
    // A plain store, so that the sanitizer catches a block that is freed twice.
    *static_cast<std::int32_t*>(block.payload()) = list.first_free;
    list.first_free = arena_offset(block.payload());
    ++list.free_count;
    // The header stays readable, because chunk walks and free_block() take the size from it.
    poison(block.payload(), block.bytes() - word_size);
}

void* pop_free(size_class& list)
{
    // The link is read before the payload is unpoisoned, and the caller then gets the payload with
    // that old link still in it. The header keeps the size it was carved with.
    auto* const link = arena_address<hidden_word>(list.first_free);
    list.first_free = link->get();
    --list.free_count;
    unpoison(link, payload_size(link));
    return link;
}

// Must run before carve_position moves to another chunk, or the rest of this one would be lost and
// walks would run into uncarved memory. With 3 words left and 5 wanted, the 3 become a free block
// of their own size. The rest is smaller than the small request that did not fit, so it always has
// a size class.
void use_up_newest_chunk()
{
    if (small_blocks.uncarved_words >= smallest_words) {
        push_free(carve(small_blocks.uncarved_words));
    } else if (small_blocks.uncarved_words > 0) {
        // Too little for a block. A zero header ends the walks over this chunk.
        unpoison(small_blocks.carve_position, word_size);
        small_blocks.carve_position->header = 0;
        small_blocks.uncarved_words = 0;
    }
}

bool start_new_chunk()
{
    // On failure the old chunk is already used up and uncarved_words is 0, so the next carve
    // attempt simply tries for a chunk again.
    heap_block* const block = allocate_chunk(small_blocks.chunks.bytes);
    if (!block)
        return false;
    small_blocks.chunks.add(block->bytes());

    auto* const chunk = static_cast<small_chunk*>(block->payload());
    chunk->older = small_blocks.newest_chunk;
    small_blocks.newest_chunk = chunk;
    small_blocks.carve_position = reinterpret_cast<heap_block*>(chunk + 1);
    // A difference of heap_block pointers, which counts words. The chunk's own header and its
    // `older` link are already left out.
    small_blocks.uncarved_words = static_cast<std::uint32_t>(block->above() - small_blocks.carve_position);
    poison(small_blocks.carve_position, small_blocks.uncarved_words * word_size);
    return true;
}

/// Everything but taking a small block off its list.
[[gnu::noinline]] void* allocate_unlisted(std::size_t bytes)
{
    if (bytes > largest_small_request) {
        heap_block* const block = allocate_large_block(bytes);
        return block ? block->payload() : nullptr;
    }
    const std::uint32_t words = words_for(bytes);
    // At program start this is 0, so the first small request starts the first chunk. Free blocks
    // of larger sizes are not split to meet a request.
    if (small_blocks.uncarved_words < words) {
        use_up_newest_chunk();
        if (!start_new_chunk())
            return nullptr;
    }
    return carve(words).payload();
}

heap_block* block_or_end(small_chunk& chunk, heap_block* position)
{
    // The end and the carve position are tested before the header is read: what lies there is no
    // block of this chunk, and uncarved memory is poisoned. A block that is too small or reaches
    // past the chunk is fatal, since the walk could not find the next one.
    const heap_block* const chunk_end = heap_block::of(&chunk).above();
    if (position == chunk_end || position == small_blocks.carve_position || position->header == 0)
        return nullptr;
    if (position->words() < smallest_words || position->above() > chunk_end)
        fatal_error("Small block error");
    return position;
}

} // namespace

void* allocate_block(std::size_t bytes)
{
    assert(bytes > 0);
    if (bytes <= largest_small_request) {
        size_class& list = small_blocks.size_classes[words_for(bytes)];
        if (list.first_free != 0) [[likely]]
            return pop_free(list);
    }
    return allocate_unlisted(bytes);
}

void free_block(void* payload)
{
    heap_block& block = heap_block::of(payload);
    // Works because every request above largest_small_request went to the large blocks; the header
    // alone decides which allocator takes the block back.
    if (block.words() <= largest_small_words)
        push_free(block);
    else
        free_large_block(block);
}

// Bytes include the headers. With 10 blocks of 3 words carved and 4 of them free, 6 blocks or 18
// words are in use. The chunks' own headers and links, and single words closed by a zero header,
// appear only in the chunk total.
small_block_statistics count_small_blocks()
{
    small_block_statistics statistics;
    statistics.chunks = small_blocks.chunks;
    statistics.uncarved_bytes = small_blocks.uncarved_words * word_size;
    for (std::uint32_t words = smallest_words; words <= largest_small_words; ++words) {
        const size_class& list = small_blocks.size_classes[words];
        const std::uint32_t in_use = list.carved_count - list.free_count;
        statistics.in_use.count += in_use;
        statistics.in_use.bytes += in_use * words * word_size;
        statistics.free.count += list.free_count;
        statistics.free.bytes += list.free_count * words * word_size;
    }
    return statistics;
}

small_chunk* newest_small_chunk()
{
    return small_blocks.newest_chunk;
}

small_chunk* older_chunk(const small_chunk& chunk)
{
    return chunk.older;
}

heap_block* first_small_block(small_chunk& chunk)
{
    return block_or_end(chunk, reinterpret_cast<heap_block*>(&chunk + 1));
}

heap_block* next_small_block(small_chunk& chunk, heap_block& block)
{
    return block_or_end(chunk, block.above());
}

std::uint32_t for_each_free_small_block(void (*visit)(heap_block& block, std::uint32_t listed_words))
{
    std::uint32_t visited = 0;
    for (std::uint32_t words = smallest_words; words <= largest_small_words; ++words) {
        const size_class& list = small_blocks.size_classes[words];
        // A list that runs on past its count has a block on it twice, or one that was reused.
        std::uint32_t left = list.free_count + 1;
        // The link is read after the visit, so the visitor must leave the block on its list. A
        // list with a count of 3 yields at most 4 visits, and a total above the sum of the counts
        // thus reveals a damaged list.
        for (std::int32_t offset = list.first_free; offset != 0 && left-- > 0; ++visited) {
            const auto* const link = arena_address<hidden_word>(offset);
            visit(heap_block::of(link), words);
            offset = link->get();
        }
    }
    return visited;
}

void reset_small_blocks()
{
    small_blocks = {};
}

// Blocks in use can carry the bit too, since carve() sets it, so it tells free blocks apart only
// once it has been cleared in the others. Only a zero link ends each loop here, so the lists must
// be intact.
void mark_free_small_blocks(bool marked)
{
    for (const size_class& list : small_blocks.size_classes) {
        for (std::int32_t offset = list.first_free; offset != 0;) {
            const auto* const link = arena_address<hidden_word>(offset);
            heap_block::of(link).clear(gc_mark_bit);
            heap_block::of(link).set(marked ? gc_mark_bit : 0);
            offset = link->get();
        }
    }
}

} // namespace corvane

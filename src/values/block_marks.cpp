/*
 * Clears the marks before a collection, frees what is unmarked after it, and between collections
 * visits the small blocks allocated since the last walk. Large blocks are walked upwards through
 * the heap, small ones chunk by chunk, and a chunk is itself a large block. Both uses share one
 * mark bit, so a collection spoils it for the walk and says so in small_marks_overwritten.
 */
#include "values/block_marks.h"

#include "values/heap_range.h"
#include "values/large_blocks.h"
#include "values/raw_writers.h"
#include "values/runtime_error.h"
#include "values/small_blocks.h"

#include <unistd.h>

namespace corvane {
namespace {

std::uint32_t address_of(const heap_block* block)
{
    return static_cast<std::uint32_t>(arena_offset(block));
}

bool is_inside_heap(const heap_block* block)
{
    return block && block < heap.end - 1;
}

bool is_garbage(const heap_block& block)
{
    return block.has(gc_freeable_bit) && !block.has(gc_mark_bit);
}

template <typename Visit>
void for_each_small_block(small_chunk& chunk, Visit visit)
{
    for (heap_block* block = first_small_block(chunk); block; block = next_small_block(chunk, *block))
        visit(*block);
}

void sweep_large_blocks()
{
    std::uint32_t freed = 0;
    for (heap_block* block = heap.start; is_inside_heap(block); block = block->above()) {
        if (!block->has(in_use_bit) || !is_garbage(*block))
            continue;
        write_block_bytes(block_marks.gcollect_outfd, block->payload());
        // Freeing can merge the block with its neighbours, so the walk goes on from the block that
        // is returned.
        block = &free_large_block(*block);
        ++freed;
    }
    if (freed > 0)
        write_format(block_marks.gcollect_outfd, "%d large blocks freed\n", {freed});
}

void sweep_small_blocks()
{
    // Free small blocks get the mark too, or is_garbage could take them for lost ones.
    mark_free_small_blocks(true);
    std::uint32_t freed = 0;
    for (small_chunk* chunk = newest_small_chunk(); chunk; chunk = older_chunk(*chunk)) {
        for_each_small_block(*chunk, [&](heap_block& block) {
            if (!is_garbage(block))
                return;
            write_format(block_marks.gcollect_outfd, "small block 0x%x\n", {address_of(&block)});
            write_block_bytes(block_marks.gcollect_outfd, block.payload());
            block.set(gc_mark_bit);
            free_block(block.payload());
            ++freed;
        });
    }
    if (freed > 0)
        write_format(block_marks.gcollect_outfd, "%d small blocks freed\n", {freed});
}

} // namespace

void gc_clear_block_marks()
{
    for (heap_block* block = heap.start; is_inside_heap(block); block = block->above()) {
        // A size of 0 would keep the walk on the same block for ever.
        if (block->words() == 0 || block->above() >= heap.end)
            fatal_error("The block at 0x%x runs past the end of the heap\n", address_of(block));
        block->clear(gc_mark_bit);
    }
    for (small_chunk* chunk = newest_small_chunk(); chunk; chunk = older_chunk(*chunk)) {
        // The loop above has cleared the chunks too; without the mark, sweep_large_blocks could
        // free a chunk with live small blocks in it.
        heap_block::of(chunk).set(gc_mark_bit);
        for_each_small_block(*chunk, [](heap_block& block) { block.clear(gc_mark_bit); });
    }
    // What is allocated during the collection must be born marked.
    mark_free_small_blocks(true);
    block_marks.small_marks_overwritten = true;
}

void gc_free_unmarked_blocks()
{
    sweep_large_blocks();
    sweep_small_blocks();
}

void walk_marked_small_blocks(small_block_visitor visit)
{
    // Free blocks lose the mark first, so the visitor gets only blocks in use. The last line gives
    // it back, so that what is allocated from then on shows up in the next walk.
    mark_free_small_blocks(false);
    for (small_chunk* chunk = newest_small_chunk(); chunk; chunk = older_chunk(*chunk)) {
        heap_block& whole = heap_block::of(chunk);
        write_format(STDERR_FILENO, "scanning chunk %x, end %x\n", {address_of(&whole), address_of(whole.above())});
        for_each_small_block(*chunk, [&](heap_block& block) {
            if (block.has(gc_mark_bit))
                visit(block.payload(), block.bytes());
            block.clear(gc_mark_bit);
        });
    }
    mark_free_small_blocks(true);
}

} // namespace corvane

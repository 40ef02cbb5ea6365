// The allocator's half of a garbage collection: all marks are cleared, the
// collector marks what it reaches, and what is still unmarked is freed. Between
// collections the marks of small blocks serve to show which of them are new.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvane {

struct block_marking {
    /// Where a collection reports what it frees. Whoever sets it keeps the descriptor: a reset does not close it.
    int gcollect_outfd = 2;

    /// The marks say nothing about age: there has been no walk yet, or a collection since. Its reader clears it.
    bool small_marks_overwritten = true;
};
inline block_marking block_marks;

void gc_clear_block_marks();

/// Reports and frees every block that is unmarked and not permanent.
void gc_free_unmarked_blocks();

/// Gets a payload and the size of its whole block. Must neither allocate nor free blocks, so it runs no VXC code.
using small_block_visitor = void (*)(const void* payload, std::size_t block_bytes);

/// Visits the small blocks that were allocated since the last walk.
void walk_marked_small_blocks(small_block_visitor visit);

} // namespace corvane

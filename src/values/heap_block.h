// The allocator's own view of a block: the header word, and what its bits mean.
// Everyone else sees only payloads; see allocator.h.
#pragma once

#include "values/allocator.h"

namespace corvane {

inline constexpr std::size_t word_size = sizeof(block_header);

/// The collector may free the block when nothing reaches it.
inline constexpr block_header gc_freeable_bit = 1U << 28;
/// The collector has reached the block. Blocks are born with it, so one made during a collection survives that.
inline constexpr block_header gc_mark_bit = 1U << 29;
/// Large blocks only.
inline constexpr block_header in_use_bit = 1U << 30;
/// Large blocks only: the block just below is in use, or there is none.
inline constexpr block_header prev_in_use_bit = 1U << 31;

struct heap_block {
    block_header header;

    static heap_block& of(const void* payload) { return static_cast<heap_block*>(const_cast<void*>(payload))[-1]; }

    void* payload() { return this + 1; }
    std::uint32_t words() const { return header & block_size_mask; }
    std::uint32_t bytes() const { return words() * word_size; }
    heap_block* above() { return this + words(); }

    bool has(block_header bit) const { return (header & bit) != 0; }
    void set(block_header bits) { header |= bits; }
    void clear(block_header bits) { header &= ~bits; }
};

static_assert(sizeof(heap_block) == word_size);

/// The size of the block that holds `bytes`, header included. The caller has made sure that it fits a header.
constexpr std::uint32_t words_for(std::size_t bytes)
{
    return static_cast<std::uint32_t>((bytes + word_size - 1) / word_size + 1);
}

/// So many blocks, of so many bytes together.
struct block_tally {
    std::uint32_t count = 0;
    std::uint32_t bytes = 0;

    void add(std::uint32_t size)
    {
        ++count;
        bytes += size;
    }

    void remove(std::uint32_t size)
    {
        --count;
        bytes -= size;
    }
};

} // namespace corvane

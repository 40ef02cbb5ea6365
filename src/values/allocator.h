// The block allocator: everything that a game can see, count or keep lives in its blocks.
//
// A block is a header word followed by the payload; callers see only the
// payload, which is 4-byte aligned. The header holds the block's size and the
// bits with which the garbage collector finds the blocks that nothing reaches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace corvane {

using block_header = std::uint32_t;

/// The size of the whole block in words, the header included.
inline constexpr block_header block_size_mask = 0x0fffffff;

/// The allocator's settings. reset_values_state() gives them their first value again.
struct allocator_settings {
    /// The ceiling on the bytes of all raw areas together.
    std::int64_t max_malloced = 64 << 20;

    /// While small blocks take up less than this, they may be given the room of freed large blocks.
    std::int64_t max_small_malloced = 16 << 20;
};
inline allocator_settings allocator;

inline block_header header_of(const void* payload)
{
    return static_cast<const block_header*>(payload)[-1];
}

/// How many bytes the block holds: what was asked for, rounded up to whole words.
inline std::size_t payload_size(const void* payload)
{
    return (header_of(payload) & block_size_mask) * sizeof(block_header) - sizeof(block_header);
}

/// A new block of `bytes` (1 or more), or null when memory is short below system privilege.
[[nodiscard]] void* allocate_block(std::size_t bytes);

/// As allocate_block, but raises "Out of memory" rather than return null.
[[nodiscard]] void* allocate_block_or_raise(std::size_t bytes);

/// `payload` itself when it is large enough, else a larger copy. On failure null, and `payload` stays.
[[nodiscard]] void* reallocate_block(void* payload, std::size_t bytes);

void free_block(void* payload);

/// A block that the garbage collector never frees, for records that none of its roots reaches.
[[nodiscard]] void* allocate_permanent_block(std::size_t bytes);
void free_permanent_block(void* payload);

/// A block of exactly the text's length + 1 bytes holding the text and a NUL, or null.
[[nodiscard]] char* copy_string(std::string_view text);

struct block_deleter {
    void operator()(void* payload) const { free_block(payload); }
};

/// Holds a block across calls that can raise.
template <typename T>
using owned_block = std::unique_ptr<T, block_deleter>;

} // namespace corvane

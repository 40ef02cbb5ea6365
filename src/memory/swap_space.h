// Who has which part of the swap file.
//
// Used and free blocks together cover the file from its start. Room is found by
// next fit: the search goes on from where the last one stopped. Neighbouring free
// blocks merge, and the file grows when none is large enough but never shrinks.
#pragma once

#include "memory/swap.h"

#include <map>
#include <optional>

namespace corvane {

class swap_space {
public:
    /// The offset of a block of `size` bytes; none when the file would outgrow 32-bit offsets.
    std::optional<std::int32_t> allocate(std::int32_t size);

    void release(std::int32_t offset);

    /// All but the figures of the unswapped blocks, of which it knows nothing.
    swap_statistics statistics() const;

private:
    /// Sizes by offset.
    using block_map = std::map<std::int32_t, std::int32_t>;

    block_map::iterator next_fit(std::int32_t size);
    void merge_with_next(block_map::iterator block);

    block_map used_;
    block_map free_;
    std::int32_t cursor_ = 0;
    std::int32_t used_bytes_ = 0;
    std::int32_t file_size_ = 0;
    std::uint32_t reused_bytes_ = 0;
};

} // namespace corvane

#include "memory/swap_space.h"

#include "values/runtime_error.h"

#include <algorithm>

namespace corvane {

swap_space::block_map::iterator swap_space::next_fit(std::int32_t size)
{
    const auto fits = [size](const block_map::value_type& block) { return block.second >= size; };
    const auto start = free_.lower_bound(cursor_);
    if (const auto ahead = std::find_if(start, free_.end(), fits); ahead != free_.end())
        return ahead;
    const auto behind = std::find_if(free_.begin(), start, fits);
    return behind != start ? behind : free_.end();
}

std::optional<std::int32_t> swap_space::allocate(std::int32_t size)
{
    std::int32_t offset = file_size_;
    if (const auto block = next_fit(size); block != free_.end()) {
        offset = block->first;
        if (block->second > size)
            free_.emplace(offset + size, block->second - size);
        free_.erase(block);
        reused_bytes_ += size;
        cursor_ = offset;
    } else if (size <= INT32_MAX - file_size_) {
        file_size_ += size;
    } else {
        return std::nullopt;
    }
    used_.emplace(offset, size);
    used_bytes_ += size;
    return offset;
}

void swap_space::merge_with_next(block_map::iterator block)
{
    if (const auto next = free_.extract(block->first + block->second))
        block->second += next.mapped();
}

void swap_space::release(std::int32_t offset)
{
    if (free_.contains(offset))
        fatal_error("Freeing non-allocated block within swap file.\n");
    if (!used_.contains(offset))
        fatal_error("Bad swapfile offset.\n");

    const auto block = free_.insert(used_.extract(offset)).position;
    used_bytes_ -= block->second;
    merge_with_next(block);
    cursor_ = offset + block->second;
    if (block != free_.begin())
        merge_with_next(std::prev(block));
}

swap_statistics swap_space::statistics() const
{
    return {.used_blocks = static_cast<std::int32_t>(used_.size()),
            .used_bytes = used_bytes_,
            .free_blocks = static_cast<std::int32_t>(free_.size()),
            .free_bytes = file_size_ - used_bytes_,
            .file_size = file_size_,
            .reused_bytes = reused_bytes_};
}

} // namespace corvane

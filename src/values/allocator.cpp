// What is built on allocate_block and free_block. Those two are in
// small_blocks.cpp, beside the lists that serve nearly every call; and since
// every allocation then crosses from one file to another, a test can make any of
// them fail by linking with --wrap.
#include "values/allocator.h"

#include "values/heap_block.h"
#include "values/runtime_error.h"

#include <cstring>

namespace corvane {

void* allocate_block_or_raise(std::size_t bytes)
{
    void* const payload = allocate_block(bytes);
    if (!payload)
        raise_out_of_memory();
    return payload;
}

void* reallocate_block(void* payload, std::size_t bytes)
{
    const std::size_t old_size = payload_size(payload);
    if (bytes <= old_size)
        return payload;
    void* const larger = allocate_block(bytes);
    if (!larger)
        return nullptr;
    std::memcpy(larger, payload, old_size);
    free_block(payload);
    return larger;
}

void* allocate_permanent_block(std::size_t bytes)
{
    void* const payload = allocate_block(bytes);
    if (payload)
        heap_block::of(payload).clear(gc_freeable_bit);
    return payload;
}

void free_permanent_block(void* payload)
{
    heap_block::of(payload).set(gc_freeable_bit | gc_mark_bit);
    free_block(payload);
}

char* copy_string(std::string_view text)
{
    auto* const copy = static_cast<char*>(allocate_block(text.size() + 1));
    if (copy)
        copy[text.copy(copy, text.size())] = '\0';
    return copy;
}

} // namespace corvane

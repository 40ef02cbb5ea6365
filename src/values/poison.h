// Teaches AddressSanitizer the allocator. To the sanitizer the arena is one big
// array, so the payloads of free blocks are poisoned by hand, and a use after
// free is caught as it would be with malloc. In other builds all this is nothing.
#pragma once

#include "values/arena.h"

#ifdef CORVANE_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace corvane {

inline void poison([[maybe_unused]] const void* start, [[maybe_unused]] std::size_t bytes)
{
#ifdef CORVANE_ADDRESS_SANITIZER
    __asan_poison_memory_region(start, bytes);
#endif
}

inline void unpoison([[maybe_unused]] const void* start, [[maybe_unused]] std::size_t bytes)
{
#ifdef CORVANE_ADDRESS_SANITIZER
    __asan_unpoison_memory_region(start, bytes);
#endif
}

/// A number that the allocator keeps inside a free block, and may touch although it is poisoned.
class hidden_word {
public:
    [[gnu::no_sanitize_address]] std::int32_t get() const { return value_; }
    [[gnu::no_sanitize_address]] void set(std::int32_t value) { value_ = value; }

private:
    std::int32_t value_;
};

/// The same for a pointer.
template <typename T>
class hidden_link {
public:
    T* get() const { return offset_.get() != 0 ? arena_address<T>(offset_.get()) : nullptr; }
    void set(T* target) { offset_.set(target ? arena_offset(target) : 0); }

private:
    hidden_word offset_;
};

} // namespace corvane

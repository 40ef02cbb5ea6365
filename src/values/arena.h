// The address space of the 32-bit heap.
//
// Records hold their pointers as 32-bit offsets from the start of one static
// arena. Because the arena is static, the same offsets reach every other static
// too: the value stack, the empty array, string literals. They cannot reach the
// C++ stack or the C++ heap.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_ADDRESS_SANITIZER 1
#endif
#endif

namespace corvane {

#ifdef CORVANE_ADDRESS_SANITIZER
/// The sanitizer touches its shadow of every static at start-up, so it gets a smaller arena.
inline constexpr std::size_t arena_size = std::size_t{128} << 20;
#else
/// What the size field of a block header can span. Untouched pages cost nothing.
inline constexpr std::size_t arena_size = std::size_t{1} << 30;
#endif

/// Offset 0 means null, so nothing is ever placed at the very start.
extern std::byte arena[arena_size];

inline std::uintptr_t arena_origin()
{
    auto origin = reinterpret_cast<std::uintptr_t>(arena);
    // Offsets also lead out of the arena; the optimiser must not conclude that they stay inside.
    asm("" : "+r"(origin));
    return origin;
}

/// The offset of an address that is not null.
inline std::int32_t arena_offset(const void* address)
{
    const auto offset = static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(address) - arena_origin());
    assert(offset == static_cast<std::int32_t>(offset) && "only statics and blocks have 32-bit addresses");
    return static_cast<std::int32_t>(offset);
}

/// The address of an offset that is not 0.
template <typename T>
T* arena_address(std::int32_t offset)
{
    assert(offset != 0);
    return reinterpret_cast<T*>(arena_origin() + static_cast<std::uintptr_t>(std::intptr_t{offset}));
}

} // namespace corvane

// The address space of the 32-bit heap.
//
// Records hold their pointers as 32-bit offsets from one origin, a fixed distance
// from the program's statics, so the same offsets reach every static too: the
// value stack, the empty array, string literals. The heap's own addresses, the
// arena, are reserved at start-up, no more than the settings need, at a place
// within reach of the origin. Offsets cannot reach the C++ stack or the C++ heap.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_ADDRESS_SANITIZER 1
#endif
#endif

namespace corvane {

#ifdef CORVANE_ADDRESS_SANITIZER
/// Under the sanitizer each byte that is used costs: it is poisoned while free, and searched for leaks at exit.
inline constexpr std::size_t largest_arena = std::size_t{128} << 20;
#else
/// What the size field of a block header can span.
inline constexpr std::size_t largest_arena = std::size_t{1} << 30;
#endif

/// A static of no use but its address, from which the origin is found.
extern const std::byte static_anchor;

/// How far below the anchor the origin lies. The arena lies between the two, and the C++ heap, which the host begins
/// somewhere in the gibibyte above the statics, above them all. So the offsets of blocks and statics are positive, and
/// where the C++ heap begins does not matter.
inline constexpr std::uintptr_t origin_below_anchor = std::uintptr_t{5} << 28;

/// Where offset 0 leads: an address that no block and no static has, so 0 can mean null.
inline std::uintptr_t arena_origin()
{
    auto origin = reinterpret_cast<std::uintptr_t>(&static_anchor) - origin_below_anchor;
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

/// Reserves the arena: `bytes` rounded up to whole pages, but no more than largest_arena. Untouched pages cost only
/// address space. False, with errno telling why, when the host refuses. Only the first call reserves.
bool reserve_arena(std::size_t bytes);

/// The arena; the largest, reserved now, when nothing has been reserved before. Empty when none can be had.
std::span<std::byte> arena();

} // namespace corvane

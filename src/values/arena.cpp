#include "values/arena.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

#ifdef CORVANE_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace corvane {

alignas(64) const std::byte static_anchor{};

namespace {

constexpr std::intptr_t mebibyte = std::intptr_t{1} << 20;

/// The farthest an offset reaches.
constexpr std::intptr_t reach = (std::intptr_t{1} << 31) - 1;

/// The usual place: just above the origin, and so below the statics, where the host usually maps nothing.
constexpr std::intptr_t usual_distance = 64 * mebibyte;

/// Where else to look, when something else is there.
constexpr std::intptr_t step = 64 * mebibyte;

/// So that the host can back the arena with large pages.
constexpr std::intptr_t alignment = 2 * mebibyte;

/// Below this the host maps nothing.
constexpr std::intptr_t lowest_address = mebibyte;

/// Once made, the reservation lasts as long as the process. A reset of the values starts the heap afresh inside it and
/// leaves it mapped: the addresses that records hold must stay within reach, which a new reservation need not be.
struct arena_reservation {
    std::span<std::byte> reserved;
};
arena_reservation arena_mapping;

std::uintptr_t align_up(std::uintptr_t address, std::uintptr_t boundary)
{
    return (address + boundary - 1) / boundary * boundary;
}

/// Null when the place is taken, or when the host has put the mapping elsewhere.
std::byte* map_at(std::uintptr_t place, std::size_t bytes)
{
    void* const wanted = reinterpret_cast<void*>(place);
    void* const mapped = mmap(wanted, bytes, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    if (mapped == wanted)
        return static_cast<std::byte*>(mapped);
    // A host that does not know MAP_FIXED_NOREPLACE takes the place for a hint.
    munmap(mapped, bytes);
    errno = EEXIST;
    return nullptr;
}

/// The usual place first, then every other within reach. Stops at the first refusal for want of memory.
std::byte* map_within_reach(std::size_t bytes)
{
    const auto origin = static_cast<std::intptr_t>(arena_origin());
    const auto size = static_cast<std::intptr_t>(bytes);
    std::byte* mapped = nullptr;
    const auto settled_at = [&](std::intptr_t distance) {
        if (origin + distance < lowest_address)
            return false;
        mapped = map_at(align_up(static_cast<std::uintptr_t>(origin + distance), alignment), bytes);
        return mapped || errno != EEXIST;
    };

    if (settled_at(usual_distance))
        return mapped;
    for (std::intptr_t distance = usual_distance + step; distance + size + alignment <= reach; distance += step) {
        if (settled_at(distance))
            return mapped;
    }
    return nullptr;
}

} // namespace

bool reserve_arena(std::size_t bytes)
{
    if (!arena_mapping.reserved.empty())
        return true;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    bytes = std::clamp<std::size_t>(align_up(bytes, page), page, largest_arena);
    std::byte* const start = map_within_reach(bytes);
    if (!start)
        return false;
#ifdef CORVANE_ADDRESS_SANITIZER
    // The leak checker is to look for pointers in the blocks, as it does in the statics.
    __lsan_register_root_region(start, bytes);
#endif
    arena_mapping.reserved = {start, bytes};
    return true;
}

std::span<std::byte> arena()
{
    if (arena_mapping.reserved.empty())
        reserve_arena(largest_arena);
    return arena_mapping.reserved;
}

} // namespace corvane

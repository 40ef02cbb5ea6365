// What the machine needs of the world that it runs in. The folders above define these, and keep the clock.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvane {

struct object;

/// The world's clock as the machine sees it. reset_interpreter_state() gives it its first value again.
struct world_clock_reading {
    /// Set from read_driver_clock at start-up and once per heart-beat cycle.
    std::int32_t driver_time = 0;
};
inline world_clock_reading world_clock;

/// The object of that name with its program in memory, loaded if need be. Null when it was destructed in the making.
/// Raises when it cannot be loaded.
object* find_or_load_object(std::string_view name);

/// Reads back the program of an object that has O_SWAPPED set. Runs no VXC code.
/// Raises "Out of memory", and the object stays swapped, when there is no room for it; never at system privilege.
void unswap_object(object& ob);

} // namespace corvane

// The game's time of day, in seconds since 1970. It never runs backwards, whatever the host's clock does.
#pragma once

#include "interpreter/world_services.h"

#include <cstdint>
#include <string>

namespace corvane {

/// The host's time, but never less than the last answer. Does not change driver_time.
std::int32_t read_driver_clock();

/// The local time as in "Thu Jan  1 00:00:00 1970\n", newline included.
std::string time_to_string(std::int32_t time);

} // namespace corvane

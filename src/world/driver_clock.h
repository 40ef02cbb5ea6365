// The game's time of day, in seconds since 1970. It follows the host's clock,
// but never runs backwards: when the host's clock is set back, the game's goes
// on from where it was at the pace of the host's steady clock, and so stays
// ahead by the step until the host's catches up. So call_outs and resets keep
// their rhythm.
#pragma once

#include "interpreter/world_services.h"

#include <cstdint>
#include <string>

namespace corvane {

/// The game's time, never less than the last answer. Logs each step back of the host's clock once. Does not change
/// world_clock.driver_time.
std::int32_t read_driver_clock();

/// Forgets the readings, as at program start: the next answer is the host's time, whatever the last one was.
void reset_driver_clock();

/// The local time as in "Thu Jan  1 00:00:00 1970\n", newline included.
std::string time_to_string(std::int32_t time);

} // namespace corvane

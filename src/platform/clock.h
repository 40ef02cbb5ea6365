// The host's clocks. Their source file holds nothing else, so a test that defines
// the functions itself gets clocks that it can stop or jump.
#pragma once

#include <cstdint>

namespace corvane {

inline constexpr std::int64_t microseconds_per_second = 1'000'000;

/// Microseconds since the start of 1970. It goes back when the host's clock is set back.
std::int64_t time_of_day_microseconds();

/// Microseconds since a moment of the host's choosing. It never goes back, and passes as the time of day passes
/// whatever is done to the host's clock.
std::int64_t steady_microseconds();

} // namespace corvane

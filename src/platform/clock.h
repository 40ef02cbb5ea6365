// The time of day. Its source file holds nothing else, so a test that defines
// the function itself gets a clock that it can stop or jump.
#pragma once

#include <cstdint>

namespace corvane {

inline constexpr std::int64_t microseconds_per_second = 1'000'000;

/// Microseconds since the start of 1970. It goes back when the host's clock is set back.
std::int64_t time_of_day_microseconds();

} // namespace corvane

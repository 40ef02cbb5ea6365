// What a fuzzed driver is linked with in place of the world outside. It runs no
// programs and cannot be shut down. It never sleeps: where it would wait, its
// clock jumps. A fatal error aborts, which is how libFuzzer learns of a fault.
#pragma once

#include <cstdint>

namespace corvane {

/// What the driver's clock says. It moves only when the driver waits.
constexpr std::int64_t first_simulated_microseconds = 1'000'000'000;
inline std::int64_t simulated_microseconds = first_simulated_microseconds;

/// Set when the driver gives the terminal back, which it does only on its way out.
inline bool driver_is_ending = false;

/// What screen_rows answers.
inline int simulated_screen_rows = 25;

} // namespace corvane

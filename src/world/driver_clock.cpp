#include "world/driver_clock.h"

#include "platform/clock.h"
#include "values/messages.h"

#include <algorithm>
#include <array>
#include <ctime>

namespace corvane {
namespace {

/// The last reading of the game's clock, and what has been logged of its lead.
struct clock_readings {
    /// The game's time of day, and the steady clock's reading that went with it. 0 before the first reading.
    std::int64_t game_time = 0;
    std::int64_t steady_time = 0;

    /// How far the host's clock was behind the game's when that was last logged; less once it has caught up.
    std::int64_t lag_logged = 0;
};
clock_readings readings;

/// Steps back of less than a second are logged once they add up to one.
void note_lag(std::int64_t lag)
{
    if (lag < readings.lag_logged) {
        readings.lag_logged = lag;
    } else if (lag - readings.lag_logged >= microseconds_per_second) {
        write_debug_log("Time anomaly, %ld seconds.\n",
                        static_cast<long>((lag - readings.lag_logged) / microseconds_per_second));
        readings.lag_logged = lag;
    }
}

} // namespace

std::int32_t read_driver_clock()
{
    const std::int64_t host = time_of_day_microseconds();
    const std::int64_t steady = steady_microseconds();
    if (readings.game_time == 0) {
        readings.game_time = host;
    } else {
        const std::int64_t paced = readings.game_time + std::max<std::int64_t>(steady - readings.steady_time, 0);
        readings.game_time = std::max(host, paced);
        note_lag(readings.game_time - host);
    }
    readings.steady_time = steady;
    return static_cast<std::int32_t>(readings.game_time / microseconds_per_second);
}

std::string time_to_string(std::int32_t time)
{
    const std::time_t seconds = time;
    std::array<char, sizeof "Thu Jan  1 00:00:00 1970\n"> text{};
    ctime_r(&seconds, text.data());
    return text.data();
}

void reset_driver_clock()
{
    readings = {};
}

} // namespace corvane

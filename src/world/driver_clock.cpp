#include "world/driver_clock.h"

#include "platform/clock.h"
#include "values/messages.h"

#include <array>
#include <ctime>

namespace corvane {
namespace {

std::int64_t latest_reading = 0;

} // namespace

std::int32_t read_driver_clock()
{
    const std::int64_t now = time_of_day_microseconds() / microseconds_per_second;
    if (now < latest_reading)
        write_debug_log("Time anomaly, %ld seconds.\n", static_cast<long>(latest_reading - now));
    else
        latest_reading = now;
    return static_cast<std::int32_t>(latest_reading);
}

std::string time_to_string(std::int32_t time)
{
    const std::time_t seconds = time;
    std::array<char, sizeof "Thu Jan  1 00:00:00 1970\n"> text{};
    ctime_r(&seconds, text.data());
    return text.data();
}

} // namespace corvane

#include "host/alarm.h"

#include "platform/clock.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace corvane {
namespace {

constexpr std::int32_t milliseconds_per_day = 86'400'000;

/// Wraps every 49 days. Never 0, which means that no reading was taken.
std::uint32_t clock_reading()
{
    return std::max(static_cast<std::uint32_t>((time_of_day_microseconds() + 500) / 1000 + 1), 1U);
}

} // namespace

std::int32_t elapsed_milliseconds(std::uint32_t& stamp)
{
    const std::uint32_t before = std::exchange(stamp, clock_reading());
    if (before == 0)
        return 0;
    const auto elapsed = static_cast<std::int32_t>(stamp - before);
    return elapsed < 0 ? elapsed + milliseconds_per_day : elapsed;
}

void set_alarm_seconds(int seconds)
{
    alarm_clock.stamp = clock_reading();
    alarm_clock.remaining = seconds * 1000;
}

void poll_alarm()
{
    if (alarm_clock.stamp == 0)
        return;

    // A clock that was set back by more than a day must not put the alarm off by as much.
    const std::int32_t elapsed = elapsed_milliseconds(alarm_clock.stamp);
    alarm_clock.remaining = elapsed < 0 || elapsed >= alarm_clock.remaining ? 0 : alarm_clock.remaining - elapsed;
    if (alarm_clock.remaining == 0)
        alarm_clock.rung = true;
}

std::int32_t milliseconds_until_alarm()
{
    return alarm_clock.stamp == 0 ? std::numeric_limits<std::int32_t>::max() : alarm_clock.remaining;
}

} // namespace corvane

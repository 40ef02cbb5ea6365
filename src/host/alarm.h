// The heart-beat alarm. There are no timer interrupts: the alarm is a countdown
// of milliseconds, which whoever has time to spare brings up to date by polling.
#pragma once

#include <cstdint>

namespace corvane {

/// The countdown to the next heart beat. reset_host_state() gives it its first value again.
struct heart_beat_alarm_clock {
    /// Set by poll_alarm once the interval has run out; cleared by the heart-beat cycle.
    bool rung = false;

    std::uint32_t stamp = 0; ///< the clock reading of the last poll; 0 until the alarm is set for the first time
    std::int32_t remaining = 0;
};
inline heart_beat_alarm_clock alarm_clock;

/// The milliseconds since the reading in `stamp` (none when that is 0), which is replaced by a new reading.
std::int32_t elapsed_milliseconds(std::uint32_t& stamp);

void set_alarm_seconds(int seconds);

/// Does nothing until the alarm has been set for the first time.
void poll_alarm();

/// What was left of the interval at the last poll; a very long time when the alarm has never been set.
std::int32_t milliseconds_until_alarm();

} // namespace corvane

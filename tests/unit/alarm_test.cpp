/*
 * Runs the alarm on a clock set by hand. Both clock functions at the end read one variable, which
 * fires_after moves on before it polls, so the tests never wait. That variable carries over from
 * test to test.
 */
#include "host/alarm.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

std::int64_t now_milliseconds = 1'700'000'000'000;

bool fires_after(std::int64_t milliseconds)
{
    now_milliseconds += milliseconds;
    alarm_clock.rung = false;
    poll_alarm();
    return alarm_clock.rung;
}

TEST(Alarm, IsOffUntilSetThenFiresOnTimeAndKeepsFiring)
{
    EXPECT_FALSE(fires_after(60'000));
    set_alarm_seconds(2);
    for (int poll = 0; poll < 3; ++poll)
        EXPECT_FALSE(fires_after(500));
    EXPECT_EQ(milliseconds_until_alarm(), 500);
    EXPECT_TRUE(fires_after(500));
    EXPECT_TRUE(fires_after(0));
}

TEST(Alarm, SurvivesTheWrapOfItsClock)
{
    // The low 32 bits of this time are 1001 short of zero, so the first step ends 1 ms before they
    // wrap and the second, 2001 ms after the setting, is past both.
    now_milliseconds = (std::int64_t{400} << 32) - 1001;
    set_alarm_seconds(2);
    EXPECT_FALSE(fires_after(1000));
    EXPECT_TRUE(fires_after(1001));
}

TEST(Alarm, IsNotPutOffByAClockThatIsSetBack)
{
    constexpr std::int64_t day = 86'400'000;
    for (const std::int64_t step : {std::int64_t{5}, day / 24, 3 * day}) {
        set_alarm_seconds(2);
        EXPECT_TRUE(fires_after(-step)) << step;
    }
}

} // namespace

std::int64_t time_of_day_microseconds()
{
    return now_milliseconds * 1000;
}

std::int64_t steady_microseconds()
{
    return now_milliseconds * 1000;
}

} // namespace corvane

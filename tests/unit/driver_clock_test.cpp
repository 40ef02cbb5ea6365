#include "platform/clock.h"
#include "world/driver_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace corvane {
namespace {

std::int64_t host_seconds = 0;

TEST(DriverClock, WaitsForAHostClockThatWasSetBack)
{
    for (const auto& [host, driver] : {std::pair{1000, 1000}, {400, 1000}, {999, 1000}, {1001, 1001}}) {
        host_seconds = host;
        EXPECT_EQ(read_driver_clock(), driver);
    }
}

TEST(DriverClock, WritesEveryTime)
{
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(time_to_string(0), "Thu Jan  1 00:00:00 1970\n");
    EXPECT_EQ(time_to_string(INT32_MIN), "Fri Dec 13 20:45:52 1901\n");
}

} // namespace

std::int64_t time_of_day_microseconds()
{
    return host_seconds * microseconds_per_second;
}

} // namespace corvane

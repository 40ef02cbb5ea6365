#include "platform/clock.h"
#include "values/messages.h"
#include "world/driver_clock.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <ctime>
#include <string>

namespace corvane {
namespace {

std::int64_t host_seconds = 0;
std::int64_t steady_seconds = 0;
std::string debug_log;

TEST(DriverClock, GoesOnAtTheHostsPaceWhenTheHostClockIsSetBack)
{
    struct step {
        std::int64_t host;
        std::int64_t steady;
        std::int32_t driver;
        const char* logged;
    };
    for (const auto& [host, steady, driver, logged] : {
             step{1000, 50, 1000, ""},
             {1002, 52, 1002, ""},
             {400, 54, 1004, "Time anomaly, 604 seconds.\n"}, // two seconds passed, and the clock went back
             {402, 56, 1006, ""},
             {403, 57, 1007, ""},
             {300, 60, 1010, "Time anomaly, 106 seconds.\n"},
             {5000, 61, 5000, ""}, // set forward: followed
             {4000, 62, 5001, "Time anomaly, 1001 seconds.\n"},
         }) {
        host_seconds = host;
        steady_seconds = steady;
        debug_log.clear();
        EXPECT_EQ(read_driver_clock(), driver) << host;
        EXPECT_EQ(debug_log, logged) << host;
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

std::int64_t steady_microseconds()
{
    return steady_seconds * microseconds_per_second;
}

void write_debug_log(const char* format, ...)
{
    char text[200];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    debug_log += text;
}

} // namespace corvane

// Linked in place of the platform's clocks. Time stands still at the number of
// seconds in the file that CORVANE_CLOCK names, until the test replaces that file.
// A second number in it is the steady clock's reading; without one, the steady
// clock reads as the time of day.

#include "platform/clock.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace corvane {
namespace {

struct readings {
    std::int64_t time_of_day;
    std::int64_t steady;
};

readings read_clock_file()
{
    const char* const name = std::getenv("CORVANE_CLOCK");
    std::FILE* const file = name ? std::fopen(name, "r") : nullptr;
    long long time_of_day = 0;
    long long steady = 0;
    const int numbers = file ? std::fscanf(file, "%lld %lld", &time_of_day, &steady) : 0;
    if (numbers < 1)
        std::abort();
    std::fclose(file);
    return {time_of_day * microseconds_per_second, (numbers == 2 ? steady : time_of_day) * microseconds_per_second};
}

/// The steady reading of the file that the last time of day came from, until it is asked for. The driver reads the
/// two clocks one after the other, and the test may replace the file in between; a pair from two files would look
/// like a clock that jumped.
std::optional<std::int64_t> steady_of_last_reading;

} // namespace

std::int64_t time_of_day_microseconds()
{
    const readings now = read_clock_file();
    steady_of_last_reading = now.steady;
    return now.time_of_day;
}

std::int64_t steady_microseconds()
{
    if (const auto steady = std::exchange(steady_of_last_reading, std::nullopt))
        return *steady;
    return read_clock_file().steady;
}

} // namespace corvane

// Linked in place of the platform's clock. Time stands still at the number of
// seconds in the file that CORVANE_CLOCK names, until the test replaces that file.

#include "platform/clock.h"

#include <cstdio>
#include <cstdlib>

namespace corvane {

std::int64_t time_of_day_microseconds()
{
    const char* const name = std::getenv("CORVANE_CLOCK");
    std::FILE* const file = name ? std::fopen(name, "r") : nullptr;
    char seconds[32];
    if (!file || !std::fgets(seconds, sizeof seconds, file))
        std::abort();
    std::fclose(file);
    return std::strtoll(seconds, nullptr, 10) * microseconds_per_second;
}

} // namespace corvane

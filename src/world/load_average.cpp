#include "world/load_average.h"

#include "world/driver_clock.h"

#include <cstdio>

namespace corvane {
namespace {

/// An exponential function that is exact only near 0. The averages that the status report shows are made with it.
constexpr double approximate_exp(double x)
{
    return x <= -1.0 ? 1e-10 : x + 1.0;
}

class load_average {
public:
    void count(int events)
    {
        pending_events_ += events;
        if (world_clock.driver_time == last_update_)
            return;
        const double seconds = world_clock.driver_time - last_update_;
        const double kept = approximate_exp(-seconds / time_constant_seconds);
        per_second_ = kept * per_second_ + (1 - kept) * pending_events_ / seconds;
        last_update_ = world_clock.driver_time;
        pending_events_ = 0;
    }

    double per_second() const { return per_second_; }

private:
    static constexpr double time_constant_seconds = 900;

    double per_second_ = 0;
    double pending_events_ = 0;
    std::int32_t last_update_ = 0;
};

/// What the status report tells of how busy the game is.
struct load_figures {
    load_average commands;
    load_average compiled_lines;
};
load_figures load_averages;

} // namespace

void count_command()
{
    load_averages.commands.count(1);
}

void count_compiled_lines(int lines)
{
    load_averages.compiled_lines.count(lines);
}

std::string load_average_text()
{
    char text[100];
    std::snprintf(text, sizeof text, "%.2f cmds/s, %.2f comp lines/s", load_averages.commands.per_second(),
                  load_averages.compiled_lines.per_second());
    return text;
}

void reset_load_averages()
{
    load_averages = {};
}

} // namespace corvane

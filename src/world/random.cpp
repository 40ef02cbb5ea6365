#include "world/random.h"

#include <cassert>

namespace corvane {
namespace {

constexpr std::uint32_t multiplier = 1103515245;
constexpr std::uint32_t increment = 12345;

/// The generator's whole state.
struct random_generator {
    std::uint32_t state = 1;
};
random_generator generator;

/// The generator's low bits repeat quickly (the lowest just alternates), so only its high half is drawn.
std::uint32_t draw_16_bits()
{
    generator.state = generator.state * multiplier + increment;
    return generator.state >> 16;
}

std::uint32_t draw_32_bits()
{
    const std::uint32_t high = draw_16_bits();
    return high << 16 | draw_16_bits();
}

} // namespace

void seed_random(std::uint32_t seed)
{
    generator.state = seed;
}

std::int32_t random_below(std::int32_t limit)
{
    assert(limit > 0);
    const auto outcomes = static_cast<std::uint32_t>(limit);
    const std::uint32_t draws_per_outcome = UINT32_MAX / outcomes;
    for (;;) {
        // The few draws beyond the last outcome's share would favour some numbers, and are made again.
        const std::uint32_t outcome = draw_32_bits() / draws_per_outcome;
        if (outcome < outcomes)
            return static_cast<std::int32_t>(outcome);
    }
}

void reset_random()
{
    generator = {};
}

} // namespace corvane

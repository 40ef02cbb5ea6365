// The game's pseudo-random numbers, from a linear congruential generator. Not for secrets.
#pragma once

#include <cstdint>

namespace corvane {

void seed_random(std::uint32_t seed);

/// From 0 to `limit` - 1, each equally likely. The limit is 1 or more.
std::int32_t random_below(std::int32_t limit);

/// The generator as at program start, before any seed.
void reset_random();

} // namespace corvane

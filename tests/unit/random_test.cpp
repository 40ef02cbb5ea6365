/*
 * Samples random_below in bulk and checks the counts against wide tolerances, for spread over the
 * range and for independence of successive draws.
 */
#include "world/random.h"

#include <gtest/gtest.h>

#include <array>

namespace corvane {
namespace {

constexpr int draws = 40000;

TEST(Random, CoversTheWholeRangeEvenly)
{
    // 1500000000 exposes a plain remainder of a 31- or 32-bit number, which would favour the low
    // quarters.
    for (const std::int64_t limit : {4, 100000, 1500000000, INT32_MAX}) {
        std::array<int, 4> quarters{};
        // The product needs 64 bits, and at() throws if a draw lies outside the range.
        for (int draw = 0; draw < draws; ++draw)
            ++quarters.at(std::int64_t{random_below(static_cast<std::int32_t>(limit))} * 4 / limit);
        for (const int count : quarters)
            EXPECT_NEAR(count, draws / 4.0, draws / 100.0) << limit;
    }
    EXPECT_EQ(random_below(1), 0);
}

TEST(Random, ACoinDoesNotAlternate)
{
    int repeats = 0;
    for (int draw = 0; draw < draws; ++draw) {
        const int first = random_below(2);
        // A generator whose lowest bit alternates would give no repeats at all; about 20000 are
        // expected, give or take 800.
        repeats += first == random_below(2) ? 1 : 0;
    }
    EXPECT_NEAR(repeats, draws / 2.0, draws / 50.0);
}

} // namespace
} // namespace corvane

#include "values/explode.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace corvane {
namespace {

TEST(Explode, SkippingLeadingDropsTheDelimitersAtBothEnds)
{
    const struct {
        const char* text;
        const char* delimiter;
        std::vector<std::string> pieces;
    } cases[] = {
        {",,a,b,", ",", {"a", "b"}}, {"a,,b,,", ",", {"a", "", "b", ""}}, {",,,", ",", {}}, {"", ",", {}},
        {"a b", "", {"a b"}},        {"xaaa", "aa", {"x", "a"}},
    };
    for (const auto& [text, delimiter, pieces] : cases) {
        const owned_array exploded{explode_skipping_leading(text, delimiter)};
        std::vector<std::string> found;
        for (const svalue& piece : exploded.get())
            found.emplace_back(piece.text());
        EXPECT_EQ(found, pieces) << text;
    }
}

} // namespace
} // namespace corvane

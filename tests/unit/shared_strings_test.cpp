/*
 * Checks the table that keeps one counted copy of each text, and the hash functions its module
 * offers beside it. Sharing a text adds a holder, releasing drops one, and finding only looks, so
 * the tests use find_shared_string to see whether a text is still there. Search and overhead
 * figures show that chains stay short while the table grows.
 */
#include "values/shared_strings.h"
#include "values/state_reset.h"
#include "values/string_hash.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>

namespace corvane {
namespace {

class SharedStrings : public testing::Test {
protected:
    void SetUp() override
    {
        // The table is created after the reset, which starts the heap afresh and would leave an
        // older table behind.
        reset_values_state();
        create_shared_string_table();
    }
};

TEST_F(SharedStrings, EqualTextsAreOneStringUntilItsLastRelease)
{
    for (const std::string_view text : {"", "a", "ab", "abc", "abcd", "abcde", "a text that needs a large block"}) {
        const shared_string string = share_string(text);
        EXPECT_EQ(share_string(std::string{text}), string);
        EXPECT_EQ(string.view(), text);
        EXPECT_EQ(string.count(), 2);
        release_shared_string(string);
        // One holder remains after the first release, so the text must still be found; the second
        // release removes it.
        EXPECT_EQ(find_shared_string(text), string);
        release_shared_string(string);
        EXPECT_FALSE(find_shared_string(text));
    }
}

TEST_F(SharedStrings, TextsThatDifferOnlyInTheMiddleStayApart)
{
    // The texts have 201, 202 and 200 characters and the same hundred at either end, so looking at
    // the ends alone would confuse them.
    const auto around = [](const char* core) { return std::string(100, 'x') + core + std::string(100, 'x'); };
    const owned_string first{share_string(around("1"))};
    const shared_string middle = share_string(around("12"));
    const owned_string last{share_string(around(""))};

    release_shared_string(middle);
    EXPECT_FALSE(find_shared_string(around("12")));
    EXPECT_EQ(find_shared_string(around("1")), first.get());
    EXPECT_EQ(find_shared_string(around("")), last.get());
}

TEST_F(SharedStrings, ManyTextsThatBeginAlikeAreFoundInAFewStepsEach)
{
    // The common start is longer than 20 characters, so a hash of only the first 20 would put all
    // the texts in one chain.
    const auto text_of = [](std::size_t number) {
        return "/players/characters/with/a/long/common/start/" + std::to_string(number);
    };
    // Averages over the searches made since the snapshot; at least one must lie between, or this
    // divides by zero.
    const auto steps_since = [](string_searches before) {
        const string_searches now = shared_string_searches();
        return static_cast<double>(now.strings_looked_at - before.strings_looked_at) /
               static_cast<double>(now.searches - before.searches);
    };
    // A new table has 16384 bytes of chain heads, and each string adds 6 bytes. Solving for the
    // strings gives those that exist before the test adds its own.
    const int strings_at_first = (shared_string_overhead() - 16384) / 6;

    std::vector<shared_string> strings(100000);
    string_searches before = shared_string_searches();
    for (std::size_t number = 0; number < strings.size(); ++number)
        strings[number] = share_string(text_of(number));
    // A new text is compared only with strings already in its chain, so the average stays below
    // one if the heads keep pace with the strings.
    EXPECT_LT(steps_since(before), 1.0);

    before = shared_string_searches();
    for (std::size_t number = 0; number < strings.size(); ++number) {
        ASSERT_EQ(share_string(text_of(number)), strings[number]);
        release_shared_string(strings[number]);
    }
    // Finding a text that exists takes at least one look, at the string itself, so the bound is
    // higher here.
    EXPECT_LT(steps_since(before), 2.0);

    // The overhead is the strings' links and counts, and the chain heads: a power of two, no fewer than the strings.
    const int strings_now = strings_at_first + 100000;
    const int chain_bytes = shared_string_overhead() - 6 * strings_now;
    EXPECT_TRUE(std::has_single_bit(static_cast<unsigned>(chain_bytes)));
    EXPECT_GE(chain_bytes, 4 * strings_now);

    for (const shared_string string : strings)
        release_shared_string(string);
    // Releasing the strings gives back their 6 bytes each, but the chain heads keep the size they
    // grew to.
    EXPECT_EQ(shared_string_overhead(), 6 * strings_at_first + chain_bytes);
}

TEST_F(SharedStrings, ACountThatOverflowsMakesTheStringPermanent)
{
    // 70000 holders are more than 16 bits can count. From then on the count reads 0 and releases
    // no longer free the string, since the true number of holders is lost.
    shared_string string;
    for (int holder = 0; holder < 70000; ++holder)
        string = share_string("popular");
    for (int holder = 0; holder < 70000; ++holder)
        release_shared_string(string);
    EXPECT_EQ(find_shared_string("popular"), string);
    EXPECT_EQ(string.count(), 0);
}

TEST_F(SharedStrings, ATextEndsAtItsFirstNul)
{
    // The view is 20 bytes long, yet only the 4 before the NUL are kept.
    const owned_string cut{share_string({"head\0and a long tail", 20})};
    EXPECT_EQ(cut.get().view(), "head");
    EXPECT_EQ(find_shared_string("head"), cut.get());
}

TEST(StringHash, FollowsPearson)
{
    // 256 different results for the 256 single bytes show that no two of them collide.
    std::set<int> hashes;
    for (int byte = 0; byte < 256; ++byte)
        hashes.insert(hash_string8(std::string(1, static_cast<char>(byte)), 1));
    EXPECT_EQ(hashes.size(), 256U);

    EXPECT_EQ(hash_string16("", 20), 0);
    EXPECT_EQ(hash_string16("a", 20), 56 * 256 + 'b');
    // The limit of 2 leaves just "ab" to be hashed.
    EXPECT_EQ(hash_string16("abignored", 2), 17 * 256 + 1);
    // The 16-bit hash of "a" is 56 * 256 + 98 = 14434. For 50 the result is that of the high byte
    // alone, 56 % 50 = 6, while for 1000 it is 14434 % 1000 = 434.
    EXPECT_EQ(hash_string_modulo("a", 20, 50), 6U);
    EXPECT_EQ(hash_string_modulo("a", 20, 1000), 434U);
}

} // namespace
} // namespace corvane

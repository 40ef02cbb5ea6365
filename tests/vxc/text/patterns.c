#include <test.h>

void test_what_a_pattern_matches_first() {
    mixed *cases, *pieces;
    int i;
    cases = ({
        // pattern, text, the first match or 0
        "a+?", "aa+?", "a+?",
        "abc*", "xabccc", "abccc",
        "(ab)*c", "ababc", "ababc",
        "(a|ab)(c|bcd)", "abcd", "abcd",
        "a.*b", "a1b2b3", "a1b2b",
        ".*needle", "haystack", 0,
        "^ab", "cab", 0,
        "b$", "bab", "b",
        "x(|y)z", "xyz", "xyz",
        "[]a]*x", "b]a]x", "]a]x",
        "[a-][^0-9]", "a1-b", "-b",
        "[.*$]", "ab*", "*",
        "\\(\\.\\t\\", "(x\t(.\t", "(.\t",
        "\\<word\\>.", "words sword word!", "word!",
        "\\< ", " a", " ",
        "\\B ", "a x", 0,
        "a\\B.", "a ab", "ab",
    });
    for (i = 0; i < sizeof(cases); i += 3) {
        pieces = regexplode(cases[i + 1], cases[i]);
        expect(({ cases[i], sizeof(pieces) > 1 && pieces[1] }), ({ cases[i], cases[i + 2] }));
    }
}

string repeated(string text, int doublings) {
    while (doublings--)
        text += text;
    return text;
}

void test_a_long_text_needs_no_deep_recursion() {
    expect(sizeof(regexp(({ repeated("ab", 15) + "c" }), "^(a|b)*c$")), 1);
}

void test_a_search_without_end_is_an_error() {
    expect_error(catch(regexp(({ repeated("a", 6) + "cb" }), "^(a*a)*b")), "Regular expression too complex.");
    expect_error(catch(regexp(({ repeated("a", 21) }), "^((a))*$")), "Regular expression too complex.");
}

void test_long_searches_cost_ticks() {
    expect_error(catch(regexp(map_array(allocate(3000), lambda(0, repeated("a", 4) + "cb")), "^(a*a)*b")), "too complex");
}

void test_the_searches_of_one_regexplode_share_their_bound() {
    expect_error(catch(regexplode(repeated(repeated("a", 7) + "b", 11), "a*[c]|b")), "too complex");
}

/*
 * Checks how conditions are evaluated and how branches are chosen, skipped and closed. Each
 * condition is compiled into a small source that defines R as 1 or 0, and the value of R tells
 * which branch was taken. Faulty sources are instead paired with a part of the message they must
 * produce.
 */
#include <test.h>
#include <sources.h>

#define PRELUDE "#define TWO 2\n#define PLUS(a, b) ((a) + (b))\n#define NAME \"ab\"\n"

/* The condition is part of the result, so a failed expectation names the one that went wrong. */
string truth_of(string condition) {
    return condition + (value_after(PRELUDE "#if " + condition + "\n#define R 1\n#else\n#define R 0\n#endif\n", "R")
                            ? " holds"
                            : " fails");
}

void expect_holds(string condition) { expect(truth_of(condition), condition + " holds"); }
void expect_fails(string condition) { expect(truth_of(condition), condition + " fails"); }

/* Some results pin down edge cases: 8 - 4 - 2 is 2 only when grouped from the left, shifts past 31
   bits give 0 or the sign, and the lowest integer divided by -1 stays as it is. */
void test_conditions() {
    map_array(({
        "1 + 2 * 3 == 7 && (1 + 2) * 3 == 9", "8 - 4 - 2 == TWO", "7 / 2 == 3 && -7 % 2 == -1", "010 == 8 && 0x1f == 31",
        "(6 & 3 | 8 ^ 1) == 11", "~0 == -1 && !0 && +1", "1 << 4 == 16 && 1 << 32 == 0 && -8 >> 40 == -1",
        "1 < 2 && 2 <= 2 && 3 > 2 && 3 >= 3 && 1 != 2", "0 || 5", "(0 ? 1 : 2) == 2", "PLUS(TWO, 1) == 3",
        "defined(TWO) && !defined ( THREE )", "NAME == \"a\" \"b\" && NAME + \"c\" > NAME", "1 /* one */ + \\\n 1 == 2 // two",
        "0x80000000 / -1 == 0x80000000 && 0x80000000 % -1 == 0",
    }), "expect_holds", this_object());
    /* UNKNOWN names no macro and counts as 0 instead of raising an error. */
    map_array(({ "0", "UNKNOWN", "TWO - 2", "1 && 0", "\"a\" >= \"b\"", "1 ? 0 : 1" }), "expect_fails", this_object());
}

void test_one_branch_is_compiled() {
    string chain;
    int n;
    chain = "#if N == 0\n#define R 0\n#elif N == 1\n#if 0\n$\n#else\n#define R 1\n#endif\n# elif N == 2\n#define R 2\n"
            "#else\n#ifndef N\n#elif 1\n#define R 3\n#endif\n#endif\n";
    for (n = 0; n < 4; n++)
        expect(value_after("#define N " + n + "\n" + chain, "({ R, __LINE__ })"), ({ n, 18 }));
}

void test_long_chains_and_deep_nests() {
    /* A long chain stays at one level, while the next source really nests 3000 deep. */
    expect(value_after("#if 0\n" + repeated("#elif 0\n", 5000) + "#else\n#define R 1\n#endif\n", "R"), 1);
    expect(value_after(repeated("#if 1\n", 3000) + "#define R 1\n" + repeated("#endif\n", 3000), "R"), 1);
}

void test_mistakes() {
    /* Sources and messages alternate. An open conditional is reported as lacking #else or #endif,
       depending on whether its #else has been seen. */
    expect_compile_errors(({
        "\n#if\n", "line 2:missing expression in #if",
        "#if 08\n", "Condition too complex in #if",
        "#if 1x\n", "Condition too complex in #if",
        "#if (1\n", "bracket not paired in #if",
        "#if \"a\n", "unexpected end of string in #if",
        "#if *1\n", "illegal unary operator in #if",
        "#if -\"a\"\n", "illegal type to unary operator in #if",
        "#if $\n", "illegal character in #if",
        "#if 1 = 1\n", "illegal operator use in #if",
        "#if \"a\" * \"b\"\n", "illegal operator use in #if",
        "#if 1 + \"a\"\n", "operands in #if won't match",
        "#if 1 ? 2\n", "'?' without ':' in #if",
        "#if 1 % 0\n", "Division by zero",
        "#if defined A\n", "Missing ( in defined",
        "#if defined(A\n", "Missing ) in defined",
        "#define A (A\n#if A\n", "Condition too complex in #if",
        "#if 1 + \\", "missing expression in #if",
        "#ifdef\n", "Illegal # command",
        "#elif 1\n", "Unexpected #else",
        "#if 0\n#else\n#else\n", "line 3:Unexpected #else",
        "#endif\n", "Unexpected #endif",
        "#if 1\n", "Missing #else",
        "#if 0\n#else\n", "Missing #endif",
        "#if 0\n#if 1\n#endif\n", "line 3:Unexpected end of file while skipping",
    }));
}

#include <test.h>

#define MIN_INT (-2147483647 - 1)

// Untyped, so that wrong operands reach the machine.
same(x) { return x; }

test_numbers_wrap_and_never_trap() {
    expect(2147483647 + same(1), MIN_INT);
    expect(65536 * same(65536), 0);
    expect(({ 7 / same(2), -7 / same(2), 7 / same(-2), -7 % same(3), 7 % same(-3) }), ({ 3, -3, -3, -1, 1 }));
    expect(({ MIN_INT / same(-1), MIN_INT % same(-1), -same(MIN_INT) }), ({ MIN_INT, 0, MIN_INT }));
    expect(({ 1 << same(31), 1 << same(32), 1 << same(-1), -8 >> same(1), -8 >> same(40), 8 >> same(-1) }),
           ({ MIN_INT, 0, 0, -4, -1, 0 }));
    expect(({ 12 & same(10), 12 | same(10), 12 ^ same(10), ~same(0) }), ({ 8, 14, 6, -1 }));
    expect_error(catch(1 / same(0)), "Division by zero\n");
    expect_error(catch(1.0 / same(0.0)), "Division by zero\n");
    expect_error(catch(1 % same(0)), "Modulus by zero.\n");
}

test_floats_mix_with_numbers() {
    expect(({ 1 + same(0.5), 1.5 - same(1), 3 * same(0.5), 1 / same(4.0), -same(2.0) }), ({ 1.5, 0.5, 1.5, 0.25, -2.0 }));
    expect(({ 0.75 < 1.0, -0.5 >= -0.25, 1.0 == 1.0, same(1) == 1.0 }), ({ 1, 0, 1, 0 }));
}

test_addition_of_other_types() {
    expect(({ "a" + same("b"), "a" + same(-1), 1 + same("2"), "x" + same(1.5), same(0.25) + "x" }),
           ({ "ab", "a-1", "12", "x1.5", "0.25x" }));
    expect(({ 1 }) + ({ 2, 3 }), ({ 1, 2, 3 }));
    expect(([ 1: 2, 3: 4 ]) + ([ 3: 5 ]), ([ 1: 2, 3: 5 ]));
    expect(({ 1, 2, 3, 2 }) - ({ 2 }), ({ 1, 3 }));
    expect(({ 3, 1, 2 }) & ({ 2, 3, 4 }), ({ 2, 3 }));
    expect(([ 1: 2, 3: 4 ]) - mkmapping(({ 3 })), ([ 1: 2 ]));
}

test_wrong_operands() {
    mixed *cases;
    int i;
    cases = ({
        ({ #'+, ({}), 1, "Bad type of arg to '+'\n" }),
        ({ #'+, "a", this_object(), "Bad type of arg to '+'\n" }),
        ({ #'-, "a", 1, "Bad argument 1 to subtract()\n" }),
        ({ #'-, 1.0, "a", "Bad argument 2 to subtract()\n" }),
        ({ #'-, ([]), ([ 1: 1 ]), "Bad argument 1 to subtract()\n" }),
        ({ #'*, 1, "a", "Bad argument 2 to *()\n" }),
        ({ #'%, 1.0, 1, "Bad argument 1 to %()\n" }),
        ({ #'<<, 1, 1.0, "Bad argument 2 to <<()\n" }),
        ({ #'<, 1, 1.0, "Arguments to < don't match\n" }),
        ({ #'>=, ({}), ({}), "Arguments to >= don't match\n" }),
        ({ #'>, 1, #'+, "Bad argument 2 to >()\n" }),
        ({ #'[, ({ 1 }), 1, "Index out of bounds\n" }),
        ({ #'[, ({ 1 }), -1, "Illegal index\n" }),
        ({ #'[, "a", "a", "Illegal index\n" }),
        ({ #'[<, ({ 1 }), 2, "Index out of bounds\n" }),
        ({ #'[<, "a", 0, "Illegal index\n" }),
        ({ #'[, 0, 0, "(value)Indexing on illegal type.\n" }),
    });
    for (i = 0; i < sizeof(cases); i++)
        expect(catch(funcall(cases[i][0], cases[i][1], cases[i][2])), "*" + cases[i][3]);
    expect_error(catch(~same("a")), "Bad argument to ~\n");
}

test_equality_and_truth() {
    mixed a;
    a = ({ 1 });
    expect(({ a == a, a == ({ 1 }), "ab" == "a" + same("b"), same("1") == 1, 'x == 'x, #'+ == #'+ }), ({ 1, 0, 1, 0, 1, 1 }));
    expect(({ "a" != same("c"), "c" != same("a"), "a" != same("a"), a != 0 }), ({ -2, 2, 0, 1 }));
    expect(({ "a" < "b", "b" <= "ab", "" < "a" }), ({ 1, 0, 1 }));
    expect(({ !0, !1, !"", !({}), !0.0 }), ({ 1, 0, 0, 0, 0 }));
    expect(({ 0 && a, "x" && a, 0 || a, "x" || a, 2 || 3, 2 && 3 }), ({ 0, a, a, "x", 2, 3 }));
}

test_indexing_and_ranges() {
    mixed s, a, m;
    s = "abcdef";
    a = ({ 0, 1, 2, 3 });
    m = ([ "k": 1; 2 ]);
    expect(({ s[0], s[<1], s[6], s[99], s[<99], to_string(({ 200 }))[0] }), ({ 'a', 'f', 0, 0, 0, -56 }));
    expect(({ s[1..2], s[-5..1], s[4..99], s[3..1], s[1..<2], s[<3..4], s[<2..<1], s[4..], s[<1..] }),
           ({ "bc", "ab", "ef", "", "bcde", "de", "ef", "ef", "f" }));
    expect(({ a[<1], a[1..2], a[<2..<1], a[3..0], a[MIN_INT..2147483647], a[<MIN_INT..<MIN_INT] }),
           ({ 3, ({ 1, 2 }), ({ 2, 3 }), ({}), a, ({}) }));
    expect(({ m["k"], m["k", 1], m["none"], m["none", 1] }), ({ 1, 2, 0, 0 }));
    expect_error(catch(m["k", 2]), "Illegal index\n");
    expect_error(catch(s["a"..1]), "Bad type of start interval to [ .. ] range.\n");
    expect_error(catch(m[0..1]), "Bad argument to [ .. ] range operand.\n");
}

test_a_destructed_object_reads_as_zero() {
    mixed *a;
    mapping m;
    a = ({ load_source("") });
    m = ([ 1: a[0] ]);
    destruct(a[0]);
    expect(({ intp(a[0]), intp(m[1]) }), ({ 1, 1 }));
}

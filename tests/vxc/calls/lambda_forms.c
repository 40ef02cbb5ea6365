#include <test.h>

mixed stored;

int twice(int n) { return 2 * n; }
void bump(mixed place) { place += 1; }

// Each case is an expression, the arguments x and y, and the result.
void check_cases(mixed *cases) {
    int i;
    for (i = 0; i < sizeof(cases); i += 3) {
        mixed result;
        result = apply(lambda(({ 'x, 'y }), cases[i]), cases[i + 1]);
        expect(({ i / 3, result }), ({ i / 3, cases[i + 2] }));
    }
}

void test_constants() {
    check_cases(({
        0, ({}), 0,
        255, ({}), 255,
        256, ({}), 256,
        -255, ({}), -255,
        -256, ({}), -256,
        "text", ({}), "text",
        1.5, ({}), 1.5,
        'y, ({ 1, 2, 3 }), 2,
        'y, ({ 1 }), 0,
        ''name, ({}), 'name,
        '({ 1, 2 }), ({}), ({ 1, 2 }),
    }));
}

void test_calls() {
    stored = 7;
    check_cases(({
        ({ #'+, 'x, 1 }), ({ 41 }), 42,
        ({ #'twice, ({ #'twice, 'x }) }), ({ 3 }), 12,
        ({ #'stored }), ({}), 7,
        ({ #'file_name }), ({}), file_name(),
        ({ #'sprintf, "%d-%s", 'x, 'y }), ({ 1, "a" }), "1-a",
        ({ #'extract, 'x, 2 }), ({ "abcd" }), "cd",
        ({ #'sqrt, 'x }), ({ 4.0 }), 2.0,
        ({ #'disable_commands }), ({}), 0,
        ({ #'same_value, 'x }), ({ 0 }), 1,
        ({ #'[, 'x, "k", 1 }), ({ ([ "k": 1; 2 ]) }), 2,
        ({ #'[<.., 'x, 2 }), ({ "abcd" }), "cd",
        ({ #'[..<], 'x, 1, 2 }), ({ "abcd" }), "bc",
        ({ #'!, 'x }), ({ 0 }), 1,
        ({ #'&, 'x, 14, 7 }), ({ 13 }), 4,
        ({ #'({, 'x, ({ #'({ }), 3 }), ({ 1 }), ({ 1, ({}), 3 }),
        ({ #'([, ({ 'x, 1, 2 }), ({ "b", 'y, 4 }) }), ({ "a", 3 }), ([ "a": 1; 2, "b": 3; 4 ]),
        ({ #'([ }), ({}), ([]),
    }));
}

void test_conditions() {
    check_cases(({
        ({ #'?, 'x, "a", 'y, "b", "c" }), ({ 1, 1 }), "a",
        ({ #'?, 'x, "a", 'y, "b", "c" }), ({ 0, 1 }), "b",
        ({ #'?, 'x, "a", 'y, "b", "c" }), ({ 0, 0 }), "c",
        ({ #'?, 'x, "a" }), ({ 0 }), 0,
        ({ #'?!, 'x, "a", "b" }), ({ 0 }), "a",
        ({ #'?!, 'x, "a", "b" }), ({ 5 }), "b",
        ({ #'&&, 'x, 'y }), ({ 2, 3 }), 3,
        ({ #'&&, 'x, ({ #'/, 1, 0 }) }), ({ 0 }), 0,
        ({ #'&& }), ({}), 1,
        ({ #'||, 'x, 'y, ({ #'/, 1, 0 }) }), ({ 0, "b" }), "b",
        ({ #'|| }), ({}), 0,
        ({ #',, ({ #'||, 'x, ({ #'=, 'y, 9 }) }), ({ #'?, 'x, 1 }), 'y }), ({ 0, 1 }), 9,
        ({ #',, }), ({}), 0,
    }));
}

void test_loops_and_return() {
    check_cases(({
        ({ #'while, 'x, 'y, ({ #'+=, 'y, 'x }), ({ #'-=, 'x, 1 }), "unused" }), ({ 2000, 0 }), 2001000,
        ({ #'while, 0, 'y, ({ #'=, 'y, 1 }) }), ({}), 0,
        ({ #'do, ({ #'+=, 'y, 1 }), 0, 'y }), ({}), 1,
        ({ #'do, ({ #'*=, 'y, 2 }), ({ #'-=, 'x, 1 }), 'y }), ({ 5, 1 }), 32,
        ({ #'while, 1, 0, ({ #'?, ({ #'>, ({ #'+=, 'x, 1 }), 3 }), ({ #'return, 'x }) }) }), ({}), 4,
        ({ #'({, "left", ({ #'+, 'y, ({ #'return, ({ #'+, 'x, ({ #'return, 5 }) }) }) }) }), ({ "a", ({ 1 }) }), 5,
        ({ #'sscanf, "1 2", "%d %d", ({ #'[, 'x, 0 }), ({ #'[, 'x, ({ #'return, 6 }) }) }), ({ ({ 0 }) }), 6,
        ({ #',, ({ #'return }), 1 }), ({}), 0,
    }));
}

void test_assignments() {
    check_cases(({
        ({ #'=, 'a, 2, 'b, ({ #'*, 'a, 'x }) }), ({ 4 }), 8,
        ({ #',, ({ #'=, ({ #'stored }), 3 }), ({ #'<<=, #'stored, 2 }), ({ #'stored }) }), ({}), 12,
        ({ #',, ({ #'=, ({ #'[, 'x, 1 }), 65 }), 'x }), ({ "abc" }), "aAc",
        ({ #',, ({ #'+=, ({ #'[<, ({ #'[, 'x, 0 }), 1 }), 5 }), 'x }), ({ ({ ({ 1, 2 }) }) }), ({ ({ 1, 7 }) }),
        ({ #',, ({ #'=, ({ #'[, ({ #'||, 'x, 0 }), "k" }), 1 }), 'x }), ({ ([]) }), ([ "k": 1 ]),
        ({ #',, ({ #'=, ({ #'[, 'x, 1, 1 }), 9 }), 'x }), ({ ([ 1: 2; 3 ]) }), ([ 1: 2; 9 ]),
        ({ #',, ({ #'=, ({ #'[..], 'x, 1, 2 }), "-" }), 'x }), ({ "abcd" }), "a-d",
        ({ #',, ({ #'=, ({ #'[<..<], 'x, 3, 2 }), "-" }), 'x }), ({ "abcd" }), "a-d",
        ({ #',, ({ #'=, ({ #'[.., 'x, 1 }), "-" }), 'x }), ({ "abcd" }), "a-",
        ({ #',, ({ #'=, ({ #'[<.., 'x, 1 }), "--" }), 'x }), ({ "abcd" }), "abc--",
        ({ #',, ({ #'bump, ({ #'&, 'x }) }), 'x }), ({ 1 }), 2,
        ({ #',, ({ #'bump, ({ #'&, ({ #'[, 'x, 0 }) }) }), 'x }), ({ ({ 1 }) }), ({ 2 }),
        ({ #'({, ({ #'sscanf, 'x, "%d %s %d", 'n, ({ #'[, 'y, 0 }), ({ #'[, 'y, 1 }) }), 'n, 'y }),
            ({ "1 b 3", ({ 0, 0 }) }), ({ 3, 1, ({ "b", 3 }) }),
    }));
}

void test_malformed_expressions() {
    mixed *cases;
    int i;
    cases = ({
        'z, "Symbol 'z' not bound",
        ({ #'=, ({ #'[, 'z, 0 }), 1 }), "Symbol 'z' not bound",
        ({}), "Missing function",
        ({ 1, 2 }), "Missing function",
        ({ #'+, 1 }), "Too few arguments to +",
        ({ #'sizeof, 1, 2 }), "Too many arguments to sizeof",
        ({ #'sprintf }) + allocate(256), "Too many arguments to efun closure",
        ({ #'twice }) + allocate(256), "Too many arguments to lfun closure",
        ({ #'same_value, 1, 2, 3 }), "Too many arguments to simul_efun same_value",
        ({ #'stored, 1 }), "Argument to variable",
        ({ lambda(0, 1) }), "Unimplemented closure type for lambda()",
        ({ #'break }), "Unimplemented operator break for lambda()",
        ({ #'=, 'a }), "Missing value in assignment",
        ({ #'=, 1, 2 }), "Illegal lvalue",
        ({ #'=, ({ #'[..], "abc", 0, 1 }), "" }), "Illegal lvalue",
        ({ #'!, 1, 2 }), "Wrong number of arguments to #'!",
        ({ #'& }), "Missing argument(s) to #'&",
        ({ #'({, ({ #'&, 'a }) }), "Reference value in bad position",
        ({ #'twice, ({ #',, ({ #'&, 'a }) }) }), "Reference value in bad position",
        ({ #'while, 1 }), "Missing argument(s) to #'while",
        ({ #'do, 1 }), "Missing argument(s) to #'do",
        ({ #'return, 1, 2 }), "Too many arguments to #'return",
        ({ #'sscanf, "" }), "Missing argument(s) to #'sscanf",
        ({ #'sscanf }) + allocate(256), "Too many arguments to #'sscanf",
        ({ #'|=, 'a }), "Bad number of arguments to #'|=",
        ({ #'[<.., "" }), "Bad number of arguments to #'[<..",
        ({ #'([, 1 }), "Bad argument to #'([",
        ({ #'([, ({ 1, 2 }), ({ 3 }) }), "#'([ : Inconsistent value count.",
    });
    for (i = 0; i < sizeof(cases); i += 2)
        expect_error(catch(lambda(0, cases[i])), cases[i + 1]);

    cases = ({ 'a, 'a });
    expect_error(catch(lambda(cases, 0)), "Double symbol name in lambda arguments");
    expect_error(catch(lambda(({ "a" }), 0)), "Illegal argument type to lambda()");
    expect_error(catch(lambda(1, 0)), "Bad argument 1 to lambda()");
}

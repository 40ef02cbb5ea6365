#include <test.h>
#include <sources.h>

int counter = 7;
int twice(int n) { return 2 * n; }

void test_numbers() {
    expect(({ 010, 0x, 0x1F, 0XfF, 4294967297, 0xffffffff }), ({ 10, 0, 31, 255, 1, -1 }));
    expect(({ floatp(1.), 0.25 * 4.0, 12.5 }), ({ 1, 1.0, 25.0 / 2.0 }));
    expect("abcd"[0..2], "abc");
    expect(value_after("", "0." + repeated("0", 400) + "1"), 0.0);
    expect_true(value_after("", repeated("9", 400) + ".0") > 1000000000000.0);
}

void test_strings() {
    expect(to_array("\a\b\f\n\r\t\v\0\"\\")[0..9], ({ 7, 8, 12, 10, 13, 9, 'v', '0', 34, 92 }));
    expect("a" /* between */ "b"
           "c", "abc");
    expect(value_after("#define B \"b\"\n", "\"a\" B B"), "abb");
    expect(value_after("", "\"a\\\nb\\\r\nc\""), "abc");
    expect(strlen(value_after("", "\"" + repeated("x", 1000) + "\\\n" + repeated("x", 1042) + "\"")), 2042);
}

void test_character_constants_and_quotes() {
    expect(({ 'a', ''', '\'', '\n', '\\', '"', '(' }), ({ 97, 39, 39, 10, 92, 34, 40 }));
    expect(value_after("", sprintf("'%c'", 200)), -56);
    expect(({ 'name, ''name, '''n }), ({ quote("name"), quote(quote("name")), quote(quote(quote("n"))) }));
    expect(funcall(lambda(0, '({ 1, 2 }))), ({ 1, 2 }));
}

void test_closures() {
    int twice;
    expect(funcall(#'twice, 4), 8);
    expect(funcall(#'counter), 7);
    expect(funcall(#'<<, 1, 3), 8);
    expect(funcall(#'[..<], "abcd", 1, 2), "bc");
    expect(({ #'m_sizeof, #'slice_array }), ({ #'sizeof, #'[..] }));
    expect(({ #'if, #'return }), ({ #'?, symbol_function("return", 0) }));
    expect(value_after("strlen(s) { return -1; }\n#define strlen 0\n",
                       "({ funcall(#'strlen, \"ab\"), funcall(#'efun::strlen, \"ab\") })"),
           ({ -1, 2 }));
}

void test_mistakes() {
    expect_compile_errors(({
        "f() { return 1.5e3; }", "line 1:syntax error",
        "\nf() { return \"a\nb\"; }", "line 2:Newline in string",
        "int a\n\"b\"\n\"c\"\n\n;", "line 2:syntax error",
        "f() { return \"a\"\n\"b\"\n\nc; }", "line 4:syntax error",
        "f() { return \"a\\\n", "End of file in string",
        "f() { return \"" + repeated("x", 1000) + "\\\n" + repeated("x", 1043) + "\"; }", "Line too long",
        "f() { return '_name; }", "Illegal character constant",
        "f() { return '\\ab'; }", "Illegal character constant",
        "f() { return #'nowhere; }", "Undefined function: nowhere",
        "f(local) { return #'local; }", "Undefined function: local",
        "f() { return #'for; }", "No closure associated with reserved word 'for'",
        "f() { return #' ; }", "Missing function name after #'",
        "f() { return 1 . 2; }", "Illegal character (hex 2e) '.'",
        "\n #define A\n", "line 2:Illegal character (hex 23) '#'",
        "/* a\n\n", "line 3:End of file in a comment",
        repeated(" ", 5000), "line too long",
    }));
}

void test_layout_between_tokens() {
    expect(compile_errors(""), "");
    expect(compile_errors("int a; // no newline"), "");
    expect(value_after(sprintf("\r#define A 1\r\n\f/***/ /* * / */%c", 26), "A"), 1);
}

// Whatever the length of the first line, every later one is whole when the buffer is refilled.
void test_lines_that_straddle_a_refill() {
    int length;
    for (length = 2020; length < 2048; length++) {
        expect(value_after(repeated(" ", length) + "\n#define A \\\n\"x\\\ny\"\n/*\n*/\n", "A + __LINE__"), "xy7");
    }
}

// options: -DFLAG -DANSWER=6*7
#include <test.h>
#include <sources.h>

#define PAIR(a, b) ({ a, b })
#define NOTHING() 0
#define SPACED (1) + 1
#define QUOTED(word) "word@words"
#define SUM(a, b) ((a) + \
                   (b))
#define URL "a\"//b" // the quote before the slashes does not end the string

void test_expansion() {
    expect(PAIR(SUM(1, 2), NOTHING ( )), ({ 3, 0 }));
    expect(SPACED, 2);
    expect(QUOTED( one), "one@words");
    expect(URL, "a\"/" + "/b");
}

void test_what_separates_arguments() {
    expect(PAIR("\",)", ','), ({ "\"" + ",)", 44 }));
    expect(PAIR(''', ')'), ({ 39, 41 }));
    expect(PAIR('a, ''b), ({ quote("a"), quote(quote("b")) }));
    expect(sizeof(PAIR(#',, #'({)), 2);
    expect(sizeof(PAIR('({ 1, 2 }), ''({ 3 }))), 2);
    expect(PAIR /* , */
           (1 /* , ) */, // , )
            2),
           ({ 1, 2 }));
}

string numbered(string prefix, int count) {
    string list;
    for (list = prefix + count; --count; list = prefix + count + "," + list)
        ;
    return list;
}

void test_the_most_parameters() {
    expect(value_after("#define F(" + numbered("p", 24) + ") p1 - p24\n", "F(" + numbered("", 24) + ")"), -23);
}

void test_a_macro_hides_a_name_until_it_is_undefined() {
    expect(value_after("f() { return 1; }\n#define f() 2\ng() { return f(); }\n#undef f\n", "({ f(), g() })"), ({ 1, 2 }));
    expect(value_after("#define strlen 5\n#define while 6\n", "strlen + while"), 11);
    expect(value_after("", "strlen(\"ab\")"), 2);
}

void test_a_name_outlives_its_macro_while_the_parser_holds_it() {
    expect(value_after("int a\n#define a 1\n#undef a\n= 4;\n", "a"), 4);
}

void test_predefined_macros() {
    object ob;
    expect(({ __VERSION__, ANSWER FLAG MSDOS VXC3 }), ({ "03.02@304", 42 }));
    ob = load_source("\nvalue() { return ({ __FILE__, __LINE__ }); }");
    expect(ob->value(), ({ "/" + implode(explode(file_name(ob), "/") - ({ "" }), "/") + ".c", 2 }));
    expect(value_after("#undef __LINE__\n#define __LINE__ 99\n", "__LINE__"), 99);
    expect(value_after("", "__LINE__"), 1);
}

void test_mistakes() {
    expect(compile_errors("#define A(x) x\n#define A(y) y\n"), "");
    expect_compile_errors(({
        "#define A 1\n#define A 2\n", "line 2:Redefinition of #define A",
        "#define __FILE__\n", "Redefinition of #define __FILE__",
        "#define A(x y)\n", "Missing ',' in #define parameter list",
        "#define A(x) x\nint A;", "Missing '(' in macro call",
        "#define A(x) x\nint A(a, b);", "Wrong number of macro arguments",
        "#define A(x) x\nA(\"a\nb\")", "Newline in string",
        "#define A(x) x\nA((a)\n\n", "Unexpected end of file",
        "#define A(x) x\nA(#' )", "Missing function name after #'",
        "#defined A\n", "Unrecognised # directive",
        "#undef\n", "Illegal # command",
    }));
}

void test_limits() {
    string line;
    line = repeated("x", 1500);
    expect_compile_errors(({
        "#define " + repeated("n", 256) + "\n", "Name too long",
        "#define F(" + numbered("p", 25) + ")\n", "Too many macro arguments",
        "#define F(p) p\nF(" + numbered("", 25) + ")", "Maximum macro argument count exceeded",
        "#define A " + line + "/*\n*/" + line + "\n", "Line too long",
        "#define A " + repeated(line + "\\\n", 3) + "\n", "Macro text too long",
        "#define F(p) p\nF(" + repeated(line + "\n", 8) + ")", "Macro argument overflow",
        "#define F(p) p p p p p p p p\nF(" + line + ")", "Macro expansion overflow",
        "#define A A\nA", "Too many macro expansions",
        "#define A A A\nA", "Macro expansion buffer overflow",
    }));
}
